// velmo-rc: the subset of resource script that main.rc uses.

#include <array>
#include <cstdio>
#include <iterator>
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
      {"APP FONT \"a.png\"", "test.rc:1: unsupported resource type 'FONT'"},
      {"1 5 \"a.png\"", "test.rc:1: unsupported resource type '5'"},
      {"STRINGTABLE\nBEGIN\nEND", "test.rc:1: unsupported statement 'STRINGTABLE'"},
      {"A TXT \"a.png\"\nLANGUAGE 9, 2\na txt \"a.png\"\nA TXT \"a.png\"",
       "test.rc:4: duplicate resource TXT A (first on line 3)"},
      {"#include \"config.h\"", "test.rc:1: cannot find include file 'config.h'"},
      {"#include <stdio.h>", "test.rc:1: unsupported system header <stdio.h>"},
      {"#if 1\n#endif", "test.rc:1: unsupported preprocessor line '#if 1'"},
      {"#define F(x) x", "test.rc:1: function-like macro 'F' is not supported"},
      {"\n#ifndef X\nA TXT \"a.png\"", "test.rc:2: #ifdef or #ifndef without #endif"},
      {"#endif", "test.rc:1: #endif without #ifdef or #ifndef"},
      {"1 24 \"nowhere.xml\"", "test.rc:1: cannot find resource file 'nowhere.xml'"},
      {"M MENU\nBEGIN\n  BEGIN\nEND", "test.rc:2: BEGIN without END"},
      {"M MENU", "test.rc:1: expected BEGIN after MENU"},
      {"V VERSIONINFO FILEVERSION 65536\nBEGIN END", "test.rc:1: version part out of range"},
      {"V VERSIONINFO FILEOS X\nBEGIN END", "test.rc:1: expected a number, found 'X'"},
      {"V VERSIONINFO\nBEGIN BLOCK \"Other\" BEGIN END END", "test.rc:2: unknown version block"},
      {"V VERSIONINFO BEGIN END\nW VERSIONINFO BEGIN END", "test.rc:2: second VERSIONINFO"},
      {"7 DIALOGEX 0, 0, 9, 9 BEGIN END\n7 DIALOG 0, 0, 9, 9 BEGIN END",
       "test.rc:2: duplicate resource RT_DIALOG #7"},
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

TEST_F(ResourceCompiler, ExpandsDefinesFromAnIncludedHeaderReadOnce)
{
  WriteTextFile(mDir / "config.h", R"(#pragma once
#define ART_NAME """ART.PNG"""
#define ART_FILE "a" ".png"
#define LONG_DEFINE \
  ART_TYPE
#define ART_TYPE PNG
#ifndef RC_INVOKED
static_assert(sizeof(int) == 4, "C++ only");
#define ART_TYPE NOT_SEEN
#else
#define SEEN_BY_RC Extra
#endif
)");
  const ResourceScript script = Parse(R"(#include "config.h"
#include "config.h"
ART_NAME LONG_DEFINE ART_FILE
SEEN_BY_RC TXT "a.png"
#undef SEEN_BY_RC
SEEN_BY_RC TXT "a.png"
)");
  ASSERT_EQ(script.resources.size(), 3u);
  EXPECT_EQ(script.resources[0].name, "\"ART.PNG\"");
  EXPECT_EQ(script.resources[0].type, "PNG");
  EXPECT_EQ(script.resources[0].file, mDir / "a.png");
  EXPECT_EQ(script.resources[0].line, 3);
  EXPECT_EQ(script.resources[1].name, "EXTRA");
  EXPECT_EQ(script.resources[2].name, "SEEN_BY_RC");
  EXPECT_EQ(script.includes, std::vector<std::filesystem::path>{mDir / "config.h"});
}

// The table carries only resources with a file of a type of the script's own; the system's
// kinds and inline data are read, checked and listed apart.
TEST_F(ResourceCompiler, SkipsTheSystemKindsAndInlineDataAndListsThemWithTheirTypes)
{
  const ResourceScript script = Parse(R"(#include <winresrc.h>
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK
APP ICON "a.png"
CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "a.png"
101 MENU
BEGIN
  POPUP "&File" { MENUITEM "E&xit", 40001 }
END
0x66 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD
CAPTION "About"
FONT 8, "MS Shell Dlg"
BEGIN
  DEFPUSHBUTTON "OK", IDOK, 10, 10, 50, 14
END
103 DIALOG 0, 0, 10, 10 BEGIN END
104 ACCELERATORS BEGIN "Q", 40001, VIRTKEY, CONTROL END
102 AFX_DIALOG_LAYOUT BEGIN 0 END
VS_VERSION_INFO VERSIONINFO BEGIN END
KEPT TXT "a.png"
)");
  ASSERT_EQ(script.resources.size(), 1u);
  EXPECT_EQ(script.resources[0].name, "KEPT");

  struct Expected
  {
    const char* type;
    const char* name;
    bool hasFile;
  };
  const Expected expected[] = {
      {"RT_GROUP_ICON", "APP", true},       {"RT_MANIFEST", "#1", true},
      {"RT_MENU", "#101", false},           {"RT_DIALOG", "#102", false},
      {"RT_DIALOG", "#103", false},         {"RT_ACCELERATOR", "#104", false},
      {"AFX_DIALOG_LAYOUT", "#102", false}, {"RT_VERSION", "#1", false},
  };
  ASSERT_EQ(script.skipped.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.skipped[i].type, expected[i].type);
    EXPECT_EQ(script.skipped[i].name, expected[i].name);
    EXPECT_EQ(script.skipped[i].language, 2057);
    EXPECT_EQ(script.skipped[i].file.empty(), !expected[i].hasFile);
  }
  EXPECT_EQ(script.skipped[0].file, mDir / "a.png");
}

TEST_F(ResourceCompiler, ReadsTheVersionBlocksFixedPartStringsAndTranslations)
{
  const ResourceScript script = Parse(R"(#include <winresrc.h>
#define MAJOR 5
#define TEXT_VERSION "5.1" ".2"
1 VERSIONINFO
 FILEVERSION MAJOR, 1, 2
 PRODUCTVERSION 1,2,3,4
 FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
 FILEFLAGS (VS_FF_DEBUG | VS_FF_PRERELEASE) & ~VS_FF_DEBUG
 FILEOS VOS_NT_WINDOWS32
 FILETYPE VFT_DLL
 FILESUBTYPE 0x0L + 7
{
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "080904b0"
    BEGIN
      VALUE "CompanyName", "Tarn" "well"
      VALUE "FileVersion", TEXT_VERSION
    END
  END
  BLOCK "VarFileInfo" BEGIN VALUE "Translation", 0x809, 1200, 0x409, 1252 END
}
)");
  ASSERT_TRUE(script.version.has_value());
  const velmo::rc::VersionInfo& v = *script.version;
  EXPECT_EQ(v.fileVersion, (std::array<std::uint16_t, 4>{5, 1, 2, 0}));
  EXPECT_EQ(v.productVersion, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(v.fileFlagsMask, 0x3Fu);
  EXPECT_EQ(v.fileFlags, 2u);
  EXPECT_EQ(v.fileOs, 0x40004u);
  EXPECT_EQ(v.fileType, 2u);
  EXPECT_EQ(v.fileSubtype, 7u);
  ASSERT_EQ(v.strings.size(), 1u);
  EXPECT_EQ(v.strings[0].key, "080904b0");
  using Values = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(v.strings[0].values, (Values{{"CompanyName", "Tarnwell"}, {"FileVersion", "5.1.2"}}));
  EXPECT_EQ(v.translations, (std::vector<std::uint16_t>{0x809, 1200, 0x409, 1252}));
}
