// The chooser in the real program: key 3 opens it, the operator walks the
// directories with the keys, chooses a file or leaves with Esc, and is back
// at the menu with the directory as it was.
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/shell_fixture.h"

namespace kelvor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDown = "\x1bOB";

class ChooserEndToEnd : public ShellTest {
 protected:
  ChooserEndToEnd() {
    drive_.MakeDirectory("BBS/LISTS");
    drive_.MakeDirectory("UTILS");
    drive_.Write("CATLOG.CFG", "");
    // A configuration file with its 20 settings and an entry count of 0.
    std::string config;
    for (int line = 0; line < 20; ++line) config += "SETTING\r\n";
    drive_.Write("BBS/LISTS/MAIN.CFG", config + " 0 \r\n");
    // A conference-names file without conferences, and where it is.
    drive_.Write("CNAMES", "");
    drive_.Write("KELVOR.DAT", "C:\\CNAMES\r\n");
  }

  static void ToMenu(PtySession& session) {
    ASSERT_TRUE(PassTheTitleWith(session, "\r")) << session.ScreenDump();
  }

  // The menu drawn whole: the chooser's frame gone and the prompt there. A
  // key typed before that could join the Esc into one escape sequence.
  static bool AtMenu(PtySession& session) {
    return session.WaitFor([&] {
      return session.RowText(1).find("Choose Configuration File") == std::string::npos &&
             session.ScreenDump().find("Enter Selection") != std::string::npos;
    });
  }

  std::string ConfigText() const { return drive_.Read("BBS/LISTS/MAIN.CFG"); }
};

TEST_F(ChooserEndToEnd, WalkDownShowDriveErrorEscBackAndTheDirectoryIsAsBefore) {
  PtySession& session = Start();
  ToMenu(session);

  session.Type("3");
  ASSERT_TRUE(session.WaitForTextAt(1, 29, " Choose Configuration File ")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\*.*   ")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForTextAt(9, 7, "CATLOG.CFG"));
  EXPECT_TRUE(session.WaitFor([&] { return session.DosBackground(9, 7) == 1; }));
  EXPECT_EQ(session.DosForeground(9, 7), 10);
  EXPECT_TRUE(session.WaitForTextAt(9, 62, "BBS     "));

  // Into BBS from the directory list: the focus stays on the list.
  session.Type("\t\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\BBS\\*.*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitFor([&] { return session.DosBackground(9, 62) == 4; }));
  EXPECT_EQ(session.DosForeground(9, 62), 13);
  EXPECT_TRUE(session.WaitForTextAt(10, 62, "LISTS   "));

  // [-A-] has no disk: the tone and the blinking error.
  const int bells = session.Bells();
  session.Type(kDown);
  session.Type(kDown);
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(25, 34, "Drive Error")) << session.ScreenDump();
  EXPECT_TRUE(session.Blink(25, 34));
  EXPECT_EQ(session.DosForeground(25, 34), 15);
  EXPECT_TRUE(session.WaitFor([&] { return session.Bells() > bells; }));
  EXPECT_TRUE(session.WaitForTextAt(5, 5, "C:\\BBS\\*.*"));

  session.Type("\x1b");
  ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();

  // The next chooser opens where the program was before the first.
  session.Type("3");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\*.*   ")) << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
}

TEST_F(ChooserEndToEnd, ChooseAFileInASubdirectoryAndComeBackToTheMenu) {
  PtySession& session = Start();
  ToMenu(session);

  session.Type("3");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\*.*   ")) << session.ScreenDump();
  session.Type("\t\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\BBS\\*.*")) << session.ScreenDump();
  session.Type(kDown);
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\BBS\\LISTS\\*.*")) << session.ScreenDump();
  session.Type("\t");
  ASSERT_TRUE(session.WaitFor([&] { return session.DosBackground(9, 7) == 1; }))
      << session.ScreenDump();
  EXPECT_TRUE(session.WaitForTextAt(3, 19, "MAIN.CFG"));
  session.Type("\r");

  // The chosen file is the one the conference steps work on; with no
  // conference to pick, Y ends them and the menu follows.
  ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)")) << session.ScreenDump();
  session.Type("Y\r");
  ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();
  EXPECT_EQ(ConfigText().substr(0, 9), "SETTING\r\n");

  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST_F(ChooserEndToEnd, ADottedDirectoryOfTenThousandLongNamesIsEnteredAndSaysItIsCut) {
  const fs::path area = directory_ / "file areas.old";
  fs::create_directories(area);
  for (int i = 0; i < 10000; ++i)
    std::ofstream(area / ("longfilename_" + std::to_string(10000 + i) + ".configuration"));
  PtySession& session = Start();
  ToMenu(session);

  session.Type("3");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\*.*   ")) << session.ScreenDump();
  // BBS, FILEAR~1.OLD, UTILS and the drives.
  session.Type("\t");
  session.Type(kDown);
  ASSERT_TRUE(session.WaitForTextAt(10, 62, "FILEAR~1.OLD")) << session.ScreenDump();
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\FILEAR~1.OLD\\*.*")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForTextAt(9, 7, "LONGFI~1.CON"));
  ASSERT_TRUE(session.WaitForTextAt(25, 23, "Only the first 401 entries are listed"))
      << session.ScreenDump();
  EXPECT_TRUE(session.Blink(25, 23));

  // Back up: the note goes with the whole listing of the root.
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\*.*   ")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitFor([&] {
    return session.RowText(25).find("Only") == std::string::npos;
  })) << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(AtMenu(session)) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace kelvor::e2e
