// velmo-artgen: draws the editor's artwork at twice its logical size, and the module's icon.
//   velmo-artgen --fonts <dir with Roboto-*.ttf> --out <dir>
// The same fonts give the same bytes on every run: nothing depends on time or chance.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ArtFonts.h"
#include "ArtLayout.h"
#include "BypassArt.h"
#include "IcoFile.h"
#include "IconArt.h"
#include "KnobArt.h"
#include "OversamplingArt.h"
#include "PanelArt.h"
#include "PngFile.h"

namespace
{
int Usage()
{
  std::cerr << "usage: velmo-artgen --fonts <dir> --out <dir>\n";
  return 2;
}

// Writes through a temporary name, so an interrupted run leaves no truncated file behind.
template <class WriteTo> void WriteAtomically(const std::filesystem::path& path, WriteTo&& writeTo)
{
  const std::filesystem::path temporary = path.string() + ".tmp" + path.extension().string();
  writeTo(temporary);
  std::filesystem::rename(temporary, path);
}

void Write(const velmo::art::Image& image, const std::filesystem::path& path,
           velmo::art::PngKind kind)
{
  WriteAtomically(path,
                  [&](const std::filesystem::path& to) { velmo::art::WritePng(image, to, kind); });
}

// The file the editor finds a bitmap in: its name with the artwork scale, "GAIN.png" drawn as
// "GAIN@2x.png".
std::filesystem::path ArtFile(const std::filesystem::path& outDir, const char* bitmap)
{
  const std::filesystem::path name(bitmap);
  return outDir / (name.stem().string() + "@" + std::to_string(velmo::art::kArtScale) + "x" +
                   name.extension().string());
}

void WriteIcon(const std::filesystem::path& path)
{
  std::vector<velmo::art::Image> images;
  for (const int size : velmo::art::kIconSizes)
    images.push_back(velmo::art::RenderIcon(size));
  WriteAtomically(path, [&](const std::filesystem::path& to) { velmo::art::WriteIco(images, to); });
}
} // namespace

int main(int argc, char** argv)
{
  std::filesystem::path fontDir, outDir;
  for (int i = 1; i + 1 < argc; i += 2)
  {
    const std::string arg = argv[i];
    if (arg == "--fonts")
      fontDir = argv[i + 1];
    else if (arg == "--out")
      outDir = argv[i + 1];
    else
      return Usage();
  }
  if (argc % 2 == 0 || fontDir.empty() || outDir.empty()) return Usage();

  using namespace velmo::art;
  namespace panel = velmo::panel;
  try
  {
    std::filesystem::create_directories(outDir);
    const ArtFonts fonts(fontDir);
    // The colour types the module's artwork is known to be stored in.
    Write(RenderPanel(fonts), ArtFile(outDir, panel::kBackgroundBitmap), PngKind::Indexed);
    Write(RenderKnobStrip(kGainFrameSize, kGainFrames, KnobScale::Stepped),
          ArtFile(outDir, panel::kGainStrip.bitmap), PngKind::IndexedWithTransparency);
    Write(RenderKnobStrip(kSmallKnobFrameSize, kSmallKnobFrames, KnobScale::Continuous),
          ArtFile(outDir, panel::kSmallKnobStrip.bitmap), PngKind::Rgba);
    Write(RenderOversamplingStrip(fonts), ArtFile(outDir, panel::kOversamplingStrip.bitmap),
          PngKind::Rgba);
    Write(RenderBypassStrip(), ArtFile(outDir, panel::kBypassStrip.bitmap),
          PngKind::IndexedWithTransparency);
    WriteIcon(outDir / "Velmo.ico");
  }
  catch (const std::exception& e)
  {
    std::cerr << "velmo-artgen: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
