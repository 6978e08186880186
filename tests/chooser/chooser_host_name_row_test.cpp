// Row 25 names the host file of an alias under the bar, in either list: cut
// in the middle when it is long, in code page 437, cleared on an 8.3 name
// and when the chooser ends, and never over "Drive Error" or a capacity
// note.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "console/error.h"
#include "support/case_names.h"

namespace kelvor::testing {
namespace {

// A text centred on row 25 as the chooser centres it.
std::string Centred(const std::string& text) {
  const std::size_t column = 41 - text.size() / 2;
  std::string row(80, ' ');
  row.replace(column - 1, text.size(), text);
  return row;
}

// The head and tail of a text longer than 80 columns, "..." between.
std::string CutToTheRow(const std::string& text) {
  return text.substr(0, 38) + "..." + text.substr(text.size() - 39);
}

std::string Numbered(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

const std::string kLongName = std::string(120, 'x') + " the end.cfg";

struct HostNameCase {
  std::string label;
  std::vector<std::string> files;  // "DIR/" makes a directory
  std::string keys;
  std::string row;  // row 25 as it stands while the chooser waits
  std::string start_in = "";
};

std::ostream& operator<<(std::ostream& out, const HostNameCase& c) {
  return out << c.label;
}

const std::vector<std::string> kCatlogs = {"catlog-games.cfg", "catlog-main.cfg",
                                           "catlog-utils.cfg"};

std::vector<std::string> With(std::vector<std::string> names,
                              const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

std::vector<std::string> ManyLongNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(Numbered("long file name number %03d.cfg", i));
  return names;
}

const std::string kDriveErrorRow = std::string(33, ' ') + "Drive Error" + std::string(36, ' ');
const std::string kBlankRow(80, ' ');

std::vector<HostNameCase> HostNameCases() {
  return {
      {"alias under the bar", kCatlogs, "", Centred("CATLOG~1.CFG is catlog-games.cfg")},
      {"bar moved down", kCatlogs, "<D>", Centred("CATLOG~2.CFG is catlog-main.cfg")},
      {"last of three", kCatlogs, "<E>", Centred("CATLOG~3.CFG is catlog-utils.cfg")},
      {"an 8.3 name first", With(kCatlogs, {"A.CFG"}), "", kBlankRow},
      {"back to an 8.3 name", With(kCatlogs, {"A.CFG"}), "<DU>", kBlankRow},
      {"small letters of an 8.3 name", {"catlog.cfg", "B.CFG"}, "", kBlankRow},
      {"past nine", ManyLongNames(120), "<DDDDDDDDD>",
       Centred("LONGF~10.CFG is long file name number 010.cfg")},
      {"ninety-ninth", ManyLongNames(120), "<RRRRRRRR><DD>",
       Centred("LONGF~99.CFG is long file name number 099.cfg")},
      {"past ninety-nine", ManyLongNames(120), "<E>",
       Centred("LONG~120.CFG is long file name number 120.cfg")},
      {"longer than the row", {kLongName}, "", CutToTheRow("XXXXXX~1.CFG is " + kLongName)},
      {"UTF-8", {"caf\xC3\xA9 \xE2\x82\xAC.cfg"}, "", Centred("CAF~1.CFG is caf\x82 ?.cfg")},
      {"subdirectory", {"file areas/", "A.CFG"}, "\t", Centred("FILEAR~1 is file areas")},
      {"drive entry after it", {"file areas/", "A.CFG"}, "\t<D>", kBlankRow},
      {"parent entry", {"BBS/", "BBS/catlog-games.cfg"}, "\t", kBlankRow, "BBS"},
      {"after a change of directory",
       {"catlog-games.cfg", "SUB/", "SUB/other name.cfg"},
       "\t\r\t",
       Centred("OTHERN~1.CFG is other name.cfg")},
      {"Drive Error stays over a move", kCatlogs, "\t\r\t<D>", kDriveErrorRow},
      {"Drive Error stays into a subdirectory", With(kCatlogs, {"SUB/", "SUB/other name.cfg"}),
       "\t<D>\r<U>\r\t", kDriveErrorRow},
      {"a selected drive takes Drive Error away", kCatlogs, "\t\r<DD>\r\t<D>",
       Centred("CATLOG~2.CFG is catlog-main.cfg")},
      {"a capacity note stays", ManyLongNames(402), "<D>",
       Centred("Only the first 401 entries are listed")},
  };
}

class HostNameRow : public ChooserTest, public ::testing::WithParamInterface<HostNameCase> {};

TEST_P(HostNameRow, ShowsOnlyWhileRow25HoldsNothingElse) {
  const HostNameCase& c = GetParam();
  for (const std::string& file : c.files) {
    if (file.back() == '/') {
      MakeDirectory(file.substr(0, file.size() - 1));
    } else {
      MakeFile(file);
    }
  }
  if (!c.start_in.empty()) StartIn(c.start_in);
  machine.terminal.SetKeysPerWait(1);
  Keys(c.keys);
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 1, 80), c.row);
  const std::size_t first = c.row.find_first_not_of(' ');
  if (first != std::string::npos && c.row.find(" is ") != std::string::npos) {
    EXPECT_EQ(Attribute(25, static_cast<int>(first) + 1), 0x07);
    EXPECT_EQ(Attribute(25, static_cast<int>(c.row.find_last_not_of(' ')) + 1), 0x07);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostNameRow, ::testing::ValuesIn(HostNameCases()),
                         LabelledCaseName());

TEST_F(ChooserTest, ADriveErrorLeftByAnEarlierChooserKeepsRow25UntilItGoes) {
  MakeFile("catlog-games.cfg");
  MakeFile("catlog-main.cfg");
  Keys("\t\r\x1b");
  EXPECT_EQ(Run(), PickOutcome::Cancelled);
  // The next chooser opens on an alias, with "Drive Error" still there.
  machine.terminal.SetKeysPerWait(1);
  Keys("<D>");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 1, 80), kDriveErrorRow);
  // [-C-] is entered: "Drive Error" goes, and the host name may show.
  Keys("\t<DD>\r\t<D>");
  RunUntilWaiting();
  EXPECT_EQ(Text(25, 1, 80), Centred("CATLOG~2.CFG is catlog-main.cfg"));
}

// Row 25 of page 1 as the program holds it after the chooser.
std::string Row25(const TestMachine& machine) {
  return machine.console.GetVideo().RowText(1, 24);
}

TEST_F(ChooserTest, TheHostNameGoesWhenTheChooserEnds) {
  for (const char* keys : {"\x1b", "\r", "\t\x1b"}) {
    SCOPED_TRACE(CaseName(keys));
    MakeFile("catlog-games.cfg");
    Keys(keys);
    Run();
    EXPECT_EQ(Row25(machine), kBlankRow);
  }
  Keys("\x03");
  EXPECT_THROW(PickConfigFile(program), BreakRequested);
  EXPECT_EQ(Row25(machine), kBlankRow);
}

}  // namespace
}  // namespace kelvor::testing
