#include "platform/dos/host_access_lists.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <type_traits>

namespace kelvor::dos {
namespace {

struct AclFree {
  void operator()(void* list) const { ::acl_free(list); }
};
using OwnedAcl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

// A file system that keeps no lists answers so.
bool KeepsNoLists(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// The list `from` has: its extended list, or the minimal one of its mode.
int AccessListOf(const std::string& from, OwnedAcl& list) {
  const int extended = ::acl_extended_file(from.c_str());
  if (extended < 0) return -errno;
  if (extended > 0) {
    list.reset(::acl_get_file(from.c_str(), ACL_TYPE_ACCESS));
  } else {
    struct stat status {};
    if (::stat(from.c_str(), &status) < 0) return -errno;
    list.reset(::acl_from_mode(status.st_mode));
  }
  return list ? 0 : -errno;
}

}  // namespace

int CopyHostAccessList(const std::string& from, int fd) {
  // Neither has more than its permission bits: the mode says it all.
  const int from_extended = ::acl_extended_file(from.c_str());
  if (from_extended < 0 && KeepsNoLists(errno)) return 0;
  if (from_extended == 0) {
    const int inherited = ::acl_extended_fd(fd);
    if (inherited == 0 || (inherited < 0 && KeepsNoLists(errno))) return 0;
  }
  OwnedAcl list;
  if (const int result = AccessListOf(from, list); result < 0)
    return KeepsNoLists(-result) ? 0 : result;
  if (::acl_set_fd(fd, list.get()) == 0) return 0;
  return KeepsNoLists(errno) ? 0 : -errno;
}

int SameHostAccessList(const std::string& from, int fd) {
  OwnedAcl wanted;
  if (const int result = AccessListOf(from, wanted); result < 0)
    return KeepsNoLists(-result) ? 1 : result;
  const OwnedAcl now(::acl_get_fd(fd));
  if (!now) return KeepsNoLists(errno) ? 1 : -errno;
  const int compared = ::acl_cmp(wanted.get(), now.get());
  if (compared < 0) return -errno;
  return compared == 0 ? 1 : 0;
}

}  // namespace kelvor::dos
