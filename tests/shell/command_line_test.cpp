// What the command line asks for, and the name it gives in code page 437.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor {
namespace {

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
  EXPECT_EQ(command.text, c.text);
  if (c.problem.empty()) {
    EXPECT_EQ(command.problem, "");
  } else {
    EXPECT_NE(command.problem.find(c.problem), std::string::npos) << command.problem;
  }
}

using enum CommandLineRequest;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingTheCommandLine,
    ::testing::Values(
        CommandLineCase{"help", {"--help"}, ShowUsage, "", ""},
        CommandLineCase{"short help", {"-h"}, ShowUsage, "", ""},
        CommandLineCase{"version", {"--version"}, ShowVersion, "", ""},
        CommandLineCase{"help in capitals is a name", {"--HELP"}, Run, "--HELP", ""},
        CommandLineCase{"help with more is a name", {"--help", "x"}, Run, "--HELP X", ""},
        CommandLineCase{"help with a blank is a name", {"--help "}, Run, "--HELP ", ""},
        CommandLineCase{"version in small letters", {"--Version"}, Run, "--VERSION", ""},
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
        CommandLineCase{"lone continuation", {"\x80"}, Refused, "", "not UTF-8"},
        CommandLineCase{"cut short", {"ab\xC3"}, Refused, "", "position 3"},
        CommandLineCase{"overlong slash", {"\xC0\xAF"}, Refused, "", "not UTF-8"},
        CommandLineCase{"surrogate", {"\xED\xA0\x80"}, Refused, "", "not UTF-8"},
        CommandLineCase{
            "past the last code point", {"\xF4\x90\x80\x80"}, Refused, "", "not UTF-8"}),
    LabelledCaseName());

TEST(Usage, NamesTheFormsTheSettingsAndTheManual) {
  const std::string usage = UsageText();
  for (const char* piece : {"kelvor INIT", "kelvor [NAME]", "KELVOR_DRIVE_<L>",
                            "$XDG_CONFIG_HOME/kelvor/drives", "Ctrl+C", "kelvor(1)"})
    EXPECT_NE(usage.find(piece), std::string::npos) << piece;
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

TEST(CommandLine, IsJoinedCapitalisedAndLeftTrimmed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  };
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
