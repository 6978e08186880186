#include "chooser/choose_config_file.h"

#include <memory>

#include "chooser/chooser_screen.h"
#include "chooser/dos_services.h"
#include "chooser/navigation.h"

namespace kelvor {

void ChooseConfigFile(Program& program, std::string& result, short& status) {
  // Several thousand texts: kept off the stack.
  auto state = std::make_unique<ChooserState>();
  SetUpChooserScreen(program.console);
  // A fresh state has the file grid in focus and the pattern *.*.
  state->target_path = CurrentPath(program.interrupts);
  RefreshListing(program, *state);

  while (true) {
    if (state->no_files) state->focus = kDirectoryFocus;
    status = state->focus == kFileFocus ? FileGridLoop(program, *state, result)
                                        : DirectoryListLoop(program, *state);
    if (status == Rescan) {
      RefreshListing(program, *state);
    } else if (status == Chosen || status == Cancelled) {
      return;
    }
  }
}

}  // namespace kelvor
