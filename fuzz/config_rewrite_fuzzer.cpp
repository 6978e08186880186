// The count rewrite on any configuration file: it ends in an error with the
// old file in place, or leaves the file untouched, or copies it line by line
// with only line 21 changed into a count of its entries; nothing is left behind, and
// a file whose count line was a plain number is right after one rewrite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conference/config_rewrite.h"
#include "files/text_file_reading.h"
#include "support/fuzz_machine.h"

namespace {

std::vector<std::string> LinesOf(const std::string& bytes) {
  kelvor::text_reading::TextSource source(bytes);
  std::vector<std::string> lines;
  while (source.Peek() >= 0) lines.push_back(kelvor::text_reading::ReadLineFrom(source));
  return lines;
}

bool PlainNumber(const std::string& line) {
  std::size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  if (line[at] == '-' || line[at] == '+') ++at;
  const std::size_t digits_end = line.find_first_not_of("0123456789", at);
  if (digits_end == at) return false;
  return digits_end == std::string::npos ||
         line.find_first_not_of(' ', digits_end) == std::string::npos;
}

// Lines of ordinary bytes, each ended by CR LF: no lone CR or LF, no NUL, no
// Ctrl-Z.
bool PlainLines(const std::string& bytes) {
  if (!bytes.empty() && !bytes.ends_with("\r\n")) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0' || c == '\x1a') return false;
    if (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
    if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using fuzz::Check;
  const std::string old_bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzMachine machine;
  machine.WriteFile("CATLOG.CFG", old_bytes);
  int error = 0;
  try {
    RewriteConfigFile(machine.program);
  } catch (const ProgramError& failure) {
    error = failure.Number();
  }
  machine.files.CloseAllFiles();
  Check(machine.host.OpenCount() == 0, "a descriptor is left open");
  Check(machine.host.PathsBelow(std::string(fuzz::kDriveRoot)) ==
            std::vector<std::string>{machine.HostPath("CATLOG.CFG")},
        "a file is left behind");
  const std::string new_bytes = machine.ReadFile("CATLOG.CFG");
  if (error != 0 || new_bytes == old_bytes) {
    Check(new_bytes == old_bytes, "an error changed the file");
    return 0;
  }

  // The copy goes line by line, as the lines read: each written with CR LF.
  const std::vector<std::string> old_lines = LinesOf(old_bytes);
  Check(old_lines.size() >= kEntryCountLine, "a file without a count was rewritten");
  std::string before;
  for (std::size_t i = 0; i + 1 < kEntryCountLine; ++i) before += old_lines[i] + "\r\n";
  std::string after;
  for (std::size_t i = kEntryCountLine; i < old_lines.size(); ++i) after += old_lines[i] + "\r\n";
  Check(new_bytes.size() >= before.size() + after.size() + 2 && new_bytes.starts_with(before) &&
            new_bytes.ends_with(after),
        "a line other than 21 changed");
  const std::string count =
      new_bytes.substr(before.size(), new_bytes.size() - before.size() - after.size());
  Check(count.ends_with("\r\n"), "the count line has no line end");
  const std::string digits = count.substr(0, count.size() - 2);
  Check(PlainNumber(digits), "the count written is not a number");
  const long value = std::stol(digits);
  Check(value >= -32768 && value <= 32767, "a count the program cannot read back");

  // A file of plain lines, each with its CR LF, and a plain count is right
  // after one rewrite.
  if (PlainLines(old_bytes) && PlainNumber(old_lines[kEntryCountLine - 1])) {
    fuzz::FuzzMachine again;
    again.WriteFile("CATLOG.CFG", new_bytes);
    RewriteConfigFile(again.program);
    again.files.CloseAllFiles();
    Check(again.ReadFile("CATLOG.CFG") == new_bytes, "a second rewrite changed the file again");
  }
  return 0;
}
