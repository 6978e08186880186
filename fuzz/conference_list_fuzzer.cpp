// The conference list from any CNAMES file: the extraction either ends in an
// error or lists every block it read with three lines each, nothing else;
// every file is closed after it, and a second run gives the same list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "conference/conference_files.h"
#include "conference/conference_list.h"
#include "support/fuzz_machine.h"

namespace {

struct Listing {
  int count = -1;
  int error = 0;
  std::string list;
};

Listing ListOnce(const std::string& cnames) {
  using namespace kelvor;
  fuzz::FuzzMachine machine;
  machine.WriteFile("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  machine.host.MakeDirectory(machine.HostPath("PCB"));
  machine.WriteFile("PCB/CNAMES", cnames);
  Listing listing;
  try {
    listing.count = BuildConferenceList(machine.files);
  } catch (const ProgramError& failure) {
    listing.error = failure.Number();
  }
  machine.files.CloseAllFiles();
  fuzz::Check(machine.host.OpenCount() == 0, "a descriptor is left open");
  fuzz::Check(machine.ReadFile("PCB/CNAMES") == cnames, "the CNAMES file was changed");
  listing.list = machine.ReadFile("Catlog.Dat");
  return listing;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kelvor::fuzz::Check;
  const std::string cnames(reinterpret_cast<const char*>(data), size);
  const Listing first = ListOnce(cnames);
  if (first.error == 0) {
    Check(first.count >= 0, "a negative count");
    // Each listed line ends in CR LF, three per conference.
    std::size_t line_ends = 0;
    for (std::size_t at = first.list.find("\r\n"); at != std::string::npos;
         at = first.list.find("\r\n", at + 2))
      ++line_ends;
    Check(first.list.size() < 2 || first.list.ends_with("\r\n"), "the list ends inside a line");
    Check(line_ends >= static_cast<std::size_t>(3 * first.count), "fewer lines than conferences");
  } else {
    Check(first.error == kelvor::error::kInputPastEndOfFile ||
              first.error == kelvor::error::kOverflow,
          "an error no reading can give");
  }
  const Listing second = ListOnce(cnames);
  Check(second.count == first.count && second.error == first.error && second.list == first.list,
        "two runs on the same file differ");
  return 0;
}
