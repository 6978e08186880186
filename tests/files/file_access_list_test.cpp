// A replacement ends with exactly the access list of the file it replaces:
// entries inherited from the directory's default list are taken off, and
// the after-check refuses a list that could not be given. A new file keeps
// what the default list gives it.
#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>

#include <filesystem>
#include <string>

#include "files/error_hints.h"
#include "files/sharing_refusals.h"
#include "platform/dos/dos.h"
#include "platform/dos/forwarding_host_file_system.h"
#include "replacement_steps.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr const char* kDefaultList = "user::rw-,user:1234:rw-,group::r--,mask::rw-,other::---";

// The host, which can also answer the list's copy without making it, as a
// file system might that takes the call and drops the list.
class ListDroppingHost : public dos::ForwardingHostFileSystem {
 public:
  bool drop_list = false;
  int CopyAccessList(const std::string& from, int fd) override {
    return drop_list ? 0 : ForwardingHostFileSystem::CopyAccessList(from, fd);
  }
};

// A machine whose drive's root gives new files an entry of user 1234;
// skipped where the file system has no access lists.
class ReplacementAccessList : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SetAclText(machine.root, kDefaultList, ACL_TYPE_DEFAULT))
      GTEST_SKIP() << "no access lists on " << machine.root;
  }

  // CATLOG.CFG as a save finds it, its list still to be given.
  std::filesystem::path OldCatlog() {
    machine.WriteFile("CATLOG.CFG", "old\r\n");
    return machine.HostPath("CATLOG.CFG");
  }

  ListDroppingHost host;
  TestMachine machine{host};
};

TEST_F(ReplacementAccessList, InheritedEntriesAreTakenOff) {
  const std::filesystem::path file = OldCatlog();
  // Made before: it has only its mode, which the default list shaped.
  ASSERT_TRUE(SetAclText(file, "user::rw-,group::r--,other::---"));
  ASSERT_EQ(::acl_extended_file(file.c_str()), 0);
  ReplaceWith(machine, "CATLOG.CFG", "new");
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "new\r\n");
  EXPECT_EQ(::acl_extended_file(file.c_str()), 0) << AclTextOf(file);
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
}

TEST_F(ReplacementAccessList, AnOwnListIsKeptExactlyMaskIncluded) {
  const std::filesystem::path file = OldCatlog();
  const std::string own = "user::rw-,user:4321:rw-,group::r--,mask::r--,other::---";
  ASSERT_TRUE(SetAclText(file, own));
  ReplaceWith(machine, "CATLOG.CFG", "new");
  EXPECT_EQ(AclTextOf(file), own);
}

TEST_F(ReplacementAccessList, ANewFileKeepsWhatTheDirectoryGives) {
  ReplaceWith(machine, "NEW.CFG", "new");
  EXPECT_NE(AclTextOf(machine.HostPath("NEW.CFG")).find("user:1234:rw-"), std::string::npos);
}

TEST_F(ReplacementAccessList, TheAfterCheckRefusesAListNotGiven) {
  host.drop_list = true;
  const std::filesystem::path file = OldCatlog();
  ASSERT_TRUE(SetAclText(file, "user::rw-,group::r--,other::---"));
  const RaisedError raised = RaisedBy([&] { ReplaceWith(machine, "CATLOG.CFG", "new"); });
  EXPECT_EQ(raised.number, error::kPathFileAccessError);
  EXPECT_EQ(raised.line,
            "kelvor: " + file.string() + ": access refused (write); " + AccessListNotKeptText());
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
  EXPECT_EQ(::acl_extended_file(file.c_str()), 0);
}

}  // namespace
}  // namespace kelvor
