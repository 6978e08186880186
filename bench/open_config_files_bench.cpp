// Enter on a configuration file in the chooser until the first conference
// page waits for its answer: a 35 MB file beside a 1 KB one. Opening the
// file for key 3 looks only at its last bytes, so the size should not show.
// And one pick into each, which copies the whole file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "conference/add_paths.h"
#include "conference/config_rewrite.h"
#include "e2e/support/board_text.h"
#include "platform/terminal/memory_terminal.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

void WriteConfigOfSize(const std::filesystem::path& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  for (int line = 1; line <= 20; ++line) {
    const std::string text = "setting " + std::to_string(line) + "\r\n";
    out << text;
    written += text.size();
  }
  out << "1\r\n";
  written += 3;
  for (int entry = 1; written < bytes; ++entry) {
    const std::string text = " Files of area " + std::to_string(entry) + "\r\nC:\\FILES\\A" +
                             std::to_string(entry) + "\r\n";
    out << text;
    written += text.size();
  }
}

// One conference, whose page then waits for its answer.
void WriteBoard(TestMachine& machine) {
  machine.MakeDirectory("PCB");
  machine.WriteFile("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  machine.WriteFile("PCB/CNAMES", e2e::CnamesBlock("Main Board", "C:\\PCB\\DIR1"));
}

// A fresh machine for each round (the chooser starts from a fresh
// screen), its CATLOG.CFG a link to the one file made beforehand.
void BM_EnterOnAConfigurationFileToTheFirstPage(benchmark::State& run) {
  const std::filesystem::path made = MakeTemporaryDirectory();
  WriteConfigOfSize(made / "CATLOG.CFG", static_cast<std::size_t>(run.range(0)));
  for (auto _ : run) {
    run.PauseTiming();
    auto machine = std::make_unique<TestMachine>();
    WriteBoard(*machine);
    std::filesystem::create_hard_link(made / "CATLOG.CFG", machine->HostPath("CATLOG.CFG"));
    Program& program = machine->program();
    machine->terminal.Type("\r");  // Enter on CATLOG.CFG, the first file of C:\ .
    run.ResumeTiming();
    try {
      AddPaths(program);
      run.SkipWithError("the operation ended without waiting");
      break;
    } catch (const ScriptExhausted&) {
      // The first conference page waits for its answer.
    }
    run.PauseTiming();
    machine.reset();
    run.ResumeTiming();
  }
  std::filesystem::remove_all(made);
}
BENCHMARK(BM_EnterOnAConfigurationFileToTheFirstPage)
    ->Arg(1024)
    ->Arg(35 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One pick at "Directory to Add": the whole file copied into its
// replacement with the new count, synced and renamed over the old one. The
// largest file a count describes holds 32,767 entries (about 2.3 MB).
void BM_OnePickIntoAConfigurationFileOfEntries(benchmark::State& run) {
  TestMachine machine;
  const std::string title = " " + std::string(35, 'd');
  const std::string path(30, 'p');
  const auto entries = static_cast<int>(run.range(0));
  Program& program = machine.program();
  for (auto _ : run) {
    run.PauseTiming();
    {
      std::ofstream out(machine.HostPath("CATLOG.CFG"), std::ios::binary);
      for (int line = 1; line <= 20; ++line) out << "setting " << line << "\r\n";
      out << entries << "\r\n";
      for (int entry = 1; entry <= entries; ++entry) out << title << "\r\n" << path << "\r\n";
    }
    run.ResumeTiming();
    if (!AddPathEntry(program, title, path)) {
      run.SkipWithError("refused");
      break;
    }
  }
}
BENCHMARK(BM_OnePickIntoAConfigurationFileOfEntries)
    ->Arg(1)
    ->Arg(kMostEntries - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
