// `kelvor --check` at scale, beside its floor: reading the file once plus
// one status call per path line. A configuration of 32,766 added entries
// (about 2.3 MB) whose paths name 100 directories, and 35 MB files of any
// content: random bytes, and plain entries. The check is to stay within
// 1.5 times its floor.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config/check_paths.h"
#include "config/configuration_check.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// Entry numbers wrap at this count, and CheckedBoard makes a directory for each remainder, so the
// paths Configuration writes all exist on the test machine.
constexpr int kAreas = 100;
// 35 shifted left by 20 bits is 36,700,160 bytes.
constexpr std::size_t kLargeFile = 35u << 20;

// Cuts text longer than the width as well as filling shorter text, so the result is exactly
// `width` bytes.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Entry 205 gives C:\FILES\A5, as do entries 5 and 105.
std::string AreaPath(int entry) {
  return "C:\\FILES\\A" + std::to_string(entry % kAreas);
}

// A sound head, then `entries` added entries; or, with `fill_to`, as many
// as fill that many bytes.
std::string Configuration(int entries, std::size_t fill_to = 0) {
  std::string bytes;
  const char* settings[] = {"BBS", "Sysop",   "Text", "",     "AREAS", "205",  "SKIP",
                            "M",   "PcBoard", "NONE", "NONE", "Y",     "C",    "7",
                            "0",   "14",      "1",    "N",    "A.BLT", "B.BLT"};
  for (const char* setting : settings) bytes += std::string(setting) + "\r\n";
  // With `fill_to` the number of entries is known only after the loop, so the count's place is
  // kept and its line inserted last.
  const std::size_t count_at = bytes.size();
  bytes += " Torvi Software Design\r\nVORNTAB\r\n";
  int added = 0;
  // An entry takes 70 bytes (1 + 35 + 2 and 30 + 2). A nonzero `fill_to` overrides `entries`, and
  // the last entry may run past it by up to 69 bytes.
  while (fill_to == 0 ? added < entries : bytes.size() < fill_to) {
    bytes += " " + Padded("Files of area " + std::to_string(added), 35) + "\r\n";
    bytes += Padded(AreaPath(added), 30) + "\r\n";
    ++added;
  }
  // The built-in entry counts too: 32,766 added entries give 32,767.
  bytes.insert(count_at, std::to_string(added + 1) + "\r\n");
  return bytes;
}

// Random bytes without a Ctrl-Z, which would end the data at once.
std::string RandomBytes(std::size_t size) {
  // The fixed seed gives the floor and the check the same bytes.
  std::mt19937_64 random(7);
  std::string bytes(size, '\0');
  // Whole words only: a size that is no multiple of 8 would keep zero bytes at its end.
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    const std::uint64_t word = random();
    for (int i = 0; i < 8; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(word >> (8 * i));
  }
  for (char& c : bytes)
    if (c == '\x1A') c = 'z';
  return bytes;
}

// The setup both sides share, built before their timed loops: the directories, the file, and its
// lines as own copies that StatusPaths cuts up.
class CheckedBoard {
 public:
  explicit CheckedBoard(const std::string& bytes) {
    for (int area = 0; area < kAreas; ++area)
      machine.MakeDirectory("FILES/A" + std::to_string(area));
    machine.WriteFile("CATLOG.CFG", bytes);
    const TextLines taken = LinesOf(bytes);
    for (const TextLine& line : taken.lines) lines.emplace_back(line.text);
  }
  // The host paths a status call per path line would look at.
  std::vector<std::string> StatusPaths() const {
    std::vector<std::string> paths;
    // Line numbers start at 1, hence the index `line - 1`; steps of 2 pass over the descriptions.
    // A file with too few lines yields no paths.
    for (std::size_t line = kFirstAddedPathLine; line <= lines.size(); line += 2) {
      std::string path = lines[line - 1];
      // On an all-blank line the search returns npos, and npos + 1 wraps to 0, so the whole line
      // is erased.
      path.erase(path.find_last_not_of(' ') + 1);
      for (char& c : path)
        if (c == '\\') c = '/';
      // Drops the three characters of "C:\". Random data can give shorter lines, and without the
      // min substr would throw on them.
      paths.push_back(machine.root.string() + "/" +
                      path.substr(std::min<std::size_t>(3, path.size())));
    }
    return paths;
  }
  TestMachine machine;
  std::vector<std::string> lines;
};

// The paths are worked out before the loop, so only the read and the status calls are timed. A
// failed status call counts like any other.
void ReadOncePlusStatusPerPath(benchmark::State& run, const std::string& bytes) {
  CheckedBoard board(bytes);
  const std::vector<std::string> paths = board.StatusPaths();
  const std::string file = board.machine.HostPath("CATLOG.CFG").string();
  for (auto _ : run) {
    std::ifstream in(file, std::ios::binary);
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(read.data());
    for (const std::string& path : paths) {
      struct stat status;
      benchmark::DoNotOptimize(::stat(path.c_str(), &status));
    }
  }
  run.counters["paths"] = static_cast<double>(paths.size());
}

// The problem count comes from the last iteration and is reported beside the time.
void Check(benchmark::State& run, const std::string& bytes) {
  CheckedBoard board(bytes);
  std::size_t problems = 0;
  for (auto _ : run) {
    const ConfigurationCheck check =
        CheckConfiguration(board.machine.files, board.machine.dos, 1, "CATLOG.CFG");
    problems = check.problems.size();
  }
  run.counters["problems"] = static_cast<double>(problems);
}

void BM_FloorOf32766Entries(benchmark::State& run) {
  ReadOncePlusStatusPerPath(run, Configuration(32766));
}
void BM_CheckOf32766Entries(benchmark::State& run) {
  Check(run, Configuration(32766));
}
void BM_FloorOf35MBRandom(benchmark::State& run) {
  ReadOncePlusStatusPerPath(run, RandomBytes(kLargeFile));
}
void BM_CheckOf35MBRandom(benchmark::State& run) {
  Check(run, RandomBytes(kLargeFile));
}
void BM_FloorOf35MBEntries(benchmark::State& run) {
  ReadOncePlusStatusPerPath(run, Configuration(0, kLargeFile));
}
void BM_CheckOf35MBEntries(benchmark::State& run) {
  Check(run, Configuration(0, kLargeFile));
}

// Wall-clock time also covers waiting and work on other threads, which the default CPU time of the
// main thread would miss.
BENCHMARK(BM_FloorOf32766Entries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckOf32766Entries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorOf35MBRandom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckOf35MBRandom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorOf35MBEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckOf35MBEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
