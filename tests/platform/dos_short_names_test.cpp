// 8.3 names: valid short names, ~N aliases in sorted host-name order, and DOS
// wildcard matching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/short_names.h"

namespace kelvor::dos {
namespace {

// The aliases as they were first given: every number tried from 1 for every
// name. Plain and slow, so only for modest directories.
std::vector<std::string> ReferenceShortNames(const std::vector<std::string>& sorted) {
  // Allowed characters are counted after capitals are made, and dropped ones take no room: "my
  // notes" with limit 6 gives MYNOTE, not MYNOT.
  auto alias_characters = [](std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text) {
      if (out.size() == limit) break;
      const std::string capital = InCapitals(std::string(1, c));
      if (IsShortNameCharacter(capital[0])) out += capital;
    }
    return out;
  };
  std::vector<std::string> result(sorted.size());
  std::set<std::string> taken;
  // Real short names are claimed before any alias is made, so an alias can't take a name that
  // sorts later. When two names share capitals, only the first insert succeeds: "Catlog.cfg" takes
  // CATLOG.CFG, and "catlog.cfg" stays empty for the second pass.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::string capitals = InCapitals(sorted[i]);
    if (IsValidShortName(capitals) && taken.insert(capitals).second) result[i] = capitals;
  }
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (!result[i].empty()) continue;
    // Leading points go before the last point is sought. ".bashrc" thus has a base and no
    // extension, and a name of points alone ends up empty and takes the base "_".
    std::string_view name = sorted[i];
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    // Only the last point starts an extension. In "file.tar.gz" the earlier point is dropped from
    // the base as a character not allowed, which leaves FILETA and GZ.
    const std::size_t point = name.rfind('.');
    const std::string extension =
        point == std::string_view::npos ? "" : alias_characters(name.substr(point + 1), 3);
    // Without a point, npos makes substr take the whole name.
    std::string base = alias_characters(name.substr(0, point), 6);
    if (base.empty()) base = "_";
    for (int number = 1;; ++number) {
      std::string tail = "~";
      tail += std::to_string(number);
      // The tail grows and the base gives way, so both fit in eight characters: LONGNA~9 is
      // followed by LONGN~10. A short base such as "_" is not cut at these numbers and gives
      // "_~10".
      std::string alias = base.substr(0, std::min(base.size(), 8 - tail.size())) + tail;
      if (!extension.empty()) alias += "." + extension;
      // The set holds whole texts with their extensions, so each extension has its own run of
      // numbers: ABCDEF~1 doesn't block ABCDEF~1.TXT.
      if (taken.insert(alias).second) {
        result[i] = alias;
        break;
      }
    }
  }
  return result;
}

// The short names the layer gives host names in sorted order, as texts.
std::vector<std::string> ShortNamesOf(const std::vector<std::string>& sorted) {
  std::string bytes;
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint32_t> order;
  for (const std::string& name : sorted) {
    // The size before the push is the index of this name, so the order comes out as 0, 1, 2 and so
    // on. That is right only when the caller passes names already sorted.
    order.push_back(static_cast<std::uint32_t>(offsets.size()));
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes += name;
  }
  // One offset more than there are names: name i runs from offsets[i] to offsets[i + 1], and this
  // last one ends the final name. For "ab" and "c" the offsets are 0, 2, 3.
  offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
  std::vector<ListedEntry> entries(sorted.size());
  GiveShortNames({bytes.data(), offsets.data(), sorted.size()}, order, entries);
  std::vector<std::string> texts;
  for (const ListedEntry& entry : entries) texts.push_back(ShortNameText(entry.short_name));
  return texts;
}

// std::unique drops only equal neighbours, so the sort must come first. Strings compare as
// unsigned bytes, which puts capitals before small letters and UTF-8 letters after both.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The format must take exactly one int. The buffer holds 63 characters and the end mark; snprintf
// cuts anything longer.
std::string Numbered(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

TEST(DosShortNames, OnePassGivesTheAliasesOfTryingEveryNumber) {
  struct Case {
    const char* label;
    std::function<std::vector<std::string>()> names;
  };
  const Case cases[] = {
      {"one stem, past ~9 and ~99",
       [] {
         std::vector<std::string> names;
         // All 150 names share the base LONGFI and the extension CON, so the run passes both
         // points where the base loses a character: LONGFI~9 to LONGF~10, and LONGF~99 to
         // LONG~100.
         for (int i = 0; i < 150; ++i)
           names.push_back(Numbered("longfilename_%05d.configuration", i));
         return names;
       }},
      {"stems of different lengths that meet once cut",
       [] {
         std::vector<std::string> names;
         // ABCDEF and ABCDEX keep apart up to ~9, but from ~10 on both are cut to ABCDE and
         // compete for the same numbers. A count kept for each uncut base would give ABCDE~10
         // twice. The endings ".txt" and ".t x t" meet as well, since blanks are dropped from the
         // extension.
         for (const char* stem : {"ab %d", "abcd %d", "abcde %d", "abcdef %d", "abcdefg %d",
                                  "abcdex %d", "abcdef %d.txt", "abcdef %d.t x t"})
           for (int i = 0; i < 120; ++i) names.push_back(Numbered(stem, i));
         return names;
       }},
      {"aliases that real short names already hold",
       [] {
         // These put holes in the runs. For "abcdef long %d", ~1, ~3 and ~10 are gone, so the
         // aliases go ABCDEF~2, ABCDEF~4 up to ABCDEF~9, then ABCDE~11. With .txt, ~1 and ~2 are
         // held and the first alias is ABCDEF~3.TXT.
         std::vector<std::string> names = {
             "ABCDEF~1", "abcdef~3",     "ABCDE~10", "ABCDE~12.TXT", "ABCD~100",
             "ABC~1000", "ABCDEF~2.TXT", "_~1",      "_~2.X",        "ABCDEF~1.TXT"};
         for (int i = 0; i < 130; ++i) names.push_back(Numbered("abcdef long %d", i));
         for (int i = 0; i < 30; ++i) names.push_back(Numbered("abcdef long %d.txt", i));
         return names;
       }},
      {"names of only points or only characters not allowed",
       [] {
         std::vector<std::string> names = {"...",   "....",  ". .",      "+++", "+++.+++", "[[]]",
                                           "a.+++", "+.txt", "\xC3\xA9", ".+",  "..x",     " "};
         // One of these is "+++" again, which Sorted removes. The rest all fall back to the base
         // "_" and share one run of numbers.
         for (int i = 0; i < 40; ++i)
           names.push_back(std::string(static_cast<std::size_t>(i + 1), '+'));
         for (int i = 0; i < 20; ++i)
           names.push_back(std::string(static_cast<std::size_t>(i + 5), '.'));
         return names;
       }},
      {"random names over a small alphabet",
       [] {
         // A fixed seed gives the same names on every run, so a failure can be repeated. The
         // alphabet mixes both cases with "~" and "1", so names can clash in capitals or look like
         // aliases themselves.
         std::mt19937 random(20261223);
         const std::string alphabet = "aAbB~1. +";
         std::vector<std::string> names;
         for (int i = 0; i < 1500; ++i) {
           std::string name;
           const std::size_t length = 1 + random() % 11;
           for (std::size_t k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
           names.push_back(name);
         }
         return names;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<std::string> names = Sorted(c.names());
    const std::vector<std::string> aliases = ShortNamesOf(names);
    EXPECT_EQ(aliases, ReferenceShortNames(names));
    // Checked apart from the reference, since a clash made by both would pass the comparison
    // above.
    EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()).size(), names.size());
  }
}

TEST(DosShortNames, MoreThanNinetyNineThousandNamesOfOneStem) {
  // Zero padding keeps the names in byte order as they are made, so Sorted isn't needed. The
  // reference would need about five billion inserts here (100,010 names, half that many tries on
  // average), so chosen aliases are spelled out instead.
  std::vector<std::string> names;
  for (int i = 1; i <= 100'010; ++i)
    names.push_back(Numbered("longfilename_%06d.configuration", i));
  const std::vector<std::string> aliases = ShortNamesOf(names);
  // Name k (from 1, in sorted order) gets ~k, the stem cut to make room.
  struct Case {
    std::size_t number;
    const char* alias;
  };
  const Case cases[] = {{1, "LONGFI~1.CON"},     {9, "LONGFI~9.CON"},     {10, "LONGF~10.CON"},
                        {99, "LONGF~99.CON"},    {100, "LONG~100.CON"},   {9999, "LON~9999.CON"},
                        {10000, "LO~10000.CON"}, {99999, "LO~99999.CON"}, {100000, "L~100000.CON"},
                        {100010, "L~100010.CON"}};
  for (const Case& c : cases) EXPECT_EQ(aliases[c.number - 1], c.alias) << c.number;
  EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()).size(), names.size());
}

TEST(DosShortNames, ValidShortNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The widths are eight and three, with at most one point and something on both sides of it.
  // Small letters are refused, so a host name has to be put in capitals before it is asked about.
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
  // "Catlog.cfg" sorts before "catlog.cfg" and so gets the plain name. Both bytes of each accented
  // letter are dropped, which leaves only the T of the last name.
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
  // The blank is dropped, so all eleven names have the base LONGNA.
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
  // This check is looser than IsValidShortName: blanks, "+", small letters and path separators
  // pass. Bytes from 0x80 up pass too, so a signed char must not make them look like control
  // codes.
  for (const char* good : {"MY NOTES.TXT", "KELVOR.$$$", "a+b=c", "\xC4\xB3", "C:\\X/Y"})
    EXPECT_FALSE(HasForbiddenCharacter(good)) << good;
}

}  // namespace
}  // namespace kelvor::dos
