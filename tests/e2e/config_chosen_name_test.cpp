// Menu key 1 after key 3 chose a file: the editor confirms and writes the
// chooser's full path, not the default name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

namespace fs = std::filesystem;

std::string ConfigOf(const std::string& setting) {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line) lines.push_back(line == 4 ? "" : setting);
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  return CrLf(lines);
}

// Drive C: with two configurations in C:\CFGS and a board of one
// conference, whose location INIT would have recorded.
class ChosenNameBoard : public TemporaryDrive {
 public:
  ChosenNameBoard() {
    Write("CFGS/BOARD.CFG", ConfigOf("board"));
    Write("CFGS/OTHER.CFG", ConfigOf("other"));
    Write("PCB/CNAMES", CnamesBlock("Main Board", "C:\\PCB\\DIRMAIN"));
    Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  }
  std::vector<std::string> NamesIn(const std::string& directory) const { return Names(directory); }
};

TEST(ConfigChosenName, KeyOneAfterTheChooserWritesTheChosenFile) {
  ChosenNameBoard board;
  PtySession session(board.Options());
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  // The root lists CFGS first among its directories: into it, then the
  // second file of its grid.
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\*.*")) << session.ScreenDump();
  session.Type("\t");
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\CFGS\\*.*")) << session.ScreenDump();
  session.Type("\t");
  session.Type("\x1b[B");
  ASSERT_TRUE(session.WaitForTextAt(3, 19, "OTHER.CFG")) << session.ScreenDump();
  session.Type("\r");
  ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)? ")) << session.ScreenDump();
  session.Type("Y\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("1");
  ASSERT_TRUE(session.WaitForTextAt(6, 1, "This will destroy C:\\CFGS\\OTHER.CFG if it already"))
      << session.ScreenDump();
  EXPECT_EQ(Trimmed(session.RowText(6)),
            "This will destroy C:\\CFGS\\OTHER.CFG if it already exists, continue?");
  session.Type("y\r");
  for (const std::string& label : kLabels) {
    ASSERT_TRUE(session.WaitFor([&] {
      return session.RowText(session.CursorRow()).starts_with(label + "? ");
    })) << label
        << session.ScreenDump();
    session.Type("new\r");
  }
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
  EXPECT_EQ(board.Read("CFGS/OTHER.CFG"), ConfigOf("new"));
  EXPECT_EQ(board.Read("CFGS/BOARD.CFG"), ConfigOf("board"));
  EXPECT_FALSE(board.Exists("CATLOG.CFG"));
  EXPECT_EQ(board.NamesIn("CFGS"), (std::vector<std::string>{"BOARD.CFG", "OTHER.CFG"}));
}

}  // namespace
}  // namespace kelvor::e2e
