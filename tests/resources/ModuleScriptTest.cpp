// resources/main.rc as the build reads it: which resources go into the embedded table, which
// stay out, the version block that shows the plug-in's configuration, the icon and the
// accelerator table.

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IconArt.h"
#include "ResourceScript.h"
#include "TestFiles.h"

namespace
{
constexpr std::uint16_t kEnglishUk = 2057;

velmo::rc::ResourceScript LoadMainRc()
{
  return velmo::rc::LoadResourceScript(VELMO_MAIN_RC, {VELMO_ART_DIR, VELMO_FONT_DIR});
}

const velmo::rc::SkippedResource* FindSkipped(const velmo::rc::ResourceScript& script,
                                              const std::string& type)
{
  const auto found =
      std::find_if(script.skipped.begin(), script.skipped.end(),
                   [&](const velmo::rc::SkippedResource& r) { return r.type == type; });
  return found == script.skipped.end() ? nullptr : &*found;
}

unsigned Le16(const std::vector<unsigned char>& b, std::size_t at)
{
  return b.at(at) | b.at(at + 1) << 8;
}

std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at)
{
  return Le16(b, at) | static_cast<std::uint32_t>(Le16(b, at + 2)) << 16;
}

// One image of an .ico file decoded as a program that shows icons reads it: the directory
// entry, then a 32-bit DIB with straight alpha, colour rows bottom-up in BGRA, then the
// 1-bit AND mask (set where the screen shows through).
struct DecodedIconImage
{
  int size = 0;
  std::vector<unsigned char> rgba; // rows top to bottom
  std::vector<bool> masked;
};

std::vector<DecodedIconImage> DecodeIcon(const std::vector<unsigned char>& file)
{
  std::vector<DecodedIconImage> images;
  EXPECT_EQ(Le16(file, 0), 0u);
  EXPECT_EQ(Le16(file, 2), 1u); // an icon
  for (std::size_t i = 0, count = Le16(file, 4); i < count; ++i)
  {
    const std::size_t entry = 6 + 16 * i;
    const int size = file.at(entry) == 0 ? 256 : file.at(entry);
    EXPECT_EQ(file.at(entry + 1), file.at(entry)) << "square";
    const std::uint32_t bytes = Le32(file, entry + 8);
    const std::size_t at = Le32(file, entry + 12);
    EXPECT_LE(at + bytes, file.size());
    EXPECT_EQ(Le32(file, at), 40u);                             // BITMAPINFOHEADER
    EXPECT_EQ(Le32(file, at + 4), static_cast<unsigned>(size)); // width
    EXPECT_EQ(Le32(file, at + 8), 2u * size);                   // colours and mask
    EXPECT_EQ(Le16(file, at + 12), 1u);                         // planes
    EXPECT_EQ(Le16(file, at + 14), 32u);                        // bits per pixel
    EXPECT_EQ(Le32(file, at + 16), 0u);                         // BI_RGB
    const std::size_t maskRow = (size + 31) / 32 * 4;
    EXPECT_EQ(bytes, 40u + size * size * 4 + size * maskRow);

    DecodedIconImage image;
    image.size = size;
    image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    image.masked.resize(static_cast<std::size_t>(size) * size);
    const std::size_t colours = at + 40;
    const std::size_t mask = colours + static_cast<std::size_t>(size) * size * 4;
    for (int y = 0; y < size; ++y)
    {
      const std::size_t row = static_cast<std::size_t>(size - 1 - y);
      for (int x = 0; x < size; ++x)
      {
        const std::size_t from = colours + (row * size + x) * 4;
        const std::size_t to = (static_cast<std::size_t>(y) * size + x) * 4;
        const unsigned char bgra[] = {file.at(from), file.at(from + 1), file.at(from + 2),
                                      file.at(from + 3)};
        image.rgba[to] = bgra[2];
        image.rgba[to + 1] = bgra[1];
        image.rgba[to + 2] = bgra[0];
        image.rgba[to + 3] = bgra[3];
        image.masked[static_cast<std::size_t>(y) * size + x] =
            (file.at(mask + row * maskRow + x / 8) & (0x80 >> (x % 8))) != 0;
      }
    }
    images.push_back(std::move(image));
  }
  return images;
}
} // namespace

TEST(ModuleScript, TableKeepsTheEditorsSixResourcesAndLeavesTheOthersOut)
{
  const velmo::rc::ResourceScript script = LoadMainRc();

  std::set<std::string> kept;
  for (const velmo::rc::ScriptResource& r : script.resources)
  {
    EXPECT_EQ(r.language, kEnglishUk) << r.name;
    kept.insert(r.type + " " + r.name);
  }
  EXPECT_EQ(kept, (std::set<std::string>{"PNG \"BG@2X.PNG\"", "PNG \"GAIN@2X.PNG\"",
                                         "PNG \"HLO@2X.PNG\"", "PNG \"OVER@2X.PNG\"",
                                         "PNG \"BYPASS@2X.PNG\"", "TTF \"ROBOTO-REGULAR.TTF\""}));

  // A version block, a manifest, an icon, a menu, two dialogs, an accelerator table and a
  // dialog-layout entry for one of the dialogs.
  std::multiset<std::string> skipped;
  std::string dialogs, layout;
  for (const velmo::rc::SkippedResource& r : script.skipped)
  {
    EXPECT_EQ(r.language, kEnglishUk) << r.type << " " << r.name;
    skipped.insert(r.type);
    if (r.type == "RT_DIALOG") dialogs += r.name;
    if (r.type == "AFX_DIALOG_LAYOUT") layout = r.name;
  }
  EXPECT_EQ(skipped, (std::multiset<std::string>{"RT_VERSION", "RT_MANIFEST", "RT_GROUP_ICON",
                                                 "RT_MENU", "RT_DIALOG", "RT_DIALOG",
                                                 "RT_ACCELERATOR", "AFX_DIALOG_LAYOUT"}));
  EXPECT_NE(dialogs.find(layout), std::string::npos) << "the layout entry names no dialog";
}

TEST(ModuleScript, ManifestIsResourceOneAndAnAssemblyDocument)
{
  const velmo::rc::ResourceScript script = LoadMainRc();
  const auto manifest =
      std::find_if(script.skipped.begin(), script.skipped.end(),
                   [](const velmo::rc::SkippedResource& r) { return r.type == "RT_MANIFEST"; });
  ASSERT_NE(manifest, script.skipped.end());
  EXPECT_EQ(manifest->name, "#1");
  const std::vector<unsigned char> bytes = ReadFileBytes(manifest->file);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u) << text;
  EXPECT_NE(text.find("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" "
                      "manifestVersion=\"1.0\">"),
            std::string::npos);
  EXPECT_NE(text.find("</assembly>"), std::string::npos);
}

// The values come from the plug-in's configuration header, which main.rc includes.
TEST(ModuleScript, VersionBlockShowsThePluginsNameMakerVersionAndFileName)
{
  const velmo::rc::ResourceScript script = LoadMainRc();
  const bool includesConfig =
      std::any_of(script.includes.begin(), script.includes.end(),
                  [](const std::filesystem::path& p) { return p.filename() == "VelmoConfig.h"; });
  EXPECT_TRUE(includesConfig);

  ASSERT_TRUE(script.version.has_value());
  const velmo::rc::VersionInfo& v = *script.version;
  EXPECT_EQ(v.fileVersion, (std::array<std::uint16_t, 4>{5, 0, 0, 0}));
  EXPECT_EQ(v.productVersion, (std::array<std::uint16_t, 4>{5, 0, 0, 0}));
  EXPECT_EQ(v.fileOs, 0x40004u); // VOS_NT_WINDOWS32
  EXPECT_EQ(v.fileType, 2u);     // VFT_DLL
  EXPECT_EQ(v.fileFlags, 0u);

  ASSERT_EQ(v.strings.size(), 1u);
  EXPECT_EQ(v.strings[0].key, "080904b0"); // English (United Kingdom), Unicode
  using Values = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(v.strings[0].values, (Values{{"CompanyName", "Tarnwell"},
                                         {"FileDescription", "Velmo"},
                                         {"FileVersion", "5.0.0"},
                                         {"InternalName", "Velmo"},
                                         {"OriginalFilename", "Velmo.aaxplugin"},
                                         {"ProductName", "Velmo"},
                                         {"ProductVersion", "5.0.0"}}));
  EXPECT_EQ(v.translations, (std::vector<std::uint16_t>{2057, 1200}));
}

// The icon the build draws, found where main.rc's other drawn resources are: three images of
// 16, 32 and 48 pixels that decode to the generator's drawing.
TEST(ModuleScript, IconIsTheDrawnKnobAt16_32And48Pixels)
{
  const velmo::rc::ResourceScript script = LoadMainRc();
  const velmo::rc::SkippedResource* icon = FindSkipped(script, "RT_GROUP_ICON");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->file, std::filesystem::path(VELMO_ART_DIR) / "Velmo.ico");

  // As velmo-rc read the directory ...
  std::vector<int> listed;
  for (const velmo::rc::IconImage& image : icon->icon)
  {
    EXPECT_EQ(image.height, image.width);
    EXPECT_EQ(image.bitCount, 32);
    listed.push_back(image.width);
  }
  EXPECT_EQ(listed, (std::vector<int>{16, 32, 48}));

  // ... and as the file decodes.
  const std::vector<DecodedIconImage> images = DecodeIcon(ReadFileBytes(icon->file));
  ASSERT_EQ(images.size(), 3u);
  for (const DecodedIconImage& image : images)
  {
    SCOPED_TRACE(image.size);
    std::vector<unsigned char> drawn = velmo::art::RenderIcon(image.size).ToBytes(4);
    std::size_t opaque = 0;
    for (std::size_t i = 0; i < image.masked.size(); ++i)
    {
      // The mask leaves out exactly the transparent pixels, which are stored black.
      const bool transparent = drawn[i * 4 + 3] == 0;
      ASSERT_EQ(image.masked[i], transparent) << "pixel " << i;
      if (transparent) drawn[i * 4] = drawn[i * 4 + 1] = drawn[i * 4 + 2] = 0;
      opaque += drawn[i * 4 + 3] == 255;
    }
    EXPECT_EQ(image.rgba, drawn);
    // A shape on a clear ground: rounded corners, mostly covered.
    const int last = image.size - 1;
    for (const int corner : {0, last, last * image.size, last * image.size + last})
      EXPECT_EQ(image.rgba[static_cast<std::size_t>(corner) * 4 + 3], 0) << "corner " << corner;
    EXPECT_GT(opaque, image.masked.size() / 2);
  }
}

// Nothing handles the command and nothing loads the table; it is there because a module's
// accelerator table needs a key.
TEST(ModuleScript, AcceleratorTableHoldsOneKeyForTheUnusedCommand)
{
  const velmo::rc::ResourceScript script = LoadMainRc();
  const velmo::rc::SkippedResource* table = FindSkipped(script, "RT_ACCELERATOR");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->accelerators.size(), 1u);
  const velmo::rc::AcceleratorEntry& key = table->accelerators[0];
  EXPECT_EQ(key.key, 'V');
  EXPECT_EQ(key.command, 40001);
  EXPECT_EQ(key.flags, 0x01 | 0x04 | 0x08); // VIRTKEY, SHIFT, CONTROL
}
