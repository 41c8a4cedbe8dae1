// velmo-host as a user runs it: exit codes, error lines, the files it writes and what it prints.
#include "CliRunner.h"
#include "JsonReader.h"
#include "WavFiles.h"

#include "AAX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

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

constexpr std::size_t kChunkBytes = 76;

Wav MonoTone(std::size_t frames, int rate = 44100)
{
  return Wav{rate, 0, {TestTone(frames, 220.0, rate, 1u)}};
}

Wav StereoTone(std::size_t frames, int rate = 48000)
{
  return Wav{rate, 0, {TestTone(frames, 220.0, rate, 1u), TestTone(frames, 330.0, rate, 2u)}};
}

std::vector<std::string> LatencyLines(const CliResult& result)
{
  std::vector<std::string> lines;
  for (const std::string& line : result.ErrLines())
    if (line.rfind("latency: ", 0) == 0) lines.push_back(line);
  return lines;
}

double DoubleAt(const std::string& bytes, std::size_t offset)
{
  double value = 0.0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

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
      {"missing module",
       {"--in", "in.wav", "--module", "nowhere/Velmo.aaxplugin"},
       "cannot load module nowhere/Velmo.aaxplugin"},
  };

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
    WriteFileBytes(folder / "other.vlm", "VLM2" + std::string(kChunkBytes, '\0'));
    WriteFileBytes(folder / "tiny.vlm", "VL");
    WriteFileBytes(folder / "short.vlm", "VLM1" + std::string(40, '\0'));
    const auto inputs = folder.FileNames();

    std::vector<std::string> args{"render", "--out", "out.wav", "--state-out", "state.vlm"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunHost(folder, args);

    EXPECT_EQ(result.exitCode, 2);
    const auto lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0].rfind("velmo-host: render: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    EXPECT_EQ(folder.FileNames().size(), inputs.size()) << "a file was left behind";
    EXPECT_FALSE(std::filesystem::exists(folder / "out.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder / "state.vlm"));
  }
}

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
  EXPECT_EQ(listed[0]["steps"].number, 11);
  EXPECT_EQ(listed[8]["name"].text, "Master Bypass");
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
  const std::string saved = ReadFileText(folder / "s1.vlm");
  ASSERT_EQ(saved.size(), 4 + kChunkBytes);
  EXPECT_EQ(saved.substr(0, 4), "VLM1");
  EXPECT_EQ(saved.substr(4, 12), std::string(12, '\0')) << "no editor was opened";
  EXPECT_EQ(DoubleAt(saved, 4 + 12), 4.0);         // Gain
  EXPECT_DOUBLE_EQ(DoubleAt(saved, 4 + 52), -6.0); // Atten
  EXPECT_EQ(DoubleAt(saved, 4 + 60), 1.0);         // Oversampling
  EXPECT_EQ(DoubleAt(saved, 4 + 68), 1.0);         // Bypass, untouched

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

TEST(VelmoHostCli, EachLatencyReportGoesToStderr)
{
  ScratchFolder folder;
  WriteWav(folder / "in.wav", MonoTone(3000));
  const struct
  {
    std::vector<std::string> settings;
    const char* line;
  } cases[] = {{{}, "latency: 16"},
               {{"--set", "Oversampling=1"}, "latency: 80"},
               {{"--set", "Bypass=0"}, "latency: 0"},
               {{"--set", "Bypass=0", "--set", "Oversampling=1"}, "latency: 0"}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args{"render", "--in", "in.wav", "--out", "out.wav"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    const CliResult result = RunHost(folder, args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(LatencyLines(result), std::vector<std::string>{c.line});
  }
}

TEST(VelmoHostCli, MasterBypassPassesTheInputThroughUntouched)
{
  ScratchFolder folder;
  const Wav in = StereoTone(3000);
  WriteWav(folder / "in.wav", in);
  const CliResult result = RunHost(folder, {"render", "--in", "in.wav", "--out", "out.wav", "--set",
                                            "Gain=10", "--master-bypass"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The plug-in never processed a block, so it never reported a latency to delay by.
  EXPECT_EQ(LatencyLines(result), std::vector<std::string>{"latency: 0"});
  EXPECT_EQ(ReadWav(folder / "out.wav").channels, in.channels);
}
} // namespace
