#include "platform/dos/listing_cache.h"

#include <iterator>
#include <utility>

#include "platform/dos/short_names.h"

namespace kelvor::dos {
namespace {

// What keeping a listing costs beside its own blocks: its record here and
// its place in the table.
constexpr std::size_t kKeptOverhead = 256;

// Whether a change after this stamp would surely show in the change time.
bool Settled(const HostDirectoryStamp& stamp) {
  const bool in_seconds = stamp.changed % 1'000'000'000 == 0;
  return stamp.now - stamp.changed >=
         (in_seconds ? ListingCache::kUnsettledInSeconds : ListingCache::kUnsettled);
}

// A change time ahead of the clock tells nothing of when the last change
// was.
bool Ahead(const HostDirectoryStamp& stamp) {
  return stamp.changed > stamp.now;
}

}  // namespace

int ListingCache::Listing(HostFileSystem& host, const std::string& directory,
                          std::shared_ptr<const DirectoryListing>& listing, bool* fresh) {
  if (fresh != nullptr) *fresh = false;
  // What the caller held goes first: a listing made afresh is then never
  // held beside the one it replaces.
  listing.reset();
  HostDirectoryStamp stamp;
  const bool stamped = host.DirectoryStamp(directory, stamp) == 0;
  std::optional<Kept> earlier;  // its record only: the listing goes below
  if (stamped) {
    if (const auto found = by_identity_.find({stamp.device, stamp.inode});
        found != by_identity_.end()) {
      const KeptList::iterator kept = found->second;
      if (kept->settled && kept->changed == stamp.changed) {
        listing = kept->listing;
        Use(kept);
        return 0;
      }
      earlier = *kept;
      earlier->listing.reset();
      // Gone before the new one is made: the two are never held together.
      Drop(kept);
    }
  }
  auto made = std::make_shared<DirectoryListing>();
  if (const int result =
          ListSorted(host, directory, *made, [this](std::size_t bytes) { MakeRoom(bytes); });
      result < 0)
    return result;
  listing = made;
  if (fresh != nullptr) *fresh = true;
  if (stamped) Keep(stamp, std::move(made), earlier);
  return 0;
}

void ListingCache::Keep(const HostDirectoryStamp& stamp,
                        std::shared_ptr<const DirectoryListing> made,
                        const std::optional<Kept>& earlier) {
  Kept kept;
  kept.identity = {stamp.device, stamp.inode};
  kept.changed = stamp.changed;
  if (Ahead(stamp)) {
    // Settled at a second look, at least two seconds after the first,
    // that gives the same names under the same change time.
    kept.ahead.digest = made->Digest();
    const bool same =
        earlier && earlier->changed == stamp.changed && earlier->ahead.digest == kept.ahead.digest;
    kept.ahead.first_listed = same ? earlier->ahead.first_listed : stamp.now;
    kept.settled = same && stamp.now - kept.ahead.first_listed >= kSecondLookAfter;
  } else {
    kept.settled = Settled(stamp);
  }
  kept.listing = std::move(made);
  kept_.push_front(std::move(kept));
  by_identity_[kept_.front().identity] = kept_.begin();
  Use(kept_.begin());
}

int ListingCache::Relist(HostFileSystem& host, const std::string& directory,
                         std::shared_ptr<const DirectoryListing>& listing) {
  Forget(host, directory);
  return Listing(host, directory, listing);
}

ListingCache::Kept* ListingCache::Find(const Identity& identity) {
  const auto found = by_identity_.find(identity);
  return found == by_identity_.end() ? nullptr : &*found->second;
}

void ListingCache::Drop(KeptList::iterator kept) {
  kept_bytes_ -= kept->bytes;
  by_identity_.erase(kept->identity);
  kept_.erase(kept);
}

void ListingCache::Use(KeptList::iterator kept) {
  kept_.splice(kept_.begin(), kept_, kept);
  const std::size_t bytes = kept->listing->Bytes() + kKeptOverhead;
  kept_bytes_ += bytes - kept->bytes;
  kept->bytes = bytes;
  while (kept_bytes_ > byte_bound_ && kept_.size() > 1) Drop(std::prev(kept_.end()));
}

void ListingCache::MakeRoom(std::size_t bytes) {
  while (!kept_.empty() && kept_bytes_ + bytes > byte_bound_) Drop(std::prev(kept_.end()));
}

ListingCache::Mark ListingCache::BeforeReplacing(HostFileSystem& host,
                                                 const std::string& directory) {
  Mark mark;
  HostDirectoryStamp stamp;
  if (host.DirectoryStamp(directory, stamp) != 0) return mark;
  const Kept* kept = Find({stamp.device, stamp.inode});
  mark.kept_and_current = kept != nullptr && kept->settled && kept->changed == stamp.changed;
  mark.device = stamp.device;
  mark.inode = stamp.inode;
  return mark;
}

void ListingCache::AfterReplacing(HostFileSystem& host, const std::string& directory,
                                  const Mark& mark, std::string_view name) {
  HostDirectoryStamp stamp;
  Kept* kept = mark.kept_and_current ? Find({mark.device, mark.inode}) : nullptr;
  if (kept == nullptr || host.DirectoryStamp(directory, stamp) != 0 ||
      stamp.device != mark.device || stamp.inode != mark.inode || !kept->listing->Find(name)) {
    Forget(host, directory);
    return;
  }
  // The listing is right as the replacement left it; a change another
  // program makes in the same tick of the clock would not show.
  kept->changed = stamp.changed;
  if (Ahead(stamp)) {
    kept->settled = false;
    kept->ahead.first_listed = stamp.now;
    kept->ahead.digest = kept->listing->Digest();
  } else {
    kept->settled = Settled(stamp);
  }
}

void ListingCache::Forget(HostFileSystem& host, const std::string& directory) {
  if (kept_.empty()) return;
  HostDirectoryStamp stamp;
  if (host.DirectoryStamp(directory, stamp) != 0) {
    // Cannot tell which: forget them all.
    kept_.clear();
    by_identity_.clear();
    kept_bytes_ = 0;
    return;
  }
  if (const auto found = by_identity_.find({stamp.device, stamp.inode});
      found != by_identity_.end())
    Drop(found->second);
}

std::string ShortNameIn(HostFileSystem& host, ListingCache& cache, const std::string& directory,
                        const std::string& name) {
  // A short name already, in capitals: it sorts before every other spelling
  // of itself, so it keeps its name without a look at the directory.
  if (IsValidShortName(name)) return name;
  std::shared_ptr<const DirectoryListing> listing;
  bool fresh = false;
  if (cache.Listing(host, directory, listing, &fresh) == 0) {
    if (auto found = listing->Find(name)) return listing->ShortName(*found);
    // A name the kept listing lacks: another program made it since.
    if (!fresh && cache.Relist(host, directory, listing) == 0) {
      if (auto found = listing->Find(name)) return listing->ShortName(*found);
    }
  }
  return InCapitals(name);
}

}  // namespace kelvor::dos
