// 8.3 names: valid short names, ~N aliases in sorted host-name order, and DOS
// wildcard matching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/short_names.h"

namespace kelvor::dos {
namespace {

TEST(DosShortNames, ValidShortNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"CATLOG.CFG", true},   {"README", true},       {"A.C", true},        {"KELVOR.$$$", true},
      {"12345678.123", true}, {"~!#$%&'(.)-@", true}, {"123456789", false}, {"A.1234", false},
      {"A.B.C", false},       {".PROFILE", false},    {"A.", false},        {"", false},
      {"MY NOTE", false},     {"catlog.cfg", false},  {"A+B", false},       {"\xC4X", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidShortName(c.name), c.valid) << c.name;
}

TEST(DosShortNames, AliasesInSortedOrder) {
  // Host names sorted byte by byte, as the layer lists them.
  const std::vector<std::string> names = {
      ".bashrc",     "ARCHIVES.OLD",    "Catlog.cfg", "My Notes.txt", "catlog.cfg",
      "file.tar.gz", "my notebook.txt", "readme",     "x+y",          "\xC3\xA9t\xC3\xA9.txt"};
  const std::vector<std::string> expected = {
      "BASHRC~1",    "ARCHIVES.OLD", "CATLOG.CFG", "MYNOTE~1.TXT", "CATLOG~1.CFG",
      "FILETA~1.GZ", "MYNOTE~2.TXT", "README",     "XY~1",         "T~1.TXT"};
  EXPECT_EQ(ShortNamesOf(names), expected);
}

TEST(DosShortNames, AliasesNeverTakeARealShortName) {
  const std::vector<std::string> names = {"MYNOTE~1.TXT", "my notes.txt"};
  EXPECT_EQ(ShortNamesOf(names), (std::vector<std::string>{"MYNOTE~1.TXT", "MYNOTE~2.TXT"}));
}

TEST(DosShortNames, TenAndMoreAliasesShortenTheBase) {
  std::vector<std::string> names;
  for (int i = 0; i < 11; ++i) names.push_back("long name " + std::string(1, char('a' + i)));
  const std::vector<std::string> aliases = ShortNamesOf(names);
  EXPECT_EQ(aliases[0], "LONGNA~1");
  EXPECT_EQ(aliases[8], "LONGNA~9");
  EXPECT_EQ(aliases[9], "LONGN~10");
  EXPECT_EQ(aliases[10], "LONGN~11");
}

TEST(DosShortNames, Wildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // clang-format off
  const Case cases[] = {
    {"CATLOG.CFG", "*.*", true},     {"README", "*.*", true},        {".", "*.*", true},
    {"..", "*.*", true},             {"CATLOG.CFG", "*.CFG", true},  {"CATLOG.CFG", "*.cfg", true},
    {"CATLOG.CFG", "CAT*.*", true},  {"CATLOG.CFG", "CAT*", false},  {"README", "*", true},
    {"README", "*.", true},          {"CATLOG.CFG", "*.C*", true},   {"CATLOG.CFG", "C?TLOG.CFG", true},
    {"CATLOG.CFG", "?.CFG", false},  {"A.CFG", "?.CFG", true},       {"A.CFG", "??.CFG", true},
    {"AB.CFG", "?.CFG", false},      {"CATLOG.CFG", "CATLOG.CF", false},
    {"CATLOG.CFG", "CATLOG.CFG", true}, {"CATLOG.CFG", "CATLOGXX.CFG", false},
    {"CATLOG.CFG", "C*G.CFG", true},  // * fills the rest of its field: what follows is ignored
    {"CATLOG.$$$", "*.$$$", true},   {"KELVOR.DAT", "*.$$$", false}, {".", "*.CFG", false},
    {"LONGNAME.TXT", "LONGNAMEXYZ.TXT", true},  // a pattern field is cut to its width
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(DosShortNames, ForbiddenCharacters) {
  for (const char* bad : {"A\"B", "A*", "?", "<", ">", "A|B", "\t", "A\x7F"})
    EXPECT_TRUE(HasForbiddenCharacter(bad)) << bad;
  for (const char* good : {"MY NOTES.TXT", "KELVOR.$$$", "a+b=c", "\xC4\xB3", "C:\\X/Y"})
    EXPECT_FALSE(HasForbiddenCharacter(good)) << good;
}

}  // namespace
}  // namespace kelvor::dos
