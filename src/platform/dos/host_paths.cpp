#include "platform/dos/host_paths.h"

#include <algorithm>

#include "platform/dos/short_names.h"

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
  listing.names.clear();
  listing.short_names.clear();
  const int result = host.ListDirectory(directory, listing.names);
  if (result < 0) {
    listing.names.clear();
    return result;
  }
  std::sort(listing.names.begin(), listing.names.end());
  listing.short_names = ShortNamesOf(listing.names);
  return 0;
}

std::optional<std::size_t> MatchPart(const DirectoryListing& listing, std::string_view part) {
  const auto& names = listing.names;
  const auto exact = std::lower_bound(names.begin(), names.end(), part);
  if (exact != names.end() && *exact == part)
    return static_cast<std::size_t>(exact - names.begin());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameIgnoringCase(names[i], part)) return i;
  }
  const std::string capitals = Capitals(part);
  for (std::size_t i = 0; i < listing.short_names.size(); ++i) {
    if (listing.short_names[i] == capitals) return i;
  }
  return std::nullopt;
}

std::string ShortNameIn(HostFileSystem& host, const std::string& directory,
                        const std::string& name) {
  DirectoryListing listing;
  if (ListSorted(host, directory, listing) == 0) {
    const auto& names = listing.names;
    const auto found = std::lower_bound(names.begin(), names.end(), name);
    if (found != names.end() && *found == name)
      return listing.short_names[static_cast<std::size_t>(found - names.begin())];
  }
  return Capitals(name);
}

}  // namespace kelvor::dos
