/*
 * Builds the board on which the conference tests run: CNAMES, the directory lists, KELVOR.DAT and
 * the configuration file, all as exact bytes. The text builders number their contents, so a test
 * can rebuild the same record or line as its expected value. ConferenceMachine writes these files
 * to a test machine, runs the add-paths operation on it and reads back the screen and the file
 * names.
 */
#include "conference_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "conference/add_paths.h"
#include "platform/dos/interrupt_services.h"

namespace kelvor::testing {

namespace {

// Cuts or fills with blanks to exactly width characters, which the fixed record fields rely on.
std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, std::min(text.size(), width)));
  padded.resize(width, ' ');
  return padded;
}

Program& WithDosInterrupts(TestMachine& machine) {
  // The interrupts are installed before program() is called, so the program finds them in place.
  machine.interrupts = std::make_unique<dos::DosInterrupts>(machine.dos);
  return machine.program();
}

}  // namespace

std::vector<std::string> SplitCrLf(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) {
      // A last line without its line end is kept as a line, so "a" and "a" with CR LF give the
      // same result. Tests that care about the difference compare bytes.
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ConferenceName(int n) {
  return "Conference " + std::to_string(n);
}
std::string DirListFileOf(int n) {
  return "C:\\PCB\\DIR" + std::to_string(n);
}

std::vector<std::string> PlainBlock(int n) {
  std::vector<std::string> lines{ConferenceName(n)};
  // Items 2 to 33 follow the name, so a block always has 33 lines.
  for (int item = 2; item <= 33; ++item)
    lines.push_back(std::to_string(n) + " item " + std::to_string(item));
  lines[30] = DirListFileOf(n);
  return lines;
}

std::string CnamesOf(int conferences) {
  std::string bytes;
  for (int n = 1; n <= conferences; ++n) bytes += CrLf(PlainBlock(n));
  return bytes;
}

std::string DirListRecordBytes(std::string_view path, std::string_view description,
                               std::string_view ignored, char ignored_byte) {
  // 30 + 30 + 35 + 1 makes a record of 96 bytes.
  return Padded(path, 30) + Padded(ignored, 30) + Padded(description, 35) + ignored_byte;
}

std::string RecordPath(int i) {
  return Padded("C:\\FILES\\D" + std::to_string(i), 30);
}
std::string RecordDescription(int i) {
  return Padded("Files of area " + std::to_string(i), 35);
}

std::string DirListOf(int records) {
  std::string bytes;
  for (int i = 1; i <= records; ++i)
    bytes += DirListRecordBytes(RecordPath(i), RecordDescription(i));
  return bytes;
}

// The count line is taken as given and may disagree with entries, which lets tests set up a wrong
// count.
std::vector<std::string> ConfigLines(std::string_view count_line, int entries) {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line)
    lines.push_back(line == 4 ? std::string() : "setting " + std::to_string(line));
  lines.emplace_back(count_line);
  for (int entry = 1; entry <= entries; ++entry) {
    if (entry == 1) {
      lines.insert(lines.end(), {" Torvi Software Design", "VORNTAB"});
    } else {
      // The blanks at the end show whether a rewrite keeps each line byte for byte.
      lines.push_back(" title " + std::to_string(entry) + "   ");
      lines.push_back("C:\\PATH" + std::to_string(entry) + "  ");
    }
  }
  return lines;
}

ConferenceMachine::ConferenceMachine() : program(WithDosInterrupts(machine)) {}

void ConferenceMachine::SetUpBoard(int conferences, int records) {
  machine.MakeDirectory("PCB");
  machine.WriteFile("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  WriteCnames(CnamesOf(conferences));
  for (int n = 1; n <= conferences; ++n)
    machine.WriteFile("PCB/DIR" + std::to_string(n), DirListOf(records));
  WriteConfig(ConfigLines("1", 1));
}

void ConferenceMachine::RunAddPaths() {
  AddPaths(program);
}

// True means the keys ran out at a question, false that the operation returned. Other exceptions
// pass through to the test.
bool ConferenceMachine::RunAddPathsUntilWaiting() {
  try {
    AddPaths(program);
  } catch (const ScriptExhausted&) {
    return true;
  }
  return false;
}

std::string ConferenceMachine::Row(int row) const {
  const Video& video = machine.console.GetVideo();
  // Rows count from 1 in the tests and from 0 in the video page.
  return video.RowText(video.active_page, row - 1);
}

std::uint8_t ConferenceMachine::AttributeAt(int row, int column) const {
  const Video& video = machine.console.GetVideo();
  return video.At(video.active_page, row - 1, column - 1).attribute;
}

std::vector<std::string> ConferenceMachine::RootNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(machine.root))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kelvor::testing
