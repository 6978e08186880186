// What reaches stderr: every byte that could drive the terminal shown as
// \xNN, in UTF-8 and in other character sets.
#include "platform/error_output.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvor {
namespace {

struct SafeCase {
  std::string text;
  std::string utf8;   // as shown in a UTF-8 locale
  std::string other;  // as shown in any other
};

TEST(TerminalSafe, EscapesEveryByteThatCouldDriveTheTerminal) {
  const std::string nul(1, '\0');
  // clang-format off
  const SafeCase cases[] = {
    {"kelvor: /srv/bbs/CATLOG.CFG: not found", "kelvor: /srv/bbs/CATLOG.CFG: not found",
     "kelvor: /srv/bbs/CATLOG.CFG: not found"},
    // A title change: OSC 0 ; text BEL.
    {"/srv/\x1b]0;OWNED\a/x", "/srv/\\x1b]0;OWNED\\x07/x", "/srv/\\x1b]0;OWNED\\x07/x"},
    {nul + "\t\r\n\x1f\x7f", "\\x00\\x09\\x0d\\x0a\\x1f\\x7f", "\\x00\\x09\\x0d\\x0a\\x1f\\x7f"},
    // UTF-8 letters pass in a UTF-8 locale only.
    {"caf\xc3\xa9 \xe2\x96\x92 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x96\x92 \xf0\x9f\x98\x80",
     "caf\\xc3\\xa9 \\xe2\\x96\\x92 \\xf0\\x9f\\x98\\x80"},
    // C1 controls: CSI raw and as UTF-8 U+009B, and U+0080.
    {"a\x9b" "2J", "a\\x9b2J", "a\\x9b2J"},
    {"a\xc2\x9b" "2J\xc2\x80", "a\\xc2\\x9b2J\\xc2\\x80", "a\\xc2\\x9b2J\\xc2\\x80"},
    // U+00A0 is the first character after the C1 block.
    {"\xc2\xa0", "\xc2\xa0", "\\xc2\\xa0"},
    // Not UTF-8: a lone continuation, a lead without its continuation,
    // overlong forms, a surrogate, beyond U+10FFFF, cut at the end.
    {"\x80", "\\x80", "\\x80"},
    {"\xc3(", "\\xc3(", "\\xc3("},
    {"\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
    {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
    {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
    {"end\xe2\x96", "end\\xe2\\x96", "end\\xe2\\x96"},
    {"\xff\xfe", "\\xff\\xfe", "\\xff\\xfe"},
  };
  // clang-format on
  for (const SafeCase& c : cases) {
    EXPECT_EQ(TerminalSafe(c.text, StderrCharset::Utf8), c.utf8) << c.utf8;
    EXPECT_EQ(TerminalSafe(c.text, StderrCharset::Other), c.other) << c.other;
  }
}

}  // namespace
}  // namespace kelvor
