// The listings of the directories used last, each kept while the
// directory's change time says nothing changed, and dropped when the program
// itself changes the directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dos/directory_listing.h"
#include "platform/dos/host_file_system.h"

namespace kelvor::dos {

// Bounded by the bytes the listings take: the one used longest ago goes
// first, and the one in use always stays, however large. While a listing is
// made, the kept ones go as it grows, so that they and the making together
// stay within the bound.
class ListingCache {
 public:
  static constexpr std::size_t kBytes = std::size_t{64} << 20;
  // Change times this close to the clock may still be followed by a change
  // that leaves them as they are: such a listing is made afresh next time.
  // A change time in whole seconds comes from a clock that counts seconds
  // (FAT's counts two): the same then holds for a good while longer.
  static constexpr std::int64_t kUnsettled = 50'000'000;                           // ns
  static constexpr std::int64_t kUnsettledInSeconds = 2'000'000'000 + kUnsettled;  // ns
  // A change time ahead of the clock (a share whose clock runs fast, a FAT
  // driver that reports a month ahead) says nothing of when the last change
  // was. Two listings this far apart under the same change time that give
  // the same names say it: by the second, the last change lies at least
  // one tick of a clock that counts two seconds behind, and any later one
  // moves the change time.
  static constexpr std::int64_t kSecondLookAfter = 2'000'000'000;  // ns

  explicit ListingCache(std::size_t byte_bound = kBytes) : byte_bound_(byte_bound) {}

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

  std::size_t KeptDirectories() const { return kept_.size(); }
  std::size_t KeptBytes() const { return kept_bytes_; }

 private:
  struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Identity&) const = default;
  };
  struct IdentityHash {
    std::size_t operator()(const Identity& identity) const {
      return static_cast<std::size_t>(identity.inode * 0x9E3779B97F4A7C15u ^ identity.device);
    }
  };
  struct Kept {
    Identity identity;
    std::int64_t changed = 0;
    bool settled = false;
    std::size_t bytes = 0;  // as last counted
    std::shared_ptr<const DirectoryListing> listing;
    // Under a change time ahead of the clock: when these names were first
    // listed under it, and their digest.
    struct {
      std::int64_t first_listed = 0;
      DirectoryListing::NamesDigest digest;
    } ahead;
  };
  using KeptList = std::list<Kept>;  // the one used last first

  Kept* Find(const Identity& identity);
  void Drop(KeptList::iterator kept);
  // Counts the bytes of the listing in use again (its look-up tables may
  // have grown since) and drops the ones used longest ago past the bound.
  void Use(KeptList::iterator kept);
  // Drops the ones used longest ago until `bytes` more fit the bound.
  void MakeRoom(std::size_t bytes);
  // Keeps a listing just made under `stamp`; `earlier` is the kept one it
  // replaces, if any.
  void Keep(const HostDirectoryStamp& stamp, std::shared_ptr<const DirectoryListing> made,
            const std::optional<Kept>& earlier);

  std::size_t byte_bound_;
  KeptList kept_;
  std::unordered_map<Identity, KeptList::iterator, IdentityHash> by_identity_;
  std::size_t kept_bytes_ = 0;
};

// The short name of `name` in `directory` (capitals of the name itself when
// the directory cannot be listed or does not hold it).
std::string ShortNameIn(HostFileSystem& host, ListingCache& cache, const std::string& directory,
                        const std::string& name);

}  // namespace kelvor::dos
