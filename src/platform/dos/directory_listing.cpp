/*
 * Answers look-ups in one directory's names by binary search and digests them for comparison. The
 * entries are two runs, subdirectories and then the rest, each sorted by itself, so a search
 * visits both and SortedOrder merges them. Match tries the exact name first, then one of two index
 * tables that it builds on first need; it is const, yet it writes those mutable tables.
 */
#include "platform/dos/directory_listing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace kelvor::dos {
namespace {

// The first entry of [from, to) whose name is not below `name`.
std::size_t LowerBound(const NameTable& names, std::size_t from, std::size_t to,
                       std::string_view name) {
  // The range must be sorted. Throughout, the names before `from` are below `name` and those at
  // the original end or from `to` on are not; the answer is the original end when every name is
  // below.
  while (from < to) {
    const std::size_t middle = from + (to - from) / 2;
    if (names[middle] < name) {
      from = middle + 1;
    } else {
      to = middle;
    }
  }
  return from;
}

// Two lanes of multiply-and-rotate over eight bytes at a time.
class Digester {
 public:
  // The tail is mixed in even when it is empty, with its length in the top byte, so that trailing
  // zero bytes still count. Eleven bytes make one full word, then a tail of three bytes marked
  // with 3.
  void Take(const void* bytes, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (; size >= 8; at += 8, size -= 8) {
      // Copied rather than read through a cast pointer, as the bytes need not be aligned for a
      // 64-bit word.
      std::uint64_t word;
      std::memcpy(&word, at, sizeof word);
      Mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, at, size);
    Mix(tail ^ (std::uint64_t{size} << 56));
  }
  DirectoryListing::NamesDigest Result() const { return {Finish(low_), Finish(high_)}; }

 private:
  // The high lane takes in the low lane's new value, so the order of these two lines is part of
  // the digest.
  void Mix(std::uint64_t word) {
    low_ = std::rotl((low_ ^ word) * 0x9E3779B97F4A7C15u, 31);
    high_ = std::rotl((high_ + word) * 0xC2B2AE3D27D4EB4Fu, 29) ^ low_;
  }
  static std::uint64_t Finish(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDu;
    value ^= value >> 33;
    return value;
  }
  std::uint64_t low_ = 0x243F6A8885A308D3u;
  std::uint64_t high_ = 0x13198A2E03707344u;
};

}  // namespace

// The offsets go in beside the name block because the block alone does not show where names end:
// "AB", "C" and "A", "BC" have the same bytes. Short names stay out.
DirectoryListing::NamesDigest DirectoryListing::Digest() const {
  Digester digester;
  const std::uint64_t counts[] = {size(), subdirectories_, names_.size()};
  digester.Take(counts, sizeof counts);
  digester.Take(names_.data(), names_.size());
  digester.Take(offsets_.data(), offsets_.size() * sizeof(std::uint32_t));
  unsigned char kinds[64];
  // Kinds are gathered from the entries in batches: 130 entries give 64, 64 and 2.
  for (std::size_t from = 0; from < size(); from += sizeof kinds) {
    const std::size_t count = std::min(sizeof kinds, size() - from);
    for (std::size_t k = 0; k < count; ++k)
      kinds[k] = static_cast<unsigned char>(entries_[from + k].kind);
    digester.Take(kinds, count);
  }
  return digester.Result();
}

ListingArray<std::uint32_t> DirectoryListing::SortedOrder() const {
  const NameTable names = Names();
  ListingArray<std::uint32_t> order;
  order.resize(size());
  std::size_t subdirectory = 0;
  std::size_t other = subdirectories_;
  for (std::size_t k = 0; k < size(); ++k) {
    // The test for `other` at the end must come before names[other] is read. With subdirectories
    // B, D and files A, C the order becomes 2, 0, 3, 1.
    const bool take_subdirectory =
        subdirectory < subdirectories_ && (other == size() || names[subdirectory] < names[other]);
    order[k] = static_cast<std::uint32_t>(take_subdirectory ? subdirectory++ : other++);
  }
  return order;
}

std::optional<std::size_t> DirectoryListing::Find(std::string_view name) const {
  const NameTable names = Names();
  for (const auto& [from, to] :
       {std::pair{std::size_t{0}, subdirectories_}, std::pair{subdirectories_, size()}}) {
    const std::size_t found = LowerBound(names, from, to, name);
    // LowerBound may answer `to`, which belongs to the next run or lies past the last name, so the
    // bound is checked before the name.
    if (found < to && names[found] == name) return found;
  }
  return std::nullopt;
}

std::vector<std::string> DirectoryListing::NamesStartingWith(std::string_view prefix) const {
  const NameTable names = Names();
  std::vector<std::string> found;
  for (const auto& [from, to] :
       {std::pair{std::size_t{0}, subdirectories_}, std::pair{subdirectories_, size()}}) {
    // Names sharing a prefix stand together in a sorted run, starting at the first name not below
    // the prefix, so the walk can stop at the first mismatch.
    for (std::size_t at = LowerBound(names, from, to, prefix);
         at < to && names[at].starts_with(prefix); ++at)
      found.emplace_back(names[at]);
  }
  return found;
}

std::optional<std::size_t> DirectoryListing::Match(std::string_view part) const {
  if (auto exact = Find(part)) return exact;
  if (size() == 0) return std::nullopt;
  const NameTable names = Names();
  const std::string capitals = InCapitals(part);
  // A part that is an 8.3 name in capitals names what has that short name:
  // the first host name of those capitals has them as its short name (an
  // alias never takes a real short name), so the look-up by short name
  // alone gives what the look-up by capitals would. Any other part can
  // only be a host name in another case.
  if (IsValidShortName(capitals)) {
    // A flag, not an empty table, tells that the work is done, since a table with no entries is a
    // valid result.
    if (!by_short_name_made_) {
      by_short_name_made_ = true;
      // Sorted as 64-bit keys, the first eight characters and the last
      // three: no character compares.
      struct Keyed {
        std::uint64_t head = 0;
        std::uint32_t tail = 0;
        std::uint32_t entry = 0;
      };
      std::vector<Keyed> keyed;
      for (std::size_t i = 0; i < size(); ++i) {
        const FcbName& name = entries_[i].short_name;
        if (!HasShortName(name)) continue;
        Keyed key;
        // The first character ends up in the highest byte, so comparing keys gives the same order
        // as the memcmp in the search below. Without the unsigned cast, a byte from 0x80 up could
        // be sign-extended over the characters before it.
        for (std::size_t k = 0; k < 8; ++k)
          key.head = key.head << 8 | static_cast<unsigned char>(name[k]);
        for (std::size_t k = 8; k < 11; ++k)
          key.tail = key.tail << 8 | static_cast<unsigned char>(name[k]);
        key.entry = static_cast<std::uint32_t>(i);
        keyed.push_back(key);
      }
      std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.head != b.head ? a.head < b.head : a.tail < b.tail;
      });
      by_short_name_.resize(keyed.size());
      for (std::size_t k = 0; k < keyed.size(); ++k) by_short_name_[k] = keyed[k].entry;
      by_short_name_.ShrinkToFit();
    }
    const FcbName wanted = FcbNameOf(capitals);
    const auto found =
        std::lower_bound(by_short_name_.begin(), by_short_name_.end(), wanted,
                         [this](std::uint32_t a, const FcbName& b) {
                           return std::memcmp(ShortForm(a).data(), b.data(), sizeof(FcbName)) < 0;
                         });
    if (found != by_short_name_.end() && ShortForm(*found) == wanted) return *found;
    return std::nullopt;
  }
  if (!by_capitals_made_) {
    by_capitals_made_ = true;
    by_capitals_.resize(size());
    for (std::size_t i = 0; i < size(); ++i) by_capitals_[i] = static_cast<std::uint32_t>(i);
    std::sort(by_capitals_.begin(), by_capitals_.end(), [&names](std::uint32_t a, std::uint32_t b) {
      const int order = CompareCapitals(names[a], names[b]);
      // Equal capitals fall back to host-name order, so the search lands on the first spelling: of
      // "LongFileName" and "longfilename" it finds the former, as 'L' sorts before 'l'.
      return order != 0 ? order < 0 : names[a] < names[b];
    });
    by_capitals_.ShrinkToFit();
  }
  const auto found = std::lower_bound(
      by_capitals_.begin(), by_capitals_.end(), part,
      [&names](std::uint32_t a, std::string_view b) { return CompareCapitals(names[a], b) < 0; });
  if (found != by_capitals_.end() && CompareCapitals(names[*found], part) == 0) return *found;
  return std::nullopt;
}

// The total can grow after a Match that builds a table, so a figure taken earlier may be too low.
std::size_t DirectoryListing::Bytes() const {
  return sizeof(*this) + names_.Bytes() + offsets_.Bytes() + entries_.Bytes() +
         by_capitals_.Bytes() + by_short_name_.Bytes();
}

}  // namespace kelvor::dos
