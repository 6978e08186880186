// Links on the way to a written file: the rule that tells which may be
// followed, the walk that applies it part by part, and what the text files
// do with a refused link (nothing written, stderr names it) and with a
// link that a fresh replacement takes the place of.
#include "files/link_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "files/error_hints.h"
#include "files/sharing_refusals.h"
#include "platform/dos/dos.h"
#include "platform/dos/forwarding_host_file_system.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

using dos::HostStatus;
using dos::LinkAtEnd;

struct FollowCase {
  const char* name;
  std::uint32_t directory_mode;
  std::uint32_t directory_owner;
  std::uint32_t link_owner;
  bool followed;
};

TEST(LinkRule, FollowsAsTheKernelsProtectedSymlinksRule) {
  constexpr std::uint32_t kUser = 1000;
  const FollowCase cases[] = {
      {"own link in /tmp", 01777, 0, kUser, true},
      {"another's link in /tmp", 01777, 0, 65534, false},
      {"the directory owner's link", 01777, 42, 42, true},
      {"another's link, not sticky", 0777, 0, 65534, true},
      {"another's link, sticky but not world-writable", 01775, 0, 65534, true},
      {"another's link in a private directory", 0755, 0, 65534, true},
  };
  for (const FollowCase& c : cases) {
    HostStatus directory;
    directory.mode = c.directory_mode;
    directory.owner = c.directory_owner;
    HostStatus link;
    link.type = dos::HostEntryType::SymbolicLink;
    link.owner = c.link_owner;
    EXPECT_EQ(LinkMayBeFollowed(link, directory, kUser), c.followed) << c.name;
  }
}

// The real host, where the links named in `foreign` belong to another
// user (as if that user had made them), which no test can arrange without
// root.
class ForeignLinksHost : public dos::ForwardingHostFileSystem {
 public:
  std::set<std::string> foreign;
  int LinkStatusAt(int directory, const std::string& name, HostStatus& status) override {
    const int result = ForwardingHostFileSystem::LinkStatusAt(directory, name, status);
    if (result == 0 && status.type == dos::HostEntryType::SymbolicLink && foreign.contains(name))
      status.owner = UserId() + 1;
    return result;
  }
};

// A machine whose drive's root is a shared directory, sticky and
// world-writable, with PRIVATE/secret as the file links point at.
struct SharedLinksMachine {
  ForeignLinksHost host;
  TestMachine machine{host};
  std::filesystem::path secret = machine.HostPath("PRIVATE/secret");
  SharedLinksMachine() {
    machine.MakeDirectory("PRIVATE");
    machine.WriteFile("PRIVATE/secret", "secret\r\n");
    ::chmod(machine.root.c_str(), 01777);
  }
  void Link(const std::string& name, const std::filesystem::path& target, bool foreign) {
    std::filesystem::create_symlink(target, machine.HostPath(name));
    if (foreign) host.foreign.insert(name);
  }
  LinkWalk Walk(const std::string& relative, LinkAtEnd at_end = LinkAtEnd::Follow) {
    return WalkLinks(host, machine.HostPath(relative).string(), at_end);
  }
};

TEST(LinkWalk, RefusesAnotherUsersLinkInASharedDirectory) {
  SharedLinksMachine shared;
  shared.Link("CATLOG.CFG", shared.secret, true);
  const LinkWalk walk = shared.Walk("CATLOG.CFG");
  EXPECT_EQ(walk.result, 1);
  EXPECT_EQ(walk.refused.path, shared.machine.HostPath("CATLOG.CFG").string());
  EXPECT_EQ(walk.refused.owner, shared.host.UserId() + 1);
}

TEST(LinkWalk, FollowsWhatTheRuleAllows) {
  SharedLinksMachine shared;
  shared.Link("OWN.CFG", shared.secret, false);
  shared.machine.MakeDirectory("PRIVATE/deep");
  // A private directory: whoever could plant a link there may write it.
  shared.Link("PRIVATE/deep/OTHER.CFG", "../secret", true);
  for (const char* name : {"OWN.CFG", "PRIVATE/deep/OTHER.CFG"}) {
    const LinkWalk walk = shared.Walk(name);
    EXPECT_EQ(walk.result, 0) << name;
    EXPECT_EQ(walk.real_path, shared.secret.string()) << name;
  }
  // Another's private link to a plain file in the shared directory.
  shared.machine.WriteFile("KELVOR.DAT", "x");
  shared.Link("PRIVATE/KELVOR.DAT", shared.machine.HostPath("KELVOR.DAT"), true);
  const LinkWalk to_shared = shared.Walk("PRIVATE/KELVOR.DAT");
  EXPECT_EQ(to_shared.result, 0);
  EXPECT_EQ(to_shared.real_path, shared.machine.HostPath("KELVOR.DAT").string());
  const LinkWalk missing = shared.Walk("PRIVATE/NEW.CFG");
  EXPECT_EQ(missing.result, 0);
  EXPECT_EQ(missing.real_path, shared.machine.HostPath("PRIVATE/NEW.CFG").string());
}

TEST(LinkWalk, ChecksEveryLinkOnTheWay) {
  SharedLinksMachine shared;
  // A planted directory link, and an own private link to a planted one.
  shared.Link("LISTS", shared.machine.HostPath("PRIVATE"), true);
  shared.Link("PLANTED.CFG", shared.secret, true);
  shared.machine.MakeDirectory("MINE");
  ::chmod(shared.machine.HostPath("MINE").c_str(), 0700);
  shared.Link("MINE/CATLOG.CFG", shared.machine.HostPath("PLANTED.CFG"), false);
  for (const char* name : {"LISTS/secret", "LISTS/NEW.CFG", "MINE/CATLOG.CFG"}) {
    EXPECT_EQ(shared.Walk(name).result, 1) << name;
  }
  EXPECT_EQ(shared.Walk("MINE/CATLOG.CFG").refused.path,
            shared.machine.HostPath("PLANTED.CFG").string());
}

TEST(LinkWalk, ALinkThatIsReplacedIsNotFollowed) {
  SharedLinksMachine shared;
  shared.Link("Catlog.Dat", shared.secret, true);
  const LinkWalk walk = shared.Walk("Catlog.Dat", LinkAtEnd::Replace);
  EXPECT_EQ(walk.result, 0);
  EXPECT_EQ(walk.real_path, shared.machine.HostPath("Catlog.Dat").string());
}

TEST(LinkWalk, ALoopOfLinksEnds) {
  SharedLinksMachine shared;
  shared.Link("A.CFG", shared.machine.HostPath("B.CFG"), false);
  shared.Link("B.CFG", shared.machine.HostPath("A.CFG"), false);
  EXPECT_EQ(shared.Walk("A.CFG").result, -ELOOP);
}

// Through the text files: each write refused, the error 75 with the link
// named on stderr, root's file as it was.
TEST(LinkWalk, TheTextFilesWriteNothingThroughARefusedLink) {
  SharedLinksMachine shared;
  shared.Link("CATLOG.CFG", shared.secret, true);
  TextFiles& files = shared.machine.files;
  const auto replace = [&] { files.OpenReplacement(1, "CATLOG.CFG"); };
  const auto append = [&] { files.OpenFile(1, "CATLOG.CFG", FileMode::ForAppend); };
  const auto lock = [&] { files.OpenLocked(1, "CATLOG.CFG"); };
  for (const auto& step : {std::function<void()>(replace), std::function<void()>(append),
                           std::function<void()>(lock)}) {
    try {
      step();
      ADD_FAILURE() << "no error";
      files.CloseAllFiles();
    } catch (const ProgramError& failure) {
      EXPECT_EQ(failure.Number(), error::kPathFileAccessError);
      const std::string line = ErrorCauseLine(failure);
      EXPECT_NE(line.find(LinkRefusalText("CATLOG.CFG", shared.host.UserId() + 1)),
                std::string::npos)
          << line;
    }
    EXPECT_EQ(shared.machine.ReadFile("PRIVATE/secret"), "secret\r\n");
  }
  EXPECT_EQ(LinkRefusalText("CATLOG.CFG", 65534),
            "CATLOG.CFG is a link that uid 65534 made in a shared directory; kelvor will not "
            "write through it");
}

TEST(LinkWalk, AFreshReplacementTakesTheLinksPlace) {
  SharedLinksMachine shared;
  shared.Link("Catlog.Dat", shared.secret, true);
  TextFiles& files = shared.machine.files;
  files.OpenFreshReplacement(1, "Catlog.Dat");
  files.WriteText(1, "list", LineEnd::Yes);
  files.CommitReplacement(1);
  const std::filesystem::path list = shared.machine.HostPath("Catlog.Dat");
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(list)));
  EXPECT_EQ(shared.machine.ReadFile("Catlog.Dat"), "list\r\n");
  EXPECT_EQ(shared.machine.ReadFile("PRIVATE/secret"), "secret\r\n");
}

}  // namespace
}  // namespace kelvor
