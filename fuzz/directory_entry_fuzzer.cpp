// The directory step on any directory list file and any keys: the
// configuration file only grows, by lines that end in CR LF, every file is closed after it, and the
// list file is never written.
//
// Input: the keys typed (up to a zero byte), then the list file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conference/directory_entry.h"
#include "support/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using fuzz::Check;
  fuzz::InputBytes input(data, size);
  const std::string keys(input.Until('\0'));
  const std::string list(input.Rest());
  const std::string old_config = "setting\r\n 1 \r\n";

  fuzz::FuzzMachine machine;
  machine.WriteFile("CATLOG.CFG", old_config);
  machine.host.MakeDirectory(machine.HostPath("PCB"));
  machine.WriteFile("PCB/DIR1", list);
  // Whatever was typed, the last answer leaves the step.
  machine.terminal.Type(keys);
  machine.terminal.Type("\r0\r");
  int error = 0;
  try {
    machine.files.OpenFile(1, "CATLOG.CFG", FileMode::ForAppend);
    machine.console.SetTextWindow(2, 24);
    AddDirectories(machine.program, "Conference 1", "C:\\PCB\\DIR1");
    machine.files.CloseFile(1);
  } catch (const ProgramError& failure) {
    error = failure.Number();
  } catch (const BreakRequested&) {
    error = -1;  // Ctrl+C typed
  } catch (const ScriptExhausted&) {
    error = -2;  // the keys ran out at a wait that the last answer does not end
  }
  machine.files.CloseAllFiles();
  Check(machine.host.OpenCount() == 0, "a descriptor is left open");
  Check(machine.ReadFile("PCB/DIR1") == list, "the directory list file was changed");
  const std::string config = machine.ReadFile("CATLOG.CFG");
  Check(config.starts_with(old_config), "the configuration file lost what it held");
  const std::string added = config.substr(old_config.size());
  if (std::getenv("KELVOR_FUZZ_SHOW") != nullptr)  // what a seed does, to look at
    std::fprintf(stderr, "error %d, added:\n%s\n", error, added.c_str());
  if (error == 0 || error == -1) {
    Check(added.empty() || added.ends_with("\r\n"), "an entry ends inside a line");
  }
  return 0;
}
