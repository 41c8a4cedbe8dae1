#pragma once

#include "dsp/Lanes.h"

#include <cstring>

// The folded sums of the halfband filters, for many outputs at once.
//
// For each flat index f in [0, count) (one double per sample and channel), with the side taps
// given in summation order and K of them:
//   s = 0.0
//   s = s + (side[f - q * stride] + side[f - (2K - 1 - q) * stride]) * taps[q]   for q = 0..K-1
//   out[f] = s + centre[f] * 0.5
// side[f] is the newest history value at an odd place of output f's window, centre[f] the value
// at its centre. Every output is this exact sequence of IEEE operations whatever the vector width
// used for it, so all variants agree bit for bit. The vector forms only put neighbouring outputs
// into the lanes of one register; they are chosen once, by what the processor supports.
namespace folded_sums
{
constexpr double kCentreTap = 0.5;

// Unaligned loads and stores go through memcpy, written out in place so that no helper passes a
// wide vector by value outside the function compiled for it.
#define VELMO_FOLDED_LOAD(W, v, p) std::memcpy(&(v), (p), sizeof(W))

// out[0 .. width) for one vector of neighbouring outputs.
template <class W, int K, int stride>
[[gnu::always_inline]] inline void One(const double* side, const double* centre, const double* taps,
                                       double* out)
{
  W s{};
#pragma GCC unroll 32
  for (int q = 0; q < K; ++q)
  {
    W near;
    W far;
    VELMO_FOLDED_LOAD(W, near, side - q * stride);
    VELMO_FOLDED_LOAD(W, far, side - (2 * K - 1 - q) * stride);
    s = s + (near + far) * taps[q];
  }
  W c;
  VELMO_FOLDED_LOAD(W, c, centre);
  s = s + c * kCentreTap;
  std::memcpy(out, &s, sizeof s);
}

// Four independent sums per step keep several addition chains in flight.
template <class W, int K, int stride>
[[gnu::always_inline]] inline void Kernel(const double* side, const double* centre,
                                          const double* taps, double* out, int count)
{
  constexpr int kWidth = sizeof(W) / sizeof(double);
  int f = 0;
  for (; f + 4 * kWidth <= count; f += 4 * kWidth)
  {
    const double* p = side + f;
    W s0{};
    W s1{};
    W s2{};
    W s3{};
#pragma GCC unroll 32
    for (int q = 0; q < K; ++q)
    {
      const double t = taps[q];
      const double* near = p - q * stride;
      const double* far = p - (2 * K - 1 - q) * stride;
      W n0, n1, n2, n3, f0, f1, f2, f3;
      VELMO_FOLDED_LOAD(W, n0, near);
      VELMO_FOLDED_LOAD(W, f0, far);
      VELMO_FOLDED_LOAD(W, n1, near + kWidth);
      VELMO_FOLDED_LOAD(W, f1, far + kWidth);
      VELMO_FOLDED_LOAD(W, n2, near + 2 * kWidth);
      VELMO_FOLDED_LOAD(W, f2, far + 2 * kWidth);
      VELMO_FOLDED_LOAD(W, n3, near + 3 * kWidth);
      VELMO_FOLDED_LOAD(W, f3, far + 3 * kWidth);
      s0 = s0 + (n0 + f0) * t;
      s1 = s1 + (n1 + f1) * t;
      s2 = s2 + (n2 + f2) * t;
      s3 = s3 + (n3 + f3) * t;
    }
    const double* c = centre + f;
    W c0, c1, c2, c3;
    VELMO_FOLDED_LOAD(W, c0, c);
    VELMO_FOLDED_LOAD(W, c1, c + kWidth);
    VELMO_FOLDED_LOAD(W, c2, c + 2 * kWidth);
    VELMO_FOLDED_LOAD(W, c3, c + 3 * kWidth);
    s0 = s0 + c0 * kCentreTap;
    s1 = s1 + c1 * kCentreTap;
    s2 = s2 + c2 * kCentreTap;
    s3 = s3 + c3 * kCentreTap;
    std::memcpy(out + f, &s0, sizeof s0);
    std::memcpy(out + f + kWidth, &s1, sizeof s1);
    std::memcpy(out + f + 2 * kWidth, &s2, sizeof s2);
    std::memcpy(out + f + 3 * kWidth, &s3, sizeof s3);
  }
  for (; f + kWidth <= count; f += kWidth)
    One<W, K, stride>(side + f, centre + f, taps, out + f);
  for (; f < count; ++f)
    One<double, K, stride>(side + f, centre + f, taps, out + f);
}

#undef VELMO_FOLDED_LOAD

using Double4Lanes = double __attribute__((vector_size(32)));
using Double8Lanes = double __attribute__((vector_size(64)));

template <int K, int stride>
void Sse2(const double* side, const double* centre, const double* taps, double* out, int count)
{
  Kernel<Double2, K, stride>(side, centre, taps, out, count);
}

#if defined(__x86_64__) || defined(__i386__)
template <int K, int stride>
[[gnu::target("avx")]] void Avx(const double* side, const double* centre, const double* taps,
                                double* out, int count)
{
  Kernel<Double4Lanes, K, stride>(side, centre, taps, out, count);
}

template <int K, int stride>
[[gnu::target("avx512f")]] void Avx512(const double* side, const double* centre, const double* taps,
                                       double* out, int count)
{
  Kernel<Double8Lanes, K, stride>(side, centre, taps, out, count);
}
#endif

using Function = void (*)(const double*, const double*, const double*, double*, int);

template <int K, int stride> Function Select()
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return &Avx512<K, stride>;
  if (__builtin_cpu_supports("avx")) return &Avx<K, stride>;
#endif
  return &Sse2<K, stride>;
}
} // namespace folded_sums

namespace folded_sums
{
// Chosen while the program (or the module) is loaded, so the audio thread never waits for it.
template <int K, int stride> inline const Function kSelected = Select<K, stride>();
} // namespace folded_sums

// Runs the fastest variant for this processor. `stride` is the distance between the values of
// neighbouring history places (the number of channels interleaved).
template <int K, int stride>
inline void FoldedSums(const double* side, const double* centre, const double* taps, double* out,
                       int count)
{
  const folded_sums::Function function = folded_sums::kSelected<K, stride>;
  (function ? function : folded_sums::Select<K, stride>())(side, centre, taps, out, count);
}

// The scalar form, one output at a time.
template <int K, int stride>
inline double FoldedSum(const double* side, const double* centre, const double* taps)
{
  double out;
  folded_sums::One<double, K, stride>(side, centre, taps, &out);
  return out;
}
