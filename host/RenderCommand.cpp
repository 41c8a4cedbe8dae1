/*
 * Implements the render command. It parses the options, checks that no output names an input or
 * another output, opens the input file or the default signal, and creates the output files before
 * loading the module. It then makes one instance at the input's sample rate, restores a state
 * file, and applies the settings and the master bypass. Finally it streams the input through the
 * instance into the writer, and commits the audio and the state only after both are written.
 */
#include "host/AudioFile.h"
#include "host/CommandSupport.h"
#include "host/Commands.h"
#include "host/ParameterSettings.h"
#include "host/DefaultSignal.h"
#include "host/OfflineRender.h"
#include "host/Options.h"
#include "host/PluginInstance.h"
#include "host/RenderProgress.h"
#include "host/StateFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velmo::host
{
namespace
{
constexpr int kMaxChannels = 2;
// The host's own bypass parameter, which the framework adds beside the plug-in's.
constexpr std::string_view kMasterBypassName = "Master Bypass";

struct RenderOptions
{
  std::string out;
  std::optional<std::string> in;
  std::vector<Setting> settings;
  int blockSize = kDefaultBlockSize;
  std::optional<std::string> stateIn;
  std::optional<std::string> stateOut;
  bool masterBypass = false;
};

// Accepts 1 to 1048576 (1 << 20) frames, so the cast to int is exact; "0" and "2000000" are bad
// input.
int ParseBlockSize(std::string_view text)
{
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value)
    ThrowBadInput("--block wants a whole number of frames, not '" + std::string(text) + "'");
  if (*value < 1) ThrowBadInput("the block size must be at least 1, not " + std::string(text));
  if (*value > 1 << 20)
    ThrowBadInput("the block size must be at most 1048576, not " + std::string(text));
  return static_cast<int>(*value);
}

// A file option's value; an empty name (--in=) names no file, as a missing value does.
std::string FileName(const char* option, std::string_view value)
{
  if (value.empty()) ThrowBadInput(std::string(option) + " needs a value");
  return std::string(value);
}

RenderOptions ParseOptions(int argc, char** argv)
{
  RenderOptions options;
  OptionParser()
      .Value("--out", [&](std::string_view value) { options.out = value; })
      .Value("--in", [&](std::string_view value) { options.in = FileName("--in", value); })
      .Value("--set",
             [&](std::string_view value) { options.settings.push_back(ParseSetting(value)); })
      .Value("--block", [&](std::string_view value) { options.blockSize = ParseBlockSize(value); })
      .Value("--state-in",
             [&](std::string_view value) { options.stateIn = FileName("--state-in", value); })
      .Value("--state-out",
             [&](std::string_view value) { options.stateOut = FileName("--state-out", value); })
      .Flag("--master-bypass", [&] { options.masterBypass = true; })
      .Parse(argc, argv);
  // Checked after parsing, so an --out with an empty value is caught here too.
  if (options.out.empty()) ThrowBadInput("--out OUT.wav is required");
  return options;
}

// Whether two paths name one file, for files that exist and for ones still to be made.
bool SameFile(const std::string& a, const std::string& b)
{
  std::error_code error;
  // equivalent reports an error, not a match, when either file does not exist yet. The fallback
  // compares absolute paths with existing symlinks resolved and . and .. removed, so "out.wav" and
  // "./out.wav" match before out.wav exists.
  if (std::filesystem::equivalent(a, b, error)) return true;
  const auto normal = [](const std::string& path)
  {
    std::error_code ignored;
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ignored);
    return full.lexically_normal();
  };
  return normal(a) == normal(b);
}

// Nothing is read or written while two of the files are one.
void CheckDistinctFiles(const RenderOptions& options)
{
  std::vector<std::pair<const char*, std::string>> files{{"--out", options.out}};
  if (options.stateOut) files.emplace_back("--state-out", *options.stateOut);
  const std::size_t outputs = files.size();
  if (options.in) files.emplace_back("--in", *options.in);
  if (options.stateIn) files.emplace_back("--state-in", *options.stateIn);
  // Only pairs whose first member is an output are compared, so two inputs may name one file. For
  // example, --out a.wav --in a.wav gives "--out and --in name the same file a.wav".
  for (std::size_t a = 0; a < outputs; ++a)
    for (std::size_t b = a + 1; b < files.size(); ++b)
      if (SameFile(files[a].second, files[b].second))
        ThrowBadInput(std::string(files[a].first) + " and " + files[b].first +
                      " name the same file " + files[a].second);
}

int Render(const RenderOptions& options)
{
  // The extension is checked first, so an unwritable name fails before any file is opened or
  // created.
  const std::optional<int> format = OutputFormatFor(options.out);
  if (!format)
    ThrowBadInput("cannot write " + options.out + ": only " + WritableExtensions() +
                  " files can be written");
  CheckDistinctFiles(options);

  std::unique_ptr<AudioSource> input;
  if (options.in)
    input = std::make_unique<AudioFileReader>(*options.in);
  else
    input = MakeDefaultSignal();
  const std::string inputName = options.in ? *options.in : "the default signal";
  if (input->ChannelCount() > kMaxChannels)
    ThrowBadInput(inputName + " has " + std::to_string(input->ChannelCount()) +
                  " channels; only mono and stereo can be rendered");

  // The outputs are created before anything is rendered, so that a render that cannot be kept
  // fails at once. Both files appear only once both are complete.
  AtomicFile outFile(options.out);
  std::optional<AtomicFile> stateFile;
  if (options.stateOut) stateFile.emplace(*options.stateOut);
  AudioFileWriter writer(outFile, *format, input->SampleRate(), input->ChannelCount());

  const auto module = LoadAndRegisterModule("render");
  // A channel count the module cannot take stops the render before an instance is made.
  if (!module->Effect().ComponentForChannels(input->ChannelCount()))
    ThrowModuleError("the module describes no " + std::to_string(input->ChannelCount()) +
                     "-channel configuration");

  // Before the instance, whose latency reports clear the line, so that it outlives them.
  RenderProgress progress(input->FrameCount(), input->SampleRate());
  PluginInstance instance(*module, input->SampleRate());
  // Clears the progress line before each latency report, so the report starts on a line of its
  // own.
  instance.Controller().SetLatencyListener(
      [&progress](std::int32_t samples)
      {
        progress.Clear();
        std::fprintf(stderr, "latency: %d\n", samples);
      });

  // Needed whether or not a state is read, since a state written at the end uses it too.
  const AAX_CTypeID chunkID = instance.ChunkID();
  if (options.stateIn)
  {
    const std::vector<std::uint8_t> chunk = ReadStateFile(*options.stateIn, chunkID);
    const AAX_Result result = instance.SetChunk(chunkID, chunk);
    if (result != AAX_SUCCESS)
      ThrowBadInput("state file " + *options.stateIn +
                    " could not be restored whole: the module answered " + DescribeResult(result));
    // Values the object posted while restoring reach it before the settings are applied.
    instance.DeliverPostedValues();
  }

  // Settings come after the state, so --set overrides restored values; ResolveSettings checks all
  // of them before any is sent.
  for (const auto& [parameter, value] : ResolveSettings(instance, options.settings))
    instance.SetParameterValue(*parameter, value);
  // Without a parameter of that name nothing is set here, and no error is raised.
  if (options.masterBypass)
    if (const HostParameter* bypass = instance.FindParameter(kMasterBypassName))
      instance.SetParameterNormalized(*bypass, 1.0);
  instance.DeliverPostedValues();

  const std::size_t frames =
      RenderStream(instance, *input, writer, options.blockSize, options.masterBypass,
                   [&progress](std::size_t done) { progress.Update(done); });
  progress.Clear();
  // A render the module never reported a latency for still shows the one in effect throughout.
  if (instance.Controller().LatencyReports().empty())
    std::fprintf(stderr, "latency: %d\n", instance.SignalLatency());

  writer.Finish();
  // The state is read from the instance after the render, so it holds what the settings and the
  // rendered audio left.
  if (stateFile) WriteStateFile(*stateFile, chunkID, instance.GetChunk(chunkID));
  outFile.Commit();
  if (stateFile) stateFile->Commit();

  std::printf("wrote %s: %zu frames, %d channel%s, %d Hz\n", options.out.c_str(), frames,
              input->ChannelCount(), input->ChannelCount() == 1 ? "" : "s", input->SampleRate());
  if (options.stateOut) std::printf("wrote %s\n", options.stateOut->c_str());
  return kExitSuccess;
}
} // namespace
} // namespace velmo::host

int RunRenderCommand(int argc, char** argv)
{
  using namespace velmo::host;
  // Option parsing runs inside the reporting wrapper, so its bad-input errors are reported like
  // the render's own.
  return RunReportingErrors("render", [&] { return Render(ParseOptions(argc, argv)); });
}
