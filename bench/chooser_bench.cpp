// The chooser against a directory of 5,000 entries: from Enter on it to the
// finished frame, and the whole chooser run that gets there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "chooser/pick_config_file.h"
#include "e2e/support/pty_session.h"
#include "platform/dos/interrupt_services.h"
#include "platform/terminal/memory_terminal.h"
#include "support/enter_on_big.h"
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

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
