/*
 * Asks for the settings in file order and writes each answer before the next question.
 */
#include "config/configuration_fields.h"

#include "config/config_layout.h"

namespace kelvor {

void AskConfigurationFields(Program& program) {
  Console& console = program.console;
  for (int line = 1; line <= kSettingLineCount; ++line) {
    if (line == kReservedSettingLine) {
      program.files.WriteText(1, "", LineEnd::Yes);
      continue;
    }
    console.SetColour(9);
    console.PrintText(SettingLabel(line), LineEnd::No);
    console.SetColour(15);
    const std::string answer = console.PromptText("");
    console.PrintText("", LineEnd::Yes);  // a blank row before the next label
    program.files.WriteText(1, answer, LineEnd::Yes);
  }
}

}  // namespace kelvor
