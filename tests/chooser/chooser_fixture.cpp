/*
 * Queues keys on the test machine's terminal, runs the chooser over them and reads the result back
 * from the cells the terminal shows. Files, the starting directory and the keys have to be in
 * place before a run, because the run takes its keys from what is already queued. The readers
 * count rows and columns from 1, and the conversion to the screen's zero-based cells happens where
 * a single cell is fetched, so the box coordinates used here are those seen on the screen.
 */
#include "chooser_fixture.h"

#include <cstdio>

#include "chooser/dos_services.h"
#include "platform/keyboard.h"

namespace kelvor::testing {

namespace {

std::string Trim(std::string text) {
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : text.substr(first);
}

}  // namespace

// The reference can be bound to the machine's program because machine is declared before program
// in the class and is therefore built first.
ChooserTest::ChooserTest() : program(machine.program()) {}

ChooserTest::ChooserTest(dos::HostFileSystem& host) : machine(host), program(machine.program()) {}

void ChooserTest::MakeFiles(std::string_view directory, int count) {
  if (!directory.empty()) machine.MakeDirectory(directory);
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.CFG", i);
    const std::string relative =
        directory.empty() ? std::string(name) : std::string(directory) + "/" + name;
    machine.WriteFile(relative, "x");
  }
}

void ChooserTest::StartIn(std::string_view dos_directory) {
  // A failed ASSERT leaves only this helper; the test is marked as failed, but its body goes on
  // after the call.
  ASSERT_EQ(machine.dos.ChangeDirectory(std::string("C:\\") + std::string(dos_directory)),
            dos::DosError::None);
}

void ChooserTest::Press(std::uint8_t scan_code, int times) {
  for (int i = 0; i < times; ++i) machine.terminal.PressExtended(scan_code);
}

void ChooserTest::Keys(std::string_view script) {
  static constexpr struct {
    char letter;
    std::uint8_t scan_code;
  } kExtended[] = {{'H', scan::kHome},   {'E', scan::kEnd},     {'U', scan::kUp},
                   {'D', scan::kDown},   {'L', scan::kLeft},    {'R', scan::kRight},
                   {'P', scan::kPageUp}, {'N', scan::kPageDown}};
  bool extended = false;
  for (char key : script) {
    // The brackets only switch the mode and are never sent, so a script cannot type either of
    // them.
    if (key == '<' || key == '>') {
      extended = key == '<';
    } else if (!extended) {
      machine.terminal.Type(std::string(1, key));
    } else {
      bool known = false;
      for (const auto& k : kExtended) {
        if (k.letter == key) {
          machine.terminal.PressExtended(k.scan_code);
          known = true;
        }
      }
      if (!known) ADD_FAILURE() << "unknown key in a script: " << key;
    }
  }
}

void ChooserTest::RunUntilWaiting(const ChosenFileCheck& accepts) {
  EXPECT_THROW(PickConfigFile(program, accepts), ScriptExhausted);
  // Stopped while a bar's colour was in force: back to what the menu leaves.
  machine.console.SetColour(7, 0);
}

PickOutcome ChooserTest::Run() {
  const PickOutcome outcome = PickConfigFile(program);
  // Keys left over would mean that the chooser ended earlier than the script supposed, which the
  // outcome alone would not show.
  EXPECT_EQ(machine.terminal.KeysLeft(), 0u);
  return outcome;
}

std::string ChooserTest::Text(int row, int column, int width) const {
  std::string text;
  for (int c = column; c < column + width; ++c)
    text.push_back(static_cast<char>(Character(row, c)));
  return text;
}

std::string ChooserTest::Trimmed(int row, int column, int width) const {
  return Trim(Text(row, column, width));
}

std::uint8_t ChooserTest::Attribute(int row, int column) const {
  return Shown().At(Shown().visible_page, row - 1, column - 1).attribute;
}

std::uint8_t ChooserTest::Character(int row, int column) const {
  const std::uint8_t code = Shown().At(Shown().visible_page, row - 1, column - 1).character;
  // A cell holding 0 looks like a blank, and reading it as one lets Trim remove it.
  return code == 0 ? ' ' : code;
}

std::vector<std::string> ChooserTest::GridColumn(int display_column) const {
  std::vector<std::string> texts;
  for (int row = 0; row < 12; ++row) {
    // The names start at columns 7, 24 and 41. Blank lines are dropped, so an index into the
    // result is a screen line only while no blank comes before it.
    std::string text = Trimmed(9 + row, 7 + 17 * display_column, 12);
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> ChooserTest::DirectoryLines() const {
  std::vector<std::string> lines;
  for (int row = 0; row < 12; ++row) {
    std::string text = Trimmed(9 + row, 62, 12);
    if (!text.empty()) lines.push_back(text);
  }
  return lines;
}

GridPosition ChooserTest::FileBar() const {
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 12; ++row) {
      // Only the first cell of each name is looked at; without a bar the result is column -1, row
      // -1.
      if (Attribute(9 + row, 7 + 17 * column) == kFileBarAttribute) return {column, row};
    }
  }
  return {};
}

int ChooserTest::DirectoryBar() const {
  for (int row = 0; row < 12; ++row) {
    if (Attribute(9 + row, 62) == kDirectoryBarAttribute) return row;
  }
  return -1;
}

int ChooserTest::FileThumbColumn() const {
  for (int column = 7; column <= 56; ++column) {
    if (Character(22, column) == 0xDB) return column;
  }
  return -1;
}

int ChooserTest::DirectoryThumbRow() const {
  for (int row = 8; row <= 21; ++row) {
    if (Character(row, 75) == 0xDB) return row;
  }
  return -1;
}

std::string ChooserTest::CurrentDosPath() {
  return CurrentPath(program.interrupts);
}

}  // namespace kelvor::testing
