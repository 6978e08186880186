// One directory's entries as the DOS layer keeps them: the names side by
// side in one block, a short name and kind of 12 bytes each, and 32-bit
// offsets. The subdirectories the listing told come first, then the rest,
// each part in sorted host-name order, so that a find hands out
// subdirectories before files without a status call to sort them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_file_system.h"
#include "platform/dos/listing_buffer.h"
#include "platform/dos/short_names.h"

namespace kelvor::dos {

// Told, as a listing is being made, the most memory the making will hold as
// far as the names so far tell: the caller can make room for it before it
// is taken.
using MakingRoom = std::function<void(std::size_t bytes)>;

class DirectoryListing {
 public:
  std::size_t size() const { return entries_.size(); }
  // Entries [0, Subdirectories()) are those the listing told were
  // subdirectories.
  std::size_t Subdirectories() const { return subdirectories_; }
  std::string_view Name(std::size_t i) const { return Names()[i]; }
  const FcbName& ShortForm(std::size_t i) const { return entries_[i].short_name; }
  // "CATLOG.CFG"; "" for a name past the last alias of its stem.
  std::string ShortName(std::size_t i) const { return ShortNameText(ShortForm(i)); }
  HostListedKind Kind(std::size_t i) const { return entries_[i].kind; }

  // The entry a typed part names: the same host name, else the same name in
  // another case (the first in sorted order), else the same short name.
  std::optional<std::size_t> Match(std::string_view part) const;
  // The entry of that exact host name.
  std::optional<std::size_t> Find(std::string_view name) const;
  // The host names that start with `prefix`.
  std::vector<std::string> NamesStartingWith(std::string_view prefix) const;

  // The memory the listing holds, its look-up tables included.
  std::size_t Bytes() const;

  // A digest of the names and their kinds: two listings of the same names
  // have the same one, and two of different names all but surely not.
  struct NamesDigest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const NamesDigest&) const = default;
  };
  NamesDigest Digest() const;

  // Lists, sorts and names a directory afresh. 0 or -errno.
  friend int ListSorted(HostFileSystem& host, const std::string& directory,
                        DirectoryListing& listing, const MakingRoom& making_room);

 private:
  NameTable Names() const { return {names_.data(), offsets_.data(), size()}; }
  // The entries in sorted host-name order, both parts merged.
  ListingArray<std::uint32_t> SortedOrder() const;

  ListingBuffer names_;
  ListingArray<std::uint32_t> offsets_;  // size() + 1
  ListingArray<ListedEntry> entries_;
  std::size_t subdirectories_ = 0;
  // Made at the first look-up that needs them: entry numbers by capitals
  // (then in sorted order), and by short name.
  mutable ListingArray<std::uint32_t> by_capitals_;
  mutable ListingArray<std::uint32_t> by_short_name_;
  mutable bool by_capitals_made_ = false;
  mutable bool by_short_name_made_ = false;
};

int ListSorted(HostFileSystem& host, const std::string& directory, DirectoryListing& listing,
               const MakingRoom& making_room = {});

}  // namespace kelvor::dos
