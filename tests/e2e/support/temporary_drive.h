// A fresh host directory for one end-to-end run: drive C: and the working
// directory of the program, with the few file helpers the tests need.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/pty_session.h"
#include "support/test_text.h"

namespace kelvor::e2e {

class TemporaryDrive {
 public:
  // Below `parent` (a mounted file system), or the temporary directory.
  explicit TemporaryDrive(const std::filesystem::path& parent = {}) {
    std::random_device random;
    root_ = (parent.empty() ? std::filesystem::temp_directory_path() : parent) /
            ("kelvor-e2e-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
    root_ = std::filesystem::canonical(root_);
  }
  ~TemporaryDrive() {
    // Tests may leave read-only places behind; give them back first.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }
  TemporaryDrive(const TemporaryDrive&) = delete;
  TemporaryDrive& operator=(const TemporaryDrive&) = delete;

  std::filesystem::path Path(const std::string& relative = "") const {
    return relative.empty() ? root_ : root_ / relative;
  }
  void MakeDirectory(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(root_ / relative);
  }
  // The names in a directory, sorted.
  std::vector<std::string> Names(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(relative)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A run with this directory as C:, started in `working` below it.
  RunOptions Options(std::vector<std::string> args = {}, const std::string& working = "") const {
    RunOptions options;
    options.args = std::move(args);
    options.env["KELVOR_DRIVE_C"] = root_.string();
    options.working_directory = Path(working).string();
    return options;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace kelvor::e2e
