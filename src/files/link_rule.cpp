/*
 * Resolves an absolute host path by hand, so that each link can be judged before it is followed.
 * WalkLinks keeps the parts still to walk in a queue and the directory reached so far in
 * `current`; a followed link puts its target's parts at the front of the queue. The walk ends when
 * the queue is empty, at the first missing name, at a refused link or at an error.
 */
#include "files/link_rule.h"

#include <cerrno>
#include <deque>
#include <string_view>

#include "platform/dos/host_paths.h"

namespace kelvor {
namespace {

constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kWritableByOthers = 0002;
// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The parts are gathered apart first so
// that they keep their order in front: "x/y" before a pending "c" gives x, y, c.
void AppendParts(std::deque<std::string>& pending, std::string_view path, bool in_front) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (in_front) {
    pending.insert(pending.begin(), parts.begin(), parts.end());
  } else {
    pending.insert(pending.end(), parts.begin(), parts.end());
  }
}

std::string Joined(const std::string& directory, const std::string& name) {
  std::string joined = directory;
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  joined += name;
  return joined;
}

// The status of `name` in `directory` (not following it) and, for a link,
// of the directory itself and the link's target, by one descriptor of the
// directory: what the check compares.
int StatusesAt(dos::HostFileSystem& host, const std::string& directory, const std::string& name,
               dos::HostStatus& entry, dos::HostStatus& holder, std::string& target) {
  // With one descriptor the link and its directory's status belong together even if the
  // directory's path is renamed between the calls. `holder` and `target` are filled only for a
  // link.
  const int fd = host.OpenDirectory(directory);
  if (fd < 0) return fd;
  int result = host.LinkStatusAt(fd, name, entry);
  if (result == 0 && entry.type == dos::HostEntryType::SymbolicLink) {
    result = host.FileStatus(fd, holder);
    if (result == 0) result = host.ReadLinkAt(fd, name, target);
  }
  host.Close(fd);
  return result;
}

}  // namespace

bool LinkMayBeFollowed(const dos::HostStatus& link, const dos::HostStatus& directory,
                       std::uint32_t user) {
  // Both bits are needed: mode 01777 is shared, 0755 and 0777 are not, and there any link may be
  // followed.
  const bool shared = (directory.mode & kSticky) != 0 && (directory.mode & kWritableByOthers) != 0;
  return !shared || link.owner == user || link.owner == directory.owner;
}

LinkWalk WalkLinks(dos::HostFileSystem& host, const std::string& path, dos::LinkAtEnd at_end) {
  LinkWalk walk;
  std::deque<std::string> pending;
  AppendParts(pending, path, false);
  const std::uint32_t user = host.UserId();
  std::string current = "/";
  int links = 0;
  while (!pending.empty()) {
    const std::string part = pending.front();
    pending.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      // `current` has its links resolved already, so this is the real parent: with /a a link to
      // /x/y, "/a/.." becomes /x.
      current = dos::ParentOf(current);
      continue;
    }
    dos::HostStatus entry;
    dos::HostStatus holder;
    std::string target;
    const int result = StatusesAt(host, current, part, entry, holder, target);
    // A link whose target is missing ends here too, with the target's path as the result.
    if (result == -ENOENT) {
      // A new name: nothing below it can be a link yet.
      current = Joined(current, part);
      for (const std::string& rest : pending) current = Joined(current, rest);
      break;
    }
    if (result < 0) {
      walk.result = result;
      return walk;
    }
    const bool link = entry.type == dos::HostEntryType::SymbolicLink;
    // With Replace, a link as the last part is itself the name to be replaced, so it is neither
    // checked nor followed.
    if (!link || (pending.empty() && at_end == dos::LinkAtEnd::Replace)) {
      current = Joined(current, part);
      continue;
    }
    if (!LinkMayBeFollowed(entry, holder, user)) {
      walk.result = 1;
      walk.refused = RefusedLink{Joined(current, part), entry.owner};
      return walk;
    }
    // Counted over the whole walk: two links that lead to each other would refill the queue
    // without end. The 41st link gives -ELOOP.
    if (++links > kMostLinks) {
      walk.result = -ELOOP;
      return walk;
    }
    // A relative target starts from `current`, which is still the directory holding the link: /a/l
    // with target "../b" leads to /b.
    if (!target.empty() && target.front() == '/') current.assign(1, '/');
    AppendParts(pending, target, true);
  }
  walk.real_path = current;
  return walk;
}

}  // namespace kelvor
