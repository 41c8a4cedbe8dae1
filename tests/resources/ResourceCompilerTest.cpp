// velmo-rc: the subset of resource script that main.rc uses.

#include <array>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceScript.h"
#include "TestFiles.h"

using velmo::rc::ParseResourceScript;
using velmo::rc::ResourceScript;
using velmo::rc::ResourceScriptError;

namespace
{
// Writes the low 16 bits little-endian; for example, 0x1234 puts 0x34 at `at` and 0x12 at `at +
// 1`.
void Put16(std::vector<unsigned char>& bytes, std::size_t at, unsigned value)
{
  bytes[at] = static_cast<unsigned char>(value);
  bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

// Low half first, so the four bytes come out little-endian.
void Put32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// Square image of `size` pixels. `png` chooses a PNG header over a 32-bit DIB.
struct TestIconImage
{
  int size;
  bool png;
};

// An icon file written out byte by byte: the directory, then for each image either a 32-bit
// DIB (header, colour rows, mask rows; pixels all zero) or the start of a PNG up to its IHDR.
std::vector<unsigned char> IconFileBytes(const std::vector<TestIconImage>& images)
{
  // A 6-byte header (reserved word, type, count) and one 16-byte entry per image, all zero to
  // start, so the reserved fields stay zero.
  std::vector<unsigned char> file(6 + 16 * images.size(), 0);
  // Type 1 is an icon. The damage cases below change this byte to get a cursor or an unknown type.
  Put16(file, 2, 1);
  Put16(file, 4, static_cast<unsigned>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i)
  {
    const auto size = static_cast<std::uint32_t>(images[i].size);
    std::vector<unsigned char> data;
    if (images[i].png)
    {
      // Signature (8 bytes), chunk length 13 and "IHDR" (8), then big-endian width and height (8)
      // and the nine bytes below: 33 bytes in all, the PNG size the directory test expects.
      data = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
      for (const std::uint32_t v : {size, size})
      {
        for (int shift = 24; shift >= 0; shift -= 8)
          data.push_back(static_cast<unsigned char>(v >> shift));
      }
      // Bit depth 8 and colour type 6, compression, filter and interlace 0, then four zero CRC
      // bytes.
      data.insert(data.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // 8-bit RGBA, then the CRC
    }
    else
    {
      // One bit per pixel padded to 32 bits per row: 16 pixels need 4 bytes, 48 pixels need (48 +
      // 31) / 32 * 4 = 8.
      const std::uint32_t maskRow = (size + 31) / 32 * 4;
      // 40-byte header, then 4 bytes per pixel, then the mask rows. For 16 pixels that is 40 +
      // 1024 + 64 = 1128 bytes. Compression stays 0 because the buffer starts zeroed.
      data.assign(40 + size * size * 4 + size * maskRow, 0);
      Put32(data, 0, 40);
      Put32(data, 4, size);
      // The DIB height counts both the colour rows and the mask rows, so it is twice the entry's
      // size.
      Put32(data, 8, 2 * size);
      Put16(data, 12, 1);
      Put16(data, 14, 32);
    }
    const std::size_t entry = 6 + 16 * i;
    // Only the low byte is stored, so a 256-pixel image is written as 0, which readers take to
    // mean 256.
    file[entry] = file[entry + 1] = static_cast<unsigned char>(size & 0xFF);
    Put16(file, entry + 4, 1);
    Put16(file, entry + 6, 32);
    Put32(file, entry + 8, static_cast<std::uint32_t>(data.size()));
    // The offset is the file's size before this image is appended, so images follow one another.
    // The first one starts right after the directory, at 6 + 16 * count.
    Put32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
    file.insert(file.end(), data.begin(), data.end());
  }
  return file;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before any parse reads it. A failure to open is not reported.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class ResourceCompiler : public testing::Test
{
protected:
  // a.png holds only the text "png", which is enough for every non-icon resource these tests
  // parse. a.ico is a well-formed one-image 16-pixel icon. The quoted-name file lets file strings
  // use doubled quotes.
  void SetUp() override
  {
    mDir = FreshTestDir();
    WriteTextFile(mDir / "a.png", "png");
    WriteTextFile(mDir / "Say \"hi\".txt", "quoted");
    WriteBytes(mDir / "a.ico", IconFileBytes({{16, false}}));
  }

  ResourceScript Parse(const std::string& text) const
  {
    // "test.rc" is the name every expected message starts with, and mDir is the only directory
    // searched for resource and include files.
    return ParseResourceScript(text, "test.rc", {mDir});
  }

  // The message of the error that parsing the text raises, or "" when it parses.
  std::string ErrorOf(const std::string& text) const
  {
    // Only ResourceScriptError is caught; any other exception escapes and fails the test.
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
  // Language ids combine primary | sub << 10: 9 | 2 << 10 = 2057, and 0x07 | 1 << 10 = 1031.
  // LANG_NEUTRAL with SUBLANG_NEUTRAL gives 0.
  ASSERT_EQ(script.resources.size(), 4u);
  EXPECT_EQ(script.resources[0].language, 1033); // windres' default
  EXPECT_EQ(script.resources[1].language, 2057);
  EXPECT_EQ(script.resources[2].language, 1031);
  EXPECT_EQ(script.resources[3].language, 0);
  // Counting from the comment as the first line, SECOND sits on the script's sixth line.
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
  // The name and type are upper-cased, so "a txt" collides with "A TXT". The first A (default
  // language) and the one under LANGUAGE 9, 2 differ only in language, so the clash reported is
  // with the third line. DIALOG and DIALOGEX share RT_DIALOG, and a numbered name shows as #7.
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
      {"I ICON \"nowhere.ico\"", "test.rc:1: cannot find resource file 'nowhere.ico'"},
      {"I ICON \"a.png\"", "test.rc:1: icon 'a.png': not an icon file"},
      {"T ACCELERATORS\nBEGIN\nEND", "test.rc:1: an accelerator table needs at least one key"},
      {"T ACCELERATORS\nBEGIN \"A\", 1", "test.rc:2: BEGIN without END"},
      {"T ACCELERATORS CHARACTERISTICS 1 BEGIN \"A\", 1 END",
       "test.rc:1: expected BEGIN after ACCELERATORS"},
      {"T ACCELERATORS BEGIN\n\"AB\", 1 END",
       "test.rc:2: accelerator key 'AB' is not one character"},
      {"T ACCELERATORS BEGIN \"^C\", 1 END",
       "test.rc:1: control key '^C': write it as a VIRTKEY with CONTROL"},
      {"T ACCELERATORS BEGIN \"\xE9\", 1 END", "test.rc:1: accelerator key outside ASCII"},
      {"T ACCELERATORS BEGIN 0x10000, 1, VIRTKEY END", "test.rc:1: accelerator key out of range"},
      {"T ACCELERATORS BEGIN \"A\" 1 END", "test.rc:1: expected ',' in an accelerator entry"},
      {"T ACCELERATORS BEGIN \"A\", 65536 END", "test.rc:1: command id out of range"},
      {"T ACCELERATORS BEGIN \"A\", 1, HOTKEY END",
       "test.rc:1: unknown accelerator option 'HOTKEY'"},
      {"T ACCELERATORS BEGIN \"A\", 1, ASCII VIRTKEY END",
       "test.rc:1: accelerator both ASCII and VIRTKEY"},
      {"T ACCELERATORS BEGIN \"a\", 1, SHIFT END",
       "test.rc:1: SHIFT and CONTROL need a VIRTKEY accelerator"},
      {"T ACCELERATORS BEGIN \"a\", 1, CONTROL END",
       "test.rc:1: SHIFT and CONTROL need a VIRTKEY accelerator"},
      {"T ACCELERATORS BEGIN \"a\", 1, VIRTKEY END", "test.rc:1: VIRTKEY key 'a' in lower case"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    // Messages are matched as substrings. An empty result (no error) never contains a message, so
    // a script that parses fails the case. The second ErrorOf call only prints what came back.
    EXPECT_NE(ErrorOf(c.text).find(c.message), std::string::npos) << ErrorOf(c.text);
  }
}

// Two resource lines in a row read as one joined string (windres does the same), so the
// missing file is the joined name: the script's layout must keep the strings apart.
TEST_F(ResourceCompiler, ReadsAdjacentQuotedStringsAcrossLinesAsWindresDoes)
{
  // The script's first line's file string and the next line's name join into "a.pngB", which is
  // the file then looked for.
  EXPECT_NE(
      ErrorOf("A TXT \"a.png\"\n\"B\" TXT \"a.png\"").find("cannot find resource file 'a.pngB'"),
      std::string::npos);
}

TEST_F(ResourceCompiler, CommandFailsOnAMissingFileAndWritesNoOutput)
{
  WriteTextFile(mDir / "broken.rc", "LANGUAGE 9, 2\n\"\"\"X.PNG\"\"\" PNG \"X.png\"\n");
  const std::filesystem::path output = mDir / "out.cpp";
  // `2>&1` folds the tool's error stream into the pipe, so its diagnostic is read along with
  // stdout.
  const std::string command = std::string("\"") + VELMO_RC + "\" -o \"" + output.string() +
                              "\" \"" + (mDir / "broken.rc").string() + "\" 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe))
    printed += buffer;
  // pclose returns the command's exit status; a failed compile must make it nonzero.
  const int status = pclose(pipe);

  EXPECT_NE(status, 0);
  EXPECT_NE(printed.find("velmo-rc: error: broken.rc:2: cannot find resource file 'X.png'"),
            std::string::npos)
      << printed;
  // A failed compile must leave no partial output file behind.
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(ResourceCompiler, ExpandsDefinesFromAnIncludedHeaderReadOnce)
{
  // The continuation line makes LONG_DEFINE expand to ART_TYPE, which is defined only afterwards
  // and expanded where it is used. Because RC_INVOKED counts as defined, the #ifndef branch with
  // the C++ line and the NOT_SEEN define is skipped and the #else branch is read.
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
  // After #undef, SEEN_BY_RC is no longer a macro and becomes the plain name of the third
  // resource. The second resource takes "Extra" upper-cased.
  ASSERT_EQ(script.resources.size(), 3u);
  EXPECT_EQ(script.resources[0].name, "\"ART.PNG\"");
  EXPECT_EQ(script.resources[0].type, "PNG");
  EXPECT_EQ(script.resources[0].file, mDir / "a.png");
  // The line is counted in test.rc, not in the header that supplied the macros.
  EXPECT_EQ(script.resources[0].line, 3);
  EXPECT_EQ(script.resources[1].name, "EXTRA");
  EXPECT_EQ(script.resources[2].name, "SEEN_BY_RC");
  EXPECT_EQ(script.includes, std::vector<std::filesystem::path>{mDir / "config.h"});
}

// The table carries only resources with a file of a type of the script's own; the system's
// kinds and inline data are read, checked and listed apart.
TEST_F(ResourceCompiler, SkipsTheSystemKindsAndInlineDataAndListsThemWithTheirTypes)
{
  // Names are resolved from macros and numbers: 0x66 becomes #102, and both
  // CREATEPROCESS_MANIFEST_RESOURCE_ID and VS_VERSION_INFO become #1. Numbered names are allowed
  // for these kinds, unlike "101 PNG" in the error cases. DIALOGEX and DIALOG both list as
  // RT_DIALOG.
  const ResourceScript script = Parse(R"(#include <winresrc.h>
LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK
APP ICON "a.ico"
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
  // Listed in script order. Only the icon and the manifest name a file; the blocks written inline
  // have none.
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
  EXPECT_EQ(script.skipped[0].file, mDir / "a.ico");
}

TEST_F(ResourceCompiler, ReadsAnIconsImagesFromItsFilesDirectory)
{
  // A PNG image of 256 pixels is listed with a size of 0 in the directory.
  WriteBytes(mDir / "three.ico", IconFileBytes({{16, false}, {48, false}, {256, true}}));
  // The directory takes 6 + 3 * 16 = 54 bytes.
  const ResourceScript script = Parse("1 ICON \"three.ico\"");
  ASSERT_EQ(script.skipped.size(), 1u);
  const std::vector<velmo::rc::IconImage>& icon = script.skipped[0].icon;
  ASSERT_EQ(icon.size(), 3u);

  struct Expected
  {
    int size;
    bool png;
    std::uint32_t offset; // after the directory of 6 + 3 * 16 bytes
    std::uint32_t bytes;  // a DIB: 40 + size * size * 4 + size * (mask row of 4 or 8 bytes)
  };
  // 16-pixel DIB: 40 + 1024 + 16 * 4 = 1128. 48-pixel DIB: 40 + 9216 + 48 * 8 = 9640. The PNG then
  // starts at 54 + 1128 + 9640 = 10822 and holds 33 bytes. The 0 in its entry reads back as 256.
  const Expected expected[] = {
      {16, false, 54, 40 + 1024 + 64},
      {48, false, 54 + 1128, 40 + 9216 + 384},
      {256, true, 54 + 1128 + 9640, 33},
  };
  for (std::size_t i = 0; i < icon.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(icon[i].width, expected[i].size);
    EXPECT_EQ(icon[i].height, expected[i].size);
    EXPECT_EQ(icon[i].bitCount, 32);
    EXPECT_EQ(icon[i].png, expected[i].png);
    EXPECT_EQ(icon[i].offset, expected[i].offset);
    EXPECT_EQ(icon[i].size, expected[i].bytes);
  }
}

// The file is read whole and every image checked, as a resource compiler copies it into the
// module unread and a fault would show only when Windows draws the icon.
TEST_F(ResourceCompiler, RejectsADamagedIconNamingTheImageAndTheFault)
{
  // Directory of 6 + 2 * 16 bytes; the 16-pixel DIB at 38 (1128 bytes), then the 32-pixel DIB
  // at 1166 (4264 bytes): 5430 bytes in all.
  const std::vector<unsigned char> good = IconFileBytes({{16, false}, {32, false}});
  // The 32-pixel DIB is 40 + 4096 + 32 * 4 = 4264 bytes, and 38 + 1128 + 4264 = 5430.
  ASSERT_EQ(good.size(), 5430u);
  using Bytes = std::vector<unsigned char>;
  struct Case
  {
    const char* fault;
    std::function<void(Bytes&)> damage;
    const char* message;
  };
  // Entries start at 6 and 22, with the size at +8 and the offset at +12. The first DIB header is
  // at 38, with height +8, planes +12, bit count +14, compression +16 and palette count +32. An
  // offset of 20 falls inside the 38-byte directory, and 1167 + 4264 runs past 5430. A palette of
  // 257 exceeds 2^8.
  const Case cases[] = {
      {"cut inside the directory", [](Bytes& b) { b.resize(4); },
       "not an icon file (no icon directory)"},
      {"a cursor's type", [](Bytes& b) { b[2] = 2; }, "a cursor file, not an icon"},
      {"another type", [](Bytes& b) { b[2] = 3; }, "not an icon file (directory type 3)"},
      {"no images", [](Bytes& b) { b[4] = 0; }, "icon file without images"},
      {"more entries than the file holds", [](Bytes& b) { Put16(b, 4, 400); },
       "icon directory of 400 entries runs past the end of the file"},
      {"reserved byte set", [](Bytes& b) { b[6 + 3] = 1; }, "image 1: reserved byte not zero"},
      {"two planes", [](Bytes& b) { b[6 + 4] = 2; }, "image 1: more than one plane"},
      {"data over the directory", [](Bytes& b) { Put32(b, 6 + 12, 20); },
       "image 1: data outside the file's images (offset 20, 1128 bytes, file of 5430)"},
      {"data past the end", [](Bytes& b) { Put32(b, 22 + 12, 1167); },
       "image 2: data outside the file's images (offset 1167, 4264 bytes, file of 5430)"},
      {"no data", [](Bytes& b) { Put32(b, 22 + 8, 0); }, "image 2: data outside the file's"},
      {"a core header", [](Bytes& b) { Put32(b, 38, 12); },
       "image 1: neither a PNG nor a DIB with a BITMAPINFOHEADER"},
      {"a size other than the entry's", [](Bytes& b) { b[22] = b[23] = 48; },
       "image 2: DIB of 32x64 where the directory's 48x48 needs 48x96 (colours and mask)"},
      {"height without the mask's rows", [](Bytes& b) { Put32(b, 38 + 8, 16); },
       "image 1: DIB of 16x16 where the directory's 16x16 needs 16x32"},
      {"two planes in the DIB", [](Bytes& b) { Put16(b, 38 + 12, 2); },
       "image 1: DIB with other than one plane"},
      {"7 bits per pixel", [](Bytes& b) { Put16(b, 38 + 14, 7); },
       "image 1: DIB of 7 bits per pixel"},
      {"compressed", [](Bytes& b) { Put32(b, 38 + 16, 3); }, "image 1: compressed DIB"},
      {"a byte short", [](Bytes& b) { Put32(b, 22 + 8, 4263); },
       "image 2: DIB needs 4264 bytes, the entry gives 4263"},
      {"a palette the pixels cannot have",
       [](Bytes& b) { Put16(b, 38 + 14, 8), Put32(b, 38 + 32, 257); },
       "image 1: DIB palette too large"},
      {"a PNG of another size",
       [](Bytes& b) {
         // The 64-pixel PNG keeps its IHDR, but zeroing the entry's size bytes makes the directory
         // claim 256.
         b = IconFileBytes({{64, true}}), b[6] = b[7] = 0;
       },
       "image 1: PNG of 64x64 where the directory says 256x256"},
      {"a PNG without IHDR",
       [](Bytes& b) {
         // In a one-image file the PNG starts at 22, and byte 12 of it is the "I" of "IHDR".
         b = IconFileBytes({{64, true}}), b[22 + 12] = 'X';
       },
       "image 1: PNG without its IHDR header"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.fault);
    // Each case damages a fresh copy of `good` and overwrites bad.ico, so the faults never add up.
    Bytes bytes = good;
    c.damage(bytes);
    WriteBytes(mDir / "bad.ico", bytes);
    EXPECT_NE(
        ErrorOf("I ICON \"bad.ico\"").find(std::string("test.rc:1: icon 'bad.ico': ") + c.message),
        std::string::npos)
        << ErrorOf("I ICON \"bad.ico\"");
  }
  // A palette of up to 2^bits entries is fine when the image holds it.
  Bytes eightBit = IconFileBytes({{16, false}});
  // In a one-image file the DIB header is at 22: 8 bits per pixel and a palette of 2 entries.
  Put16(eightBit, 22 + 14, 8);
  Put32(eightBit, 22 + 32, 2);
  // The entry's size becomes exactly what that image needs: 40 + 2 * 4 (palette) + 16 * 16 (one
  // byte per pixel) + 16 * 4 (mask) = 368.
  Put32(eightBit, 6 + 8, 40 + 2 * 4 + 16 * 16 + 16 * 4);
  WriteBytes(mDir / "palette.ico", eightBit);
  // An empty string means no ResourceScriptError was thrown.
  EXPECT_EQ(ErrorOf("I ICON \"palette.ico\""), "");
}

// Flags: VIRTKEY 0x01, NOINVERT 0x02, SHIFT 0x04, CONTROL 0x08, ALT 0x10.
TEST_F(ResourceCompiler, ReadsTheKeysOfAnAcceleratorTable)
{
  struct Case
  {
    const char* entry;
    std::uint16_t key;
    std::uint16_t command;
    std::uint16_t flags;
  };
  // VIRTKEY, CONTROL and SHIFT give 0x01 | 0x08 | 0x04 = 0x0D, and VIRTKEY, ALT and NOINVERT give
  // 0x13. CMD + 1 comes out as 101 through the #define. Option words are accepted in lower case,
  // and `""""` is a quote key.
  const Case cases[] = {
      {R"("V", 40001, VIRTKEY, CONTROL, SHIFT)", 'V', 40001, 0x0D},
      {R"("a", 7)", 'a', 7, 0x00},
      {R"("a", 7, ASCII, NOINVERT)", 'a', 7, 0x02},
      {R"("x", 3, ALT)", 'x', 3, 0x10}, // Alt with a character arrives as WM_SYSCHAR
      {R"(0x70, 9, VIRTKEY ALT NOINVERT)", 0x70, 9, 0x13}, // options without commas
      {R"(65, CMD + 1, virtkey, shift)", 65, 101, 0x05},
      {R"("""", 4)", '"', 4, 0x00},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.entry);
    const ResourceScript script =
        Parse(std::string("#define CMD 100\nT ACCELERATORS\nBEGIN\n  ") + c.entry + "\nEND\n");
    ASSERT_EQ(script.skipped.size(), 1u);
    ASSERT_EQ(script.skipped[0].accelerators.size(), 1u);
    const velmo::rc::AcceleratorEntry& e = script.skipped[0].accelerators[0];
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.command, c.command);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.line, 4);
  }

  // Keys in order; an entry ends where the next key starts.
  const ResourceScript several = Parse(R"(T ACCELERATORS
{
  "A", 1, VIRTKEY "B", 2
  3, 3,
  ASCII
}
NEXT TXT "a.png"
)");
  ASSERT_EQ(several.skipped.size(), 1u);
  const std::vector<velmo::rc::AcceleratorEntry>& keys = several.skipped[0].accelerators;
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(std::vector<int>({keys[0].key, keys[1].key, keys[2].key}),
            std::vector<int>({'A', 'B', 3}));
  EXPECT_EQ(std::vector<int>({keys[0].flags, keys[1].flags, keys[2].flags}),
            std::vector<int>({1, 0, 0}));
  EXPECT_EQ(std::vector<int>({keys[0].line, keys[1].line, keys[2].line}),
            std::vector<int>({3, 3, 4}));
  // The resource after the closing brace must still be parsed as an ordinary resource.
  ASSERT_EQ(several.resources.size(), 1u);
}

TEST_F(ResourceCompiler, ReadsTheVersionBlocksFixedPartStringsAndTranslations)
{
  // Missing version parts become 0, so MAJOR, 1, 2 gives 5, 1, 2, 0. The fixed fields are
  // evaluated as expressions: the FILEFLAGS mask leaves only VS_FF_PRERELEASE, which comes out as
  // 2, and `0x0L + 7` gives 7. Adjacent strings and TEXT_VERSION join inside VALUE.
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
  // The Translation numbers are kept as written, in pairs, including the second pair.
  EXPECT_EQ(v.translations, (std::vector<std::uint16_t>{0x809, 1200, 0x409, 1252}));
}
