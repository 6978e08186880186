// The chooser against a directory of 5,000 entries: from Enter on it to the
// finished frame, and the whole chooser run that gets there. And the real
// program in a pseudo-terminal: Enter on a directory of 30 to 1,000,000
// names until the terminal shows the frame, kept or after another program's
// change, beside a plain readdir and sort of the same directory in the same
// run, with the program's peak memory. Run with TMPDIR=/dev/shm for a tmpfs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chooser/pick_config_file.h"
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

// C:\ holds only BIG, and BIG holds CATLOG.CFG and `names` long names (or
// F001.CFG to F030.CFG for 30). The chooser is open on C:\ with the bar of
// the directory list on BIG: Enter goes in, Enter on ".." comes back.
void BM_RealEnter(benchmark::State& run) {
  const int names = static_cast<int>(run.range(0));
  const bool changed = run.range(1) != 0;
  const std::filesystem::path root = MakeTemporaryDirectory();
  const std::string big = (root / "BIG").string();
  std::filesystem::create_directory(big);
  if (names == 30) {
    bench::MakeEmptyFiles(big, names, [](int i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d.CFG", i + 1);
      return std::string(name);
    });
  } else {
    bench::MakeEmptyFiles(big, names, LongName);
  }
  std::ofstream(root / "BIG" / "CATLOG.CFG") << "x";
  std::vector<double> enters;
  {
    e2e::RunOptions options;
    options.env["KELVOR_DRIVE_C"] = root.string();
    options.working_directory = root.string();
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
    if (!ready) run.SkipWithError(("the chooser did not open\n" + session.ScreenDump()).c_str());
    for (auto _ : run) {
      if (!ready) break;
      if (changed) bench::ChangeDirectory(big);
      const auto start = std::chrono::steady_clock::now();
      session.Type("\r");
      if (!in_big()) {
        run.SkipWithError(("BIG did not show\n" + session.ScreenDump()).c_str());
        break;
      }
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      run.SetIterationTime(took.count());
      enters.push_back(took.count() * 1e3);
      session.Type("\r");
      if (!at_root()) {
        run.SkipWithError("C:\\ did not show again");
        break;
      }
    }
    run.counters["program_peak_mb"] = PeakMegabytesOf(session.Pid());
    session.Type("\x1b");
    session.WaitForText("Enter Selection");
    session.Type("4");
    session.WaitForExit();
  }
  std::vector<double> plain;
  for (int i = 0; i < 5; ++i) {
    if (changed) bench::ChangeDirectory(big);  // as before each Enter
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bench::ReadDirectoryAndSort(big));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    plain.push_back(took.count());
  }
  run.counters["enter_median_ms"] = Median(enters);
  run.counters["readdir_sort_ms"] = Median(plain);
  run.counters["to_readdir_sort"] = Median(plain) > 0 ? Median(enters) / Median(plain) : 0;
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_RealEnter)
    ->ArgNames({"names", "changed"})
    ->Args({30, 0})
    ->Args({100'000, 0})
    ->Args({300'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
