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
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr const char* kDefaultList = "user::rw-,user:1234:rw-,group::r--,mask::rw-,other::---";

// A machine whose drive's root gives new files an entry of user 1234.
struct InheritingMachine {
  dos::ForwardingHostFileSystem host;
  TestMachine machine{host};
  bool lists = SetAclText(machine.root, kDefaultList, ACL_TYPE_DEFAULT);
};

TEST(ReplacementAccessList, InheritedEntriesAreTakenOff) {
  InheritingMachine inheriting;
  if (!inheriting.lists) GTEST_SKIP() << "no access lists on " << inheriting.machine.root;
  TestMachine& machine = inheriting.machine;
  machine.WriteFile("CATLOG.CFG", "old\r\n");
  const std::filesystem::path file = machine.HostPath("CATLOG.CFG");
  // Made before: it has only its mode, which the default list shaped.
  ASSERT_TRUE(SetAclText(file, "user::rw-,group::r--,other::---"));
  ASSERT_EQ(::acl_extended_file(file.c_str()), 0);
  ReplaceWith(machine, "CATLOG.CFG", "new");
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "new\r\n");
  EXPECT_EQ(::acl_extended_file(file.c_str()), 0) << AclTextOf(file);
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
}

TEST(ReplacementAccessList, AnOwnListIsKeptExactlyMaskIncluded) {
  InheritingMachine inheriting;
  if (!inheriting.lists) GTEST_SKIP() << "no access lists on " << inheriting.machine.root;
  TestMachine& machine = inheriting.machine;
  machine.WriteFile("CATLOG.CFG", "old\r\n");
  const std::filesystem::path file = machine.HostPath("CATLOG.CFG");
  const std::string own = "user::rw-,user:4321:rw-,group::r--,mask::r--,other::---";
  ASSERT_TRUE(SetAclText(file, own));
  ReplaceWith(machine, "CATLOG.CFG", "new");
  EXPECT_EQ(AclTextOf(file), own);
}

TEST(ReplacementAccessList, ANewFileKeepsWhatTheDirectoryGives) {
  InheritingMachine inheriting;
  if (!inheriting.lists) GTEST_SKIP() << "no access lists on " << inheriting.machine.root;
  ReplaceWith(inheriting.machine, "NEW.CFG", "new");
  EXPECT_NE(AclTextOf(inheriting.machine.HostPath("NEW.CFG")).find("user:1234:rw-"),
            std::string::npos);
}

// A host that answers the list's copy without making it, as a file system
// might that takes the call and drops the list.
class DroppedListHost : public dos::ForwardingHostFileSystem {
 public:
  int CopyAccessList(const std::string&, int) override { return 0; }
};

TEST(ReplacementAccessList, TheAfterCheckRefusesAListNotGiven) {
  DroppedListHost host;
  TestMachine machine(host);
  if (!SetAclText(machine.root, kDefaultList, ACL_TYPE_DEFAULT))
    GTEST_SKIP() << "no access lists on " << machine.root;
  machine.WriteFile("CATLOG.CFG", "old\r\n");
  const std::filesystem::path file = machine.HostPath("CATLOG.CFG");
  ASSERT_TRUE(SetAclText(file, "user::rw-,group::r--,other::---"));
  machine.files.OpenReplacement(1, "CATLOG.CFG");
  machine.files.WriteText(1, "new", LineEnd::Yes);
  try {
    machine.files.CommitReplacement(1);
    ADD_FAILURE() << "no error";
  } catch (const ProgramError& failure) {
    EXPECT_EQ(failure.Number(), error::kPathFileAccessError);
    EXPECT_EQ(ErrorCauseLine(failure),
              "kelvor: " + file.string() + ": access refused (write); " + AccessListNotKeptText());
  }
  EXPECT_EQ(machine.ReadFile("CATLOG.CFG"), "old\r\n");
  EXPECT_EQ(::acl_extended_file(file.c_str()), 0);
}

}  // namespace
}  // namespace kelvor
