// A machine with drive C: on a temporary directory tree and the chooser's
// screen read back from what the terminal shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chooser/pick_config_file.h"
#include "support/test_machine.h"

namespace kelvor::testing {

inline constexpr std::uint8_t kFileBarAttribute = 0x1A;       // 10 on 1
inline constexpr std::uint8_t kDirectoryBarAttribute = 0x4D;  // 13 on 4
inline constexpr std::uint8_t kPlainAttribute = 0x0F;         // 15 on 0

// The first text of a list, or "" for an empty one.
inline std::string FirstOf(const std::vector<std::string>& texts) {
  return texts.empty() ? std::string{} : texts.front();
}

struct GridPosition {
  int column = -1;  // display column 0 to 2
  int row = -1;
  bool operator==(const GridPosition&) const = default;
};

class ChooserTest : public ::testing::Test {
 protected:
  ChooserTest();
  // The machine on another host file system (one that refuses some calls).
  explicit ChooserTest(dos::HostFileSystem& host);

  // Files F001.CFG, F002.CFG, ... (count of them) in a directory ("" = root).
  void MakeFiles(std::string_view directory, int count);
  void MakeFile(std::string_view relative) { machine.WriteFile(relative, "x"); }
  void MakeDirectory(std::string_view relative) { machine.MakeDirectory(relative); }
  // Makes the directory below C:\ current before the chooser starts.
  void StartIn(std::string_view dos_directory);

  // Keys: characters as typed, and the extended keys of the cursor block.
  void Type(std::string_view text) { machine.terminal.Type(text); }
  void Press(std::uint8_t scan_code, int times = 1);
  // A key script: characters as typed; inside angle brackets the letters
  // H E U D L R P N are Home, End, Up, Down, Left, Right, PgUp and PgDn:
  // "\t<DD>\r".
  void Keys(std::string_view script);

  // Runs the chooser (taking only what `accepts` takes) until the key script
  // runs out; the screen is then what the terminal shows while it waits.
  void RunUntilWaiting(const ChosenFileCheck& accepts = {});
  // Runs the chooser to its end.
  PickOutcome Run();

  // What the terminal shows: rows and columns from 1.
  const Video& Shown() const { return machine.terminal.Shown(); }
  std::string Text(int row, int column, int width) const;
  std::string Trimmed(int row, int column, int width) const;
  std::uint8_t Attribute(int row, int column) const;
  std::uint8_t Character(int row, int column) const;
  // The twelve texts of one display column of the file grid, blanks dropped.
  std::vector<std::string> GridColumn(int display_column) const;
  std::vector<std::string> DirectoryLines() const;
  std::string NameField() const { return Trimmed(3, 19, 13); }
  std::string PathLine() const { return Trimmed(5, 5, 74); }
  GridPosition FileBar() const;
  int DirectoryBar() const;
  int FileThumbColumn() const;
  int DirectoryThumbRow() const;

  // The chooser's outcome and what the program holds afterwards.
  std::string CurrentDosPath();

  TestMachine machine;
  Program& program;
};

}  // namespace kelvor::testing
