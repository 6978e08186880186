#include "platform/dos/host_paths.h"

#include <algorithm>

#include "platform/dos/short_names.h"
#include "platform/interruption.h"

namespace kelvor::dos {

std::vector<std::string> SplitHostPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    at = end + 1;
  }
  return parts;
}

std::string JoinHostPath(std::string_view root, const std::vector<std::string>& parts,
                         std::size_t count) {
  std::string path(root);
  count = std::min(count, parts.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += parts[i];
  }
  return path.empty() ? "/" : path;
}

int ListSorted(HostFileSystem& host, const std::string& directory, DirectoryListing& listing) {
  listing = DirectoryListing{};
  const int result = host.ListDirectoryKinds(directory, listing.names, listing.kinds);
  if (result < 0) {
    listing = DirectoryListing{};
    return result;
  }
  // Sorted through a permutation, so the names are never held twice.
  const std::size_t count = listing.names.size();
  std::vector<std::uint32_t> order(count);
  {
    // The views sit side by side, so the sort reads no string objects.
    std::vector<std::pair<std::string_view, std::uint32_t>> views(count);
    for (std::size_t i = 0; i < count; ++i)
      views[i] = {listing.names[i], static_cast<std::uint32_t>(i)};
    std::sort(views.begin(), views.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < count; ++i) order[i] = views[i].second;
  }
  CheckInterruption();
  // Slot i takes the entry at order[i], cycle by cycle.
  for (std::size_t start = 0; start < count; ++start) {
    if (order[start] == start) continue;
    std::string name = std::move(listing.names[start]);
    const HostListedKind kind = listing.kinds[start];
    std::size_t at = start;
    while (order[at] != start) {
      const std::size_t from = order[at];
      listing.names[at] = std::move(listing.names[from]);
      listing.kinds[at] = listing.kinds[from];
      order[at] = static_cast<std::uint32_t>(at);
      at = from;
    }
    listing.names[at] = std::move(name);
    listing.kinds[at] = kind;
    order[at] = static_cast<std::uint32_t>(at);
  }
  std::vector<std::uint32_t>().swap(order);
  CheckInterruption();  // between the long pieces of a huge directory
  listing.short_names = ShortNamesOf(listing.names);
  return 0;
}

std::optional<std::size_t> DirectoryListing::Find(std::string_view name) const {
  const auto found = std::lower_bound(names.begin(), names.end(), name);
  if (found != names.end() && *found == name)
    return static_cast<std::size_t>(found - names.begin());
  return std::nullopt;
}

std::optional<std::size_t> DirectoryListing::Match(std::string_view part) const {
  if (auto exact = Find(part)) return exact;
  if (names.empty()) return std::nullopt;
  if (by_capitals_.size() != names.size()) {
    by_capitals_.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) by_capitals_[i] = static_cast<std::uint32_t>(i);
    // Names of one directory often share a long start: compare copies in
    // capitals, made once, rather than capitalising at every comparison.
    std::vector<std::string> capitals(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) capitals[i] = InCapitals(names[i]);
    std::sort(by_capitals_.begin(), by_capitals_.end(),
              [&capitals](std::uint32_t a, std::uint32_t b) {
                const int order = capitals[a].compare(capitals[b]);
                return order != 0 ? order < 0 : a < b;
              });
    by_short_name_ = by_capitals_;
    std::sort(by_short_name_.begin(), by_short_name_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return short_names[a] < short_names[b]; });
  }
  const auto same_case = std::lower_bound(
      by_capitals_.begin(), by_capitals_.end(), part,
      [this](std::uint32_t a, std::string_view b) { return CompareCapitals(names[a], b) < 0; });
  if (same_case != by_capitals_.end() && CompareCapitals(names[*same_case], part) == 0)
    return *same_case;
  const std::string capitals = InCapitals(part);
  const auto alias = std::lower_bound(
      by_short_name_.begin(), by_short_name_.end(), capitals,
      [this](std::uint32_t a, const std::string& b) { return short_names[a] < b; });
  if (alias != by_short_name_.end() && short_names[*alias] == capitals) return *alias;
  return std::nullopt;
}

int ListingCache::Listing(HostFileSystem& host, const std::string& directory,
                          std::shared_ptr<const DirectoryListing>& listing, bool* fresh) {
  if (fresh != nullptr) *fresh = false;
  HostDirectoryStamp stamp;
  const bool stamped = host.DirectoryStamp(directory, stamp) == 0;
  if (stamped) {
    for (Kept& kept : kept_) {
      if (kept.device != stamp.device || kept.inode != stamp.inode) continue;
      if (kept.settled && kept.changed == stamp.changed) {
        kept.last_use = ++uses_;
        listing = kept.listing;
        return 0;
      }
      kept.listing.reset();  // made afresh below
    }
    std::erase_if(kept_, [](const Kept& kept) { return !kept.listing; });
  }
  auto made = std::make_shared<DirectoryListing>();
  if (const int result = ListSorted(host, directory, *made); result < 0) return result;
  listing = made;
  if (fresh != nullptr) *fresh = true;
  if (!stamped) return 0;
  Kept kept;
  kept.device = stamp.device;
  kept.inode = stamp.inode;
  kept.changed = stamp.changed;
  kept.settled = stamp.now - stamp.changed >= kUnsettled;
  kept.last_use = ++uses_;
  kept.listing = std::move(made);
  kept_.push_back(std::move(kept));
  Evict();
  return 0;
}

int ListingCache::Relist(HostFileSystem& host, const std::string& directory,
                         std::shared_ptr<const DirectoryListing>& listing) {
  Forget(host, directory);
  return Listing(host, directory, listing);
}

ListingCache::Kept* ListingCache::Find(std::uint64_t device, std::uint64_t inode) {
  for (Kept& kept : kept_) {
    if (kept.device == device && kept.inode == inode) return &kept;
  }
  return nullptr;
}

ListingCache::Mark ListingCache::BeforeReplacing(HostFileSystem& host,
                                                 const std::string& directory) {
  Mark mark;
  HostDirectoryStamp stamp;
  if (host.DirectoryStamp(directory, stamp) != 0) return mark;
  const Kept* kept = Find(stamp.device, stamp.inode);
  mark.kept_and_current = kept != nullptr && kept->settled && kept->changed == stamp.changed;
  mark.device = stamp.device;
  mark.inode = stamp.inode;
  return mark;
}

void ListingCache::AfterReplacing(HostFileSystem& host, const std::string& directory,
                                  const Mark& mark, std::string_view name) {
  HostDirectoryStamp stamp;
  Kept* kept = mark.kept_and_current ? Find(mark.device, mark.inode) : nullptr;
  if (kept == nullptr || host.DirectoryStamp(directory, stamp) != 0 ||
      stamp.device != mark.device || stamp.inode != mark.inode || !kept->listing->Find(name)) {
    Forget(host, directory);
    return;
  }
  kept->changed = stamp.changed;
}

void ListingCache::Forget(HostFileSystem& host, const std::string& directory) {
  if (kept_.empty()) return;
  HostDirectoryStamp stamp;
  if (host.DirectoryStamp(directory, stamp) != 0) {
    kept_.clear();  // cannot tell which: forget them all
    return;
  }
  std::erase_if(kept_, [&](const Kept& kept) {
    return kept.device == stamp.device && kept.inode == stamp.inode;
  });
}

void ListingCache::Evict() {
  auto names_kept = [this] {
    std::size_t total = 0;
    for (const Kept& kept : kept_) total += kept.listing->names.size();
    return total;
  };
  // The listing just made always stays.
  while (kept_.size() > 1 && (kept_.size() > kDirectories || names_kept() > kNames)) {
    const auto oldest =
        std::min_element(kept_.begin(), kept_.end(),
                         [](const Kept& a, const Kept& b) { return a.last_use < b.last_use; });
    kept_.erase(oldest);
  }
}

std::string ShortNameIn(HostFileSystem& host, ListingCache& cache, const std::string& directory,
                        const std::string& name) {
  // A short name already, in capitals: it sorts before every other spelling
  // of itself, so it keeps its name without a look at the directory.
  if (IsValidShortName(name)) return name;
  std::shared_ptr<const DirectoryListing> listing;
  bool fresh = false;
  if (cache.Listing(host, directory, listing, &fresh) == 0) {
    if (auto found = listing->Find(name)) return listing->short_names[*found];
    // A name the kept listing lacks: another program made it since.
    if (!fresh && cache.Relist(host, directory, listing) == 0) {
      if (auto found = listing->Find(name)) return listing->short_names[*found];
    }
  }
  return InCapitals(name);
}

}  // namespace kelvor::dos
