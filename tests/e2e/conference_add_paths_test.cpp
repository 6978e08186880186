// "Add Path's only" in the real program: INIT records the CNAMES location,
// then menu key 3 walks the chooser, the conference pages and the directory
// step, and the configuration file ends with the new entries and count.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

// Builds the starting configuration: 20 setting lines with the fourth left blank, then the entry
// count and one entry. An entry takes two lines, a description with a leading space and a path, so
// the result is 23 lines and the count sits at index 20.
std::vector<std::string> FreshConfig() {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line)
    lines.push_back(line == 4 ? std::string() : "setting " + std::to_string(line));
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  return lines;
}

// Drive C: of one case: CATLOG.CFG freshly made, the board in C:\PCB with
// 25 conferences (more than a page) of four directories each.
inline constexpr int kConferences = 25;

// The constructor has CNAMES and the lists in place before a session starts. It leaves out
// KELVOR.DAT, so a case that needs the board to be found must call RecordCnamesLocation first.
class Board : public TemporaryDrive {
 public:
  Board() {
    std::string cnames;
    for (int n = 1; n <= kConferences; ++n) {
      cnames += CnamesBlock("Conference " + std::to_string(n), "C:\\PCB\\DIR" + std::to_string(n));
      std::string list;
      for (int i = 1; i <= 4; ++i) list += ListRecord(AreaPath(i), "ignored", AreaDescription(i));
      Write("PCB/DIR" + std::to_string(n), list);
    }
    Write("PCB/CNAMES", cnames);
    Write("CATLOG.CFG", CrLf(FreshConfig()));
  }

  // Runs INIT and answers with the CNAMES path.
  void RecordCnamesLocation() {
    // This session lives only inside the method, so INIT has ended before a test opens its own
    // session on the same drive.
    PtySession init(Options({"INIT"}));
    ASSERT_TRUE(init.WaitForText("Path to CNAMES.___ File? ")) << init.ScreenDump();
    init.Type("C:\\PCB\\CNAMES\r");
    EXPECT_EQ(init.WaitForExit(), 0);
    EXPECT_EQ(Read("KELVOR.DAT"), "C:\\PCB\\CNAMES\r\n");
  }
};

// After a directory step: the list again from its first conference, paged
// to its end with `more`, the picking ended there, and key 4 at the menu.
void PageToTheEndAndExit(PtySession& session, const std::string& more) {
  // The list is back at conference 1, not at the page the choice was made from. The row is checked
  // as well as the text, because conference n stands on row n + 1 of the first page.
  ASSERT_TRUE(session.WaitForTextAt(2, 1, "  1 -> Conference 1")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  session.Type("Y\r");
  // Both pages end with the same prompt on row 24. Seeing conference 25 on row 23 first proves
  // that the second page is up; otherwise `more` could be typed at the old prompt.
  ASSERT_TRUE(session.WaitForTextAt(23, 1, "  25 -> Conference 25")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  session.Type(more);
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(AddPathsEndToEnd, TwoDirectoriesAddedAndCounted) {
  Board board;
  board.RecordCnamesLocation();
  PtySession session(board.Options());
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(1, 23, "Choose Conference to Edit")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(3, 1, "  2 -> Conference 2")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  // The heading is bright white (15) and the list plain grey (7). Column 3 of row 3 is the digit
  // of "  2 -> ".
  EXPECT_EQ(session.DosForeground(1, 23), 15);
  EXPECT_EQ(session.DosForeground(3, 3), 7);

  // Conference 24 is not on the first page, whose list ends above the prompt on row 24, so this
  // also shows that a number can be chosen before its page is seen.
  session.Type("24\r");
  ASSERT_TRUE(session.WaitForTextAt(3, 1, "       Conference 24 - C:\\PCB\\DIR24"))
      << session.ScreenDump();
  // The four directories fill rows 5 to 8, which puts the question on row 9. Each accepted answer
  // moves it down one row, so waiting for rows 10 and 11 proves that the answer before was taken.
  // A 0 ends the step.
  ASSERT_TRUE(session.WaitForTextAt(9, 1, "Directory to Add? ")) << session.ScreenDump();
  session.Type("1\r");
  ASSERT_TRUE(session.WaitForTextAt(10, 1, "Directory to Add? ")) << session.ScreenDump();
  session.Type("4\r");
  ASSERT_TRUE(session.WaitForTextAt(11, 1, "Directory to Add? ")) << session.ScreenDump();
  session.Type("0\r");
  // The lower-case y is deliberate cover: the DirectoryPagesWithMoreAndCodePage437 case passes a
  // capital Y at the same prompt.
  PageToTheEndAndExit(session, "y\r");

  std::vector<std::string> expected = FreshConfig();
  // One entry was there and two were added, so the count goes from 1 to 3. The new pairs follow
  // the old one in the order they were picked.
  expected[20] = "3";
  expected.insert(expected.end(),
                  {" " + AreaDescription(1), AreaPath(1), " " + AreaDescription(4), AreaPath(4)});
  EXPECT_EQ(board.Read("CATLOG.CFG"), CrLf(expected));
  EXPECT_TRUE(board.Exists("Catlog.Dat"));
  EXPECT_FALSE(board.Exists("Catlog.$$$"));
  EXPECT_FALSE(board.Exists("KELVOR.$$$"));
}

// 36 records: "More" after the 18th and the 36th row; a description with code
// page 437 bytes shows their glyphs and reaches the file byte for byte.
TEST(AddPathsEndToEnd, DirectoryPagesWithMoreAndCodePage437) {
  Board board;
  board.RecordCnamesLocation();
  // The escape \x81 ends before the r because r is no hex digit; a letter from a to f there would
  // be read as part of it. The padding to 35 counts single code page bytes.
  const std::string accented = Padded("Spiele f\x81r DOS \xB1\xB2", 35);
  std::string list;
  for (int i = 1; i <= 36; ++i)
    list += ListRecord(AreaPath(i), "ignored", i == 36 ? accented : AreaDescription(i));
  // Replaces the four records the constructor wrote for conference 3, before the program starts.
  board.Write("PCB/DIR3", list);

  PtySession session(board.Options());
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  session.Type("3\r");
  // Record n stands on row n + 4, so the 18th is on row 22 and the pause comes on row 23. By the
  // second pause the list has scrolled, with record 36 on row 23.
  ASSERT_TRUE(session.WaitForTextAt(22, 1, " 18 -> " + AreaDescription(18) + AreaPath(18)))
      << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(23, 1, "More? ")) << session.ScreenDump();
  EXPECT_EQ(session.DosForeground(23, 1), 15);
  EXPECT_EQ(session.DosForeground(22, 2), 7);
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(23, 1, " 36 -> Spiele f\u00FCr DOS \u2592\u2593"))
      << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "More? ")) << session.ScreenDump();
  // The heading is still on row 3 after the list has scrolled beneath it.
  EXPECT_TRUE(session.WaitForTextAt(3, 1, "       Conference 3 - C:\\PCB\\DIR3"));
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Directory to Add? ")) << session.ScreenDump();
  // Bells are counted from here, so earlier ones cannot satisfy the check. 37 is one past the last
  // record: it must beep, and the question must come again.
  const int bells = session.Bells();
  session.Type("37\r");
  EXPECT_TRUE(session.WaitFor([&] { return session.Bells() > bells; }));
  ASSERT_TRUE(session.WaitForTextAt(23, 1, "Directory to Add? 37")) << session.ScreenDump();
  session.Type("36\r");
  ASSERT_TRUE(session.WaitForTextAt(23, 1, "Directory to Add? 36")) << session.ScreenDump();
  session.Type("0\r");
  PageToTheEndAndExit(session, "Y\r");

  std::vector<std::string> expected = FreshConfig();
  // Only 36 was accepted, so the count is 1 + 1 = 2; the refused 37 leaves no trace. The
  // description keeps its padding.
  expected[20] = "2";
  expected.insert(expected.end(), {" " + accented, AreaPath(36)});
  EXPECT_EQ(board.Read("CATLOG.CFG"), CrLf(expected));
}

TEST(AddPathsEndToEnd, BadConferenceNumberBeepsAndAsksAgain) {
  Board board;
  board.RecordCnamesLocation();
  PtySession session(board.Options());
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  const int bells = session.Bells();
  session.Type("26\r");
  // The refused 26, one past the last conference, scrolls up to row 23 with its prompt. This wait
  // comes first because the row 24 prompt looks the same before and after the answer.
  ASSERT_TRUE(session.WaitForTextAt(23, 1, "Choose Conference (or Y = more)? 26"))
      << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  EXPECT_TRUE(session.WaitFor([&] { return session.Bells() > bells; }));
  session.Type("Y\r");
  ASSERT_TRUE(session.WaitForTextAt(23, 1, "  25 -> Conference 25")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
      << session.ScreenDump();
  session.Type("Y\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
  // Paging to the end without choosing a conference leaves the file exactly as it was.
  EXPECT_EQ(board.Read("CATLOG.CFG"), CrLf(FreshConfig()));
}

// One way the step can end in an error. The name selects the set-up in the test body and also
// becomes the test's name, so it must be unique and hold only letters, digits or underscores.
// Empty keys mean that the prompt is not waited for.
struct ErrorEndCase {
  std::string name;
  std::string message;
  std::string keys;       // typed at the first conference prompt
  std::string more_keys;  // typed at the end-of-list prompt
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ErrorEndCase& c, std::ostream* out) {
  *out << c.name;
}

class AddPathsErrorEndToEnd : public ::testing::TestWithParam<ErrorEndCase> {};

TEST_P(AddPathsErrorEndToEnd, ReportsAndExitsWithStatus1) {
  Board board;
  if (GetParam().name == "NoKelvorDat") {
    // INIT never run.
  } else {
    board.RecordCnamesLocation();
  }
  // Five bytes cannot make up a 96-byte record. The error comes once conference 1 is chosen, which
  // is why this case types "1".
  if (GetParam().name == "DirectoryListNotAMultipleOf96") board.Write("PCB/DIR1", "short");
  if (GetParam().name == "OddLinesAfterLine21") {
    std::vector<std::string> lines = FreshConfig();
    lines.push_back("odd");
    board.Write("CATLOG.CFG", CrLf(lines));
  }
  // Taken after the set-up above, so that the odd line counts as part of what must be kept.
  const std::string before = board.Read("CATLOG.CFG");
  PtySession session(board.Options());
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  if (!GetParam().keys.empty()) {
    ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)? ")) << session.ScreenDump();
    session.Type(GetParam().keys);
  }
  if (!GetParam().more_keys.empty()) {
    ASSERT_TRUE(session.WaitForTextAt(23, 1, "  25 -> Conference 25")) << session.ScreenDump();
    ASSERT_TRUE(session.WaitForTextAt(24, 1, "Choose Conference (or Y = more)? "))
        << session.ScreenDump();
    session.Type(GetParam().more_keys);
  }
  // The text stops before the address itself, so its value is not checked.
  ASSERT_TRUE(session.WaitForText(GetParam().message + " in line 0 of module KELVOR   at address"))
      << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  // Compares only the first before.size() bytes: text added at the end is accepted, but a changed
  // or shortened file fails.
  const std::string after = board.Read("CATLOG.CFG");
  EXPECT_EQ(after.substr(0, before.size()), before) << "every line kept";
}

// The missing KELVOR.DAT is reported before any conference prompt, so that case has no keys. The
// odd line is reported only after the list has been paged to its end, hence two Y answers.
INSTANTIATE_TEST_SUITE_P(Cases, AddPathsErrorEndToEnd,
                         ::testing::Values(ErrorEndCase{"NoKelvorDat", "File not found", "", ""},
                                           ErrorEndCase{"DirectoryListNotAMultipleOf96",
                                                        "Input past end of file", "1\r", ""},
                                           ErrorEndCase{"OddLinesAfterLine21",
                                                        "Input past end of file", "Y\r", "Y\r"}),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace kelvor::e2e
