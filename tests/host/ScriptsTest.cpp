// The scripts a user runs (scripts/run.sh, scripts/test.sh), in a copy of the scripts folder
// with cmake, ctest and the package check replaced by recorders, so that nothing is built.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using hosttest::CliResult;
using hosttest::ReadFileText;
using hosttest::RunProgram;
using hosttest::ScratchFolder;
using hosttest::WriteFileBytes;

namespace fs = std::filesystem;

// A tree shaped like the source tree: scripts/ with the script under test and a deps.sh that
// installs nothing, a configured build/ whose bin/velmo-host is the real one, and tools/ with
// a cmake and a ctest that write their arguments to calls.log.
class ScriptTree
{
public:
  explicit ScriptTree(const std::string& script)
  {
    fs::create_directories(mFolder / "scripts");
    fs::copy_file(fs::path(VELMO_SOURCE_DIR) / "scripts" / script, mFolder / "scripts" / script);
    WriteFileBytes(mFolder / "scripts" / "deps.sh", "true\n");
    fs::create_directories(mFolder / "build" / "bin");
    WriteFileBytes(mFolder / "build" / "build.ninja", "");
    fs::create_symlink(VELMO_HOST_EXECUTABLE, mFolder / "build" / "bin" / "velmo-host");
    fs::create_directories(mFolder / "tools");
    for (const char* tool : {"cmake", "ctest"})
    {
      const fs::path path = mFolder / "tools" / tool;
      WriteFileBytes(path, std::string("#!/bin/sh\necho \"") + tool + " $*\" >> \"" +
                               (mFolder / "calls.log").string() + "\"\n");
      fs::permissions(path, fs::perms::owner_all);
    }
  }

  CliResult Run(const std::string& script, const std::vector<std::string>& args,
                std::vector<std::string> environment = {}) const
  {
    std::vector<std::string> all{"bash", (mFolder / "scripts" / script).string()};
    all.insert(all.end(), args.begin(), args.end());
    environment.push_back("PATH=" + (mFolder / "tools").string() + ":" + getenv("PATH"));
    return RunProgram(mFolder, all, environment);
  }

  std::string Calls() const { return ReadFileText(mFolder / "calls.log"); }
  const ScratchFolder& Folder() const { return mFolder; }

private:
  ScratchFolder mFolder;
};

TEST(Scripts, RunPrintsThePathOfTheFileItRendered)
{
  const struct
  {
    std::vector<std::string> args;
    std::string file; // relative to the tree, "" for the absolute path below
  } cases[] = {
      {{}, "velmo-demo.wav"},
      {{"--out", "other.wav"}, "other.wav"},
      {{"--out=other.wav", "--set", "Gain=3"}, "other.wav"},
      {{"--out", "first.wav", "--out", "second.wav"}, "second.wav"},
      {{"--out", "ABSOLUTE"}, ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.args.empty() ? "no options" : c.args.back());
    ScriptTree tree("run.sh");
    const fs::path absolute = tree.Folder() / "elsewhere.wav";
    std::vector<std::string> args = c.args;
    for (std::string& arg : args)
      if (arg == "ABSOLUTE") arg = absolute.string();
    const fs::path expected = c.file.empty() ? absolute : tree.Folder() / c.file;

    const CliResult result = tree.Run("run.sh", args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("rendered: " + expected.string() + "\n"), std::string::npos)
        << result.out;
    EXPECT_TRUE(fs::exists(expected));
    if (!c.args.empty())
    {
      EXPECT_FALSE(fs::exists(tree.Folder() / "velmo-demo.wav"));
    }
  }
}

TEST(Scripts, JobLimitsFromTheEnvironmentAreHonoured)
{
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  ASSERT_EQ(sched_getaffinity(0, sizeof cpus, &cpus), 0);
  const std::string perCore = "-j" + std::to_string(CPU_COUNT(&cpus)); // what nproc says
  const struct
  {
    const char* script;
    std::vector<std::string> environment;
    const char* buildJobs; // the -j option of the build call, "" for none
    const char* testJobs;  // the same of the ctest call, nullptr when there is none
  } cases[] = {
      {"test.sh", {}, "PERCORE", "PERCORE"},
      {"test.sh", {"CMAKE_BUILD_PARALLEL_LEVEL=3"}, "", "PERCORE"},
      {"test.sh", {"CTEST_PARALLEL_LEVEL=2"}, "PERCORE", ""},
      {"test.sh", {"CMAKE_BUILD_PARALLEL_LEVEL=3", "CTEST_PARALLEL_LEVEL=2"}, "", ""},
      {"run.sh", {}, "PERCORE", nullptr},
      {"run.sh", {"CMAKE_BUILD_PARALLEL_LEVEL=3"}, "", nullptr},
  };
  for (const auto& c : cases)
  {
    std::string what = c.script;
    for (const std::string& e : c.environment)
      what += " " + e;
    SCOPED_TRACE(what);
    ScriptTree tree(c.script);
    // Unset: the case's environment alone decides.
    std::vector<std::string> environment{"CMAKE_BUILD_PARALLEL_LEVEL=", "CTEST_PARALLEL_LEVEL="};
    for (const std::string& e : c.environment)
      environment.push_back(e);
    const CliResult result = tree.Run(c.script, {}, environment);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::string build, test;
    std::istringstream calls(tree.Calls());
    for (std::string line; std::getline(calls, line);)
    {
      if (line.rfind("cmake --build", 0) == 0) build = line;
      if (line.rfind("ctest", 0) == 0) test = line;
    }
    const auto jobs = [&](const std::string& line)
    {
      std::istringstream words(line);
      for (std::string word; words >> word;)
        if (word.rfind("-j", 0) == 0) return word;
      return std::string();
    };
    const auto expected = [&](const char* wanted)
    { return std::string(wanted) == "PERCORE" ? perCore : std::string(wanted); };
    ASSERT_FALSE(build.empty()) << tree.Calls();
    EXPECT_EQ(jobs(build), expected(c.buildJobs)) << build;
    if (c.testJobs)
    {
      ASSERT_FALSE(test.empty()) << tree.Calls();
      EXPECT_EQ(jobs(test), expected(c.testJobs)) << test;
    }
  }
}
} // namespace
