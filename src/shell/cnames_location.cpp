#include "shell/cnames_location.h"

#include "conference/conference_files.h"

namespace kelvor {

void SetupCnamesLocation(Program& program) {
  Console& console = program.console;
  TextFiles& files = program.files;
  // Opened before anything is shown, so a place that cannot be written ends
  // the program before the question. The old KELVOR.DAT stays until the
  // answer is complete.
  files.OpenReplacement(1, kCnamesLocationFile);
  console.ClearWindow();
  console.PrintText("Please answer using following format: drive:\\path\\CNAMES.", LineEnd::Yes);
  console.PrintText("Example: D:\\PCB\\MAIN\\CNAMES.", LineEnd::Yes);
  console.PrintText("", LineEnd::Yes);
  const std::string answer = console.PromptText("Path to CNAMES.___ File");
  files.WriteText(1, answer, LineEnd::Yes);
  files.CommitReplacement(1);
}

}  // namespace kelvor
