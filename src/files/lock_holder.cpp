/*
 * Finds out who holds a flock lock on a file, given its device and inode, by reading the kernel's
 * text files under /proc. FindLockHolder takes the process id from /proc/locks, then that
 * process's user and command name from its own directory. The parsers work on views into the text
 * read, so that text must outlive them. Whatever cannot be read or parsed counts as not known, not
 * as an error.
 */
#include "files/lock_holder.h"

#include <charconv>
#include <vector>

namespace kelvor {
namespace {

// The device numbers as the kernel prints them in /proc/locks, from a
// device number as a status call gives it (the C library's encoding).
std::uint64_t MajorOf(std::uint64_t device) {
  // The major number is split around the minor's bits: device 0x10fe05 has major 0xfe and minor
  // 0x105.
  return ((device >> 8) & 0xfff) | ((device >> 32) & ~std::uint64_t{0xfff});
}
std::uint64_t MinorOf(std::uint64_t device) {
  // The low eight bits stay in place and the higher ones move down by twelve: for 0x10fe05 that is
  // 0x05 and 0x100.
  return (device & 0xff) | ((device >> 12) & ~std::uint64_t{0xff});
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

template <typename Number>
std::optional<Number> NumberIn(std::string_view text, int base = 10) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be the number: an empty word, trailing characters or an overflow give
  // nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "fe:00:9027588": major and minor in hex, the inode in decimal.
bool NamesFile(std::string_view word, std::uint64_t device, std::uint64_t inode) {
  const std::size_t first = word.find(':');
  const std::size_t second = first == word.npos ? word.npos : word.find(':', first + 1);
  // Fewer than two colons cannot be a file's word; a third one makes the inode fail to parse.
  if (second == word.npos) return false;
  const auto major = NumberIn<std::uint64_t>(word.substr(0, first), 16);
  const auto minor = NumberIn<std::uint64_t>(word.substr(first + 1, second - first - 1), 16);
  const auto number = NumberIn<std::uint64_t>(word.substr(second + 1));
  return major && minor && number && *major == MajorOf(device) && *minor == MinorOf(device) &&
         *number == inode;
}

// The whole of a small file, or nothing.
std::optional<std::string> ReadWhole(dos::HostFileSystem& host, const std::string& path) {
  const int fd = host.Open(path, dos::host_open::kRead, 0);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  std::int64_t got = 0;
  // Read until the end, as the size is not asked for beforehand. Once 16 MiB are gathered the text
  // is cut there rather than refused.
  while ((got = host.Read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 24))
    text.append(buffer, static_cast<std::size_t>(got));
  host.Close(fd);
  // A read that fails midway discards what came before it, so no caller parses half a file.
  if (got < 0) return std::nullopt;
  return text;
}

}  // namespace

std::optional<int> FlockHolderIn(std::string_view locks, std::uint64_t device,
                                 std::uint64_t inode) {
  std::size_t at = 0;
  while (at < locks.size()) {
    std::size_t end = locks.find('\n', at);
    if (end == locks.npos) end = locks.size();
    const std::vector<std::string_view> words = Words(locks.substr(at, end - at));
    at = end + 1;
    // "1: FLOCK  ADVISORY  WRITE 11894 fe:00:9027588 0 EOF"; a waiter's
    // line has "->" after the number.
    if (words.size() < 6 || words[1] != "FLOCK") continue;
    // In the example line above, words[4] is the process id 11894 and words[5] names the file.
    if (!NamesFile(words[5], device, inode)) continue;
    if (const auto process = NumberIn<int>(words[4])) return *process;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> RealUserIn(std::string_view status) {
  // The newline in the search ties "Uid:" to the start of a line; the 5 skipped below are that
  // newline and the four characters after it. The first number on the line is the real user id.
  const std::size_t line = status.find("\nUid:");
  if (line == status.npos) return std::nullopt;
  const std::size_t end = status.find('\n', line + 1);
  const std::vector<std::string_view> words = Words(status.substr(line + 5, end - line - 5));
  if (words.empty()) return std::nullopt;
  return NumberIn<std::uint32_t>(words[0]);
}

LockHolder FindLockHolder(dos::HostFileSystem& host, std::uint64_t device, std::uint64_t inode) {
  LockHolder holder;
  const std::optional<std::string> locks = ReadWhole(host, "/proc/locks");
  if (!locks) return holder;
  const std::optional<int> process = FlockHolderIn(*locks, device, inode);
  // Another pid namespace's holder shows as 0.
  if (!process || *process <= 0) return holder;
  const std::string directory = "/proc/" + std::to_string(*process);
  const std::optional<std::string> status = ReadWhole(host, directory + "/status");
  const std::optional<std::uint32_t> user = status ? RealUserIn(*status) : std::nullopt;
  // The process may have ended since the lock list was read. `seen` is set only once both process
  // and user are known.
  if (!user) return holder;
  const std::optional<std::string> name = ReadWhole(host, directory + "/comm");
  holder.seen = true;
  holder.process = *process;
  holder.user = host.UserName(*user);
  // The command name is optional: without it the holder is still reported, but not as a kelvor
  // process. The kernel ends the name with a newline.
  holder.kelvor = name && (*name == "kelvor\n" || *name == "kelvor");
  return holder;
}

}  // namespace kelvor
