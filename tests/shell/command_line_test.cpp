// What the command line asks for, and the name it gives in code page 437.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor {
namespace {

// Feeds argument lists to ReadCommandLine and checks the request, the code page 437 text and, for
// a refusal, a piece of the message. One parameterised test runs through the table of cases, whose
// names become test names through LabelledCaseName; plain tests cover the usage text, the name as
// typed and CommandLineText alone. The table pins the order of decisions: options are taken from
// left to right, the first help, version or unknown option settles the matter, and a badly encoded
// word matters only when the words are used as a name.
struct CommandLineCase {
  std::string name;
  std::vector<std::string> arguments;
  CommandLineRequest request;
  std::string text;     // for a run: the command-line text, code page 437 bytes
  std::string problem;  // for a refusal: a piece of the message
};

class ReadingTheCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ReadingTheCommandLine, GivesTheRequestAndTheText) {
  const CommandLineCase& c = GetParam();
  const CommandLine command = ReadCommandLine(c.arguments);
  EXPECT_EQ(command.request, c.request);
  // Compared for refusals too: those cases leave text empty, so a refused command line must not
  // carry a half-converted name.
  EXPECT_EQ(command.text, c.text);
  // An empty piece would be found in any message, at position 0. Cases without a refusal therefore
  // require the message itself to be empty.
  if (c.problem.empty()) {
    EXPECT_EQ(command.problem, "");
  } else {
    EXPECT_NE(command.problem.find(c.problem), std::string::npos) << command.problem;
  }
}

using enum CommandLineRequest;

// Names must stay distinct after CaseName has dropped blanks and punctuation, as the test library
// wants unique ones. Arguments and byte positions in messages count from 1, and "--" counts as an
// argument: in {"--", "caf\xE9.cfg"} the bad word is argument 2. Only the first "--" is swallowed,
// so {"--", "--"} gives the name "--". The semicolon at the end of some pieces pins where the
// quoted option stops, as in "--help ;", where the blank is kept. Valid UTF-8 shrinks to one byte
// a character: é, C3h A9h, becomes 82h.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingTheCommandLine,
    ::testing::Values(
        CommandLineCase{"help", {"--help"}, ShowUsage, "", ""},
        CommandLineCase{"short help", {"-h"}, ShowUsage, "", ""},
        CommandLineCase{"version", {"--version"}, ShowVersion, "", ""},
        CommandLineCase{"help after a name", {"my.cfg", "--help"}, ShowUsage, "", ""},
        CommandLineCase{"help before a name", {"--help", "x"}, ShowUsage, "", ""},
        CommandLineCase{"the first option decides", {"--version", "--help"}, ShowVersion, "", ""},
        CommandLineCase{"help then unknown", {"-h", "-x"}, ShowUsage, "", ""},
        CommandLineCase{"unknown then help",
                        {"-x", "--help"},
                        Refused,
                        "",
                        "unknown option -x; see kelvor --help"},
        CommandLineCase{"help in capitals", {"--HELP"}, Refused, "", "unknown option --HELP;"},
        CommandLineCase{"help with a blank", {"--help "}, Refused, "", "unknown option --help ;"},
        CommandLineCase{"version in small letters", {"-v"}, Refused, "", "unknown option -v;"},
        CommandLineCase{"unknown after a name", {"my", "--foo"}, Refused, "", "option --foo;"},
        CommandLineCase{"a lone dash", {"-"}, Refused, "", "unknown option -;"},
        CommandLineCase{"a lone double dash", {"--"}, Run, "", ""},
        CommandLineCase{"double dash before a name", {"--", "-name.cfg"}, Run, "-NAME.CFG", ""},
        CommandLineCase{"double dash keeps help", {"--", "--help"}, Run, "--HELP", ""},
        CommandLineCase{"double dash between words", {"my", "--", "-x"}, Run, "MY -X", ""},
        CommandLineCase{"second double dash", {"--", "--"}, Run, "--", ""},
        CommandLineCase{"dash inside a name", {"my-file.cfg"}, Run, "MY-FILE.CFG", ""},
        CommandLineCase{"bad byte behind an option", {"caf\xE9", "--help"}, ShowUsage, "", ""},
        CommandLineCase{"empty", {}, Run, "", ""},
        CommandLineCase{"init", {"init"}, Run, "INIT", ""},
        CommandLineCase{"ascii name", {"my", "file.cfg"}, Run, "MY FILE.CFG", ""},
        CommandLineCase{"accented letter", {"café.cfg"}, Run, "CAF\x82.CFG", ""},
        CommandLineCase{"box drawing and greek", {"╔αß.cfg"}, Run, "\xC9\xE0\xE1.CFG", ""},
        CommandLineCase{"pound and yen", {"£¥"}, Run, "\x9C\x9D", ""},
        CommandLineCase{"euro sign", {"price€.cfg"}, Refused, "", "\"€\""},
        CommandLineCase{"chinese", {"a", "文件"}, Refused, "", "not in code page 437"},
        CommandLineCase{"latin-1 byte",
                        {"caf\xE9.cfg"},
                        Refused,
                        "",
                        "argument 1: byte E9h at position 4 is not UTF-8"},
        CommandLineCase{"bad word behind a double dash",
                        {"--", "caf\xE9.cfg"},
                        Refused,
                        "",
                        "argument 2: byte E9h"},
        CommandLineCase{"check", {"--check"}, Check, "", ""},
        CommandLineCase{
            "check a file", {"--check", "lists/catlog.cfg"}, Check, "LISTS/CATLOG.CFG", ""},
        CommandLineCase{"check a file named first", {"my.cfg", "--check"}, Check, "MY.CFG", ""},
        CommandLineCase{"check a name of dashes", {"--check", "--", "-a.cfg"}, Check, "-A.CFG", ""},
        CommandLineCase{"check with another option",
                        {"--check", "--help"},
                        Refused,
                        "",
                        "--check takes a file name, not --help"},
        CommandLineCase{"check after help", {"--help", "--check"}, ShowUsage, "", ""},
        CommandLineCase{"check a bad byte", {"--check", "caf\xE9"}, Refused, "", "not UTF-8"},
        CommandLineCase{"lone continuation", {"\x80"}, Refused, "", "not UTF-8"},
        CommandLineCase{"cut short", {"ab\xC3"}, Refused, "", "position 3"},
        CommandLineCase{"overlong slash", {"\xC0\xAF"}, Refused, "", "not UTF-8"},
        CommandLineCase{"surrogate", {"\xED\xA0\x80"}, Refused, "", "not UTF-8"},
        CommandLineCase{
            "past the last code point", {"\xF4\x90\x80\x80"}, Refused, "", "not UTF-8"}),
    LabelledCaseName());

TEST(Usage, NamesTheFormsTheSettingsAndTheManual) {
  const std::string usage = UsageText();
  for (const char* piece : {"kelvor INIT", "kelvor [--] [NAME]", "-NAME.CFG", "KELVOR_DRIVE_<L>",
                            "$XDG_CONFIG_HOME/kelvor/drives", "Ctrl+C", "kelvor(1)",
                            "kelvor --check [--] [NAME]", "kelvor --check X.CFG ||", "cron"})
    EXPECT_NE(usage.find(piece), std::string::npos) << piece;
  // Measures each line without its line end: for "ab\ncd\n" the first end is 2, giving length 2,
  // then start moves to 3 and the next end is 5, again 2. A limit of 79 leaves the last column of
  // an 80-column terminal free.
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

// Unlike text, typed keeps small letters and UTF-8. The words are joined by one blank, the leading
// blank of " my" is dropped, and --check itself is not part of the name, so alone it leaves an
// empty string.
TEST(CommandLine, KeepsTheNameAsTypedForTheCheck) {
  EXPECT_EQ(ReadCommandLine({"--check", " my", "café.cfg"}).typed, "my café.cfg");
  EXPECT_EQ(ReadCommandLine({"--check"}).typed, "");
}

TEST(CommandLine, IsJoinedCapitalisedAndLeftTrimmed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
  // Only leading blanks go: " lead" and "trail " join to "LEAD TRAIL " with the last blank kept.
  // The last case passes a byte above 7Fh, which stays as it is while the x after it is
  // capitalised; no UTF-8 check happens at this level.
  const Case cases[] = {
      {{}, ""},
      {{"   "}, ""},
      {{"init"}, "INIT"},
      {{"my", "file.cfg"}, "MY FILE.CFG"},
      {{"c:\\lists\\my.cfg"}, "C:\\LISTS\\MY.CFG"},
      {{" lead", "trail "}, "LEAD TRAIL "},
      {{"\xE4x"}, "\xE4X"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineText(c.arguments), c.text);
}

}  // namespace
}  // namespace kelvor
