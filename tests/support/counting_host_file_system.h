// A faulty host file system (that fails nothing unless told) which counts
// the writes and the directory syncs that reach the host beneath it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/faulty_host_file_system.h"

namespace kelvor {

class CountingHostFileSystem : public FaultyHostFileSystem {
 public:
  using FaultyHostFileSystem::FaultyHostFileSystem;
  std::int64_t Write(int fd, const void* buffer, std::size_t size) override {
    ++writes;
    return FaultyHostFileSystem::Write(fd, buffer, size);
  }
  int SyncDirectory(const std::string& path) override {
    ++directory_syncs;
    return FaultyHostFileSystem::SyncDirectory(path);
  }
  long writes = 0;
  long directory_syncs = 0;
};

}  // namespace kelvor
