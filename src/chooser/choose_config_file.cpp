#include "chooser/choose_config_file.h"

#include <memory>

#include "chooser/chooser_screen.h"
#include "chooser/dos_services.h"
#include "chooser/navigation.h"
#include "chooser/status_line.h"

namespace kelvor {

namespace {

// The mouse reports are on while the chooser is shown. Whatever way it is
// left, they go off, and row 25 loses the host name: the screens after it
// clear only rows 1 to 24.
class LeavingTheChooser {
 public:
  LeavingTheChooser(Console& console, ChooserState& state) : console_(console), state_(state) {
    console_.SetMouseReports(true);
  }
  ~LeavingTheChooser() {
    try {
      console_.SetMouseReports(false);
      ClearHostName(console_, state_);
    } catch (...) {
      // Nothing to clear is worth hiding why the chooser was left.
    }
  }
  LeavingTheChooser(const LeavingTheChooser&) = delete;
  LeavingTheChooser& operator=(const LeavingTheChooser&) = delete;

 private:
  Console& console_;
  ChooserState& state_;
};

}  // namespace

void ChooseConfigFile(Program& program, std::string& result, short& status,
                      const ChosenFileCheck& accepts) {
  // Several thousand texts: kept off the stack.
  auto state = std::make_unique<ChooserState>();
  state->accepts = accepts;
  const LeavingTheChooser leaving(program.console, *state);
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
