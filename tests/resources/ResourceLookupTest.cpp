// Resource lookup through a module handle, as the editor's graphics layer uses it.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModuleResources.h"
#include "windows.h"

namespace
{
// The two language values tell the entries apart: most entries use kEnglishUk, and one uses
// kEnglishUs, so an exact-language match and a mismatch can both be checked.
constexpr WORD kEnglishUk = 2057;
constexpr WORD kEnglishUs = 1033;

constexpr BYTE kBgBytes[] = {1, 2, 3};
constexpr BYTE kKnobBytes[] = {4, 5};
constexpr BYTE kFontBytes[] = {6};
constexpr BYTE kUsBytes[] = {7, 8, 9, 10};

// Every stored name keeps its surrounding quote characters, so a lookup must pass them too. The
// type and name strings are upper case, so the mixed-case lookups below test case folding.
const Win32Resource kEntries[] = {
    {"PNG", "\"BG@2X.PNG\"", kEnglishUk, kBgBytes, sizeof kBgBytes},
    {"PNG", "\"HLO@2X.PNG\"", kEnglishUk, kKnobBytes, sizeof kKnobBytes},
    {"TTF", "\"ROBOTO-REGULAR.TTF\"", kEnglishUk, kFontBytes, sizeof kFontBytes},
    {"TXT", "\"NOTE\"", kEnglishUs, kUsBytes, sizeof kUsBytes},
};
const Win32ResourceTable kTable{kEntries, std::size(kEntries)};
// The module handle the tests look resources up through; its table is kTable.
HINSTANCE__ gModule{"test.dll", &kTable};

// The expected values below are entry addresses, so a found HRSRC is read back as the table entry
// it points at.
const Win32Resource* EntryOf(HRSRC found)
{
  return reinterpret_cast<const Win32Resource*>(found);
}

// Turns a small integer into a pointer-form identifier, as a numbered resource id is passed.
LPCSTR IntResource(std::uintptr_t id)
{
  return reinterpret_cast<LPCSTR>(id);
}
} // namespace

TEST(FindResourceExA, MatchesNameAndTypeWithoutRegardToCaseAndLanguageExactly)
{
  struct Case
  {
    const char* type;
    const char* name;
    WORD language;
    const Win32Resource* expected;
  };
  const Case cases[] = {
      {"PNG", "\"BG@2X.PNG\"", kEnglishUk, &kEntries[0]},
      {"PNG", "\"bg@2x.png\"", kEnglishUk, &kEntries[0]},
      {"png", "\"Hlo@2x.Png\"", kEnglishUk, &kEntries[1]},
      {"TTF", "\"roboto-regular.ttf\"", kEnglishUk, &kEntries[2]},
      {"PNG", "\"BG@2X.PNG\"", kEnglishUs, nullptr},   // wrong language
      {"TTF", "\"BG@2X.PNG\"", kEnglishUk, nullptr},   // wrong type
      {"PNG", "BG@2X.PNG", kEnglishUk, nullptr},       // stored name keeps its quotes
      {"PNG", "\"BG@2X.PN\"", kEnglishUk, nullptr},    // prefix is not a match
      {"PNG", "\"BG@2X.PNG\"X", kEnglishUk, nullptr},  // nor is a longer name
      {"PNG", "\"GAIN@2X.PNG\"", kEnglishUk, nullptr}, // absent
      {"TXT", "\"NOTE\"", kEnglishUs, &kEntries[3]},
      {"TXT", "\"NOTE\"", 0, &kEntries[3]}, // neutral takes any language
      {"TXT", "\"NOTE\"", kEnglishUk, nullptr},
  };
  for (const Case& c : cases)
  {
    // Labels any failure with the case's type, name and language, since all rows share one EXPECT.
    SCOPED_TRACE(std::string(c.type) + " " + c.name + " " + std::to_string(c.language));
    EXPECT_EQ(EntryOf(FindResourceExA(&gModule, c.type, c.name, c.language)), c.expected);
  }
}

TEST(FindResourceExA, FindsNothingWithoutModuleOrTableOrForNumberedIds)
{
  // A module whose table pointer is null, so the lookup has nothing to search.
  HINSTANCE__ empty{"empty.dll", nullptr};
  EXPECT_EQ(FindResourceExA(nullptr, "PNG", "\"BG@2X.PNG\"", kEnglishUk), nullptr);
  EXPECT_EQ(FindResourceExA(&empty, "PNG", "\"BG@2X.PNG\"", kEnglishUk), nullptr);
  // Integer identifiers are never dereferenced.
  EXPECT_EQ(FindResourceExA(&gModule, IntResource(10), "\"BG@2X.PNG\"", kEnglishUk), nullptr);
  // A numbered type or name finds nothing, even though a string entry with that slot exists.
  EXPECT_EQ(FindResourceExA(&gModule, "PNG", IntResource(101), kEnglishUk), nullptr);
}

TEST(FindResourceA, TakesNameBeforeTypeAndAnyLanguage)
{
  // FindResourceA takes the name first and then the type, and it accepts an entry of either
  // language.
  EXPECT_EQ(EntryOf(FindResourceA(&gModule, "\"bg@2x.png\"", "PNG")), &kEntries[0]);
  EXPECT_EQ(EntryOf(FindResourceA(&gModule, "\"NOTE\"", "TXT")), &kEntries[3]);
  // The arguments are swapped here, so "PNG" is sought as a name, and no entry has that name.
  EXPECT_EQ(FindResourceA(&gModule, "PNG", "\"BG@2X.PNG\""), nullptr);
}

TEST(LoadResource, LockAndSizeGiveTheStoredBytes)
{
  HRSRC found = FindResourceExA(&gModule, "PNG", "\"HLO@2X.PNG\"", kEnglishUk);
  ASSERT_NE(found, nullptr);
  HGLOBAL loaded = LoadResource(&gModule, found);
  // The load, lock and size steps lead back to the very bytes the entry holds: kKnobBytes, 2 bytes
  // long.
  EXPECT_EQ(LockResource(loaded), static_cast<const void*>(kKnobBytes));
  EXPECT_EQ(SizeofResource(&gModule, found), sizeof kKnobBytes);

  // A null handle at any step gives null, or a size of 0, instead of failing.
  EXPECT_EQ(LoadResource(&gModule, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(SizeofResource(&gModule, nullptr), 0u);
}

namespace
{
// Shared state for Collect, passed through the enumeration's LONG_PTR parameter.
struct Enumeration
{
  std::vector<std::string> names;
  // Collect returns FALSE once this many names have been gathered; the default of 100 is never
  // reached by this table.
  std::size_t stopAfter = 100;
};

BOOL CALLBACK Collect(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
  auto* state = reinterpret_cast<Enumeration*>(param);
  EXPECT_EQ(module, &gModule);
  EXPECT_NE(type, nullptr);
  state->names.emplace_back(name);
  // Overwrites the first character of the name the callback was given. The STREQ check in the
  // listing test then shows that the table's stored name is unchanged.
  name[0] = 'X'; // the callback's copy only
  // With stopAfter 1, the first name makes the size 1, which is not below 1, so Collect returns
  // FALSE and the enumeration stops.
  return state->names.size() < state->stopAfter ? TRUE : FALSE;
}
} // namespace

TEST(EnumResourceNamesA, ListsStoredNamesOfOneTypeInTableOrder)
{
  Enumeration all;
  // The enumeration returns TRUE when the callback never asked to stop.
  EXPECT_EQ(EnumResourceNamesA(&gModule, "PNG", Collect, reinterpret_cast<LONG_PTR>(&all)), TRUE);
  EXPECT_EQ(all.names, (std::vector<std::string>{"\"BG@2X.PNG\"", "\"HLO@2X.PNG\""}));
  EXPECT_STREQ(kEntries[0].name, "\"BG@2X.PNG\"");

  Enumeration fonts;
  // The type is matched without regard to case here too: "ttf" lists the TTF entry.
  EXPECT_EQ(EnumResourceNamesA(&gModule, "ttf", Collect, reinterpret_cast<LONG_PTR>(&fonts)), TRUE);
  EXPECT_EQ(fonts.names, std::vector<std::string>{"\"ROBOTO-REGULAR.TTF\""});
}

TEST(EnumResourceNamesA, StopsWhenTheCallbackReturnsFalse)
{
  Enumeration first;
  first.stopAfter = 1;
  // The enumeration returns FALSE when the callback stopped it early.
  EXPECT_EQ(EnumResourceNamesA(&gModule, "PNG", Collect, reinterpret_cast<LONG_PTR>(&first)),
            FALSE);
  EXPECT_EQ(first.names, std::vector<std::string>{"\"BG@2X.PNG\""});
}

TEST(EnumResourceNamesA, FailsForAnAbsentTypeOrModule)
{
  Enumeration none;
  const auto param = reinterpret_cast<LONG_PTR>(&none);
  // An absent type, a null module and a numbered type each return FALSE. The empty check below
  // shows the callback was never called.
  EXPECT_EQ(EnumResourceNamesA(&gModule, "ICO", Collect, param), FALSE);
  EXPECT_EQ(EnumResourceNamesA(nullptr, "PNG", Collect, param), FALSE);
  EXPECT_EQ(EnumResourceNamesA(&gModule, IntResource(3), Collect, param), FALSE);
  EXPECT_TRUE(none.names.empty());
}

// The path the editor takes: through a module handle onto the table the build compiled.
TEST(ResourceLookup, FindsEveryEmbeddedResourceThroughAModuleHandle)
{
  // The same lookup calls, run against the resource table built into the program rather than a
  // test table.
  HINSTANCE__ module{"Velmo.aaxplugin", &gWin32ModuleResources};
  const std::array<std::array<const char*, 2>, 6> names{{{"PNG", "\"bg@2x.png\""},
                                                         {"PNG", "\"gain@2x.png\""},
                                                         {"PNG", "\"hlo@2x.png\""},
                                                         {"PNG", "\"over@2x.png\""},
                                                         {"PNG", "\"bypass@2x.png\""},
                                                         {"TTF", "\"Roboto-Regular.ttf\""}}};
  for (const auto& [type, name] : names)
  {
    SCOPED_TRACE(name);
    // Every name is written in a different case from how it is stored, so each lookup depends on
    // case-insensitive matching, and each is asked in kEnglishUk.
    HRSRC found = FindResourceExA(&module, type, name, kEnglishUk);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(LockResource(LoadResource(&module, found)), nullptr);
    EXPECT_GT(SizeofResource(&module, found), 0u);
  }
}
