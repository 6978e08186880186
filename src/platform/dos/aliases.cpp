// The short names of one directory's entries, in one pass over its names in
// sorted order: real short names first, then a ~N alias for each of the rest.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/capitals.h"
#include "platform/dos/short_names.h"
#include "platform/interruption.h"

namespace kelvor::dos {
namespace {

// The characters an alias may hold, numbered from 1 in six bits (0 for
// every other byte), so that six of them and three more pack into one
// 64-bit key.
struct AliasAlphabet {
  std::array<std::uint8_t, 256> code{};
  std::array<char, 64> character{};
};

AliasAlphabet MakeAlphabet() {
  AliasAlphabet alphabet;
  std::uint8_t next = 1;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (c >= 'a' && c <= 'z') continue;  // numbered with its capital below
    if (!IsShortNameCharacter(c)) continue;
    alphabet.code[static_cast<unsigned char>(c)] = next;
    alphabet.character[next] = c;
    ++next;
  }
  for (char c = 'a'; c <= 'z'; ++c)
    alphabet.code[static_cast<unsigned char>(c)] =
        alphabet.code[static_cast<unsigned char>(c - 'a' + 'A')];
  return alphabet;
}

const AliasAlphabet& Alphabet() {
  static const AliasAlphabet alphabet = MakeAlphabet();
  return alphabet;
}

constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,       1'000,
                                          10'000, 100'000, 1'000'000, 10'000'000};
// "~" and seven digits fill the eight characters of a base.
constexpr std::size_t kMostDigits = 7;

// The parts of an alias a host name gives: up to six characters of its base
// and three of its last extension, as codes packed six bits apiece.
struct AliasParts {
  std::uint64_t base = 0;
  std::size_t base_length = 0;
  std::uint64_t extension = 0;
  std::size_t extension_length = 0;
};

std::uint64_t PackCodes(std::string_view text, std::size_t limit, std::size_t& length) {
  const AliasAlphabet& alphabet = Alphabet();
  std::uint64_t packed = 0;
  length = 0;
  for (char c : text) {
    if (length == limit) break;
    const std::uint8_t code = alphabet.code[static_cast<unsigned char>(c)];
    if (code == 0) continue;
    packed |= static_cast<std::uint64_t>(code) << (6 * length);
    ++length;
  }
  return packed;
}

AliasParts PartsOf(std::string_view name) {
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  const std::size_t point = name.rfind('.');
  AliasParts parts;
  if (point != std::string_view::npos)
    parts.extension = PackCodes(name.substr(point + 1), 3, parts.extension_length);
  parts.base = PackCodes(name.substr(0, point), 6, parts.base_length);
  if (parts.base_length == 0) {
    parts.base = Alphabet().code['_'];
    parts.base_length = 1;
  }
  return parts;
}

// The run of numbers that aliases of `stem_length` characters of the base,
// `digits` digits and this extension draw from.
std::uint64_t RunKey(const AliasParts& parts, std::size_t stem_length, std::size_t digits) {
  const std::uint64_t stem = parts.base & ((std::uint64_t{1} << (6 * stem_length)) - 1);
  return stem | parts.extension << 36 | static_cast<std::uint64_t>(digits) << 54 |
         std::uint64_t{1} << 63;
}

FcbName AliasOf(const AliasParts& parts, std::size_t stem_length, std::uint32_t number) {
  const AliasAlphabet& alphabet = Alphabet();
  FcbName alias;
  alias.fill(' ');
  std::size_t at = 0;
  for (; at < stem_length; ++at) alias[at] = alphabet.character[(parts.base >> (6 * at)) & 63];
  alias[at++] = '~';
  char digits[8];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0) alias[at++] = digits[--count];
  for (std::size_t i = 0; i < parts.extension_length; ++i)
    alias[8 + i] = alphabet.character[(parts.extension >> (6 * i)) & 63];
  return alias;
}

// Counters by run key, in one flat table (open addressing): no allocation
// per name.
class RunCounters {
 public:
  explicit RunCounters(const std::function<void(std::size_t)>& growing) : growing_(growing) {
    Grow(1024);
  }
  // The counter of `key`, made with `initial` the first time. Valid until
  // the next call.
  std::uint32_t& At(std::uint64_t key, std::uint32_t initial) {
    std::size_t slot = Slot(key);
    if (keys_[slot] == key) return values_[slot];
    if ((used_ + 1) * 10 > keys_.size() * 7) {
      // The old table and the new one, side by side while it grows.
      if (growing_) growing_(keys_.size() * 3 * kSlotBytes);
      Grow(keys_.size() * 2);
      slot = Slot(key);
    }
    keys_[slot] = key;
    values_[slot] = initial;
    ++used_;
    return values_[slot];
  }

 private:
  std::size_t Slot(std::uint64_t key) const {
    std::uint64_t hash = key * 0x9E3779B97F4A7C15u;
    std::size_t slot = static_cast<std::size_t>(hash >> 20) & mask_;
    while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & mask_;
    return slot;
  }
  void Grow(std::size_t size) {
    std::vector<std::uint64_t> keys(size, 0);
    std::vector<std::uint32_t> values(size, 0);
    keys.swap(keys_);
    values.swap(values_);
    mask_ = size - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == 0) continue;
      const std::size_t slot = Slot(keys[i]);
      keys_[slot] = keys[i];
      values_[slot] = values[i];
    }
  }

  static constexpr std::size_t kSlotBytes = sizeof(std::uint64_t) + sizeof(std::uint32_t);

  const std::function<void(std::size_t)>& growing_;
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> values_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

bool Before(const FcbName& a, const FcbName& b) {
  return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

// The names that are short names once in capitals: the first of each
// spelling in sorted order keeps it. Answers the short names so taken.
std::vector<FcbName> GiveRealShortNames(const NameTable& names,
                                        std::span<const std::uint32_t> sorted,
                                        std::span<ListedEntry> entries) {
  struct Real {
    FcbName name;
    std::uint32_t entry;
  };
  std::vector<Real> real;
  for (const std::uint32_t entry : sorted) {
    const std::string_view name = names[entry];
    // Longer than NAME.EXT can be: no copy in capitals needed.
    if (name.size() > 12) continue;
    char capitals[12];
    for (std::size_t i = 0; i < name.size(); ++i) capitals[i] = Capital(name[i]);
    const std::string_view spelled(capitals, name.size());
    if (IsValidShortName(spelled)) real.push_back({FcbNameOf(spelled), entry});
  }
  // Stable: of one spelling, the first in sorted order comes first.
  std::stable_sort(real.begin(), real.end(),
                   [](const Real& a, const Real& b) { return Before(a.name, b.name); });
  std::vector<FcbName> taken;
  for (std::size_t k = 0; k < real.size(); ++k) {
    if (k > 0 && real[k - 1].name == real[k].name) continue;
    entries[real[k].entry].short_name = real[k].name;
    taken.push_back(real[k].name);
  }
  return taken;
}

}  // namespace

void GiveShortNames(const NameTable& names, std::span<const std::uint32_t> sorted,
                    std::span<ListedEntry> entries,
                    const std::function<void(std::size_t bytes)>& growing) {
  for (ListedEntry& entry : entries) entry.short_name.fill(0);
  // Names that are short names already go first, so an alias never takes a
  // name that a file has in its own right.
  const std::vector<FcbName> taken = GiveRealShortNames(names, sorted, entries);
  auto is_taken = [&taken](const FcbName& alias) {
    return !taken.empty() && std::binary_search(taken.begin(), taken.end(), alias, Before);
  };

  // An alias is stem + "~N" + extension, where the stem is the base cut to
  // leave room for the digits of N. Names whose stems agree for a width of N
  // draw from one run of numbers, so each run keeps the lowest number not
  // known to be taken; every number is tried at most once per run. Two runs
  // never give the same alias: the last "~" of an alias, its point and the
  // number of digits after that "~" tell its stem, width and extension, so
  // its run. The run of one digit is the whole base's own: its counter also
  // holds, from bit 24, the fewest digits whose run the base has not used
  // up (a run once used up stays so).
  constexpr std::uint32_t kNumber = (1u << 24) - 1;
  RunCounters counters(growing);
  std::size_t done = 0;
  for (const std::uint32_t entry : sorted) {
    // A huge directory takes a while: a break or an ending signal is looked
    // for on the way (the answer is built anew each time, so a stop is safe).
    if (++done % 4096 == 0) CheckInterruption();
    if (HasShortName(entries[entry].short_name)) continue;
    const AliasParts parts = PartsOf(names[entry]);
    const std::uint64_t own_run = RunKey(parts, parts.base_length, 1);
    std::size_t digits = counters.At(own_run, 1u | 1u << 24) >> 24;
    for (; digits <= kMostDigits; ++digits) {
      const std::uint32_t first = kPowersOfTen[digits - 1];
      const std::size_t stem_length = std::min(parts.base_length, 8 - (digits + 1));
      const std::uint64_t run = RunKey(parts, stem_length, digits);
      std::uint32_t number = counters.At(run, first) & kNumber;
      FcbName alias{};
      for (; number < first * 10; ++number) {
        alias = AliasOf(parts, stem_length, number);
        if (!is_taken(alias)) break;
      }
      const bool found = number < first * 10;
      std::uint32_t& counter = counters.At(run, first);
      counter = (counter & ~kNumber) | (found ? number + 1 : number);
      if (found) {
        entries[entry].short_name = alias;
        break;
      }
    }
    std::uint32_t& own = counters.At(own_run, 1u | 1u << 24);
    own = (own & kNumber) | static_cast<std::uint32_t>(std::min(digits, kMostDigits)) << 24;
  }
}

}  // namespace kelvor::dos
