/*
 * Takes host paths apart and puts them together by text alone, without asking the file system, so
 * a symbolic link before `..` is not followed.
 */
#include "platform/dos/host_paths.h"

#include <algorithm>

namespace kelvor::dos {

std::vector<std::string> SplitHostPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // After a closing slash `at` equals the size: one empty part is read and dropped, then `at`
  // passes the size and the loop ends.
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

}  // namespace kelvor::dos
