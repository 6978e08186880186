#include "chooser/pick_config_file.h"

#include <string>

#include "chooser/choose_config_file.h"
#include "chooser/dos_services.h"

namespace kelvor {

PickOutcome PickConfigFile(Program& program, const ChosenFileCheck& accepts) {
  Console& console = program.console;
  console.SetScreen(0, 1, 1);
  console.ClearWindow();
  const std::string saved_directory = CurrentPath(program.interrupts);

  std::string chosen_file_name;
  short chooser_status = Cancelled;
  try {
    ChooseConfigFile(program, chosen_file_name, chooser_status, accepts);
  } catch (...) {
    // Leaving early (a break, an error end) still puts the drive and the
    // directory back; a failure of that is not allowed to hide the first.
    try {
      ChangeDriveAndDirectory(program, saved_directory);
    } catch (...) {
    }
    throw;
  }
  ChangeDriveAndDirectory(program, saved_directory);
  console.ClearWindow();

  if (chooser_status == Cancelled) return PickOutcome::Cancelled;
  program.ConfigFileName = chosen_file_name;
  return PickOutcome::Chosen;
}

}  // namespace kelvor
