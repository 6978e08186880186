// The chooser against a directory of 5,000 entries: from Enter on it to the
// finished frame, and the whole chooser run that gets there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "chooser/chooser_screen.h"
#include "chooser/chooser_state.h"
#include "chooser/pick_config_file.h"
#include "platform/dos/interrupt_services.h"
#include "platform/memory_terminal.h"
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
  Program& program = big.machine.program();
  auto state = std::make_unique<ChooserState>();
  SetUpChooserScreen(program.console);
  for (auto _ : run) {
    state->target_path = "C:\\BIG";
    RefreshListing(program, *state);
    program.console.Present();
    benchmark::DoNotOptimize(big.machine.terminal.Shown());
    run.PauseTiming();
    if (state->listing_directory != "BIG" || state->scan_count != kScanSlots) {
      run.SkipWithError("BIG was not listed");
      break;
    }
    big.machine.dos.ChangeDirectory("C:\\");
    run.ResumeTiming();
  }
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

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
