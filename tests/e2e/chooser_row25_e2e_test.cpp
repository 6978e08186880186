// Row 25 of the chooser in the real program: the host file of an alias
// under the bar, cut when long, its UTF-8 shown in code page 437, never
// over "Drive Error"; and a directory with more entries than the scan
// holds still lists every subdirectory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e::chooser_row25 {
namespace {

// These are the forms with ESC O that xterm sends while application cursor keys are on.
const std::string kDown = "\x1bOB";
const std::string kUp = "\x1bOA";
const std::string kEnd = "\x1bOF";

std::string Times(int count, const std::string& key) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// Columns a UTF-8 text takes: one for each character.
std::size_t Columns(const std::string& utf8) {
  std::size_t columns = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted. "é" is C3h A9h: the first
  // byte counts, the second does not, which makes one column.
  for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

// The whole row with the text centred as the chooser centres it.
std::string Centred(const std::string& utf8) {
  // The half is rounded down, so an odd column goes to the left margin: 31 columns leave 25 spaces
  // before and 24 after. An empty text gives 80 spaces, the blank row. The text may take at most
  // 80 columns, as the unsigned subtraction would wrap beyond that.
  const std::size_t left = 40 - Columns(utf8) / 2;
  return std::string(left, ' ') + utf8 + std::string(80 - left - Columns(utf8), ' ');
}

std::string Numbered(const char* format, int number) {
  char name[64];
  // The format must take exactly one int. A result longer than 63 characters would be cut to fit
  // the buffer.
  std::snprintf(name, sizeof name, format, number);
  return name;
}

std::vector<std::string> LongNames(int count,
                                   const char* format = "long file name number %03d.cfg") {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(Numbered(format, i));
  return names;
}

// The list is taken by value, so adding a name leaves kCatlogs as it is for the other cases.
std::vector<std::string> With(std::vector<std::string> names, const std::string& more) {
  names.push_back(more);
  return names;
}

// The names share their first six letters, so their aliases differ only in the number after the
// tilde.
const std::vector<std::string> kCatlogs = {"catlog-games.cfg", "catlog-main.cfg",
                                           "catlog-utils.cfg"};
// 112 characters with a distinct ending, so the cut row can show that the end of the name
// survives.
const std::string kLongName = std::string(100, 'x') + " the end.cfg";

struct Row25Case {
  std::string label;
  std::vector<std::string> files;  // "DIR/" makes a directory
  std::string keys;
  std::string name_field;  // the name field once the keys are taken
  std::string row;         // row 25 then
};

std::ostream& operator<<(std::ostream& out, const Row25Case& c) {
  return out << c.label;
}

std::vector<Row25Case> Cases() {
  // "Drive Error" stands at column 34.
  const std::string drive_error = std::string(33, ' ') + "Drive Error" + std::string(36, ' ');
  // The full text has 16 + 112 = 128 columns. The row keeps the first 38 and the last 39 around
  // "...", which fills all 80 without centring.
  const std::string cut_text = "XXXXXX~1.CFG is " + kLongName;
  // A longer number shortens the letters before it, so the part before the dot stays at eight:
  // CATLOG~1, LONGF~10, LONG~120. The euro sign is not in code page 437 and shows as "?". Without
  // subdirectories the first line of the directory list is drive A:, so Tab and Enter bring up
  // "Drive Error".
  return {
      {"alias", kCatlogs, "", "CATLOG~1.CFG", Centred("CATLOG~1.CFG is catlog-games.cfg")},
      {"after a move", kCatlogs, kDown, "CATLOG~2.CFG", Centred("CATLOG~2.CFG is catlog-main.cfg")},
      {"past nine", LongNames(120), Times(9, kDown), "LONGF~10.CFG",
       Centred("LONGF~10.CFG is long file name number 010.cfg")},
      {"past ninety-nine", LongNames(120), kEnd, "LONG~120.CFG",
       Centred("LONG~120.CFG is long file name number 120.cfg")},
      {"longer than the row",
       {kLongName},
       "",
       "XXXXXX~1.CFG",
       cut_text.substr(0, 38) + "..." + cut_text.substr(cut_text.size() - 39)},
      {"UTF-8",
       {"caf\u00e9 \u00e0 \u20ac.cfg"},
       "",
       "CAF~1.CFG",
       Centred("CAF~1.CFG is caf\u00e9 \u00e0 ?.cfg")},
      {"moved to an 8.3 name", With(kCatlogs, "Z.CFG"), kEnd, "Z.CFG", Centred("")},
      {"after Drive Error", kCatlogs, "\t\r\t" + kDown, "CATLOG~2.CFG", drive_error},
      {"Drive Error after a change into a subdirectory",
       With(With(kCatlogs, "SUB/"), "SUB/inside file.cfg"), "\t" + kDown + "\r" + kUp + "\r\t",
       "INSIDE~1.CFG", drive_error},
      {"after a change of directory",
       {"catlog-games.cfg", "SUB/", "SUB/other name.cfg"},
       "\t\r\t",
       "OTHERN~1.CFG",
       Centred("OTHERN~1.CFG is other name.cfg")},
      {"subdirectory", {"A.CFG", "file areas/"}, "\t", "A.CFG", Centred("FILEAR~1 is file areas")},
  };
}

class ChooserRow25 : public ::testing::TestWithParam<Row25Case> {};

TEST_P(ChooserRow25, NamesTheHostFileOfAnAliasWhenNothingElseStandsThere) {
  const Row25Case& c = GetParam();
  TemporaryDrive drive;
  for (const std::string& file : c.files) {
    if (file.back() == '/') {
      drive.MakeDirectory(file);
    } else {
      drive.Write(file, "");
    }
  }
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(1, 29, " Choose Configuration File ")) << session.ScreenDump();
  session.Type(c.keys);
  // Both rows must be right in the same look. In the "Drive Error" cases row 25 is already as
  // expected before the last keys are taken, and only the name field shows that they were.
  EXPECT_TRUE(session.WaitFor([&] {
    return session.RowText(3).find("\u2502 " + c.name_field + " ") != std::string::npos &&
           session.RowText(25) == c.row;
  })) << session.ScreenDump();
  // An index from 0, hence the + 1 for the screen column. It is used only where the row holds an
  // alias text, so a blank row's npos goes no further.
  const std::size_t first = c.row.find_first_not_of(' ');
  // " is " marks the rows with an alias text. That text is plain grey on black and steady, unlike
  // "Drive Error", which blinks.
  if (c.row.find(" is ") != std::string::npos) {
    EXPECT_EQ(session.DosForeground(25, static_cast<int>(first) + 1), 7);
    EXPECT_EQ(session.DosBackground(25, static_cast<int>(first) + 1), 0);
    EXPECT_FALSE(session.Blink(25, static_cast<int>(first) + 1));
  }
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection")) << session.ScreenDump();
  // The menu clears rows 1 to 24; the chooser took its text from row 25.
  if (c.row.find(" is ") != std::string::npos) {
    EXPECT_TRUE(session.WaitFor([&] { return session.RowText(25) == std::string(80, ' '); }))
        << session.ScreenDump();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooserRow25, ::testing::ValuesIn(Cases()), LabelledCaseName());

}  // namespace
}  // namespace kelvor::e2e::chooser_row25
