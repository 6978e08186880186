/*
 * Keeps files and directories in one ordered map from normalised absolute path to node, and open
 * descriptors in a second map. Path calls reduce their argument with Normal and look up the node;
 * descriptor calls go through FindOpen. A named file's contents are one string held by shared
 * pointer in its node and in its open descriptors, so a write shows through both at once and the
 * contents outlive the name while a descriptor is open. A file from OpenUnnamed carries its node
 * in the descriptor until LinkUnnamed copies it into the map. The host calls report failure as
 * negative errno values.
 */
#include "support/memory_host_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelvor::fuzz {

// The root must exist from the start: MakeDirectory climbs parent by parent and stops at the first
// path already in the map.
MemoryHostFileSystem::MemoryHostFileSystem() {
  Node root;
  root.directory = true;
  root.mode = 0755;
  root.inode = next_inode_++;
  nodes_["/"] = root;
}

// Resolves a path by its text alone: "/a/./b//../c" collects a and b, drops b at "..", and ends as
// "/a/c". A ".." at the root changes nothing, and a relative or empty path gives "".
std::string MemoryHostFileSystem::Normal(const std::string& path) {
  if (path.empty() || path[0] != '/') return {};
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string normal;
  for (const std::string& part : parts) normal += "/" + part;
  return normal.empty() ? "/" : normal;
}

std::string MemoryHostFileSystem::Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

MemoryHostFileSystem::Node* MemoryHostFileSystem::Find(const std::string& path) {
  const auto found = nodes_.find(Normal(path));
  return found == nodes_.end() ? nullptr : &found->second;
}

MemoryHostFileSystem::OpenFile* MemoryHostFileSystem::FindOpen(int fd) {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

MemoryHostFileSystem::Node& MemoryHostFileSystem::NodeOf(OpenFile& file) {
  Node* node = file.path.empty() ? nullptr : Find(file.path);
  // Comparing the shared pointers, not only the path, tells whether the name still leads to the
  // file this descriptor opened. After WriteFile puts a new string at the path the test fails, and
  // the descriptor's own node is used.
  return node != nullptr && node->bytes == file.bytes ? *node : file.unnamed;
}

void MemoryHostFileSystem::Touch(const std::string& directory) {
  if (Node* node = Find(directory)) node->modified = ++clock_;
}

void MemoryHostFileSystem::Fill(const Node& node, dos::HostStatus& status) const {
  status = dos::HostStatus{};
  status.type = node.directory ? dos::HostEntryType::Directory : dos::HostEntryType::Regular;
  status.size = node.bytes ? node.bytes->size() : 0;
  status.mode = node.mode;
  status.modified = node.modified;
  status.owner = node.owner;
  status.group = node.group;
  status.device = 1;
  status.inode = node.inode;
}

void MemoryHostFileSystem::MakeDirectory(const std::string& path) {
  const std::string normal = Normal(path);
  if (normal.empty() || nodes_.count(normal) != 0) return;
  // For "/a/b" the calls go up to "/", which is there already, and "/a" is made on the way back.
  MakeDirectory(Parent(normal));
  Node node;
  node.directory = true;
  node.mode = 0755;
  node.modified = ++clock_;
  node.inode = next_inode_++;
  nodes_[normal] = node;
  Touch(Parent(normal));
}

void MemoryHostFileSystem::WriteFile(const std::string& path, std::string bytes) {
  const std::string normal = Normal(path);
  MakeDirectory(Parent(normal));
  // A fresh node with a new string and inode even when the file exists, so descriptors already
  // open keep the old contents.
  Node node;
  node.bytes = std::make_shared<std::string>(std::move(bytes));
  node.modified = ++clock_;
  node.inode = next_inode_++;
  nodes_[normal] = node;
  Touch(Parent(normal));
}

std::string MemoryHostFileSystem::FileBytes(const std::string& path) const {
  const auto found = nodes_.find(Normal(path));
  if (found == nodes_.end() || !found->second.bytes) return {};
  return *found->second.bytes;
}

std::vector<std::string> MemoryHostFileSystem::PathsBelow(const std::string& directory) const {
  const std::string normal = Normal(directory);
  const std::string prefix = normal == "/" ? "/" : normal + "/";
  std::vector<std::string> paths;
  // The map is sorted, so the paths with this prefix lie side by side and the loop can stop at the
  // first other one. The closing slash in the prefix matters: for "/a" it is "/a/", which lets in
  // "/a/b" but not "/ab".
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    paths.push_back(it->first);
  }
  return paths;
}

int MemoryHostFileSystem::Open(const std::string& path, unsigned flags, std::uint32_t mode) {
  const std::string normal = Normal(path);
  if (normal.empty()) return -ENOENT;
  Node* node = Find(normal);
  if (node != nullptr && (flags & dos::host_open::kCreate) && (flags & dos::host_open::kExclusive))
    return -EEXIST;
  if (node == nullptr) {
    if (!(flags & dos::host_open::kCreate)) return -ENOENT;
    const Node* parent = Find(Parent(normal));
    if (parent == nullptr) return -ENOENT;
    if (!parent->directory) return -ENOTDIR;
    Node created;
    created.bytes = std::make_shared<std::string>();
    created.mode = mode & 0777;
    created.modified = ++clock_;
    created.inode = next_inode_++;
    node = &(nodes_[normal] = created);
    Touch(Parent(normal));
  }
  const bool writing = (flags & dos::host_open::kWrite) != 0;
  if (node->directory && writing) return -EISDIR;
  OpenFile file;
  // A directory has no bytes, so its descriptor gets an empty string of its own and Read gives 0.
  file.bytes = node->directory ? std::make_shared<std::string>() : node->bytes;
  file.path = normal;
  file.readable = (flags & dos::host_open::kRead) != 0 || !writing;
  file.writable = writing;
  open_[next_fd_] = file;
  // Numbers are handed out upwards and not used again, so a closed descriptor gives -EBADF instead
  // of reaching a later file.
  return next_fd_++;
}

std::int64_t MemoryHostFileSystem::Read(int fd, void* buffer, std::size_t size) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr) return -EBADF;
  // This also keeps directory descriptors away from the next line: OpenDirectory leaves bytes null
  // and readable false.
  if (!file->readable) return -EBADF;
  const std::string& bytes = *file->bytes;
  // Seek and Truncate can leave the offset past the end; without this test the subtraction below
  // would wrap around.
  if (file->offset >= bytes.size()) return 0;
  const std::size_t count = std::min(size, bytes.size() - file->offset);
  std::memcpy(buffer, bytes.data() + file->offset, count);
  file->offset += count;
  return static_cast<std::int64_t>(count);
}

std::int64_t MemoryHostFileSystem::Write(int fd, const void* buffer, std::size_t size) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr || !file->writable) return -EBADF;
  std::string& bytes = *file->bytes;
  // A gap left by Seek is filled with zero bytes: a file of 4 bytes, written with 2 bytes at
  // offset 10, becomes 12 long with bytes 4 to 9 zero.
  if (bytes.size() < file->offset + size) bytes.resize(file->offset + size);
  std::memcpy(bytes.data() + file->offset, buffer, size);
  file->offset += size;
  return static_cast<std::int64_t>(size);
}

std::int64_t MemoryHostFileSystem::Seek(int fd, std::int64_t offset) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr) return -EBADF;
  if (offset < 0) return -EINVAL;
  file->offset = static_cast<std::size_t>(offset);
  return offset;
}

int MemoryHostFileSystem::Truncate(int fd, std::int64_t size) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr || !file->writable) return -EBADF;
  if (size < 0) return -EINVAL;
  file->bytes->resize(static_cast<std::size_t>(size));
  return 0;
}

int MemoryHostFileSystem::Sync(int fd) {
  return FindOpen(fd) == nullptr ? -EBADF : 0;
}

int MemoryHostFileSystem::Close(int fd) {
  // Dropping the descriptor also drops its share of the contents, so an unnamed file not linked by
  // now is gone.
  return open_.erase(fd) == 0 ? -EBADF : 0;
}

int MemoryHostFileSystem::FileStatus(int fd, dos::HostStatus& status) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr) return -EBADF;
  Node& node = NodeOf(*file);
  if (&node == &file->unnamed) node.bytes = file->bytes;  // removed or replaced since
  Fill(node, status);
  return 0;
}

int MemoryHostFileSystem::SetMode(int fd, std::uint32_t mode) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr) return -EBADF;
  // Keeps the set-id and sticky bits, which Open and OpenUnnamed mask off: 04755 stays 04755 here
  // but becomes 0755 there.
  NodeOf(*file).mode = mode & 07777;
  return 0;
}

int MemoryHostFileSystem::SetOwner(int fd, std::uint32_t user, std::uint32_t group) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr) return -EBADF;
  Node& node = NodeOf(*file);
  node.owner = user;
  node.group = group;
  return 0;
}

int MemoryHostFileSystem::Status(const std::string& path, dos::HostStatus& status) {
  const Node* node = Find(path);
  if (node == nullptr) return Normal(path).empty() ? -ENOENT : -ENOENT;
  Fill(*node, status);
  return 0;
}

int MemoryHostFileSystem::LinkStatus(const std::string& path, dos::HostStatus& status) {
  return Status(path, status);
}

int MemoryHostFileSystem::CanWrite(const std::string& path) {
  const Node* node = Find(path);
  if (node == nullptr) return -ENOENT;
  return (node->mode & 0200) != 0 ? 0 : -EACCES;
}

int MemoryHostFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::string source = Normal(from);
  const std::string target = Normal(to);
  const auto found = nodes_.find(source);
  if (found == nodes_.end()) return -ENOENT;
  if (found->second.directory) return -EXDEV;  // not needed by the layer
  const Node* parent = Find(Parent(target));
  if (parent == nullptr || !parent->directory) return -ENOENT;
  if (const Node* existing = Find(target); existing != nullptr && existing->directory)
    return -EISDIR;
  // Must come before the erase and the touches: renaming a file to itself changes nothing, not
  // even its directory's time.
  if (source == target) return 0;
  // Copied before the erase, which destroys the element that found points to. The copy keeps the
  // inode and shares the contents; a file already at the target is replaced.
  Node moved = found->second;
  nodes_.erase(found);
  nodes_[target] = moved;
  Touch(Parent(source));
  Touch(Parent(target));
  return 0;
}

int MemoryHostFileSystem::Remove(const std::string& path) {
  const std::string normal = Normal(path);
  const auto found = nodes_.find(normal);
  if (found == nodes_.end()) return -ENOENT;
  if (found->second.directory) return -EISDIR;
  nodes_.erase(found);
  Touch(Parent(normal));
  return 0;
}

int MemoryHostFileSystem::RealPath(const std::string& path, std::string& resolved) {
  if (Find(path) == nullptr) return -ENOENT;
  resolved = Normal(path);
  return 0;
}

int MemoryHostFileSystem::OpenDirectory(const std::string& path) {
  const std::string normal = Normal(path);
  const Node* node = Find(normal);
  if (node == nullptr) return -ENOENT;
  if (!node->directory) return -ENOTDIR;
  OpenFile opened;
  opened.path = normal;
  open_[next_fd_] = opened;
  return next_fd_++;
}

int MemoryHostFileSystem::StatusAt(int directory, const std::string& name,
                                   dos::HostStatus& status) {
  const OpenFile* opened = FindOpen(directory);
  if (opened == nullptr) return -EBADF;
  // For the root this joins to "//name", which Normal folds to "/name".
  return Status(opened->path + "/" + name, status);
}

int MemoryHostFileSystem::LinkStatusAt(int directory, const std::string& name,
                                       dos::HostStatus& status) {
  return StatusAt(directory, name, status);
}

int MemoryHostFileSystem::CanWriteAt(int directory, const std::string& name) {
  const OpenFile* opened = FindOpen(directory);
  if (opened == nullptr) return -EBADF;
  return CanWrite(opened->path + "/" + name);
}

int MemoryHostFileSystem::OpenUnnamed(const std::string& directory, std::uint32_t mode) {
  const Node* parent = Find(directory);
  if (parent == nullptr) return -ENOENT;
  if (!parent->directory) return -ENOTDIR;
  OpenFile file;
  file.bytes = std::make_shared<std::string>();
  // Both point to one string, so what is written through the descriptor is what LinkUnnamed puts
  // under a name.
  file.unnamed.bytes = file.bytes;
  file.unnamed.mode = mode & 0777;
  file.unnamed.modified = ++clock_;
  file.unnamed.inode = next_inode_++;
  file.writable = true;
  open_[next_fd_] = file;
  return next_fd_++;
}

int MemoryHostFileSystem::LinkUnnamed(int fd, const std::string& path) {
  OpenFile* file = FindOpen(fd);
  if (file == nullptr || !file->path.empty()) return -EBADF;
  const std::string normal = Normal(path);
  if (normal.empty()) return -ENOENT;
  if (Find(normal) != nullptr) return -EEXIST;
  const Node* parent = Find(Parent(normal));
  if (parent == nullptr) return -ENOENT;
  if (!parent->directory) return -ENOTDIR;
  nodes_[normal] = file->unnamed;
  // From here NodeOf finds the node in the map, so SetMode and SetOwner change the named file and
  // not the descriptor's copy. It also makes a second LinkUnnamed fail with -EBADF.
  file->path = normal;
  Touch(Parent(normal));
  return 0;
}

int MemoryHostFileSystem::ListDirectoryKinds(const std::string& path, const TakeListed& take) {
  const std::string normal = Normal(path);
  if (const int result = CanEnterDirectory(normal); result < 0) return result;
  // The paths are copies taken beforehand, so take may add or remove files without upsetting the
  // loop.
  for (const std::string& below : PathsBelow(normal)) {
    const std::string rest = below.substr(normal == "/" ? 1 : normal.size() + 1);
    // Below "/a", the path "/a/b" leaves "b" and is reported; "/a/b/c" leaves "b/c" and is passed
    // over.
    if (rest.find('/') == std::string::npos) take(rest, dos::HostListedKind::Unknown);
  }
  return 0;
}

int MemoryHostFileSystem::CanEnterDirectory(const std::string& path) {
  const Node* node = Find(path);
  if (node == nullptr) return -ENOENT;
  return node->directory ? 0 : -ENOTDIR;
}

int MemoryHostFileSystem::SyncDirectory(const std::string& path) {
  const Node* node = Find(path);
  if (node == nullptr) return -ENOENT;
  return node->directory ? 0 : -ENOTDIR;
}

}  // namespace kelvor::fuzz
