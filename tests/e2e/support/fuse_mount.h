// A FUSE file system mounted for a test, unmounted when it goes: a
// passthrough mount without unnamed files (bindfs), the same read-only, or a
// FAT image (mkfs.fat, fusefat), which keeps no owners or modes and matches
// names case-blind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kelvor::e2e {

class FuseMount {
 public:
  enum class Kind { Passthrough, ReadOnlyPassthrough, FatImage };

  // The mounted file system, or null with `problem` saying why not.
  static std::unique_ptr<FuseMount> Make(Kind kind, std::string& problem);
  ~FuseMount();
  FuseMount(const FuseMount&) = delete;
  FuseMount& operator=(const FuseMount&) = delete;

  // Where the file system is mounted: the directory the program works in.
  const std::filesystem::path& Point() const { return point_; }
  // What a passthrough mount shows: files put here appear below Point(),
  // also on a read-only mount.
  std::filesystem::path Backing() const { return work_ / "backing"; }

 private:
  explicit FuseMount(std::filesystem::path work) : work_(std::move(work)), point_(work_ / "mnt") {}

  std::filesystem::path work_;  // holds the mount point and what backs it
  std::filesystem::path point_;
  bool mounted_ = false;
};

// Under CI=true, on a machine with the FUSE device, a mount that fails is a
// failure; elsewhere a test may skip.
bool MountsRequired();

}  // namespace kelvor::e2e
