// The mouse in the chooser of the real program: the terminal's reports
// (SGR) are on while the chooser is shown, a click moves the focus and the
// bar, a double click is Enter, the wheel moves the bar of the list under
// the pointer; every way out turns the reports off.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e::chooser_mouse {
namespace {

// Private mode 1000 is set with "h" and reset with "l"; while it is set, xterm reports button
// presses and releases. Neither sequence leaves anything on the screen, so the tests search for
// them in the raw bytes that the session received.
const std::string kReportsOn = "\x1b[?1000h";
const std::string kReportsOff = "\x1b[?1000l";

// SGR reports, as xterm sends them: a press ends with M, a release with m.
std::string Report(int code, int row, int column, char end = 'M') {
  // The column goes before the row in the report, the reverse of the parameter order, and both
  // count from 1. Report(0, 11, 30) gives ESC [<0;30;11M.
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + end;
}
std::string Click(int row, int column) {
  // Code 0 is the left button. Press and release travel as a pair, so two clicks on one cell,
  // joined in a single string, make a double click.
  return Report(0, row, column) + Report(0, row, column, 'm');
}
std::string WheelDown(int row, int column) {
  // Code 65 is the wheel turned down by one step. The wheel has no release, so one report is the
  // whole event.
  return Report(65, row, column);
}

// A board whose root holds F001.CFG to F030.CFG, LISTS and UTILS, and
// (when the conference steps are to come after the chooser) a
// conference-names file without conferences.
void MakeBoard(const TemporaryDrive& drive, bool conferences = false) {
  for (int i = 1; i <= 30; ++i) {
    // Adding 100 and dropping the first digit keeps the leading zero: 1 becomes "101", then "01",
    // and the name is F001.CFG. With equal lengths, name order is number order, which the
    // positions in the cases depend on.
    std::string name = "F0" + std::to_string(100 + i).substr(1) + ".CFG";
    std::string config;
    for (int line = 0; line < 20; ++line) config += "SETTING\r\n";
    drive.Write(name, config + " 0 \r\n");
  }
  // With these two directories LISTS stands on row 9 of the directory list and UTILS on row 10,
  // where the cases click.
  drive.MakeDirectory("LISTS");
  drive.MakeDirectory("UTILS");
  if (!conferences) return;
  drive.MakeDirectory("PCB");
  drive.Write("PCB/CNAMES", "");
  // The path is written as the program sees it, from the root of C:, and points to the PCB/CNAMES
  // just made on the host.
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
}

// Waiting for the frame is not enough: a click sent before the reports are on would test nothing,
// so the helper also waits for the sequence that turns them on.
bool OpenTheChooser(PtySession& session) {
  return PassTheTitleTo(session, "3") &&
         session.WaitForTextAt(1, 29, " Choose Configuration File ") &&
         session.WaitFor([&] { return session.Received().find(kReportsOn) != std::string::npos; });
}

bool ReportsOffAtTheEnd(const PtySession& session) {
  // The search starts from the last time the reports went on, so an earlier "off" does not count:
  // on, off, on gives false. It is also false if they were never on.
  const std::string received = session.Received();
  const auto on = received.rfind(kReportsOn);
  return on != std::string::npos && received.find(kReportsOff, on) != std::string::npos;
}

struct MouseCase {
  std::string label;
  std::string bytes;
  // The screen once the bytes are taken.
  std::function<bool(const PtySession&)> shown;
};

std::ostream& operator<<(std::ostream& out, const MouseCase& c) {
  return out << c.label;
}

// The frame character before the name and the space after it tie the match to the whole field, not
// to a part of a longer name.
bool NameField(const PtySession& session, const std::string& name) {
  return session.RowText(3).find("\u2502 " + name + " ") != std::string::npos;
}

std::vector<MouseCase> MouseCases() {
  // The grid fills downwards from row 9, twelve files to a column, and its second column starts at
  // screen column 24. Row 11 there is the 12 + 3 = 15th file, F015.CFG. The bar has background 1
  // in the grid and 4 in the directory list. Wheel steps count from the bar, not from the pointer:
  // one step at row 15 of the list goes from row 9 to row 10.
  return {
      {"click on a file", Click(11, 30),
       [](const PtySession& s) {
         return NameField(s, "F015.CFG") && s.DosBackground(11, 24) == 1;
       }},
      {"click on a directory", Click(10, 65),
       [](const PtySession& s) {
         // Both halves are needed: the bar has to appear on UTILS and also leave the first file,
         // which shows that the focus moved.
         return s.DosBackground(10, 62) == 4 && s.DosBackground(9, 7) == 0;
       }},
      {"click outside the lists, then Down", Click(3, 40) + Click(22, 30) + "\x1bOB",
       [](const PtySession& s) { return NameField(s, "F002.CFG") && s.DosBackground(10, 7) == 1; }},
      {"wheel in the grid", WheelDown(12, 30) + WheelDown(12, 30),
       [](const PtySession& s) { return NameField(s, "F003.CFG") && s.DosBackground(11, 7) == 1; }},
      {"wheel over the directory list", WheelDown(15, 70),
       [](const PtySession& s) { return s.DosBackground(10, 62) == 4; }},
      {"double click on a directory", Click(10, 65) + Click(10, 65),
       [](const PtySession& s) {
         return s.RowText(5).find("C:\\UTILS\\*.*") != std::string::npos;
       }},
      {"a wheel back in the grid after a click on the list", Click(9, 62) + WheelDown(20, 10),
       [](const PtySession& s) { return NameField(s, "F002.CFG") && s.DosBackground(10, 7) == 1; }},
  };
}

class ChooserMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(ChooserMouse, MovesTheFocusAndTheBarAsInOtherFileManagers) {
  TemporaryDrive drive;
  MakeBoard(drive);
  PtySession session(drive.Options());
  ASSERT_TRUE(OpenTheChooser(session)) << session.ScreenDump();
  session.Type(GetParam().bytes);
  // The state is awaited before Esc is typed, so that leaving the chooser cannot hide a click or
  // wheel step that had no effect.
  EXPECT_TRUE(session.WaitFor([&] { return GetParam().shown(session); })) << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection")) << session.ScreenDump();
  // Checked without waiting: the reports have to be off by the time the menu prompt can be read.
  EXPECT_TRUE(ReportsOffAtTheEnd(session));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooserMouse, ::testing::ValuesIn(MouseCases()),
                         LabelledCaseName());

TEST(ChooserMouseEnd, ADoubleClickOnAFileChoosesItAndTheReportsGoOff) {
  TemporaryDrive drive;
  // Choosing a file leads to the conference steps, which need the conference-names file.
  MakeBoard(drive, true);
  PtySession session(drive.Options());
  ASSERT_TRUE(OpenTheChooser(session)) << session.ScreenDump();
  // The first click takes the bar from F001.CFG to F015.CFG, and the second one on the same cell
  // chooses it.
  session.Type(Click(11, 30) + Click(11, 30));
  ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)")) << session.ScreenDump();
  EXPECT_TRUE(ReportsOffAtTheEnd(session));
  // A click now is no key: the answer takes only what is typed.
  session.Type(Click(11, 30) + "Y\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

struct WayOut {
  std::string label;
  // The steps use EXPECT, so a failure in one of them is recorded and the check of the reports
  // still runs.
  std::function<void(PtySession&)> leave;
};

std::ostream& operator<<(std::ostream& out, const WayOut& c) {
  return out << c.label;
}

class ReportsOff : public ::testing::TestWithParam<WayOut> {};

TEST_P(ReportsOff, OnEveryWayOutOfTheChooser) {
  TemporaryDrive drive;
  MakeBoard(drive, true);
  PtySession session(drive.Options());
  ASSERT_TRUE(OpenTheChooser(session)) << session.ScreenDump();
  GetParam().leave(session);
  // Polled, because the sequence may arrive after the text or the exit that the step itself waited
  // for.
  EXPECT_TRUE(session.WaitFor([&] { return ReportsOffAtTheEnd(session); })) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Ways, ReportsOff,
                         ::testing::Values(WayOut{"Esc",
                                                  [](PtySession& s) {
                                                    s.Type("\x1b");
                                                    EXPECT_TRUE(s.WaitForText("Enter Selection"))
                                                        << s.ScreenDump();
                                                  }},
                                           WayOut{"Enter",
                                                  [](PtySession& s) {
                                                    // The bar stands on F001.CFG when the chooser opens,
                                                    // so Enter chooses that file without any move.
                                                    s.Type("\r");
                                                    EXPECT_TRUE(s.WaitForText("Choose Conference"))
                                                        << s.ScreenDump();
                                                  }},
                                           WayOut{"Ctrl+C",
                                                  [](PtySession& s) {
                                                    // Byte 03h is what a terminal sends for Ctrl+C. The
                                                    // break message then waits for a key before the
                                                    // program ends with status 1.
                                                    s.Type("\x03");
                                                    EXPECT_TRUE(s.WaitForText("*Break*"))
                                                        << s.ScreenDump();
                                                    EXPECT_EQ(HitAnyKeyAndWaitForExit(s), 1);
                                                  }},
                                           WayOut{"TERM",
                                                  [](PtySession& s) {
                                                    s.Signal(SIGTERM);
                                                    // Only the end of the program is required here; its
                                                    // status is left open.
                                                    EXPECT_TRUE(s.WaitForExit().has_value());
                                                  }}),
                         LabelledCaseName());

}  // namespace
}  // namespace kelvor::e2e::chooser_mouse
