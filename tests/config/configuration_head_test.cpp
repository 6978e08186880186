// What makes a file a configuration for key 3: 21 lines as the readers count
// them, no NUL byte before line 22, and an entry count on line 21.
#include "config/configuration_head.h"

#include <gtest/gtest.h>

#include <string>

#include "config/configuration_text.h"

namespace kelvor::testing {
namespace {

std::string HeadWithCount(const std::string& count_line, const std::string& after = "") {
  std::string bytes;
  for (int line = 1; line <= 20; ++line) bytes += "setting\r\n";
  return bytes + count_line + after;
}

TEST(EntryCount, IsOneToFiveDigitsUpTo32767WithBlanksTrimmed) {
  const struct {
    const char* line;
    std::optional<int> count;
  } cases[] = {
      {"0", 0},       {"1", 1},    {" 12 ", 12}, {"32767", 32767}, {"00001", 1}, {"32768", {}},
      {"000001", {}}, {"", {}},    {"   ", {}},  {"-1", {}},       {"+1", {}},   {"1 2", {}},
      {"1a", {}},     {"\t1", {}}, {"&H1", {}},  {"1.0", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryCountOf(c.line), c.count) << '"' << c.line << '"';
}

TEST(ConfigurationHead, JudgedAsTheReadersCountLines) {
  const struct {
    const char* label;
    std::string bytes;
    HeadVerdict verdict;
  } cases[] = {
      {"a fresh file", HeadWithCount("1\r\n", " Torvi Software Design\r\nVORNTAB\r\n"),
       HeadVerdict::Configuration},
      {"line 21 without its line end", HeadWithCount("3"), HeadVerdict::Configuration},
      {"broken after line 21", HeadWithCount("1\r\n", "odd\r\n"), HeadVerdict::Configuration},
      {"a NUL after line 21", HeadWithCount("1\r\n", std::string("a\0b\r\nc\r\n", 8)),
       HeadVerdict::Configuration},
      {"empty", "", HeadVerdict::NotAConfiguration},
      {"twenty lines", HeadWithCount("").substr(0, 20 * 9), HeadVerdict::NotAConfiguration},
      {"a count of letters", HeadWithCount("ten\r\n"), HeadVerdict::NotAConfiguration},
      {"a NUL in a setting", std::string("\0", 1) + HeadWithCount("1\r\n"),
       HeadVerdict::NotAConfiguration},
      {"a NUL in line 21", HeadWithCount(std::string("1\0\r\n", 4)),
       HeadVerdict::NotAConfiguration},
      {"LF line ends", std::string(21 * 2, '\n').replace(40, 1, "1"),
       HeadVerdict::NotAConfiguration},
      {"a Ctrl-Z before line 21", "setting\r\n\x1A" + HeadWithCount("1\r\n"),
       HeadVerdict::NotAConfiguration},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JudgeConfigurationHead(c.bytes, true), c.verdict) << c.label;
}

TEST(ConfigurationHead, AskForMoreWhileLine21OrItsLineEndMayGoOn) {
  const std::string whole = HeadWithCount("12\r\n", "title\r\npath\r\n");
  const std::size_t count_line = whole.find("12\r\n");
  for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, count_line + 1, count_line + 3})
    EXPECT_EQ(JudgeConfigurationHead(whole.substr(0, cut), false), HeadVerdict::ReadMore) << cut;
  EXPECT_EQ(JudgeConfigurationHead(whole.substr(0, count_line + 4), false), HeadVerdict::ReadMore);
  EXPECT_EQ(JudgeConfigurationHead(whole.substr(0, count_line + 5), false),
            HeadVerdict::Configuration);
}

}  // namespace
}  // namespace kelvor::testing
