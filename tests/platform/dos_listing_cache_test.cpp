// The listing cache's bound while a listing is made, and listings of
// directories whose change time lies ahead of the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/listing_cache.h"
#include "support/test_machine.h"
#include "watched_host.h"

namespace kelvor::dos {
namespace {

// The watched host, telling what the cache keeps once a listing has handed
// over its last name: what it holds beside the listing being made.
class KeptBesideMakingHost : public kelvor::testing::WatchedHost {
 public:
  const ListingCache* cache = nullptr;
  std::size_t kept_at_last_name = 0;

  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    return WatchedHost::ListDirectoryKinds(path, [&](std::string_view name, HostListedKind kind) {
      take(name, kind);
      if (cache != nullptr) kept_at_last_name = cache->KeptBytes();
    });
  }
};

class ListingCacheBound : public ::testing::Test {
 protected:
  // A directory of `names` files with long names, below the board.
  std::string MakeFilledDirectory(const std::string& relative, int names) {
    machine.MakeDirectory(relative);
    for (int k = 0; k < names; ++k)
      machine.WriteFile(relative + "/a rather long file name number " + std::to_string(k), "");
    return machine.HostPath(relative).string();
  }
  std::size_t BytesOfOneListing(const std::string& directory) {
    ListingCache probe;
    std::shared_ptr<const DirectoryListing> listing;
    EXPECT_EQ(probe.Listing(host, directory, listing), 0);
    return probe.KeptBytes();
  }

  KeptBesideMakingHost host;
  TestMachine machine{host};
};

struct BoundCase {
  const char* name;
  bool same_directory;  // the kept one changed, or another one entered
};

class ListingCacheRoom : public ListingCacheBound,
                         public ::testing::WithParamInterface<BoundCase> {};

TEST_P(ListingCacheRoom, KeptListingsGoBeforeANewOneWouldPassTheBound) {
  // Enough names that a listing's making asks for room on the way.
  const std::string first = MakeFilledDirectory("board/first", 4000);
  const std::string second = MakeFilledDirectory("board/second", 4000);
  const std::size_t one = BytesOfOneListing(first);
  const std::size_t bound = one + one / 2;
  ListingCache cache(bound);
  host.cache = &cache;
  std::shared_ptr<const DirectoryListing> listing;
  ASSERT_EQ(cache.Listing(host, first, listing), 0);
  ASSERT_EQ(cache.KeptBytes(), one);

  host.kept_at_last_name = bound;  // unless the listing tells otherwise
  if (GetParam().same_directory) host.Touch();
  const std::string& next = GetParam().same_directory ? first : second;
  ASSERT_EQ(cache.Listing(host, next, listing), 0);
  EXPECT_EQ(listing->size(), 4000u);
  // The making and what is kept beside it fit the bound together.
  EXPECT_LE(host.kept_at_last_name + one, bound);
  EXPECT_EQ(cache.KeptDirectories(), 1u);
  EXPECT_EQ(cache.KeptBytes(), one);
}

INSTANTIATE_TEST_SUITE_P(Listings, ListingCacheRoom,
                         ::testing::Values(BoundCase{"AnotherDirectory", false},
                                           BoundCase{"TheKeptOneChanged", true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ListingCacheBound, ListingsThatFitBesideANewOneStay) {
  const std::string first = MakeFilledDirectory("board/first", 4000);
  const std::string second = MakeFilledDirectory("board/second", 4000);
  const std::size_t one = BytesOfOneListing(first);
  ListingCache cache(one * 4);
  std::shared_ptr<const DirectoryListing> listing;
  ASSERT_EQ(cache.Listing(host, first, listing), 0);
  ASSERT_EQ(cache.Listing(host, second, listing), 0);
  ASSERT_EQ(cache.Listing(host, first, listing), 0);
  EXPECT_EQ(cache.KeptDirectories(), 2u);
  EXPECT_EQ(host.ListingsOf(first), 2);  // the probe's and the cache's first
}

// A month, in nanoseconds.
constexpr std::int64_t kMonth = std::int64_t{30} * 24 * 3600 * 1'000'000'000;

struct AheadCase {
  const char* name;
  std::int64_t later;  // ns from the first listing to the second
  bool names_change;   // between them, with the change time as it was
  bool kept;           // the second listing
};

class ListingCacheAhead : public ListingCacheBound,
                          public ::testing::WithParamInterface<AheadCase> {};

TEST_P(ListingCacheAhead, ASecondLookTwoSecondsLaterWithTheSameNamesIsKept) {
  const AheadCase& a_case = GetParam();
  const std::string area = MakeFilledDirectory("board/area", 20);
  ListingCache cache;
  std::shared_ptr<const DirectoryListing> listing;
  host.past_change = -kMonth;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), 2);  // too soon to tell

  if (a_case.names_change) machine.WriteFile("board/area/one more", "");
  host.past_change = -kMonth + a_case.later;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(listing->size(), a_case.names_change ? 21u : 20u);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), a_case.kept ? 3 : 5);

  // Once kept, a change of the change time (another program's change) ends
  // it.
  host.Touch();
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), a_case.kept ? 4 : 6);
}

INSTANTIATE_TEST_SUITE_P(Listings, ListingCacheAhead,
                         ::testing::Values(AheadCase{"TwoSecondsLater", 2'000'000'000, false, true},
                                           AheadCase{"AMinuteLater", 60'000'000'000, false, true},
                                           AheadCase{"TooSoon", 1'900'000'000, false, false},
                                           AheadCase{"NamesChanged", 2'000'000'000, true, false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ListingCacheBound, NamesThatChangedUnderTheSameStampAreLookedAtAgain) {
  const std::string area = MakeFilledDirectory("board/area", 20);
  ListingCache cache;
  std::shared_ptr<const DirectoryListing> listing;
  host.past_change = -kMonth;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  machine.WriteFile("board/area/one more", "");
  host.past_change = -kMonth + 2'000'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);  // other names: not yet
  host.past_change = -kMonth + 3'000'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);  // a second only since they were seen
  host.past_change = -kMonth + 4'000'000'000;
  ASSERT_EQ(cache.Listing(host, area, listing), 0);  // two seconds: kept
  ASSERT_EQ(cache.Listing(host, area, listing), 0);
  EXPECT_EQ(host.ListingsOf(area), 4);
  EXPECT_EQ(listing->size(), 21u);
}

TEST_F(ListingCacheBound, AReplacementUnderAChangeTimeAheadIsLookedAtAgainTwoSecondsOn) {
  const std::string area = MakeFilledDirectory("board/area", 20);
  const std::string first = area + "/a rather long file name number 0";
  auto resolves = [&] { return machine.dos.Resolve("C:\\BOARD\\AREA\\ARATHE~1").host_path; };
  host.past_change = -kMonth;
  ASSERT_EQ(resolves(), first);
  host.past_change = -kMonth + 2'000'000'000;
  ASSERT_EQ(resolves(), first);  // the second look: kept from here on
  const int settled = host.ListingsOf(area);
  EXPECT_EQ(settled, 3);
  ASSERT_EQ(resolves(), first);
  OpenedFile file;
  ASSERT_EQ(machine.dos.OpenReplacement("C:\\BOARD\\AREA\\ARATHE~1", file), DosError::None);
  ASSERT_EQ(machine.dos.CommitReplacement(file.handle), DosError::None);
  EXPECT_EQ(host.ListingsOf(area), settled);

  // The replacement moved the change time, still ahead of the clock: the
  // listing is right just after it, but only a second look two seconds
  // later tells that nothing else changed in the same tick. Until then each
  // look lists afresh (a resolve looks twice: for the name and for the
  // short name of what it found).
  ASSERT_EQ(resolves(), first);
  EXPECT_EQ(host.ListingsOf(area), settled + 2);
  host.past_change = -kMonth + 4'000'000'000;
  ASSERT_EQ(resolves(), first);
  ASSERT_EQ(resolves(), first);
  EXPECT_EQ(host.ListingsOf(area), settled + 3);
}

}  // namespace
}  // namespace kelvor::dos
