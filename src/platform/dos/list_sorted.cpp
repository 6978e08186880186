// A directory listed, sorted and given its short names. The names are read
// into one block as they come, each after its length and kind; records of
// 16 bytes per name, headed by eight bytes of the name past what all names
// share, are sorted by those, and each run that agrees by the next eight;
// the names are then copied into sorted order in one sequential pass.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/dos/directory_listing.h"
#include "platform/interruption.h"

namespace kelvor::dos {
namespace {

struct SortRecord {
  std::uint64_t key = 0;     // eight bytes from the first the names do not all share
  std::uint32_t offset = 0;  // of the name's bytes
  std::uint16_t length = 0;
  std::uint8_t later = 0;  // 0 for a listed subdirectory: those come first
  HostListedKind kind = HostListedKind::Unknown;
};
static_assert(sizeof(SortRecord) == 16);

// Before each name in the block as it came: its length, so that the sorted
// records shrink to a 32-bit offset each (and their kinds to a byte) before
// the sorted names are made, and the two blocks of names are all the pass
// holds.
constexpr std::size_t kHead = 1;

std::size_t SharedStart(const ListingBuffer& names, const ListingArray<SortRecord>& records) {
  if (records.empty()) return 0;
  const char* first = names.data() + records[0].offset;
  std::size_t shared = records[0].length;
  for (const SortRecord& record : records) {
    const char* name = names.data() + record.offset;
    std::size_t same = 0;
    const std::size_t most = std::min<std::size_t>(shared, record.length);
    while (same < most && name[same] == first[same]) ++same;
    shared = same;
    if (shared == 0) break;
  }
  return shared;
}

// Eight bytes of a name from `depth` on, big-endian, zeros past its end.
std::uint64_t KeyAt(const char* bytes, const SortRecord& record, std::size_t depth) {
  const auto* name = reinterpret_cast<const unsigned char*>(bytes + record.offset);
  if (depth + 8 <= record.length) {  // eight whole bytes: one load
    std::uint64_t word;
    std::memcpy(&word, name + depth, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = depth + i;
    key = key << 8 | (at < record.length ? name[at] : 0u);
  }
  return key;
}

// Sorts records [from, to), which agree on their first `depth` bytes, by
// the eight bytes from there; each run that still agrees is sorted by the
// next eight, and so on. Only 64-bit keys are ever compared.
void SortFrom(const char* bytes, SortRecord* from, SortRecord* to, std::size_t depth) {
  while (to - from > 1) {
    bool longer = false;  // a name that goes on past these eight bytes
    for (SortRecord* record = from; record != to; ++record) {
      record->key = KeyAt(bytes, *record, depth);
      longer = longer || record->length > depth + 8;
    }
    std::sort(from, to, [](const SortRecord& a, const SortRecord& b) {
      return a.key != b.key ? a.key < b.key : a.length < b.length;
    });
    if (!longer) return;  // equal keys: names that end there, the shorter first
    // Every run but the last is sorted below; the last one here, as a loop.
    SortRecord* run = from;
    while (true) {
      SortRecord* end = run + 1;
      while (end != to && end->key == run->key) ++end;
      if (end == to) break;
      SortFrom(bytes, run, end, depth + 8);
      run = end;
    }
    from = run;
    depth += 8;
  }
}

// The most a making holds, as far as the bytes of the names as they came
// (each after its length) and their count tell: both blocks of names beside
// the offsets and kinds while the names are put in order, or the names with
// their offsets, entries and sorted order. The naming's own tables, which
// depend on how many stems the names have, tell their growth themselves.
std::size_t MostHeld(std::size_t arrived, std::size_t count) {
  return std::max(2 * arrived + 5 * count, arrived + 20 * count);
}

// How often, in bytes of names come, the caller is told how much the making
// will need: often enough that room is made in time, rarely enough to cost
// nothing.
constexpr std::size_t kRoomStep = 64 * 1024;

void SortRecords(const ListingBuffer& names, ListingArray<SortRecord>& records) {
  // Listed subdirectories first, then the rest.
  SortRecord* const subdirectories_end = std::partition(
      records.begin(), records.end(), [](const SortRecord& record) { return record.later == 0; });
  const std::size_t shared = SharedStart(names, records);
  SortFrom(names.data(), records.begin(), subdirectories_end, shared);
  SortFrom(names.data(), subdirectories_end, records.end(), shared);
}

}  // namespace

int ListSorted(HostFileSystem& host, const std::string& directory, DirectoryListing& listing,
               const MakingRoom& making_room) {
  listing = DirectoryListing{};
  ListingBuffer arrived;  // the names as they came
  ListingArray<SortRecord> records;
  bool too_many = false;
  std::size_t next_room = kRoomStep;
  auto make_room = [&] {
    if (making_room) making_room(MostHeld(arrived.size(), records.size()));
  };
  const int result =
      host.ListDirectoryKinds(directory, [&](std::string_view name, HostListedKind kind) {
        if (too_many || name.empty()) return;
        // 32-bit offsets: names of more than 4 GiB in all are past them.
        if (name.size() > 255 ||
            arrived.size() + kHead + name.size() >= std::numeric_limits<std::uint32_t>::max()) {
          too_many = true;
          return;
        }
        const char head[kHead] = {static_cast<char>(name.size())};
        arrived.Append(head, kHead);
        SortRecord record;
        record.offset = static_cast<std::uint32_t>(arrived.size());
        record.length = static_cast<std::uint16_t>(name.size());
        record.later = kind == HostListedKind::Directory ? 0 : 1;
        record.kind = kind;
        records.push_back(record);
        arrived.Append(name.data(), name.size());
        if (arrived.size() >= next_room) {
          next_room = arrived.size() + kRoomStep;
          make_room();
        }
      });
  if (result < 0) return result;
  if (too_many) return -EOVERFLOW;
  make_room();
  CheckInterruption();
  SortRecords(arrived, records);
  CheckInterruption();

  // Shrunk in place to the offsets of the names (record k's goes where k /
  // 4 was, already read), and then, in the same block, the offsets of the
  // sorted names.
  const std::size_t count = records.size();
  ListingArray<HostListedKind> kinds;
  kinds.resize(count);
  ListingBuffer& block = records.Buffer();
  for (std::size_t k = 0; k < count; ++k) {
    SortRecord record;
    std::memcpy(&record, block.data() + k * sizeof(SortRecord), sizeof record);
    std::memcpy(block.data() + k * sizeof(std::uint32_t), &record.offset, sizeof record.offset);
    kinds[k] = record.kind;
  }
  block.Resize((count + 1) * sizeof(std::uint32_t));  // one more: the end of the last
  block.ShrinkToFit();
  listing.names_.Resize(arrived.size() - count * kHead);
  std::uint32_t at = 0;
  for (std::size_t k = 0; k < count; ++k) {
    std::uint32_t offset;
    std::memcpy(&offset, block.data() + k * sizeof offset, sizeof offset);
    const auto length = static_cast<unsigned char>(arrived.data()[offset - kHead]);
    if (kinds[k] == HostListedKind::Directory) ++listing.subdirectories_;
    std::memcpy(listing.names_.data() + at, arrived.data() + offset, length);
    std::memcpy(block.data() + k * sizeof at, &at, sizeof at);
    at += length;
  }
  arrived.Release();
  std::memcpy(block.data() + count * sizeof(std::uint32_t), &at, sizeof at);
  listing.offsets_.Buffer() = std::move(block);
  CheckInterruption();

  listing.entries_.resize(count);
  for (std::size_t k = 0; k < count; ++k) listing.entries_[k].kind = kinds[k];
  kinds.Release();
  const ListingArray<std::uint32_t> sorted = listing.SortedOrder();
  const std::size_t held = listing.Bytes() + sorted.Bytes();
  const std::function<void(std::size_t)> naming_grows = [&](std::size_t bytes) {
    if (making_room) making_room(held + bytes);
  };
  GiveShortNames(listing.Names(), {sorted.data(), sorted.size()},
                 {listing.entries_.data(), listing.entries_.size()}, naming_grows);
  return 0;
}

}  // namespace kelvor::dos
