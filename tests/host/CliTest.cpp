// velmo-host as a user runs it: exit codes, error lines, the files it writes and what it prints.
#include "CliRunner.h"
#include "JsonReader.h"
#include "WavFiles.h"

#include "AAX.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace
{
using hosttest::CliResult;
using hosttest::Json;
using hosttest::JsonReader;
using hosttest::ReadFileText;
using hosttest::ReadWav;
using hosttest::RunHost;
using hosttest::ScratchFolder;
using hosttest::TestTone;
using hosttest::Wav;
using hosttest::WriteFileBytes;
using hosttest::WriteWav;

// Size of the chunk stored after the four-byte "VLM1" identifier in a state file. A state file is
// therefore 80 bytes, and the last double the tests read, at chunk offset 68, ends exactly at byte
// 76.
constexpr std::size_t kChunkBytes = 76;

// A single channel holding a 220 Hz tone.
Wav MonoTone(std::size_t frames, int rate = 44100)
{
  return Wav{rate, 0, {TestTone(frames, 220.0, rate, 1u)}};
}

// Left at 220 Hz and right at 330 Hz, so the two channels never match.
Wav StereoTone(std::size_t frames, int rate = 48000)
{
  return Wav{rate, 0, {TestTone(frames, 220.0, rate, 1u), TestTone(frames, 330.0, rate, 2u)}};
}

// Keeps only the stderr lines that begin with "latency: ", so other stderr output does not change
// these comparisons.
std::vector<std::string> LatencyLines(const CliResult& result)
{
  std::vector<std::string> lines;
  for (const std::string& line : result.ErrLines())
    if (line.rfind("latency: ", 0) == 0) lines.push_back(line);
  return lines;
}

// memcpy reads from any offset without an alignment requirement, and takes the bytes in the host's
// byte order.
double DoubleAt(const std::string& bytes, std::size_t offset)
{
  double value = 0.0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Every case runs in a fresh folder holding the same fixture files. Each render also asks for
// out.wav and state.vlm, so the test can check that neither was created and that the file count
// did not change.
TEST(VelmoHostCli, BadInputGivesOneErrorLineExitCodeTwoAndLeavesNoFile)
{
  struct Case
  {
    const char* what;
    std::vector<std::string> args;
    const char* message; // part of the error line
  };
  const std::vector<Case> cases = {
      {"missing input file", {"--in", "missing.wav"}, "cannot read missing.wav"},
      {"input that is not audio", {"--in", "text.wav"}, "cannot read text.wav"},
      {"input that is a folder", {"--in", "folder"}, "cannot read folder"},
      {"more than two channels", {"--in", "three.wav"}, "3 channels"},
      {"unknown parameter name",
       {"--in", "in.wav", "--set", "Loudness=3"},
       "unknown parameter \"Loudness\""},
      {"parameter name in the wrong case",
       {"--in", "in.wav", "--set", "gain=3"},
       "unknown parameter \"gain\""},
      {"value that is a word", {"--in", "in.wav", "--set", "Gain=loud"}, "not a number"},
      {"empty value", {"--in", "in.wav", "--set", "Gain="}, "not a number"},
      {"value with a unit", {"--in", "in.wav", "--set", "Atten=-3dB"}, "not a number"},
      {"value that is not finite", {"--in", "in.wav", "--set", "Atten=nan"}, "not a number"},
      {"setting without a value", {"--in", "in.wav", "--set", "Gain"}, "NAME=VALUE"},
      {"block size zero", {"--in", "in.wav", "--block", "0"}, "at least 1"},
      {"negative block size", {"--in", "in.wav", "--block", "-3"}, "at least 1"},
      {"block size that is not a number", {"--in", "in.wav", "--block", "ten"}, "whole number"},
      {"missing state file",
       {"--in", "in.wav", "--state-in", "missing.vlm"},
       "cannot read state file missing.vlm"},
      {"state file with another identifier",
       {"--in", "in.wav", "--state-in", "other.vlm"},
       "does not begin with VLM1"},
      {"state file shorter than its identifier",
       {"--in", "in.wav", "--state-in", "tiny.vlm"},
       "does not begin with VLM1"},
      {"state file whose chunk ends early",
       {"--in", "in.wav", "--state-in", "short.vlm"},
       "AAX_ERROR_INCORRECT_CHUNK_SIZE"},
      {"unknown option", {"--in", "in.wav", "--louder"}, "unknown option '--louder'"},
      {"option without its value", {"--in"}, "--in needs a value"},
      {"empty input file name", {"--in="}, "--in needs a value"},
      {"empty state file name", {"--in", "in.wav", "--state-in="}, "--state-in needs a value"},
      {"empty state output name", {"--in", "in.wav", "--state-out="}, "--state-out needs a value"},
      {"missing module",
       {"--in", "in.wav", "--module", "nowhere/Velmo.aaxplugin"},
       "cannot load module nowhere/Velmo.aaxplugin"},
      // A value the parameter cannot take is refused, never clamped or rounded.
      {"stepped value above its range",
       {"--in", "in.wav", "--set", "Gain=45"},
       "\"Gain\" takes one of its 11 steps 0, 1, ..., 10, not 45"},
      {"stepped value between two steps",
       {"--in", "in.wav", "--set", "Gain=2.7"},
       "\"Gain\" takes one of its 11 steps 0, 1, ..., 10, not 2.7"},
      {"stepped value below its range", {"--in", "in.wav", "--set", "Gain=-1"}, "not -1"},
      {"switch between its two steps",
       {"--in", "in.wav", "--set", "Oversampling=0.5"},
       "\"Oversampling\" takes one of its 2 steps 0, 1, not 0.5"},
      {"continuous value above its range",
       {"--in", "in.wav", "--set", "Atten=50"},
       "\"Atten\" takes a value from -12 to 12, not 50"},
      {"continuous value just below its range",
       {"--in", "in.wav", "--set", "Atten=-12.01"},
       "\"Atten\" takes a value from -12 to 12, not -12.01"},
      // Refused before anything is rendered: no latency line comes first.
      {"extension that cannot be written",
       {"--in", "in.wav", "--out", "out.mp3"},
       "cannot write out.mp3: only .wav, .w64, .aiff, .aif and .flac files can be written"},
      {"output in a missing folder",
       {"--in", "in.wav", "--out", "nowhere/out.wav"},
       "cannot write nowhere/out.wav: No such file or directory"},
      {"state output in a missing folder",
       {"--in", "in.wav", "--state-out", "nowhere/state.vlm"},
       "cannot write nowhere/state.vlm: No such file or directory"},
      {"output and state on one path",
       {"--in", "in.wav", "--state-out", "out.wav"},
       "--out and --state-out name the same file out.wav"},
      {"output and state on one path by two names",
       {"--in", "in.wav", "--state-out", "./folder/../out.wav"},
       "--out and --state-out name the same file out.wav"},
      {"output over the input",
       {"--in", "in.wav", "--out", "in.wav"},
       "--out and --in name the same file in.wav"},
      {"state output over the input",
       {"--in", "in.wav", "--state-out", "in.wav"},
       "--state-out and --in name the same file in.wav"},
      {"state output over the state input",
       {"--in", "in.wav", "--state-in", "other.vlm", "--state-out", "other.vlm"},
       "--state-out and --state-in name the same file other.vlm"},
  };

  // Cases that check an output clash put their own --out or --state-out after the defaults, and
  // the expected messages show that the later option is the one used.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    WriteWav(folder / "in.wav", MonoTone(2000));
    WriteWav(folder / "three.wav",
             Wav{48000,
                 0,
                 {TestTone(100, 1e3, 48000, 1u), TestTone(100, 1e3, 48000, 2u),
                  TestTone(100, 1e3, 48000, 3u)}});
    WriteFileBytes(folder / "text.wav", "these are not the samples you are looking for\n");
    std::filesystem::create_directory(folder / "folder");
    // other.vlm has the right length but a different identifier, tiny.vlm is shorter than any
    // identifier, and short.vlm has "VLM1" but only 40 of the 76 chunk bytes.
    WriteFileBytes(folder / "other.vlm", "VLM2" + std::string(kChunkBytes, '\0'));
    WriteFileBytes(folder / "tiny.vlm", "VL");
    WriteFileBytes(folder / "short.vlm", "VLM1" + std::string(40, '\0'));
    // The names are listed before the run, so a stray file of any name raises the count
    // afterwards.
    const auto inputs = folder.FileNames();
    const std::string inputBytes = ReadFileText(folder / "in.wav");

    std::vector<std::string> args{"render", "--out", "out.wav", "--state-out", "state.vlm"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunHost(folder, args);

    EXPECT_EQ(result.exitCode, 2);
    const auto lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << result.err;
    // rfind from position 0 tests whether the line starts with the prefix: the prefix names the
    // program and its command.
    EXPECT_EQ(lines[0].rfind("velmo-host: render: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    EXPECT_EQ(folder.FileNames().size(), inputs.size()) << "a file was left behind";
    EXPECT_FALSE(std::filesystem::exists(folder / "out.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "state.vlm"));
    EXPECT_EQ(ReadFileText(folder / "in.wav"), inputBytes) << "the input was written over";
  }
}

// A render without --out, a call with no command, and an unknown command each exit with code 2 and
// an error that starts with the program name, and none of them writes a file.
TEST(VelmoHostCli, RenderWithoutOutOrCommandIsBadInput)
{
  ScratchFolder folder;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"render"}, {}, {"play", "--out", "out.wav"}})
  {
    const CliResult result = RunHost(folder, args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.rfind("velmo-host: ", 0), 0u) << result.err;
  }
  EXPECT_TRUE(folder.FileNames().empty());
}

TEST(VelmoHostCli, DescribePrintsTheEffectAndItsHostParametersAsJson)
{
  ScratchFolder folder;
  const CliResult result = RunHost(folder, {"describe"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const Json doc = JsonReader::Parse(result.out);

  // The JSON reader turns every number into a double, which is why the counts and codes below are
  // compared as numbers.
  EXPECT_EQ(doc["effectID"].text, "com.Tarnwell.aax.Velmo");
  ASSERT_EQ(doc["names"].size(), 1u);
  EXPECT_EQ(doc["names"][0].text, "Velmo");
  EXPECT_EQ(doc["category"].number, 1);
  ASSERT_EQ(doc["packageNames"].size(), 1u);
  EXPECT_EQ(doc["packageNames"][0].text, "Velmo");
  EXPECT_EQ(doc["manufacturer"].text, "Tarnwell");
  EXPECT_EQ(doc["packageVersion"].number, 0x00050000);

  ASSERT_EQ(doc["procedures"].size(), 2u);
  EXPECT_EQ(doc["procedures"][0].number, 0);
  EXPECT_EQ(doc["procedures"][1].number, 1);

  ASSERT_EQ(doc["components"].size(), 2u);
  const struct
  {
    double stem;
    const char* native;
    const char* offline;
  } expected[] = {{0x00000001, "IEF1", "IEA1"}, {0x00010002, "IEF2", "IEA2"}};
  for (std::size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE("component " + std::to_string(i));
    const Json& component = doc["components"][i];
    EXPECT_EQ(component["inputStemFormat"].number, expected[i].stem);
    EXPECT_EQ(component["outputStemFormat"].number, expected[i].stem);
    EXPECT_EQ(component["nativeTypeCode"].text, expected[i].native);
    EXPECT_EQ(component["offlineTypeCode"].text, expected[i].offline);
    std::vector<std::pair<double, double>> properties;
    for (const Json& pair : component["properties"].items)
    {
      ASSERT_EQ(pair.size(), 2u);
      properties.emplace_back(pair[0].number, pair[1].number);
    }
    // Compared as an ordered list, so the count, order and values of the pairs all matter. The
    // last two pairs are the four-character codes of the type codes checked just above.
    const std::vector<std::pair<double, double>> wanted{{56, 0},
                                                        {51, expected[i].stem},
                                                        {52, expected[i].stem},
                                                        {60, 1},
                                                        {300, 1},
                                                        {306, 1},
                                                        {11, 0x54617277},
                                                        {12, 0x564C4D31},
                                                        {13, AAX_FourCC(expected[i].native)},
                                                        {14, AAX_FourCC(expected[i].offline)}};
    EXPECT_EQ(properties, wanted);
    ASSERT_EQ(component["nodes"].size(), 1u);
    EXPECT_EQ(component["nodes"][0]["kind"].text, "transport");
    EXPECT_EQ(component["nodes"][0]["name"].text, "Transport");
    EXPECT_EQ(component["nodes"][0]["channelMask"].number, 0xFFFF);
  }

  const struct
  {
    const char* id;
    const char* name;
    const char* kind;
    double low, high, defaultValue;
  } parameters[] = {
      {"1", "Gain", "stepped", 0, 10, 0},          {"2", "High Boost", "continuous", 0, 10, 0},
      {"3", "High Atten", "continuous", 0, 10, 0}, {"4", "Low Boost", "continuous", 0, 10, 0},
      {"5", "Low Atten", "continuous", 0, 10, 0},  {"6", "Atten", "continuous", -12, 12, 0},
      {"7", "Oversampling", "stepped", 0, 1, 0},   {"8", "Bypass", "stepped", 0, 1, 1},
  };
  const Json& listed = doc["parameters"];
  // Nine entries are listed, but the table covers only the first eight; the ninth is checked by
  // name here and by its texts further down.
  ASSERT_EQ(listed.size(), 9u);
  for (std::size_t i = 0; i < 8; ++i)
  {
    SCOPED_TRACE(parameters[i].name);
    EXPECT_EQ(listed[i]["id"].text, parameters[i].id);
    EXPECT_EQ(listed[i]["name"].text, parameters[i].name);
    EXPECT_EQ(listed[i]["kind"].text, parameters[i].kind);
    ASSERT_EQ(listed[i]["range"].size(), 2u);
    EXPECT_EQ(listed[i]["range"][0].number, parameters[i].low);
    EXPECT_EQ(listed[i]["range"][1].number, parameters[i].high);
    EXPECT_EQ(listed[i]["default"].number, parameters[i].defaultValue);
    EXPECT_EQ(listed[i]["automatable"].type, Json::Type::Bool);
    EXPECT_TRUE(listed[i]["automatable"].boolean);
  }
  // Gain's range of 0 to 10 with a step of 1 gives 11 steps.
  EXPECT_EQ(listed[0]["steps"].number, 11);
  EXPECT_EQ(listed[8]["name"].text, "Master Bypass");

  // The version as text, and the latency that rendering delays the audio by in each mode.
  EXPECT_EQ(doc["packageVersionText"].text, "5.0.0");
  const Json& latency = doc["latency"];
  ASSERT_EQ(latency.size(), 2u);
  // One entry for each Oversampling value: 16 samples at 0 and 80 at 1. The latency tests below
  // expect these same figures.
  for (std::size_t mode = 0; mode < 2; ++mode)
  {
    EXPECT_EQ(latency[mode]["parameter"].text, "Oversampling");
    EXPECT_EQ(latency[mode]["value"].number, static_cast<double>(mode));
  }
  EXPECT_EQ(latency[0]["samples"].number, 16);
  EXPECT_EQ(latency[1]["samples"].number, 80);

  // Units, steps and the texts the host is given (the editor's own texts, such as "20dB", stay
  // in the editor).
  const struct
  {
    std::size_t index;
    const char* unit;
    double step; // 0: continuous, no step
    std::vector<std::string> texts;
  } shown[] = {
      {0, "", 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {1, "", 0, {"0.0", "10.0"}},
      {5, "dB", 0, {"-12.0 dB", "12.0 dB"}},
      {6, "", 1, {"0", "1"}},
      {8, "", 1, {"Off", "On"}},
  };
  for (const auto& p : shown)
  {
    SCOPED_TRACE(listed[p.index]["name"].text);
    EXPECT_EQ(listed[p.index]["unit"].text, p.unit);
    // A continuous parameter has a null step, not a step of zero.
    if (p.step == 0)
      EXPECT_EQ(listed[p.index]["step"].type, Json::Type::Null);
    else
      EXPECT_EQ(listed[p.index]["step"].number, p.step);
    std::vector<std::string> texts;
    for (const Json& t : listed[p.index]["texts"].items)
      texts.push_back(t.text);
    EXPECT_EQ(texts, p.texts);
  }
}

TEST(VelmoHostCli, RenderWritesFloatWavAtTheInputsRateChannelsAndLength)
{
  ScratchFolder folder;
  // An odd length and block, so that the last block is short.
  WriteWav(folder / "mono.wav", MonoTone(10007, 44100));
  WriteWav(folder / "stereo.wav", StereoTone(5003, 96000));
  const struct
  {
    std::vector<std::string> args;
    int rate;
    std::size_t channels;
    std::size_t frames;
  } cases[] = {{{"--in", "mono.wav", "--block", "300"}, 44100, 1, 10007},
               {{"--in", "stereo.wav"}, 96000, 2, 5003}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args{"render", "--out", "out.wav"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunHost(folder, args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Wav out = ReadWav(folder / "out.wav");
    // The output is written as float WAV no matter what the input format was.
    EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(out.sampleRate, c.rate);
    EXPECT_EQ(out.channels.size(), c.channels);
    EXPECT_EQ(out.Frames(), c.frames);
  }

  // The built-in signal: a few seconds of stereo at 48 kHz.
  const CliResult result = RunHost(folder, {"render", "--out", "demo.wav"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const Wav demo = ReadWav(folder / "demo.wav");
  EXPECT_EQ(demo.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(demo.sampleRate, 48000);
  ASSERT_EQ(demo.channels.size(), 2u);
  EXPECT_GE(demo.Frames(), 2u * 48000);
  EXPECT_LE(demo.Frames(), 10u * 48000);
  EXPECT_NE(demo.channels[0], demo.channels[1]);
  const float peak = *std::max_element(demo.channels[0].begin(), demo.channels[0].end());
  EXPECT_GT(peak, 0.1f) << "the demo is close to silent";
}

TEST(VelmoHostCli, MonoUsesTheMonoConfigurationAndTheBlockSizeChangesNothing)
{
  ScratchFolder folder;
  const Wav mono = MonoTone(6000, 48000);
  // The mono configuration processes a silent second channel and drops its output.
  WriteWav(folder / "mono.wav", mono);
  WriteWav(folder / "stereo.wav",
           Wav{48000, 0, {mono.channels[0], std::vector<float>(mono.Frames(), 0.0f)}});
  const std::vector<std::string> settings{"--set", "Gain=6", "--set", "High Boost=4"};

  std::vector<std::vector<float>> left;
  // Block sizes from 1 frame up to 4096 must all give the same samples, bit for bit.
  for (const auto& [in, block] : {std::pair{"mono.wav", "1"}, std::pair{"mono.wav", "512"},
                                  std::pair{"mono.wav", "4096"}, std::pair{"stereo.wav", "512"}})
  {
    SCOPED_TRACE(std::string(in) + " in blocks of " + block);
    std::vector<std::string> args{"render", "--out", "out.wav", "--in", in, "--block", block};
    args.insert(args.end(), settings.begin(), settings.end());
    const CliResult result = RunHost(folder, args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    left.push_back(ReadWav(folder / "out.wav").channels.at(0));
  }
  // Without this check, a host that copied its input through unchanged would still pass the
  // equality checks.
  EXPECT_NE(left[0], mono.channels[0]) << "nothing was processed";
  for (std::size_t i = 1; i < left.size(); ++i)
    EXPECT_EQ(left[i], left[0]) << "render " << i;
}

TEST(VelmoHostCli, StateSavedAfterRenderingRestoresTheSameSettings)
{
  ScratchFolder folder;
  WriteWav(folder / "in.wav", StereoTone(4000));

  const CliResult first =
      RunHost(folder, {"render", "--in", "in.wav", "--out", "first.wav", "--set", "Gain=4", "--set",
                       "Atten=-6", "--set", "Oversampling=1", "--state-out", "s1.vlm"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The chunk layout read here: 12 zero bytes when no editor was opened, then doubles at chunk
  // offsets 12 for Gain, 52 for Atten, 60 for Oversampling and 68 for Bypass.
  const std::string saved = ReadFileText(folder / "s1.vlm");
  ASSERT_EQ(saved.size(), 4 + kChunkBytes);
  EXPECT_EQ(saved.substr(0, 4), "VLM1");
  EXPECT_EQ(saved.substr(4, 12), std::string(12, '\0')) << "no editor was opened";
  EXPECT_EQ(DoubleAt(saved, 4 + 12), 4.0);         // Gain
  // Atten is compared to within a few ulps, while the stepped values are compared exactly.
  EXPECT_DOUBLE_EQ(DoubleAt(saved, 4 + 52), -6.0); // Atten
  EXPECT_EQ(DoubleAt(saved, 4 + 60), 1.0);         // Oversampling
  EXPECT_EQ(DoubleAt(saved, 4 + 68), 1.0);         // Bypass, untouched

  // Restoring s1.vlm alone must give identical audio and an identical saved chunk. The latency of
  // 80 shows that Oversampling=1 came back from the file.
  const CliResult second = RunHost(folder, {"render", "--in", "in.wav", "--out", "second.wav",
                                            "--state-in", "s1.vlm", "--state-out", "s2.vlm"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(ReadFileText(folder / "s2.vlm"), saved);
  EXPECT_EQ(ReadWav(folder / "second.wav").channels, ReadWav(folder / "first.wav").channels);
  EXPECT_EQ(LatencyLines(second), std::vector<std::string>{"latency: 80"});

  // Settings given with a restored state apply on top of it.
  const CliResult third =
      RunHost(folder, {"render", "--in", "in.wav", "--out", "third.wav", "--state-in", "s1.vlm",
                       "--set", "Gain=9", "--state-out", "s3.vlm"});
  ASSERT_EQ(third.exitCode, 0) << third.err;
  const std::string changed = ReadFileText(folder / "s3.vlm");
  EXPECT_EQ(DoubleAt(changed, 4 + 12), 9.0);
  EXPECT_DOUBLE_EQ(DoubleAt(changed, 4 + 52), -6.0);
}

// With Bypass=0 the latency is 0, even when oversampling is on. An empty input still reports the
// latency the module runs with, and the output always has as many frames as the input, so the
// delay never makes the file longer.
TEST(VelmoHostCli, EachLatencyReportGoesToStderr)
{
  ScratchFolder folder;
  WriteWav(folder / "in.wav", MonoTone(3000));
  WriteWav(folder / "empty.wav", MonoTone(0));
  const struct
  {
    const char* input;
    std::vector<std::string> settings;
    const char* line;
  } cases[] = {{"in.wav", {}, "latency: 16"},
               {"in.wav", {"--set", "Oversampling=1"}, "latency: 80"},
               {"in.wav", {"--set", "Bypass=0"}, "latency: 0"},
               {"in.wav", {"--set", "Bypass=0", "--set", "Oversampling=1"}, "latency: 0"},
               // No audio, and still the latency the module runs with.
               {"empty.wav", {}, "latency: 16"},
               {"empty.wav", {"--set", "Oversampling=1"}, "latency: 80"},
               {"empty.wav", {"--set", "Bypass=0"}, "latency: 0"}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.input) + ": " + c.line);
    std::vector<std::string> args{"render", "--in", c.input, "--out", "out.wav"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    const CliResult result = RunHost(folder, args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(LatencyLines(result), std::vector<std::string>{c.line});
    EXPECT_EQ(ReadWav(folder / "out.wav").Frames(), ReadWav(folder / c.input).Frames());
  }
}

TEST(VelmoHostCli, MasterBypassPassesTheInputThroughUntouched)
{
  ScratchFolder folder;
  const Wav in = StereoTone(3000);
  WriteWav(folder / "in.wav", in);
  // Gain=10 would change the sound if the plug-in processed anything, so samples that match
  // exactly show the plug-in never touched them.
  const CliResult result = RunHost(folder, {"render", "--in", "in.wav", "--out", "out.wav", "--set",
                                            "Gain=10", "--master-bypass"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The plug-in never processed a block, so it never reported a latency to delay by.
  EXPECT_EQ(LatencyLines(result), std::vector<std::string>{"latency: 0"});
  EXPECT_EQ(ReadWav(folder / "out.wav").channels, in.channels);
}

// Four little-endian bytes.
std::uint32_t Le32(const std::string& bytes, std::size_t offset)
{
  // Builds the value from the highest byte down: the bytes 01 02 03 04 give 0x04030201.
  std::uint32_t value = 0;
  for (int n = 3; n >= 0; --n)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(n)]);
  return value;
}

// The body of a RIFF file's chunk with the identifier, or nothing.
std::optional<std::string> RiffChunk(const std::string& file, const char* id)
{
  // Starts after the 12-byte RIFF header. Each chunk has an 8-byte header holding its identifier
  // and size, and its body is padded to an even length, so a body of 17 or 18 bytes both move the
  // search 26 bytes on. The loop stops when fewer than 8 bytes are left, and substr clips a size
  // that runs past the end of the file.
  for (std::size_t at = 12; at + 8 <= file.size();)
  {
    const std::uint32_t size = Le32(file, at + 4);
    if (file.compare(at, 4, id) == 0) return file.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// The extension is matched regardless of case, and a name without an extension gets WAV. Every
// format is rendered twice, more than a second apart, and the two results must be identical byte
// for byte.
TEST(VelmoHostCli, TheExtensionChoosesTheFormatAndTheSameRenderGivesTheSameBytes)
{
  ScratchFolder folder;
  WriteWav(folder / "in.wav", StereoTone(4000));
  const struct
  {
    const char* name;
    int format;
    float tolerance; // against the samples of the .wav file
  } cases[] = {
      {"out.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
      {"OUT.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
      {"out", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
      {"out.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 0.0f},
      {"out.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0f},
      {"out.aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0f},
      // 24 bits: within two steps of 2^-23.
      {"out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2.4e-7f},
  };
  const auto render = [&](const std::string& out)
  {
    const CliResult result = RunHost(
        folder, {"render", "--in", "in.wav", "--out", out, "--set", "Gain=8", "--set", "Atten=3"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Stdout carries exactly one summary line, naming the file and its frames, channels and rate.
    EXPECT_EQ(result.out, "wrote " + out + ": 4000 frames, 2 channels, 48000 Hz\n");
  };
  for (const auto& c : cases)
    render(std::string("first-") + c.name);
  // A time stamp in a header would differ from one second to the next.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (const auto& c : cases)
    render(std::string("second-") + c.name);

  // The samples of the float WAV are the reference for every other format.
  const Wav reference = ReadWav(folder / "first-out.wav");
  ASSERT_EQ(reference.Frames(), 4000u);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string first = ReadFileText(folder / (std::string("first-") + c.name));
    EXPECT_EQ(first, ReadFileText(folder / (std::string("second-") + c.name)))
        << "two renders of the same input differ";
    const Wav wav = ReadWav(folder / (std::string("first-") + c.name));
    EXPECT_EQ(wav.format, c.format);
    EXPECT_EQ(wav.sampleRate, 48000);
    ASSERT_EQ(wav.channels.size(), 2u);
    ASSERT_EQ(wav.Frames(), reference.Frames());
    float worst = 0.0f;
    for (std::size_t ch = 0; ch < 2; ++ch)
      for (std::size_t n = 0; n < wav.Frames(); ++n)
        worst = std::max(worst, std::fabs(wav.channels[ch][n] - reference.channels[ch][n]));
    EXPECT_LE(worst, c.tolerance);

    if ((c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV)
    {
      // A float fmt chunk has its extension size (zero), which readers such as sox require.
      const auto fmt = RiffChunk(first, "fmt ");
      ASSERT_TRUE(fmt);
      ASSERT_EQ(fmt->size(), 18u);
      // The first two bytes of fmt are the format tag, and tag 3 is IEEE float.
      EXPECT_EQ(Le32(*fmt, 0) & 0xFFFF, 3u) << "not IEEE float";
      // Bytes 14 to 17 hold the bits per sample in the low half and the extension size, bytes 16
      // and 17, in the high half.
      EXPECT_EQ(Le32(*fmt, 14) >> 16, 0u) << "extension size";
      EXPECT_TRUE(RiffChunk(first, "fact")) << "a float file has a fact chunk";
      EXPECT_FALSE(RiffChunk(first, "PEAK"));
    }
  }
}

// Blocks range from a single frame up to 1048576 frames, which is more than the whole 192000-frame
// signal, so the last render handles it as one block.
TEST(VelmoHostCli, TheDefaultSignalIsTheSameInBlocksOfAnySize)
{
  // Passed through untouched, so that the output is the signal itself, made a block at a time.
  ScratchFolder folder;
  std::vector<Wav> renders;
  for (const char* block : {"1", "333", "4096", "1048576"})
  {
    SCOPED_TRACE(block);
    const CliResult result =
        RunHost(folder, {"render", "--out", "demo.wav", "--master-bypass", "--block", block});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    renders.push_back(ReadWav(folder / "demo.wav"));
  }
  ASSERT_EQ(renders[0].Frames(), 4u * 48000);
  for (std::size_t i = 1; i < renders.size(); ++i)
    EXPECT_EQ(renders[i].channels, renders[0].channels) << "render " << i;
  // The bursts at the end have different noise left and right.
  const auto& left = renders[0].channels[0];
  const auto& right = renders[0].channels[1];
  EXPECT_NE(std::vector<float>(left.end() - 1000, left.end()),
            std::vector<float>(right.end() - 1000, right.end()));
}

// Help in any of its forms exits 0 with nothing on stderr, and no case may leave a file in its
// folder. The final check pins the exact text of the error for an unknown command.
TEST(VelmoHostCli, HelpVersionAndUnknownCommands)
{
  const struct
  {
    std::vector<std::string> args;
    int exitCode;
    const char* out; // part of stdout
    std::size_t errLines;
  } cases[] = {
      {{"--help"}, 0, "--drag X,Y,DX,DY", 0},
      {{"--help"}, 0, "--wheel X,Y,NOTCHES", 0},
      {{"render", "--help"}, 0, "--state-out FILE", 0},
      {{"render", "--out", "out.wav", "-h"}, 0, "--master-bypass", 0},
      {{"editor", "--help"}, 0, "--click X,Y", 0},
      {{"describe", "--help"}, 0, "JSON", 0},
      {{"--version"}, 0, "velmo-host 5.0.0\n", 0},
      {{"play", "--out", "out.wav"}, 2, "", 1},
  };
  for (const auto& c : cases)
  {
    std::string what;
    for (const std::string& a : c.args)
      what += a + " ";
    SCOPED_TRACE(what);
    ScratchFolder folder;
    const CliResult result = RunHost(folder, c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_EQ(result.ErrLines().size(), c.errLines) << result.err;
    EXPECT_TRUE(folder.FileNames().empty());
  }
  ScratchFolder folder;
  EXPECT_EQ(RunHost(folder, {"play"}).err,
            "velmo-host: unknown command 'play' (velmo-host --help lists them)\n");
}

TEST(VelmoHostCli, EditorSaysWhatItWroteAndADragResizesByTheDistanceMoved)
{
#ifndef VELMO_WITH_EDITOR
  GTEST_SKIP() << "a module built without its editor has no window to snapshot";
#endif
  const struct
  {
    std::vector<std::string> args;
    int width, height;
  } cases[] = {
      {{"--out", "shot.png"}, 793, 295},
      {{"--out=shot.png", "--dpi=192"}, 1586, 590},
      // The corner handle dragged by 40 x 15 logical pixels at scale 1.
      {{"--out", "shot.png", "--drag", "783,285,40,15"}, 833, 310},
      {{"--out", "shot.png", "--dpi", "192", "--drag=783,285,40,15"}, 1666, 620},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.args.back());
    ScratchFolder folder;
    std::vector<std::string> args{"editor"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // In sanitized builds the leak check is left to the in-process editor tests: unloading the
    // module unloads Mesa, whose process-lifetime allocations then look like leaks.
    const CliResult result = RunHost(folder, args, {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string png = ReadFileText(folder / "shot.png");
    ASSERT_GE(png.size(), 24u);
    // In a PNG, the eight-byte signature, the chunk length and "IHDR" put the big-endian width at
    // byte 16 and the height at byte 20.
    const auto be32 = [&](std::size_t at)
    {
      return static_cast<int>(static_cast<unsigned char>(png[at]) << 24 |
                              static_cast<unsigned char>(png[at + 1]) << 16 |
                              static_cast<unsigned char>(png[at + 2]) << 8 |
                              static_cast<unsigned char>(png[at + 3]));
    };
    const int width = be32(16);
    const int height = be32(20);
    // About: the editor keeps its aspect ratio and rounds to whole pixels.
    EXPECT_NEAR(width, c.width, 3);
    EXPECT_NEAR(height, c.height, 3);
    // The printed size has to match the size actually written, even where it differs from the
    // expected one by up to 3 pixels.
    EXPECT_EQ(result.out, "wrote shot.png: " + std::to_string(width) + "x" +
                              std::to_string(height) + " pixels\n");
  }
}

// velmo-host with stderr on a terminal (the slave of a new pseudo-terminal), stdout in a file;
// returns everything the terminal received.
std::string RunHostOnTerminal(const ScratchFolder& folder, const std::vector<std::string>& args,
                              int* exitCode)
{
  std::vector<std::string> all{VELMO_HOST_EXECUTABLE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string outPath = (folder.Path() / ".stdout").string();

  int master = -1;
  // forkpty connects the child's standard streams to the new terminal's slave side. The child then
  // points stdout at a file, so only stderr reaches the master. After the fork the child calls
  // only chdir, open, dup2 and execv, and _exit skips the parent's exit handlers if anything
  // fails.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0)
  {
    if (chdir(folder.Path().c_str()) != 0) _exit(127);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    // execv does not search PATH, so the executable's path has to be one that works from inside
    // the folder.
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string received;
  char buffer[4096];
  for (;;)
  {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break; // EIO once the child has gone
    received.append(buffer, static_cast<std::size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove(outPath);
  return received;
}

TEST(VelmoHostCli, ALongRenderShowsProgressOnATerminalOnly)
{
  ScratchFolder folder;
  // Long enough to take over two seconds in blocks of one frame, with oversampling.
  WriteWav(folder / "long.wav", MonoTone(48000 * 8, 48000));
  const std::vector<std::string> args{"render",  "--in", "long.wav", "--out",         "out.wav",
                                      "--block", "1",    "--set",    "Oversampling=1"};

  int exitCode = -1;
  const std::string terminal = RunHostOnTerminal(folder, args, &exitCode);
  ASSERT_EQ(exitCode, 0) << terminal;
  // The progress line is redrawn in place: each update begins with a carriage return.
  const std::size_t line = terminal.find("\rrendering: ");
  ASSERT_NE(line, std::string::npos) << terminal;
  EXPECT_NE(terminal.find("% (", line), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("x real time)", line), std::string::npos) << terminal;
  // Cleared at the end: the last thing on the terminal is the erase of the line.
  EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K");

  // The same render with stderr sent to a file must print only the latency line, with no progress.
  const CliResult result = RunHost(folder, args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "latency: 80\n") << "progress went to a file";
}
} // namespace
