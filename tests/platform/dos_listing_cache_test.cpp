// The listing cache's bound while a listing is made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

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

}  // namespace
}  // namespace kelvor::dos
