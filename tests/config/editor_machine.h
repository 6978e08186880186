// A test machine with the new-configuration editor ready to run: scripted
// answers, the screen read back from the active page, the files on drive C:.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_layout.h"
#include "config/create_configuration.h"
#include "support/test_machine.h"
#include "support/test_text.h"

namespace kelvor {

// What a configuration file held before the editor ran.
inline const std::string kOldContent = "old configuration\r\nkept\r\n";

class EditorMachine {
 public:
  EditorMachine() = default;
  explicit EditorMachine(dos::HostFileSystem& host) : machine(host) {}

  TestMachine machine;

  Program& program() { return machine.program(); }
  // Types each answer followed by Enter.
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) machine.terminal.Type(answer + "\r");
  }
  // The confirmation answer and then the nineteen questions' answers.
  void Run() { CreateConfiguration(program()); }

  const Video& Screen() const { return machine.console.GetVideo(); }
  std::string Row(int row) const { return Screen().RowText(Screen().active_page, row - 1); }
  std::uint8_t AttributeAt(int row, int column) const {
    return Screen().At(Screen().active_page, row - 1, column - 1).attribute;
  }
  // The names in the directory of C:, sorted.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(machine.root))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The nineteen answers "answer 1", "answer 2", "answer 3", "answer 5", ...
inline std::vector<std::string> NumberedAnswers() {
  std::vector<std::string> answers;
  for (int line = 1; line <= kSettingLineCount; ++line) {
    if (line != kReservedSettingLine) answers.push_back("answer " + std::to_string(line));
  }
  return answers;
}

// What the editor writes for nineteen answers: the answers with an empty
// line 4 among them, then the entry count and the built-in entry.
inline std::string ExpectedFile(const std::vector<std::string>& answers) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (lines.size() + 1 == kReservedSettingLine) lines.push_back("");
    lines.push_back(answers[i]);
  }
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  return CrLf(lines);
}

}  // namespace kelvor
