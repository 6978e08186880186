// The chooser's Enter on C:\BIG, timed from the key to the finished frame,
// once per benchmark iteration. Between iterations, untimed, the machine goes
// back to C:\ and `between` runs (to forget a kept listing, say).
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "chooser/chooser_screen.h"
#include "chooser/chooser_state.h"
#include "support/test_machine.h"

namespace kelvor::bench {

template <typename Between>
void TimeEnterOnBig(benchmark::State& run, TestMachine& machine, Between between) {
  Program& program = machine.program();
  auto state = std::make_unique<ChooserState>();
  SetUpChooserScreen(program.console);
  for (auto _ : run) {
    state->target_path = "C:\\BIG";
    RefreshListing(program, *state);
    program.console.Present();
    benchmark::DoNotOptimize(machine.terminal.Shown());
    run.PauseTiming();
    if (state->listing_directory != "BIG" || state->scan_count == 0) {
      run.SkipWithError("BIG was not listed");
      break;
    }
    machine.dos.ChangeDirectory("C:\\");
    between();
    run.ResumeTiming();
  }
}

inline void TimeEnterOnBig(benchmark::State& run, TestMachine& machine) {
  TimeEnterOnBig(run, machine, [] {});
}

}  // namespace kelvor::bench
