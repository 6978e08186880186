// What makes a file a configuration for key 3: 21 lines as the readers count
// them, no NUL byte before line 22, and an entry count on line 21.
#include "config/configuration_head.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "config/configuration_text.h"
#include "support/forwarding_host_file_system.h"
#include "support/test_machine.h"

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

// Counts the bytes read from any file.
class HeadReadingHost : public ForwardingHostFileSystem {
 public:
  HeadReadingHost() : ForwardingHostFileSystem(dos::RealHostFileSystem()) {}
  std::int64_t Read(int fd, void* buffer, std::size_t size) override {
    const std::int64_t got = ForwardingHostFileSystem::Read(fd, buffer, size);
    if (got > 0) bytes_read += got;
    return got;
  }
  std::int64_t bytes_read = 0;
};

// Key 3's look costs the same for a file of the largest count as for a
// fresh one: only the head is read.
TEST(ConfigurationHead, OnlyTheHeadOfALargeFileIsRead) {
  HeadReadingHost host;
  TestMachine machine(host);
  std::string bytes = HeadWithCount("32767\r\n", " Torvi Software Design\r\nVORNTAB\r\n");
  for (int entry = 1; entry < 32767; ++entry) bytes += " title\r\nC:\\FILES\r\n";
  machine.WriteFile("CATLOG.CFG", bytes);
  EXPECT_TRUE(ReadsAsConfiguration(machine.files, 1, "CATLOG.CFG"));
  // The DOS layer reads ahead in 64 KiB pieces: one of them, of 2.3 MB.
  EXPECT_LE(host.bytes_read, 64 * 1024);
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

// A file without line ends is no configuration long before its end: a NUL
// says so at once, and no head is read past 16 MiB.
TEST(ConfigurationHead, AHeadWithoutLineEndsIsNotReadToItsEnd) {
  const struct {
    const char* label;
    std::string bytes;
    std::int64_t most_read;
  } cases[] = {
      {"NUL bytes", std::string(24 << 20, '\0'), 64 * 1024},
      {"one long line", std::string(24 << 20, 'x'), (16 << 20) + 64 * 1024},
  };
  for (const auto& c : cases) {
    HeadReadingHost host;
    TestMachine machine(host);
    machine.WriteFile("BIG.DAT", c.bytes);
    EXPECT_FALSE(ReadsAsConfiguration(machine.files, 1, "BIG.DAT")) << c.label;
    EXPECT_LE(host.bytes_read, c.most_read) << c.label;
    EXPECT_EQ(machine.dos.OpenHandleCount(), 0) << c.label;
  }
}

TEST(ConfigurationHead, WhatCannotBeReadIsNoConfiguration) {
  TestMachine machine;
  machine.MakeDirectory("DIR");
  ASSERT_EQ(::mkfifo(machine.HostPath("PIPE.CFG").c_str(), 0600), 0);
  std::filesystem::create_symlink(machine.HostPath("GONE.CFG"), machine.HostPath("DANGLING.CFG"));
  std::filesystem::create_symlink(machine.HostPath("PIPE.CFG"), machine.HostPath("TOPIPE.CFG"));
  for (const char* name :
       {"MISSING.CFG", "DIR", "NUL", "CON", "BAD*NAME", "PIPE.CFG", "DANGLING.CFG", "TOPIPE.CFG"})
    EXPECT_FALSE(ReadsAsConfiguration(machine.files, 1, name)) << name;
  EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
}

TEST(ConfigurationHead, ALinkToAConfigurationIsTaken) {
  TestMachine machine;
  machine.WriteFile("REAL.CFG", HeadWithCount("1\r\n"));
  std::filesystem::create_symlink(machine.HostPath("REAL.CFG"), machine.HostPath("LINK.CFG"));
  EXPECT_TRUE(ReadsAsConfiguration(machine.files, 1, "LINK.CFG"));
}

// A head of long lines is judged in a few passes: the whole file, read in
// pieces that double, is still taken.
TEST(ConfigurationHead, LongLinesAreReadToTheirEnd) {
  TestMachine machine;
  std::string bytes;
  for (int line = 1; line <= 20; ++line) bytes += std::string(100000, 'x') + "\r\n";
  machine.WriteFile("LONG.CFG", bytes + "1\r\n");
  EXPECT_TRUE(ReadsAsConfiguration(machine.files, 1, "LONG.CFG"));
  machine.WriteFile("LONGER.CFG", bytes + std::string(3000000, 'y'));
  EXPECT_FALSE(ReadsAsConfiguration(machine.files, 1, "LONGER.CFG"));
}

}  // namespace
}  // namespace kelvor::testing
