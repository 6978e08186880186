// Moving between drives: a machine with C: and D: mounted. The chooser's
// drive entries select the drive; afterwards the drive and directory from
// before are current again, and D: keeps the directory the chooser left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chooser/dos_services.h"
#include "chooser/pick_config_file.h"
#include "platform/dos/interrupt_services.h"
#include "platform/keyboard.h"
#include "platform/terminal/memory_terminal.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

struct TwoDriveMachine {
  TwoDriveMachine()
      : c_root(MakeTemporaryDirectory()),
        d_root(MakeTemporaryDirectory()),
        dos(dos::RealHostFileSystem(), Mounts(c_root, d_root), c_root.string()) {
    std::filesystem::create_directories(c_root / "BBS");
    std::ofstream(c_root / "BBS" / "C1.CFG") << "x";
    std::filesystem::create_directories(d_root / "SUB");
    std::ofstream(d_root / "D1.CFG") << "x";
    std::ofstream(d_root / "SUB" / "S1.CFG") << "x";
  }
  ~TwoDriveMachine() {
    std::filesystem::remove_all(c_root);
    std::filesystem::remove_all(d_root);
  }
  static dos::DriveSettings Mounts(const std::filesystem::path& c, const std::filesystem::path& d) {
    dos::DriveSettings settings;
    settings.mounts['C'] = c.string();
    settings.mounts['D'] = d.string();
    return settings;
  }

  std::filesystem::path c_root;
  std::filesystem::path d_root;
  MemoryTerminal terminal;
  Console console{terminal};
  dos::Dos dos;
  TextFiles files{dos};
  dos::DosInterrupts interrupts{dos};
  Program program{console, files, interrupts};
};

std::string PathLine(const MemoryTerminal& terminal) {
  std::string line = terminal.Shown().RowText(1, 4).substr(4, 74);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

class ChooserDrives : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(machine.dos.ChangeDirectory("C:\\BBS"), dos::DosError::None); }
  // The list in C:\BBS: "..", [-A-], [-B-], [-C-], [-D-].
  void ToDriveD() {
    machine.terminal.Type("\t");
    for (int i = 0; i < 4; ++i) machine.terminal.PressExtended(scan::kDown);
    machine.terminal.Type("\r");
  }
  TwoDriveMachine machine;
};

TEST_F(ChooserDrives, ADriveEntryListsItsRootAndAFileThereIsChosen) {
  ToDriveD();
  EXPECT_THROW(PickConfigFile(machine.program), ScriptExhausted);
  EXPECT_EQ(PathLine(machine.terminal), "D:\\*.*");

  ToDriveD();
  machine.terminal.Type("\t\r");
  EXPECT_EQ(PickConfigFile(machine.program), PickOutcome::Chosen);
  EXPECT_EQ(machine.program.ConfigFileName, "D:\\D1.CFG");
  EXPECT_EQ(CurrentPath(machine.interrupts), "C:\\BBS");
  EXPECT_EQ(machine.dos.CurrentDirectory(3), "");
}

TEST_F(ChooserDrives, OtherDrivesKeepTheDirectoriesTheChooserLeftThem) {
  ToDriveD();
  // D:\ holds SUB, [-A-]..[-D-]; the focus is still on the list.
  machine.terminal.Type("\r\x1b");
  EXPECT_EQ(PickConfigFile(machine.program), PickOutcome::Cancelled);
  EXPECT_EQ(CurrentPath(machine.interrupts), "C:\\BBS");
  EXPECT_EQ(machine.dos.CurrentDirectory(3), "SUB");
  EXPECT_EQ(machine.program.ConfigFileName, "CATLOG.CFG");
}

}  // namespace
}  // namespace kelvor
