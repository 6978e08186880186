// The listing cache on real host directories: three large directories
// entered in turn, each listed afresh when its turn comes, with the most
// the cache keeps beside a listing being made (by its own byte accounting)
// and the process's peak, and the same in the real program's chooser; one
// listing made afresh, of names that share a long start or of random
// names; the listing of a directory whose change time lies ahead of the
// clock, and the digest of names that such a listing takes. peak_rss_mb and
// rss_growth_mb are the process's: run one benchmark per process to read
// them. Run with TMPDIR=/dev/shm for a tmpfs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/pty_session.h"
#include "platform/dos/forwarding_host_file_system.h"
#include "platform/dos/listing_cache.h"
#include "support/peak_memory.h"
#include "support/plain_listing.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

std::string SharedStartName(int i) {
  char name[48];
  std::snprintf(name, sizeof name, "longfilename_%06d.configuration", i);
  return name;
}

// The real host, telling after the last name a listing hands over what the
// cache keeps then: what it holds beside the listing being made.
class SampledHost : public dos::ForwardingHostFileSystem {
 public:
  const dos::ListingCache* cache = nullptr;
  std::size_t most_kept_at_listing = 0;
  // Change times this far ahead of their own, as a share whose clock runs
  // fast reports them.
  std::int64_t stamp_ahead = 0;

  int ListDirectoryKinds(const std::string& path, const TakeListed& take) override {
    ++listings;
    std::size_t kept = 0;
    const int result = ForwardingHostFileSystem::ListDirectoryKinds(
        path, [&](std::string_view name, dos::HostListedKind kind) {
          take(name, kind);
          if (cache != nullptr) kept = cache->KeptBytes();
        });
    most_kept_at_listing = std::max(most_kept_at_listing, kept);
    return result;
  }
  int DirectoryStamp(const std::string& path, dos::HostDirectoryStamp& stamp) override {
    const int result = ForwardingHostFileSystem::DirectoryStamp(path, stamp);
    stamp.changed += stamp_ahead;
    return result;
  }
  int listings = 0;
};

// Names of 8 to 40 bytes drawn from letters, digits and a few signs (the
// same for every run): few share more than their first byte.
std::string RandomName(int i) {
  static std::mt19937 random(20270103);
  static const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_.";
  std::string name;
  const std::size_t length = 8 + random() % 33;
  while (name.size() + 8 < length) name += alphabet[random() % alphabet.size()];
  char number[16];
  std::snprintf(number, sizeof number, "%07d", i);  // never two alike
  return name + number;
}

// Host directories below a temporary root, removed with the object.
struct LargeDirectories {
  LargeDirectories(int count, int names, std::string (*name_of)(int) = SharedStartName)
      : root(MakeTemporaryDirectory()) {
    for (int i = 0; i < count; ++i) {
      const std::string path = (root / ("big" + std::to_string(i))).string();
      std::filesystem::create_directory(path);
      bench::MakeEmptyFiles(path, names, name_of);
      paths.push_back(path);
    }
    // Past the moment when a change could still hide in the same tick of
    // the file system's clock: the listings are kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~LargeDirectories() { std::filesystem::remove_all(root); }
  LargeDirectories(const LargeDirectories&) = delete;
  LargeDirectories& operator=(const LargeDirectories&) = delete;
  std::filesystem::path root;
  std::vector<std::string> paths;
};

// Three directories of `names` names each (sharing a long start, or
// random), entered in turn twice over
// under the cache's default bound; each Enter lists afresh, as the bound
// holds only one of them. kept_beside_build_mb is the most the cache kept
// while a listing was made; one_listing_mb what one listing takes.
void BM_ThreeLargeDirectoriesInTurn(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  LargeDirectories directories(3, names, run.range(1) != 0 ? RandomName : SharedStartName);
  SampledHost host;
  const double rss_before = bench::PeakResidentMegabytes();
  std::size_t one_listing = 0;
  std::size_t most_kept = 0;
  for (auto _ : run) {
    dos::ListingCache cache;
    host.cache = &cache;
    for (int turn = 0; turn < 6; ++turn) {
      std::shared_ptr<const dos::DirectoryListing> listing;
      if (cache.Listing(host, directories.paths[static_cast<std::size_t>(turn % 3)], listing) !=
              0 ||
          listing->size() != static_cast<std::size_t>(names)) {
        run.SkipWithError("a directory was not listed");
        return;
      }
      one_listing = std::max(one_listing, listing->Bytes());
      most_kept = std::max(most_kept, cache.KeptBytes());
    }
    host.cache = nullptr;
  }
  run.counters["one_listing_mb"] = static_cast<double>(one_listing) / kMegabyte;
  run.counters["bound_mb"] = static_cast<double>(dos::ListingCache::kBytes) / kMegabyte;
  run.counters["kept_beside_build_mb"] = static_cast<double>(host.most_kept_at_listing) / kMegabyte;
  run.counters["most_kept_mb"] = static_cast<double>(most_kept) / kMegabyte;
  run.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
  run.counters["rss_growth_mb"] = bench::PeakResidentMegabytes() - rss_before;
}
BENCHMARK(BM_ThreeLargeDirectoriesInTurn)
    ->ArgNames({"names", "random"})
    ->ArgsProduct({{300'000, 1'000'000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One directory listed afresh, of names that share a long start or of
// random names, beside a plain readdir and sort of the same directory.
void BM_ListingAfresh(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  const bool random_names = run.range(1) != 0;
  LargeDirectories directories(1, names, random_names ? RandomName : SharedStartName);
  const std::string& path = directories.paths[0];
  SampledHost host;
  const double rss_before = bench::PeakResidentMegabytes();
  std::size_t one_listing = 0;
  for (auto _ : run) {
    dos::ListingCache cache;
    std::shared_ptr<const dos::DirectoryListing> listing;
    if (cache.Listing(host, path, listing) != 0 ||
        listing->size() != static_cast<std::size_t>(names)) {
      run.SkipWithError("the directory was not listed");
      return;
    }
    one_listing = listing->Bytes();
  }
  run.counters["one_listing_mb"] = static_cast<double>(one_listing) / kMegabyte;
  run.counters["rss_growth_mb"] = bench::PeakResidentMegabytes() - rss_before;
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(bench::ReadDirectoryAndSort(path));
  const std::chrono::duration<double, std::milli> plain = std::chrono::steady_clock::now() - start;
  run.counters["readdir_sort_ms"] = plain.count();
}
BENCHMARK(BM_ListingAfresh)
    ->ArgNames({"names", "random"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A directory whose change time lies a month ahead of the clock (as fusefat
// reports it), listed once, and again more than two seconds later (the
// second look, untimed): each look-up after that takes the kept listing.
// listings_timed counts the listings made while timed.
void BM_ListingUnderChangeTimeAhead(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  LargeDirectories directories(1, names);
  const std::string& path = directories.paths[0];
  SampledHost host;
  host.stamp_ahead = std::int64_t{30} * 24 * 3600 * 1'000'000'000;
  dos::ListingCache cache;
  std::shared_ptr<const dos::DirectoryListing> listing;
  cache.Listing(host, path, listing);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  cache.Listing(host, path, listing);
  const int untimed = host.listings;
  for (auto _ : run) {
    if (cache.Listing(host, path, listing) != 0 ||
        listing->size() != static_cast<std::size_t>(names)) {
      run.SkipWithError("the directory was not listed");
      return;
    }
  }
  run.counters["listings_timed"] = host.listings - untimed;
  run.counters["kept"] = host.listings == untimed && cache.KeptDirectories() == 1 ? 1 : 0;
}
BENCHMARK(BM_ListingUnderChangeTimeAhead)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The digest of a listing's names, which each listing made under a change
// time ahead of the clock takes.
void BM_NamesDigest(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  LargeDirectories directories(1, names);
  dos::DirectoryListing listing;
  if (dos::ListSorted(dos::RealHostFileSystem(), directories.paths[0], listing) != 0) {
    run.SkipWithError("the directory was not listed");
    return;
  }
  for (auto _ : run) benchmark::DoNotOptimize(listing.Digest());
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) *
                        static_cast<std::int64_t>(listing.Bytes()));
}
BENCHMARK(BM_NamesDigest)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The peak resident memory of a process, in megabytes (VmHWM).
double ProcessPeakMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The real program in a pseudo-terminal, C:\ holding BIG0, BIG1 and BIG2 of
// `names` names each: the chooser enters each in turn from the directory
// list and comes back by "..", twice over. program_peak_mb is the
// program's peak.
void BM_RealThreeLargeDirectoriesInTurn(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  LargeDirectories directories(3, names);
  for (int i = 0; i < 3; ++i)
    std::filesystem::rename(directories.paths[static_cast<std::size_t>(i)],
                            directories.root / ("BIG" + std::to_string(i)));
  double peak = 0;
  for (auto _ : run) {
    e2e::RunOptions options;
    options.env["KELVOR_DRIVE_C"] = directories.root.string();
    options.working_directory = directories.root.string();
    e2e::PtySession session(options);
    auto shows = [&](const std::string& path) {
      return session.WaitForTextAt(5, 5, path, std::chrono::seconds(120));
    };
    bool ready = session.WaitForText("Quibendorf");
    session.Type("\r");
    ready = ready && session.WaitForText("Enter Selection");
    session.Type("3");
    ready = ready && shows("C:\\*.*   ");
    session.Type("\t");
    for (int turn = 0; ready && turn < 6; ++turn) {
      const int big = turn % 3;
      for (int down = 0; down < big; ++down) session.Type("\x1bOB");
      session.Type("\r");
      ready = shows("C:\\BIG" + std::to_string(big) + "\\*.*") &&
              session.WaitForTextAt(3, 19, "LONGFI~1.CON", std::chrono::seconds(120));
      session.Type("\r");  // on ".."
      ready = ready && shows("C:\\*.*   ");
    }
    if (!ready) {
      run.SkipWithError(("a directory did not show\n" + session.ScreenDump()).c_str());
      return;
    }
    peak = ProcessPeakMegabytes(session.Pid());
    session.Type("\x1b");
    session.WaitForText("Enter Selection");
    session.Type("4");
    session.WaitForExit();
  }
  run.counters["program_peak_mb"] = peak;
  run.counters["bound_mb"] = static_cast<double>(dos::ListingCache::kBytes) / kMegabyte;
}
BENCHMARK(BM_RealThreeLargeDirectoriesInTurn)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
