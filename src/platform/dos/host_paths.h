// Host paths as lists of names, and one directory's names in sorted order with
// their short names: what the DOS layer matches the parts of a DOS path
// against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_file_system.h"

namespace kelvor::dos {

// "/srv//bbs/./x/../y" -> {"srv", "bbs", "y"} (lexically; ".." above the
// root stays at the root).
std::vector<std::string> SplitHostPath(std::string_view path);
// {"srv", "bbs"} below "/data" -> "/data/srv/bbs"; nothing below "/" -> "/".
std::string JoinHostPath(std::string_view root, const std::vector<std::string>& parts,
                         std::size_t count = static_cast<std::size_t>(-1));

// One directory's entries in sorted host-name order, with their short names
// and the kinds its listing told.
struct DirectoryListing {
  std::vector<std::string> names;        // sorted byte by byte
  std::vector<std::string> short_names;  // parallel to names
  std::vector<HostListedKind> kinds;     // parallel to names

  // The entry a typed part names: the same host name, else the same name in
  // another case (the first in sorted order), else the same short name.
  std::optional<std::size_t> Match(std::string_view part) const;
  // The entry of that exact host name.
  std::optional<std::size_t> Find(std::string_view name) const;

 private:
  // Built at the first look-up that needs them: entry numbers by capitals
  // (then by number), and by short name.
  mutable std::vector<std::uint32_t> by_capitals_;
  mutable std::vector<std::uint32_t> by_short_name_;
};

// Lists, sorts and names a directory afresh. 0 or -errno.
int ListSorted(HostFileSystem& host, const std::string& directory, DirectoryListing& listing);

// The listings of the directories used last, each kept while the directory's
// change time says nothing changed, and dropped when the program itself
// changes the directory. A few directories, or a bounded number of names in
// all, whichever comes first; the one used longest ago goes first.
class ListingCache {
 public:
  static constexpr std::size_t kDirectories = 8;
  static constexpr std::size_t kNames = 250'000;
  // Change times this close to the clock may still be followed by a change
  // that leaves them as they are: such a listing is made afresh next time.
  static constexpr std::int64_t kUnsettled = 50'000'000;  // ns

  // The listing of `directory` (0) or -errno; made afresh when it changed
  // (`fresh` says whether it was).
  int Listing(HostFileSystem& host, const std::string& directory,
              std::shared_ptr<const DirectoryListing>& listing, bool* fresh = nullptr);
  // A kept listing that proved wrong (a name it holds is gone, or one it
  // lacks is there): made afresh.
  int Relist(HostFileSystem& host, const std::string& directory,
             std::shared_ptr<const DirectoryListing>& listing);
  // The program created, renamed or removed something in `directory`.
  void Forget(HostFileSystem& host, const std::string& directory);

  // Around the program's replacement of an existing entry `name`, which
  // leaves the names as they were: a listing that was right just before is
  // right just after, and is kept under the directory's new change time.
  struct Mark {
    bool kept_and_current = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
  };
  Mark BeforeReplacing(HostFileSystem& host, const std::string& directory);
  void AfterReplacing(HostFileSystem& host, const std::string& directory, const Mark& mark,
                      std::string_view name);
  void Clear() { kept_.clear(); }
  std::size_t KeptDirectories() const { return kept_.size(); }

 private:
  struct Kept {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0;
    bool settled = false;
    std::uint64_t last_use = 0;
    std::shared_ptr<const DirectoryListing> listing;
  };
  void Evict();
  Kept* Find(std::uint64_t device, std::uint64_t inode);

  std::vector<Kept> kept_;
  std::uint64_t uses_ = 0;
};

// The short name of `name` in `directory` (capitals of the name itself when
// the directory cannot be listed or does not hold it).
std::string ShortNameIn(HostFileSystem& host, ListingCache& cache, const std::string& directory,
                        const std::string& name);

}  // namespace kelvor::dos
