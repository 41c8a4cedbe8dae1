// velmo-rc: the subset of resource script that main.rc uses.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ResourceScript.h"
#include "TestFiles.h"

using velmo::rc::ParseResourceScript;
using velmo::rc::ResourceScript;
using velmo::rc::ResourceScriptError;

namespace
{
class ResourceCompiler : public testing::Test
{
protected:
  void SetUp() override
  {
    mDir = FreshTestDir();
    WriteTextFile(mDir / "a.png", "png");
    WriteTextFile(mDir / "Say \"hi\".txt", "quoted");
  }

  ResourceScript Parse(const std::string& text) const
  {
    return ParseResourceScript(text, "test.rc", {mDir});
  }

  // The message of the error that parsing the text raises, or "" when it parses.
  std::string ErrorOf(const std::string& text) const
  {
    try
    {
      Parse(text);
    }
    catch (const ResourceScriptError& e)
    {
      return e.what();
    }
    return "";
  }

  std::filesystem::path mDir;
};
} // namespace

TEST_F(ResourceCompiler, StoresNamesAndTypesInUpperCaseWithQuoteEscapesResolved)
{
  struct Case
  {
    const char* statement;
    const char* type;
    const char* name;
  };
  const Case cases[] = {
      {R"("""BG@2X.PNG""" PNG "a.png")", "PNG", "\"BG@2X.PNG\""},
      {R"("""bg@2x.png""" png "a.png")", "PNG", "\"BG@2X.PNG\""},
      {R"("say ""hi""" TXT "a.png")", "TXT", "SAY \"HI\""},
      {R"("""" TXT "a.png")", "TXT", "\""},
      {R"(plain_name Data "a.png")", "DATA", "PLAIN_NAME"},
      {R"("half" /* joined */ "name" TXT "a.png")", "TXT", "HALFNAME"},
      {R"(N TXT "Say ""hi"".txt")", "TXT", "N"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.statement);
    const ResourceScript script = Parse(c.statement);
    ASSERT_EQ(script.resources.size(), 1u);
    EXPECT_EQ(script.resources[0].type, c.type);
    EXPECT_EQ(script.resources[0].name, c.name);
  }
}

TEST_F(ResourceCompiler, LanguageStatementAppliesToTheResourcesAfterIt)
{
  const ResourceScript script = Parse(R"(// comment
#include <winresrc.h>
#pragma code_page(65001)
FIRST TXT "a.png"
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK
SECOND TXT "a.png"
language 0x07, 1 /* German (Germany) */
THIRD TXT "a.png"
LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL
FOURTH TXT "a.png"
)");
  ASSERT_EQ(script.resources.size(), 4u);
  EXPECT_EQ(script.resources[0].language, 1033); // windres' default
  EXPECT_EQ(script.resources[1].language, 2057);
  EXPECT_EQ(script.resources[2].language, 1031);
  EXPECT_EQ(script.resources[3].language, 0);
  EXPECT_EQ(script.resources[1].line, 6);
  EXPECT_EQ(script.resources[1].file, mDir / "a.png");
}

TEST_F(ResourceCompiler, RejectsWhatItCannotCompileWithThePlaceAndTheReason)
{
  struct Case
  {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"OK TXT \"a.png\"\nMISSING PNG \"nowhere.png\"",
       "test.rc:2: cannot find resource file 'nowhere.png'"},
      {"\"open\nPNG \"a.png\"", "test.rc:1: unterminated string"},
      {"101 PNG \"a.png\"", "test.rc:1: numbered resources are not supported"},
      {"APP ICON \"a.png\"", "test.rc:1: unsupported resource type 'ICON'"},
      {"STRINGTABLE\nBEGIN\nEND", "test.rc:1: unsupported statement 'STRINGTABLE'"},
      {"A TXT \"a.png\"\nLANGUAGE 9, 2\na txt \"a.png\"\nA TXT \"a.png\"",
       "test.rc:4: duplicate resource TXT A (first on line 3)"},
      {"#include \"config.h\"", "test.rc:1: unsupported preprocessor line"},
      {"LANGUAGE LANG_KLINGON, 1", "test.rc:1: unknown language value 'LANG_KLINGON'"},
      {"LANGUAGE 9 1", "test.rc:1: expected ','"},
      {"/* open", "test.rc:1: unterminated comment"},
      {"NAME", "test.rc:1: expected a resource type"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_NE(ErrorOf(c.text).find(c.message), std::string::npos) << ErrorOf(c.text);
  }
}

// Two resource lines in a row read as one joined string (windres does the same), so the
// missing file is the joined name: the script's layout must keep the strings apart.
TEST_F(ResourceCompiler, ReadsAdjacentQuotedStringsAcrossLinesAsWindresDoes)
{
  EXPECT_NE(
      ErrorOf("A TXT \"a.png\"\n\"B\" TXT \"a.png\"").find("cannot find resource file 'a.pngB'"),
      std::string::npos);
}

TEST_F(ResourceCompiler, CommandFailsOnAMissingFileAndWritesNoOutput)
{
  WriteTextFile(mDir / "broken.rc", "LANGUAGE 9, 2\n\"\"\"X.PNG\"\"\" PNG \"X.png\"\n");
  const std::filesystem::path output = mDir / "out.cpp";
  const std::string command = std::string("\"") + VELMO_RC + "\" -o \"" + output.string() +
                              "\" \"" + (mDir / "broken.rc").string() + "\" 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe))
    printed += buffer;
  const int status = pclose(pipe);

  EXPECT_NE(status, 0);
  EXPECT_NE(printed.find("velmo-rc: error: broken.rc:2: cannot find resource file 'X.png'"),
            std::string::npos)
      << printed;
  EXPECT_FALSE(std::filesystem::exists(output));
}
