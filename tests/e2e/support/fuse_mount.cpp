#include "e2e/support/fuse_mount.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace kelvor::e2e {
namespace {

// Runs a program with its output thrown away; whether it exited 0.
bool Run(const std::vector<std::string>& command) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Below stdio, whose buffer still holds the parent's output.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0)
      ::_exit(127);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Mounted(const std::filesystem::path& point) {
  return Run({"mountpoint", "-q", point.string()});
}

}  // namespace

std::unique_ptr<FuseMount> FuseMount::Make(Kind kind, std::string& problem) {
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    problem = "no /dev/fuse";
    return nullptr;
  }
  std::random_device random;
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() /
      ("kelvor-fuse-" + std::to_string(random()) + std::to_string(random()));
  std::unique_ptr<FuseMount> mount(new FuseMount(work));
  std::filesystem::create_directories(mount->point_);
  bool made = false;
  if (kind == Kind::Passthrough || kind == Kind::ReadOnlyPassthrough) {
    std::filesystem::create_directories(mount->Backing());
    std::vector<std::string> command = {"bindfs"};
    if (kind == Kind::ReadOnlyPassthrough) command.push_back("-r");
    command.push_back(mount->Backing().string());
    command.push_back(mount->point_.string());
    made = Run(command);
    if (!made) problem = "bindfs failed (Debian package bindfs)";
  } else {
    const std::string image = (work / "fat.img").string();
    made = Run({"mkfs.fat", "-C", "-F", "16", image, "16384"});
    if (!made) problem = "mkfs.fat failed (Debian package dosfstools)";
    made = made && Run({"fusefat", "-o", "rw+", image, mount->point_.string()});
    if (!made && problem.empty()) problem = "fusefat failed (Debian package fusefat)";
  }
  mount->mounted_ = made && Mounted(mount->point_);
  if (!mount->mounted_) {
    if (problem.empty()) problem = "the mount did not appear";
    return nullptr;  // the destructor cleans up
  }
  return mount;
}

FuseMount::~FuseMount() {
  // A file system daemon may still hold the mount for a moment after the
  // program's last file is closed: ask again until it lets go.
  if (mounted_) {
    for (int attempt = 0; attempt < 200 && Mounted(point_); ++attempt) {
      if (Run({"fusermount", "-u", point_.string()})) break;
      ::usleep(10'000);
    }
  }
  // Never remove through a mount that is still there.
  if (Mounted(point_)) return;
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
}

bool MountsRequired() {
  const char* ci = std::getenv("CI");
  // A machine without the FUSE device cannot mount at all: nothing to fail.
  return ci != nullptr && std::string(ci) == "true" && ::access("/dev/fuse", R_OK | W_OK) == 0;
}

}  // namespace kelvor::e2e
