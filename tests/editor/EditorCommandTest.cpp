// velmo-host editor, run as a user runs it, against the built module.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace
{
struct CommandRun
{
  int exitCode;
  std::string output; // stdout and stderr
};

CommandRun RunEditorCommand(const std::string& arguments)
{
  // In sanitized builds the leak check is left to the in-process editor tests: velmo-host
  // unloads the module, and with it Mesa, whose process-lifetime allocations can then no longer
  // be told apart from ours.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 " + std::string(VELMO_HOST) + " editor " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  CommandRun run{-1, {}};
  char buf[512];
  while (pipe && std::fgets(buf, sizeof buf, pipe))
    run.output += buf;
  const int status = pipe ? pclose(pipe) : -1;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool Exists(const std::string& path)
{
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}
} // namespace

TEST(EditorCommand, WritesTheWindowAtItsPixelSize)
{
  const struct
  {
    const char* arguments;
    int width, height;
  } cases[] = {
      {"", 793, 295},
      {"--dpi 192 --set Gain=4 --drag 87,78,0,-100 --click 715,216 --wheel 575,219,-3", 1586, 590},
      {"--dpi 144", 1189, 442},
  };
  for (const auto& c : cases)
  {
    const std::string out = ::testing::TempDir() + "velmo_editor_command.png";
    std::remove(out.c_str());
    const CommandRun run = RunEditorCommand("--out " + out + " " + c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.output;
    EXPECT_EQ(run.output, "wrote " + out + ": " + std::to_string(c.width) + "x" +
                              std::to_string(c.height) + " pixels\n");
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(out.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << c.arguments;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    stbi_image_free(pixels);
    std::remove(out.c_str());
  }
}

TEST(EditorCommand, GesturesChangeWhatTheScreenshotShows)
{
  const std::string plain = ::testing::TempDir() + "velmo_editor_plain.png";
  const std::string turned = ::testing::TempDir() + "velmo_editor_turned.png";
  ASSERT_EQ(RunEditorCommand("--out " + plain).exitCode, 0);
  ASSERT_EQ(RunEditorCommand("--out " + turned + " --drag 87,78,0,-356").exitCode, 0);
  int w = 0, h = 0, n = 0;
  unsigned char* a = stbi_load(plain.c_str(), &w, &h, &n, 4);
  unsigned char* b = stbi_load(turned.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(a && b);
  long knobDifference = 0, elsewhere = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      const long d = std::abs(a[(y * w + x) * 4] - b[(y * w + x) * 4]);
      // The High Boost knob and the bubble above it; the rest of the panel is unchanged.
      (x >= 10 && x < 170 && y < 123 ? knobDifference : elsewhere) += d;
    }
  EXPECT_GT(knobDifference, 10000);
  EXPECT_EQ(elsewhere, 0);
  stbi_image_free(a);
  stbi_image_free(b);
  std::remove(plain.c_str());
  std::remove(turned.c_str());
}

TEST(EditorCommand, BadArgumentsGiveOneErrorLineAndNoFile)
{
  const char* const cases[] = {
      "",                           // no --out
      "--out {} --dpi 0",           // dpi out of range
      "--out {} --dpi 1.5",         // not whole
      "--out {} --set Nothing=1",   // unknown parameter
      "--out {} --set Gain=loud",   // not a number
      "--out {} --drag 1,2,3",      // too few numbers
      "--out {} --click 1,2,3",     // too many
      "--out {} --wheel 10,10,0.5", // notches must be whole
      "--out {} --frobnicate",      // unknown option
      "--out {} --click",           // missing value
  };
  for (const char* c : cases)
  {
    const std::string out = ::testing::TempDir() + "velmo_editor_bad.png";
    std::remove(out.c_str());
    std::string arguments = c;
    if (const size_t at = arguments.find("{}"); at != std::string::npos)
      arguments.replace(at, 2, out);
    const CommandRun run = RunEditorCommand(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_EQ(run.output.rfind("velmo-host: editor: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(Exists(out)) << arguments;
  }
}
