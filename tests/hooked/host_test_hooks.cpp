/*
 * Puts each write-path call between two steps: Before numbers it and may end the process there,
 * the inner host does the work, and After notes the number and the time and hands the result on
 * unchanged. Plain reads bypass both steps. One counter serves the whole wrapper, so a test can
 * read the total from one run and then kill later runs of the same work at 1, 2, 3 and so on.
 */
#include "hooked/host_test_hooks.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "platform/dos/forwarding_host_file_system.h"

namespace kelvor::dos {
namespace {

class TestHookHost : public ForwardingHostFileSystem {
 public:
  TestHookHost(HostFileSystem& inner, bool no_unnamed, long kill_at, int count_fd)
      : ForwardingHostFileSystem(inner),
        no_unnamed_(no_unnamed),
        kill_at_(kill_at),
        count_fd_(count_fd) {}
  // Closed with the system's own call, not Close, since the count file is not part of the counted
  // work.
  ~TestHookHost() override {
    if (count_fd_ >= 0) ::close(count_fd_);
  }

  int Open(const std::string& path, unsigned flags, std::uint32_t mode) override {
    if ((flags & host_open::kWrite) == 0) return ForwardingHostFileSystem::Open(path, flags, mode);
    Before();
    const int fd = ForwardingHostFileSystem::Open(path, flags, mode);
    if (fd >= 0) writing_.insert(fd);
    return After(fd);
  }
  int OpenUnnamed(const std::string& directory, std::uint32_t mode) override {
    // The refusal comes before the counting, so a refused call takes no number and leaves the
    // count file as it was.
    if (no_unnamed_) return -EOPNOTSUPP;
    Before();
    const int fd = ForwardingHostFileSystem::OpenUnnamed(directory, mode);
    if (fd >= 0) writing_.insert(fd);
    return After(fd);
  }
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    Before();
    return After(ForwardingHostFileSystem::Write(fd, buffer, size));
  }
  int Truncate(int fd, std::int64_t size) override {
    Before();
    return After(ForwardingHostFileSystem::Truncate(fd, size));
  }
  int Sync(int fd) override {
    Before();
    return After(ForwardingHostFileSystem::Sync(fd));
  }
  int Close(int fd) override {
    // Erasing both asks and forgets: a descriptor that was not opened for writing closes
    // uncounted, and a number the system hands out again for a read is not mistaken for the old
    // one.
    if (writing_.erase(fd) == 0) return ForwardingHostFileSystem::Close(fd);
    Before();
    return After(ForwardingHostFileSystem::Close(fd));
  }
  int SetMode(int fd, std::uint32_t mode) override {
    Before();
    return After(ForwardingHostFileSystem::SetMode(fd, mode));
  }
  int SetOwner(int fd, std::uint32_t user, std::uint32_t group) override {
    Before();
    return After(ForwardingHostFileSystem::SetOwner(fd, user, group));
  }
  int CopyAccessList(const std::string& from, int fd) override {
    Before();
    return After(ForwardingHostFileSystem::CopyAccessList(from, fd));
  }
  int LinkUnnamed(int fd, const std::string& path) override {
    Before();
    return After(ForwardingHostFileSystem::LinkUnnamed(fd, path));
  }
  int Rename(const std::string& from, const std::string& to) override {
    Before();
    return After(ForwardingHostFileSystem::Rename(from, to));
  }
  int Remove(const std::string& path) override {
    Before();
    return After(ForwardingHostFileSystem::Remove(path));
  }
  int SyncDirectory(const std::string& path) override {
    Before();
    return After(ForwardingHostFileSystem::SyncDirectory(path));
  }

 private:
  void Before() {
    // The count rises first, so the first call is 1 and a kill number of 0 never matches. With 3,
    // calls 1 and 2 finish and the third never reaches the inner host. SIGKILL cannot be caught,
    // so no destructor or exit handler tidies up.
    if (++calls_ == kill_at_) ::kill(::getpid(), SIGKILL);
  }
  template <typename Result>
  Result After(Result result) {
    if (count_fd_ >= 0) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      char line[64];
      const int length = std::snprintf(
          line, sizeof line, "%ld %lld\n", calls_,
          static_cast<long long>(now.tv_sec) * 1'000'000'000 + static_cast<long long>(now.tv_nsec));
      // Emptied and written at offset 0 each time, so the file holds one line and no tail of an
      // older one.
      if (::ftruncate(count_fd_, 0) == 0 && length > 0)
        (void)!::pwrite(count_fd_, line, static_cast<std::size_t>(length), 0);
    }
    return result;
  }

  bool no_unnamed_;
  long kill_at_;
  int count_fd_;
  long calls_ = 0;
  std::set<int> writing_;
};

}  // namespace

std::unique_ptr<HostFileSystem> HostWithTestHooks(HostFileSystem& inner) {
  const char* no_unnamed = std::getenv("KELVOR_TEST_NO_UNNAMED");
  const char* kill_at = std::getenv("KELVOR_TEST_KILL_AT");
  const char* count_file = std::getenv("KELVOR_TEST_CALL_COUNT");
  const bool refuse = no_unnamed != nullptr && std::string(no_unnamed) == "1";
  const long kill = kill_at != nullptr ? std::atol(kill_at) : 0;
  int count_fd = -1;
  if (count_file != nullptr && count_file[0] != '\0')
    count_fd = ::open(count_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (!refuse && kill <= 0 && count_fd < 0) return nullptr;
  return std::make_unique<TestHookHost>(inner, refuse, kill, count_fd);
}

}  // namespace kelvor::dos
