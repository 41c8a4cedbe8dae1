// resources/main.rc as the build reads it: which resources go into the embedded table, which
// stay out, and the version block that shows the plug-in's configuration.

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ResourceScript.h"
#include "TestFiles.h"

namespace
{
constexpr std::uint16_t kEnglishUk = 2057;

velmo::rc::ResourceScript LoadMainRc()
{
  return velmo::rc::LoadResourceScript(VELMO_MAIN_RC, {VELMO_ART_DIR, VELMO_FONT_DIR});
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

  // A version block, a manifest, a menu, two dialogs and a dialog-layout entry for one of
  // them; no icon and no accelerator table (see main.rc).
  std::multiset<std::string> skipped;
  std::string dialogs, layout;
  for (const velmo::rc::SkippedResource& r : script.skipped)
  {
    EXPECT_EQ(r.language, kEnglishUk) << r.type << " " << r.name;
    skipped.insert(r.type);
    if (r.type == "RT_DIALOG") dialogs += r.name;
    if (r.type == "AFX_DIALOG_LAYOUT") layout = r.name;
  }
  EXPECT_EQ(skipped, (std::multiset<std::string>{"RT_VERSION", "RT_MANIFEST", "RT_MENU",
                                                 "RT_DIALOG", "RT_DIALOG", "AFX_DIALOG_LAYOUT"}));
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
