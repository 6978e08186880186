/*
 * Sets up and tears down a disposable machine for one test, and lets the test reach the same files
 * through the host, past the DOS layer. The constructor makes the directory before mounting it as
 * C:, so `root` must stay declared ahead of `dos`. The program is assembled only on demand, while
 * the file helpers resolve their names through HostPath.
 */
#include "support/test_machine.h"

#include <array>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/dos/interrupt_services.h"

namespace kelvor {
namespace {

dos::DriveSettings DriveCOn(const std::filesystem::path& root) {
  dos::DriveSettings settings;
  settings.mounts['C'] = root.string();
  return settings;
}

}  // namespace

std::filesystem::path MakeTemporaryDirectory() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // create_directory returns false if the name is already taken, which leads to another try; other
  // errors throw at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "kelvor-test-" << std::hex << random() << '-' << counter++;
    std::filesystem::path path = base / name.str();
    if (std::filesystem::create_directory(path)) return std::filesystem::canonical(path);
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TestMachine::TestMachine() : TestMachine(dos::RealHostFileSystem()) {}

TestMachine::TestMachine(dos::HostFileSystem& host)
    : root(MakeTemporaryDirectory()), dos(host, DriveCOn(root), root.string()) {}

TestMachine::~TestMachine() {
  files.CloseAllFiles();
  std::error_code ignored;
  // Give back write permission first, so a test's read-only corners go too.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // permissions() follows links, so a link leading out of root would change its target.
    // Directories get their rights back before the increment descends into them.
    if (!it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(root, ignored);
}

Program& TestMachine::program() {
  if (!program_) {
    // A service the test stored before the first call is kept.
    if (!interrupts) interrupts = std::make_unique<dos::DosInterrupts>(dos);
    program_ = std::make_unique<Program>(Program{console, files, *interrupts});
  }
  return *program_;
}

std::filesystem::path TestMachine::HostPath(std::string_view relative) const {
  // A `relative` with a leading / would replace root: on POSIX "/A.TXT" stays "/A.TXT".
  return root / std::filesystem::path(std::string(relative));
}

void TestMachine::WriteFile(std::string_view relative, std::string_view bytes) {
  const std::filesystem::path path = HostPath(relative);
  // The parent directory must already exist; binary mode keeps CR LF as given.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TestMachine::ReadFile(std::string_view relative) const {
  std::ifstream in(HostPath(relative), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + std::string(relative));
  std::ostringstream bytes;
  // An empty file sets failbit on `bytes`, yet str() still gives "".
  bytes << in.rdbuf();
  return bytes.str();
}

bool TestMachine::Exists(std::string_view relative) const {
  std::error_code ignored;
  // symlink_status looks at the link itself, so a dangling link counts as existing.
  return std::filesystem::symlink_status(HostPath(relative), ignored).type() !=
         std::filesystem::file_type::not_found;
}

void TestMachine::MakeDirectory(std::string_view relative) {
  std::filesystem::create_directories(HostPath(relative));
}

}  // namespace kelvor
