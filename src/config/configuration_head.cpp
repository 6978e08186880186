#include "config/configuration_head.h"

#include <string>

#include "config/configuration_text.h"
#include "files/text_file_reading.h"

namespace kelvor {
namespace {

// Most configurations' first 21 lines fit in the first piece; each further
// piece is as large as all before it, so that a file of long lines is
// judged in a few passes over it.
constexpr std::size_t kFirstHeadPiece = 4096;
// Twenty-one lines of any answer fit many times over: a file whose head
// runs on past this (a log, an archive, a disk image without line ends) is
// no configuration, and is not read to its end to find so.
constexpr std::size_t kLongestHead = std::size_t{16} << 20;

}  // namespace

HeadVerdict JudgeConfigurationHead(std::string_view head, bool whole) {
  text_reading::TextSource source(head);
  std::string line;
  int lines = 0;
  while (lines < kEntryCountLine && source.Peek() >= 0) {
    line = text_reading::ReadLineFrom(source);
    ++lines;
  }
  const std::size_t read = head.size() - source.Run().size();
  if (head.substr(0, read).find('\0') != std::string_view::npos)
    return HeadVerdict::NotAConfiguration;
  // A line cut by the end of the bytes, or a CR whose LF may follow, is
  // known only when the next byte is.
  if (!whole && read >= head.size())
    return head.size() < kLongestHead ? HeadVerdict::ReadMore : HeadVerdict::NotAConfiguration;
  if (lines < kEntryCountLine) return HeadVerdict::NotAConfiguration;
  return EntryCountOf(line) ? HeadVerdict::Configuration : HeadVerdict::NotAConfiguration;
}

bool ReadsAsConfiguration(TextFiles& files, int number, std::string_view name) {
  try {
    files.OpenFile(number, name, FileMode::ForInput);
    std::string head;
    HeadVerdict verdict = HeadVerdict::ReadMore;
    for (std::size_t wanted = kFirstHeadPiece; verdict == HeadVerdict::ReadMore;
         wanted = head.size()) {
      const std::string piece = files.ReadBytes(number, wanted);
      head += piece;
      verdict = JudgeConfigurationHead(head, piece.size() < wanted);
    }
    files.CloseFile(number);
    return verdict == HeadVerdict::Configuration;
  } catch (const ProgramError&) {
    try {
      files.CloseFile(number);
    } catch (const ProgramError&) {
    }
    return false;
  }
}

}  // namespace kelvor
