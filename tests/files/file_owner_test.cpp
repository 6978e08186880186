// A replacement keeps the owner, group and mode of the file it replaces, or
// replaces nothing: refusals of file systems without owners and modes pass
// when the new file has them anyway, and a new file that would belong to
// someone else is dropped with the old file as it was.
#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "console/error.h"
#include "platform/dos/dos.h"
#include "replacement_steps.h"
#include "support/case_names.h"
#include "support/faulty_host_file_system.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor::dos {
namespace {

// The faulty host, which also says that files named `foreign` belong to
// the user after this one (as on a disk where someone else wrote them).
class ForeignOwnerHost : public FaultyHostFileSystem {
 public:
  using FaultyHostFileSystem::FaultyHostFileSystem;
  std::string foreign;
  int Status(const std::string& path, HostStatus& status) override {
    const int result = FaultyHostFileSystem::Status(path, status);
    if (result == 0 && !foreign.empty() && path.ends_with(foreign)) status.owner += 1;
    return result;
  }
};

struct OwnerCase {
  std::string name;
  HostCall call;  // the call that is refused
  int error;      // 0: nothing refused
  std::filesystem::perms mode;
  bool foreign;  // the old file belongs to someone else
  DosError expected;
};

class ReplacementOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(ReplacementOwner, IsKeptOrNothingChanges) {
  const OwnerCase& c = GetParam();
  for (const bool unnamed : {true, false}) {
    ForeignOwnerHost host(RealHostFileSystem());
    TestMachine machine(host);
    machine.WriteFile("cfg.txt", "old");
    std::filesystem::permissions(machine.HostPath("cfg.txt"), c.mode);
    if (c.foreign) host.foreign = "/cfg.txt";
    if (!unnamed) host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
    // Refused as root is refused too: a foreign owner cannot be given.
    if (c.foreign) host.Fail(HostCall::SetOwner, EPERM);
    if (c.error != 0) host.Fail(c.call, c.error);
    OpenedFile file;
    ASSERT_EQ(machine.dos.OpenReplacement("cfg.txt", file), DosError::None);
    std::size_t moved = 0;
    ASSERT_EQ(machine.dos.Write(file.handle, "new", 3, moved), DosError::None);
    EXPECT_EQ(machine.dos.CommitReplacement(file.handle), c.expected) << unnamed;
    const bool replaced = c.expected == DosError::None;
    EXPECT_EQ(machine.ReadFile("cfg.txt"), replaced ? "new" : "old") << unnamed;
    EXPECT_EQ(std::filesystem::status(machine.HostPath("cfg.txt")).permissions(), c.mode);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.root),
                            std::filesystem::directory_iterator()),
              1)
        << unnamed;
    EXPECT_EQ(machine.dos.OpenHandleCount(), 0);
  }
}

using std::filesystem::perms;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacementOwner,
    ::testing::Values(
        OwnerCase{"all kept", HostCall::SetOwner, 0, perms(0640), false, DosError::None},
        OwnerCase{"set id and sticky bits kept", HostCall::SetOwner, 0, perms(06751), false,
                  DosError::None},
        // FAT and shares refuse, and give every file the same owner.
        OwnerCase{"owner refused but the same", HostCall::SetOwner, EPERM, perms(0644), false,
                  DosError::None},
        OwnerCase{"mode refused but the same", HostCall::SetMode, ENOSYS, perms(0600), false,
                  DosError::None},
        OwnerCase{"access list refused", HostCall::CopyAccessList, EOPNOTSUPP, perms(0644), false,
                  DosError::None},
        OwnerCase{"mode refused and not the same", HostCall::SetMode, ENOSYS, perms(0644), false,
                  DosError::OwnerNotKept},
        OwnerCase{"another user's file", HostCall::SetOwner, 0, perms(0664), true,
                  DosError::OwnerNotKept},
        OwnerCase{"mode fails", HostCall::SetMode, EIO, perms(0644), false, DosError::AccessDenied},
        OwnerCase{"owner check fails", HostCall::FileStatus, EIO, perms(0644), false,
                  DosError::AccessDenied},
        OwnerCase{"old owner unknown", HostCall::Status, EIO, perms(0644), false,
                  DosError::AccessDenied}),
    LabelledCaseName());

TEST(ReplacementOwner, TheAccessListIsKept) {
  for (const bool unnamed : {true, false}) {
    FaultyHostFileSystem host(RealHostFileSystem());
    TestMachine machine(host);
    if (!unnamed) host.Fail(HostCall::OpenUnnamed, EOPNOTSUPP);
    machine.WriteFile("cfg.txt", "old");
    const std::filesystem::path file = machine.HostPath("cfg.txt");
    const std::string wanted = "user::rw-,user:65534:rw-,group::r--,mask::rw-,other::---";
    const acl_t list = ::acl_from_text(wanted.c_str());
    ASSERT_NE(list, nullptr);
    const int set = ::acl_set_file(file.c_str(), ACL_TYPE_ACCESS, list);
    ::acl_free(list);
    if (set != 0) GTEST_SKIP() << "no access lists on " << machine.root;
    OpenedFile replacement;
    ASSERT_EQ(machine.dos.OpenReplacement("cfg.txt", replacement), DosError::None);
    EXPECT_EQ(machine.dos.CommitReplacement(replacement.handle), DosError::None);
    EXPECT_EQ(::acl_extended_file(file.c_str()), 1) << unnamed;
    EXPECT_EQ(AclTextOf(file), wanted) << unnamed;
  }
}

TEST(ReplacementOwner, ANewFileGetsTheModeOfNewFiles) {
  TestMachine machine;
  const mode_t mask = ::umask(022);
  OpenedFile file;
  ASSERT_EQ(machine.dos.OpenReplacement("new.txt", file), DosError::None);
  EXPECT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status(machine.HostPath("new.txt")).permissions(), perms(0644));
}

// CATLOG.CFG saved again on `host`, which refuses to give a file its
// owner: the error and its stderr line (<C> for drive C:'s host
// directory), and the old file as it was.
void ExpectRefusedSaveOfCatlog(FaultyHostFileSystem& host, const std::string& line) {
  TestMachine machine(host);
  machine.WriteFile("CATLOG.CFG", "old\r\n");
  host.Fail(HostCall::SetOwner, EPERM);
  const RaisedError raised = RaisedBy([&] { ReplaceWith(machine, "CATLOG.CFG", "new"); });
  EXPECT_EQ(raised.number, error::kPathFileAccessError);
  EXPECT_EQ(raised.line, OnDriveC(line, machine.root));
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
}

TEST(ReplacementOwner, TheRefusalNamesTheOwnerOnStderr) {
  ForeignOwnerHost host(RealHostFileSystem());
  host.foreign = "/CATLOG.CFG";
  const std::string owner = RealHostFileSystem().UserName(::geteuid() + 1);
  ExpectRefusedSaveOfCatlog(host, "kelvor: <C>/CATLOG.CFG: access refused (write); belongs to " +
                                      owner + "; kelvor could not keep its owner; run kelvor as " +
                                      owner + " or as root");
}

// The faulty host, which says that the file belongs to the group after this
// process's (as on a disk where another group's member wrote it).
class ForeignGroupHost : public FaultyHostFileSystem {
 public:
  using FaultyHostFileSystem::FaultyHostFileSystem;
  int Status(const std::string& path, HostStatus& status) override {
    const int result = FaultyHostFileSystem::Status(path, status);
    if (result == 0 && path.ends_with("/CATLOG.CFG")) status.group += 1;
    return result;
  }
};

// The owner is kept, the group is not: the hint names the group, not the
// owner the user already is.
TEST(ReplacementOwner, TheRefusalNamesTheGroupItCouldNotKeep) {
  ForeignGroupHost host(RealHostFileSystem());
  const std::string group = RealHostFileSystem().GroupName(::getegid() + 1);
  ExpectRefusedSaveOfCatlog(
      host, "kelvor: <C>/CATLOG.CFG: access refused (write); belongs to group " + group +
                "; kelvor could not keep its group; run kelvor as a member of " + group +
                " or as root");
}

}  // namespace
}  // namespace kelvor::dos
