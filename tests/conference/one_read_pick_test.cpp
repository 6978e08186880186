// A pick reads the configuration once, holds its lock from the read to the
// commit, writes what the reading rules give back, and leaves a count the
// final recount trusts only while the file is still the one it left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "conference/config_rewrite.h"
#include "conference_fixture.h"
#include "support/error_of.h"
#include "support/forwarding_host_file_system.h"

namespace kelvor::testing {
namespace {

// Counts the bytes read from CATLOG.CFG, and at each commit (a rename or
// a link into place) looks whether another open could lock the file.
class WatchingHost : public ForwardingHostFileSystem {
 public:
  WatchingHost() : ForwardingHostFileSystem(dos::RealHostFileSystem()) {}
  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    const int fd = ForwardingHostFileSystem::Open(path, flags, mode);
    if (path == config && (flags & dos::host_open::kCreate) != 0) ++creating_opens;
    if (fd >= 0 && path == config) config_fds.insert(fd);
    return fd;
  }
  int Close(int fd) override {
    config_fds.erase(fd);
    return ForwardingHostFileSystem::Close(fd);
  }
  std::int64_t Read(int fd, void* buffer, std::size_t size) override {
    const std::int64_t got = ForwardingHostFileSystem::Read(fd, buffer, size);
    if (got > 0 && config_fds.count(fd) != 0) bytes_read += got;
    return got;
  }
  int Rename(const std::string& from, const std::string& to) override {
    LookAtTheLock(to);
    return ForwardingHostFileSystem::Rename(from, to);
  }
  int LinkUnnamed(int fd, const std::string& path) override {
    LookAtTheLock(path);
    return ForwardingHostFileSystem::LinkUnnamed(fd, path);
  }
  std::string config;
  std::set<int> config_fds;
  std::int64_t bytes_read = 0;
  int creating_opens = 0;
  int commits = 0;
  int commits_under_lock = 0;

 private:
  void LookAtTheLock(const std::string& to) {
    if (to != config) return;
    ++commits;
    const int fd = ::open(config.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) ++commits_under_lock;
    if (fd >= 0) ::close(fd);
  }
};

class OnePick : public ::testing::Test {
 protected:
  OnePick() : machine(host), program(machine.program()) {
    host.config = machine.HostPath("CATLOG.CFG").string();
  }
  void Write(const std::string& bytes) { machine.WriteFile("CATLOG.CFG", bytes); }
  std::string Read() const { return machine.ReadFile("CATLOG.CFG"); }

  WatchingHost host;
  TestMachine machine;
  Program& program;
};

TEST_F(OnePick, ReadsTheFileOnceAndCommitsUnderTheLock) {
  const std::string before = CrLf(ConfigLines("1", 300));
  Write(before);
  CountedFile counted;
  ASSERT_TRUE(AddPathEntry(program, " title", "path", counted));
  EXPECT_EQ(host.bytes_read, static_cast<std::int64_t>(before.size()));
  EXPECT_EQ(host.commits, 1);
  EXPECT_EQ(host.commits_under_lock, 1);
  EXPECT_TRUE(counted.known);
  EXPECT_EQ(Read(), CrLf(ConfigLines("301", 300)) + " title\r\npath\r\n");
}

TEST_F(OnePick, TheRecountTrustsItsOwnCountOnlyWhileTheFileIsUnchanged) {
  Write(CrLf(ConfigLines("1", 2)));
  CountedFile counted;
  ASSERT_TRUE(AddPathEntry(program, " title", "path", counted));
  host.bytes_read = 0;
  RewriteConfigFile(program, counted);
  EXPECT_EQ(host.bytes_read, 0) << "its own count is trusted";
  // Another program writes a wrong count in place. (The size changes too:
  // the change time is only as fine as the kernel's clock tick.)
  std::string bytes = Read();
  bytes.replace(bytes.find("\r\n3\r\n") + 2, 1, "17");
  std::ofstream(host.config, std::ios::binary) << bytes;
  RewriteConfigFile(program, counted);
  EXPECT_GT(host.bytes_read, 0);
  EXPECT_EQ(Read(), CrLf(ConfigLines("3", 2)) + " title\r\npath\r\n");
}

// Files that are whole entries but not plain CR LF lines: written back as
// the reading rules take their lines, as a line-by-line copy would.
TEST_F(OnePick, LinesThatAreNotPlainAreWrittenAsTheyRead) {
  const std::string head = CrLf(ConfigLines("1", 1));
  struct Case {
    std::string name;
    std::string bytes;
    std::string after;
  };
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {"nul dropped", head + "ti" + nul + "tle\r\npath\r\n",
       CrLf(ConfigLines("3", 1)) + "title\r\npath\r\n"},
      {"last line without its end", head + "title\r\npath",
       CrLf(ConfigLines("3", 1)) + "title\r\npath\r\n"},
      {"ctrl-z ends the data", head + "title\r\npath\r\n\x1Ajunk\r\n",
       CrLf(ConfigLines("3", 1)) + "title\r\npath\r\n"},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    CountedFile counted;
    ASSERT_TRUE(AddPathEntry(program, " new", "new path", counted)) << c.name;
    EXPECT_EQ(Read(), c.after + " new\r\nnew path\r\n") << c.name;
    EXPECT_TRUE(counted.known) << c.name;
  }
}

TEST_F(OnePick, AFileOfNoWholeEntriesIsAppendedToByteForByteFromOneRead) {
  const std::string odd = CrLf(ConfigLines("1", 1)) + "odd line";
  const std::string behind_ctrl_z = CrLf(ConfigLines("1", 1)) + "odd\r\n\x1Aold tail";
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {odd, odd + "\r\n new\r\nnew path\r\n"},
      {behind_ctrl_z, CrLf(ConfigLines("1", 1)) + "odd\r\n new\r\nnew path\r\n"},
  };
  for (const auto& c : cases) {
    Write(c.before);
    host.bytes_read = 0;
    CountedFile counted;
    ASSERT_TRUE(AddPathEntry(program, " new", "new path", counted));
    EXPECT_EQ(Read(), c.after);
    EXPECT_EQ(host.bytes_read, static_cast<std::int64_t>(c.before.size()));
    EXPECT_FALSE(counted.known) << "its count is not one this process wrote";
  }
}

TEST_F(OnePick, TheLockedOpenNeverMakesTheFile) {
  Write(CrLf(ConfigLines("1", 1)));
  ASSERT_TRUE(AddPathEntry(program, " new", "new path"));
  EXPECT_EQ(host.creating_opens, 0);
  std::filesystem::remove(host.config);
  EXPECT_EQ(ErrorOf([&] { AddPathEntry(program, " new", "new path"); }), error::kFileNotFound);
  EXPECT_EQ(host.creating_opens, 0);
  EXPECT_FALSE(machine.Exists("CATLOG.CFG"));
}

}  // namespace
}  // namespace kelvor::testing
