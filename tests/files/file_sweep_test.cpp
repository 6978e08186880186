// Scratch files of replacements where the host has no unnamed files: their
// names carry the machine and the process, and the first replacement in a
// directory removes those of this machine's processes that are gone, and
// nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/scratch_names.h"
#include "support/faulty_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor::dos {
namespace {

// A process id that no process has (one that has just ended).
int GoneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return static_cast<int>(child);
}

TEST(DosFiles, LeftoversOfProcessesThatAreGoneAreRemoved) {
  for (const bool unnamed : {true, false}) {
    FaultyHostFileSystem host(RealHostFileSystem());
    TestMachine machine(host);
    if (!unnamed) host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
    const std::string gone = std::to_string(GoneProcess());
    const std::string running = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    const std::string machine_name = RealHostFileSystem().MachineName();
    const std::string here = ".kelvor-" + machine_name + "-";
    const std::string removed[] = {
        here + gone + "-0123abcd.$$$",
        ".kelvor-" + gone + "-0123abcd.$$$",  // the older form, without the machine
    };
    const std::string kept[] = {
        ".kelvor-other-host-" + gone + "-0123abcd.$$$",  // another machine's process ids
        ".kelvor-" + machine_name + "x-" + gone + "-0123abcd.$$$",
        here + running + "-0123abcd.$$$",
        here + own + "-0123abcd.$$$",
        ".kelvor--" + gone + "-0123abcd.$$$",
        ".kelvor-a.b-" + gone + "-0123abcd.$$$",
        ".kelvor-" + running + "-0123abcd.$$$",  // its process still runs
        ".kelvor-" + own + "-0123abcd.$$$",      // this process's own
        ".kelvor-" + gone + "-0123ABCD.$$$",     // not exactly the form
        ".kelvor-" + gone + "-0123abc.$$$",
        ".kelvor-0" + gone + "-0123abcd.$$$",
        ".kelvor-0123abcd.$$$",
        ".kelvor-" + gone + "-0123abcd.$$$.txt",
        "kelvor-" + gone + "-0123abcd.$$$",
        ".kelvor-" + gone + "-1123abcd.$$$",  // another user's
        ".kelvor-" + gone + "-2123abcd.$$$",  // a link
        ".kelvor-" + gone + "-3123abcd.$$$",  // a directory
    };
    for (const std::string& name : removed) machine.WriteFile(name, "left");
    for (const std::string& name : kept) {
      if (name.starts_with(".kelvor-" + gone + "-2")) {
        std::filesystem::create_symlink(machine.HostPath("cfg.txt"), machine.HostPath(name));
      } else if (name.starts_with(".kelvor-" + gone + "-3")) {
        machine.MakeDirectory(name);
      } else {
        machine.WriteFile(name, "left");
      }
    }
    const std::string other_user = ".kelvor-" + gone + "-1123abcd.$$$";
    if (lchown(machine.HostPath(other_user).c_str(), getuid() + 1, getgid()) != 0)
      std::filesystem::remove(machine.HostPath(other_user));  // not allowed to give it away
    machine.WriteFile("cfg.txt", "old");
    OpenedFile file;
    ASSERT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::None);
    ASSERT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
    for (const std::string& name : removed) EXPECT_FALSE(machine.Exists(name)) << name;
    for (const std::string& name : kept) {
      if (name != other_user || getuid() == 0) {
        EXPECT_TRUE(machine.Exists(name)) << name;
      }
    }
  }
}

TEST(DosFiles, ScratchNamesCarryTheMachineAndTheProcess) {
  std::string name = ScratchFileName("bbs-1", 4321, 0xab);
  EXPECT_EQ(name, ".kelvor-bbs-1-4321-000000ab.$$$");
  const std::optional<ScratchOwner> owner = ScratchOwnerOf(name);
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->machine, "bbs-1");
  EXPECT_EQ(owner->process_id, 4321);
  // What a replacement without unnamed files makes is one of those.
  FaultyHostFileSystem host(RealHostFileSystem());
  TestMachine named(host);
  named.WriteFile("cfg.txt", "old");
  host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
  OpenedFile file;
  ASSERT_EQ(named.dos.OpenReplacement("cfg.txt", file), DosError::None);
  for (const auto& entry : std::filesystem::directory_iterator(named.root)) {
    if (entry.path().filename() != "cfg.txt") name = entry.path().filename();
  }
  const std::optional<ScratchOwner> made = ScratchOwnerOf(name);
  ASSERT_TRUE(made) << name;
  EXPECT_EQ(made->machine, RealHostFileSystem().MachineName());
  EXPECT_EQ(made->process_id, getpid());
  EXPECT_EQ(named.dos.Close(file.handle), DosError::None);
}

}  // namespace
}  // namespace kelvor::dos
