// The chooser against a directory of 5,000 entries: from Enter on it to the
// finished frame, and the whole chooser run that gets there. And the real
// program in a pseudo-terminal: Enter on a directory of 30 to 1,000,000
// names until the terminal shows the frame, kept or after another program's
// change, beside a plain readdir and sort of the same directory in the same
// run, with the program's peak memory. Run with TMPDIR=/dev/shm for a tmpfs;
// KELVOR_BENCH_WRAPPER names a program to run kelvor under.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "chooser/pick_config_file.h"
#include "chooser/sort_names.h"
#include "e2e/support/pty_session.h"
#include "platform/dos/interrupt_services.h"
#include "platform/terminal/memory_terminal.h"
#include "support/enter_on_big.h"
#include "support/plain_listing.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr int kEntries = 5000;

// C:\ holds BIG, and BIG holds 4,900 files and 100 subdirectories.
struct BigDirectoryMachine {
  BigDirectoryMachine() {
    machine.interrupts = std::make_unique<dos::DosInterrupts>(machine.dos);
    machine.MakeDirectory("BIG");
    for (int i = 0; i < kEntries; ++i) {
      char name[32];
      if (i % 49 == 0) {
        std::snprintf(name, sizeof name, "BIG/SUB%04d", i);
        machine.MakeDirectory(name);
      } else {
        std::snprintf(name, sizeof name, "BIG/FILE%04d.CFG", i);
        machine.WriteFile(name, "");
      }
    }
  }
  TestMachine machine;
};

void BM_EnterOnBigDirectoryToFinishedFrame(benchmark::State& run) {
  BigDirectoryMachine big;
  bench::TimeEnterOnBig(run, big.machine);
}
BENCHMARK(BM_EnterOnBigDirectoryToFinishedFrame)->Unit(benchmark::kMillisecond);

// The whole chooser: open on C:\, Tab, Enter on BIG, wait for the next key.
void BM_ChooserIntoBigDirectory(benchmark::State& run) {
  BigDirectoryMachine big;
  Program& program = big.machine.program();
  for (auto _ : run) {
    big.machine.terminal.Type("\t\r");
    try {
      PickConfigFile(program);
    } catch (const ScriptExhausted&) {
    }
  }
}
BENCHMARK(BM_ChooserIntoBigDirectory)->Unit(benchmark::kMillisecond);

// The real program in a pseudo-terminal: the bytes it writes for one move of
// the file grid's highlight (Down and Up in turn between the first two files).
void BM_BytesForOneHighlightMove(benchmark::State& run) {
  const std::filesystem::path root = MakeTemporaryDirectory();
  for (int i = 1; i <= 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.CFG", i);
    std::ofstream(root / name) << "x";
  }
  {
    e2e::RunOptions options;
    options.env["KELVOR_DRIVE_C"] = root.string();
    options.working_directory = root.string();
    e2e::PtySession session(options);
    bool ready = session.WaitForText("Quibendorf");
    session.Type("\r");
    ready = ready && session.WaitForText("Enter Selection");
    session.Type("3");
    ready = ready && session.WaitForTextAt(3, 19, "F001.CFG") &&
            session.WaitFor([&] { return session.DosBackground(9, 7) == 1; });
    if (!ready) run.SkipWithError("the chooser did not open");

    std::size_t bytes = 0;
    std::size_t moves = 0;
    bool down = true;
    for (auto _ : run) {
      if (!ready) break;
      const std::size_t before = session.BytesReceived();
      session.Type(down ? "\x1bOB" : "\x1bOA");
      const int row = down ? 10 : 9;
      const int other = down ? 9 : 10;
      if (!session.WaitFor([&] {
            return session.DosBackground(row, 7) == 1 && session.DosBackground(other, 7) != 1 &&
                   session.RowText(3).find(down ? "F002.CFG" : "F001.CFG") != std::string::npos;
          })) {
        run.SkipWithError("the highlight did not move");
        break;
      }
      bytes += session.BytesReceived() - before;
      ++moves;
      down = !down;
    }
    run.counters["bytes_per_move"] =
        moves == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(moves);
    session.Type("\x1b");
    session.WaitForText("Enter Selection");
    session.Type("4");
    session.WaitForExit();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_BytesForOneHighlightMove)->Unit(benchmark::kMillisecond)->Iterations(200);

std::string LongName(int i) {
  char name[48];
  std::snprintf(name, sizeof name, "longfilename_%06d.configuration", i);
  return name;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The peak resident memory of a process, in megabytes (VmHWM).
double PeakMegabytesOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The sort of a full table of names: in the order a listing gives them,
// reversed, and shuffled.
void BM_SortNames(benchmark::State& run) {
  const int count = static_cast<int>(run.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "LONGF~%d.CON", i + 1);
    names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  if (run.range(1) == 1) std::reverse(names.begin(), names.end());
  if (run.range(1) == 2) std::shuffle(names.begin(), names.end(), std::mt19937(20261225));
  for (auto _ : run) {
    run.PauseTiming();
    std::vector<std::string> list = names;
    run.ResumeTiming();
    SortNames(list, 0, count - 1);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_SortNames)
    ->ArgNames({"names", "order"})
    ->ArgsProduct({{401, 4'000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

struct RealEnterFigures {
  std::vector<double> enters;  // ms, one per Enter
  double program_peak_mb = 0;
};

// C:\ holds only BIG, and BIG holds CATLOG.CFG and `names` long names (or
// F001.CFG to F030.CFG for 30). The chooser is open on C:\ with the bar of
// the directory list on BIG: Enter goes in, Enter on ".." comes back.
// `before_each` runs before each timed Enter; an empty result means the
// run failed (and said so).
constexpr int kWarmUpEnters = 3;

template <typename BeforeEach>
RealEnterFigures TimeRealEnters(benchmark::State& run, const std::string& root, int iterations,
                                BeforeEach before_each) {
  RealEnterFigures figures;
  e2e::RunOptions options;
  options.env["KELVOR_DRIVE_C"] = root;
  options.working_directory = root;
  // A program that runs kelvor with the arguments it is given (a script
  // around perf record or strace, say), to see where an Enter goes.
  if (const char* wrapper = std::getenv("KELVOR_BENCH_WRAPPER")) options.program = wrapper;
  e2e::PtySession session(options);
  auto at_root = [&] {
    return session.WaitForTextAt(5, 5, "C:\\*.*   ", std::chrono::seconds(60));
  };
  auto in_big = [&] {
    return session.WaitForTextAt(5, 5, "C:\\BIG\\*.*", std::chrono::seconds(60)) &&
           session.WaitForTextAt(3, 19, "CATLOG.CFG", std::chrono::seconds(60));
  };
  bool ready = session.WaitForText("Quibendorf");
  session.Type("\r");
  ready = ready && session.WaitForText("Enter Selection");
  session.Type("3");
  ready = ready && at_root();
  session.Type("\t\r");  // listed once before the timing
  ready = ready && in_big();
  session.Type("\r");
  ready = ready && at_root();
  // A few Enters more, untimed: the first ones after the start run on a
  // program and a terminal that are not warm yet.
  for (int i = 0; ready && i < kWarmUpEnters; ++i) {
    session.Type("\r");
    ready = in_big();
    session.Type("\r");
    ready = ready && at_root();
  }
  if (!ready) {
    run.SkipWithError(("the chooser did not open\n" + session.ScreenDump()).c_str());
    return {};
  }
  for (int i = 0; i < iterations; ++i) {
    before_each();
    const auto start = std::chrono::steady_clock::now();
    session.Type("\r");
    if (!in_big()) {
      run.SkipWithError(("BIG did not show\n" + session.ScreenDump()).c_str());
      return {};
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    figures.enters.push_back(took.count());
    session.Type("\r");
    if (!at_root()) {
      run.SkipWithError("C:\\ did not show again");
      return {};
    }
  }
  figures.program_peak_mb = PeakMegabytesOf(session.Pid());
  session.Type("\x1b");
  session.WaitForText("Enter Selection");
  session.Type("4");
  session.WaitForExit();
  return figures;
}

// A drive whose BIG holds `names` names; removed with the object.
struct RealDrive {
  explicit RealDrive(int names) : root(MakeTemporaryDirectory()), big((root / "BIG").string()) {
    std::filesystem::create_directory(big);
    if (names == 30) {
      bench::MakeEmptyFiles(big, names, [](int i) {
        char name[32];
        std::snprintf(name, sizeof name, "F%03d.CFG", i + 1);
        return std::string(name);
      });
    } else {
      bench::MakeEmptyFiles(big, names, LongName);
    }
    std::ofstream(root / "BIG" / "CATLOG.CFG") << "x";
    // Past the moment when a change could still hide in the same tick of
    // the file system's clock: the first listing is then kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~RealDrive() { std::filesystem::remove_all(root); }
  RealDrive(const RealDrive&) = delete;
  RealDrive& operator=(const RealDrive&) = delete;
  std::filesystem::path root;
  std::string big;
};

constexpr int kRealEnters = 15;

// A plain readdir and sort of the directory, timed.
double TimePlainListing(const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(bench::ReadDirectoryAndSort(directory));
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

// After a change, a plain readdir and sort of the directory is taken before
// each Enter, after the change: both see the machine as it is then. A kept
// listing's Enters come one after another, and the plain listings after
// them (one just before would leave the caches cold for the Enter).
void BM_RealEnter(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  const bool changed = run.range(1) != 0;
  RealDrive drive(names);
  RealEnterFigures figures;
  std::vector<double> plain;
  for (auto _ : run) {
    figures = TimeRealEnters(run, drive.root.string(), kRealEnters, [&] {
      if (!changed) return;
      bench::ChangeDirectory(drive.big);
      plain.push_back(TimePlainListing(drive.big));
    });
    if (figures.enters.empty()) return;
    run.SetIterationTime(Median(figures.enters) / 1e3);
  }
  while (plain.size() < 5) plain.push_back(TimePlainListing(drive.big));
  run.counters["enter_median_ms"] = Median(figures.enters);
  run.counters["program_peak_mb"] = figures.program_peak_mb;
  run.counters["readdir_sort_ms"] = Median(plain);
  run.counters["to_readdir_sort"] = Median(plain) > 0 ? Median(figures.enters) / Median(plain) : 0;
}
BENCHMARK(BM_RealEnter)
    ->ArgNames({"names", "changed"})
    ->Args({30, 0})
    ->Args({100'000, 0})
    ->Args({300'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Enter on a kept listing of 100,000 names against Enter on a directory of
// 30 files, both kept, in the same run: in eight turns of ten Enters each, a
// program started for each turn, so that a slow moment of the machine falls
// on both.
void BM_RealEnterKeptAgainstThirtyFiles(benchmark::State& run) {
  RealDrive large(100'000);
  RealDrive small(30);
  std::vector<double> large_enters;
  std::vector<double> small_enters;
  for (auto _ : run) {
    for (int turn = 0; turn < 8; ++turn) {
      for (auto [drive, enters] : {std::pair{&large, &large_enters}, {&small, &small_enters}}) {
        const RealEnterFigures figures = TimeRealEnters(run, drive->root.string(), 10, [] {});
        if (figures.enters.empty()) return;
        enters->insert(enters->end(), figures.enters.begin(), figures.enters.end());
      }
    }
    run.SetIterationTime(Median(large_enters) / 1e3);
  }
  run.counters["kept_100000_ms"] = Median(large_enters);
  run.counters["thirty_files_ms"] = Median(small_enters);
  run.counters["to_thirty_files"] =
      Median(small_enters) > 0 ? Median(large_enters) / Median(small_enters) : 0;
}
BENCHMARK(BM_RealEnterKeptAgainstThirtyFiles)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
