// What the listings are measured against: a plain readdir of a directory
// into strings and a sort of them, and a quick way to fill a directory with
// empty files.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kelvor::bench {

inline std::vector<std::string> ReadDirectoryAndSort(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* directory = ::opendir(path.c_str())) {
    while (const dirent* entry = ::readdir(directory)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Empty files in `directory`, named by `name_of(0)` to `name_of(count - 1)`.
template <typename NameOf>
void MakeEmptyFiles(const std::string& directory, int count, NameOf name_of) {
  for (int i = 0; i < count; ++i) {
    const std::string path = directory + "/" + name_of(i);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

// A change another program makes to a directory: a file made and removed.
inline void ChangeDirectory(const std::string& directory) {
  const std::string path = directory + "/.changed";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
  ::unlink(path.c_str());
}

}  // namespace kelvor::bench
