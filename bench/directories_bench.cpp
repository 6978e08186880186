// Real host directories at scale, in the worst case for short names: every
// name 33 bytes long with the same first six characters and none a valid
// 8.3 name (longfilename_NNNNNN.configuration). The chooser's Enter on such
// a directory until the frame is finished, listed afresh and kept, beside a
// plain readdir and sort of the same directory and Enter on 30 files; opens
// of files in it, the count rewrite of a configuration file in it, and menu
// key 3 from end to end; and Enter on a directory of 50,000 plain 8.3
// names. peak_rss_mb is the process's peak: run one benchmark per process
// to read it. Run with TMPDIR=/dev/shm for a tmpfs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "conference/add_paths.h"
#include "conference/config_rewrite.h"
#include "e2e/support/board_text.h"
#include "platform/dos/interrupt_services.h"
#include "platform/dos/short_names.h"
#include "support/enter_on_big.h"
#include "support/peak_memory.h"
#include "support/plain_listing.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

std::string WorstCaseName(int i) {
  char name[48];
  std::snprintf(name, sizeof name, "longfilename_%06d.configuration", i);
  return name;
}

std::string ShortName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%07d.CFG", i);
  return name;
}

// Twenty setting lines, a count that is wrong, and the built-in entry and
// `entries` more.
std::string ConfigBytes(int entries) {
  std::string bytes;
  for (int i = 1; i <= 20; ++i) bytes += "setting " + std::to_string(i) + "\r\n";
  bytes += " 0 \r\n";
  for (int i = 0; i <= entries; ++i)
    bytes +=
        " Files of area " + std::to_string(i) + "\r\nC:\\FILES\\D" + std::to_string(i) + "\r\n";
  return bytes;
}

// The aliases of a sorted directory of worst-case names, alone.
void BM_GiveShortNames(benchmark::State& run) {
  const std::size_t count = static_cast<std::size_t>(run.range(0));
  std::string bytes;
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint32_t> order;
  for (std::size_t i = 0; i < count; ++i) {
    order.push_back(static_cast<std::uint32_t>(i));
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    bytes += WorstCaseName(static_cast<int>(i));
  }
  offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
  std::vector<dos::ListedEntry> entries(count);
  for (auto _ : run) {
    dos::GiveShortNames({bytes.data(), offsets.data(), count}, order, entries);
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_GiveShortNames)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// C:\ holds BIG with `names` names (and CATLOG.CFG, KELVOR.DAT); files are
// made on the host directly, as another program would.
struct BigDirectory {
  BigDirectory(int names, std::string (*name_of)(int)) {
    machine.interrupts = std::make_unique<dos::DosInterrupts>(machine.dos);
    machine.MakeDirectory("BIG");
    bench::MakeEmptyFiles(machine.HostPath("BIG").string(), names, name_of);
    machine.WriteFile("BIG/CATLOG.CFG", ConfigBytes(39));  // 100 lines
    machine.WriteFile("BIG/KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
    // Past the moment when a change could still hide in the same tick of
    // the file system's clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The program's own change to BIG (a file made and deleted): its kept
  // listing goes.
  void ForgetListing() {
    dos::OpenedFile made;
    if (machine.dos.Open("C:\\BIG\\DROP.TMP", dos::OpenIntent::WriteOrCreate, made) ==
        dos::DosError::None)
      machine.dos.Close(made.handle);
    machine.dos.Delete("C:\\BIG\\DROP.TMP");
  }
  TestMachine machine;
};

void EnterOnBig(benchmark::State& run, std::string (*name_of)(int), bool cold) {
  const int names = static_cast<int>(run.range(0));
  BigDirectory big(names, name_of);
  bench::TimeEnterOnBig(run, big.machine, [&] {
    if (cold) big.ForgetListing();
  });
  run.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
}

// Enter as on a directory not seen before (its listing made afresh).
void BM_EnterOnWorstCaseNames(benchmark::State& run) {
  EnterOnBig(run, WorstCaseName, true);
}
BENCHMARK(BM_EnterOnWorstCaseNames)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// What a listing made afresh is measured against.
void BM_ReadDirectoryAndSort(benchmark::State& run) {
  BigDirectory big(static_cast<int>(run.range(0)), WorstCaseName);
  const std::string path = big.machine.HostPath("BIG").string();
  for (auto _ : run) benchmark::DoNotOptimize(bench::ReadDirectoryAndSort(path));
  run.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_ReadDirectoryAndSort)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Enter again, nothing changed: the kept listing.
void BM_EnterAgainOnWorstCaseNames(benchmark::State& run) {
  EnterOnBig(run, WorstCaseName, false);
}
BENCHMARK(BM_EnterAgainOnWorstCaseNames)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond);

// What Enter on a kept listing is measured against: a directory of 30 files
// (and CATLOG.CFG and KELVOR.DAT), kept.
void BM_EnterAgainOnThirtyFiles(benchmark::State& run) {
  EnterOnBig(run, WorstCaseName, false);
}
BENCHMARK(BM_EnterAgainOnThirtyFiles)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_EnterOnShortNames(benchmark::State& run) {
  EnterOnBig(run, ShortName, true);
}
BENCHMARK(BM_EnterOnShortNames)->Arg(50'000)->Unit(benchmark::kMillisecond);

// One open and close, nothing changed; the directory has been listed once
// (by an open through an alias).
void BM_OpenInWorstCaseDirectory(benchmark::State& run) {
  BigDirectory big(10'000, WorstCaseName);
  const char* names[] = {"C:\\BIG\\CATLOG.CFG", "C:\\BIG\\KELVOR.DAT", "C:\\BIG\\LONGF~50.CON"};
  const char* name = names[run.range(0)];
  dos::Dos& dos = big.machine.dos;
  dos::OpenedFile file;
  dos.Open("C:\\BIG\\LONGF~50.CON", dos::OpenIntent::ReadExisting, file);
  dos.Close(file.handle);
  for (auto _ : run) {
    if (dos.Open(name, dos::OpenIntent::ReadExisting, file) != dos::DosError::None) {
      run.SkipWithError("the open failed");
      break;
    }
    dos.Close(file.handle);
  }
  run.SetLabel(name);
}
BENCHMARK(BM_OpenInWorstCaseDirectory)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The count rewrite of a 100-line configuration file (its count wrong each
// time) in a directory of 10 or 10,000 names.
void BM_CountRewriteOf100Lines(benchmark::State& run) {
  BigDirectory big(static_cast<int>(run.range(0)), WorstCaseName);
  Program& program = big.machine.program();
  program.ConfigFileName = "C:\\BIG\\CATLOG.CFG";
  const std::string bytes = ConfigBytes(39);
  for (auto _ : run) {
    run.PauseTiming();
    // Written over in place: the directory's entries stay as they are.
    std::ofstream(big.machine.HostPath("BIG/CATLOG.CFG"), std::ios::binary | std::ios::trunc)
        << bytes;
    run.ResumeTiming();
    RewriteConfigFile(program);
  }
  if (big.machine.ReadFile("BIG/CATLOG.CFG").find("\r\n40\r\n") == std::string::npos)
    run.SkipWithError("the count was not rewritten");
}
BENCHMARK(BM_CountRewriteOf100Lines)->Arg(10)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Menu key 3 with its keys typed by the benchmark: Tab, Enter on BIG, Tab,
// Enter on CATLOG.CFG; conference 1, directory 1, 0, and Y to end.
void BM_Key3EndToEnd(benchmark::State& run) {
  BigDirectory big(static_cast<int>(run.range(0)), WorstCaseName);
  TestMachine& machine = big.machine;
  Program& program = machine.program();
  machine.MakeDirectory("PCB");
  machine.WriteFile("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  machine.WriteFile("PCB/CNAMES", e2e::CnamesBlock("Conference 1", "C:\\PCB\\DIR1"));
  std::string records;
  for (int i = 1; i <= 3; ++i)
    records += e2e::ListRecord("C:\\FILES\\D" + std::to_string(i), "",
                               "Files of area " + std::to_string(i));
  machine.WriteFile("PCB/DIR1", records);
  const std::string config = ConfigBytes(39);
  for (auto _ : run) {
    run.PauseTiming();
    std::ofstream(machine.HostPath("BIG/CATLOG.CFG"), std::ios::binary | std::ios::trunc) << config;
    machine.terminal.Type("\t\r\t\r1\r1\r0\ry\r");
    run.ResumeTiming();
    AddPaths(program);
    run.PauseTiming();
    if (machine.terminal.KeysLeft() != 0 || program.ConfigFileName != "C:\\BIG\\CATLOG.CFG") {
      run.SkipWithError("key 3 did not run its course");
      break;
    }
    // What the main menu would have taken: the Enter after the last answer.
    std::string left;
    while (!(left = program.console.ReadKeyNoWait()).empty()) {
    }
    run.ResumeTiming();
  }
  run.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_Key3EndToEnd)
    ->Args({10, 0})
    ->Args({10'000, 0})
    ->Args({10, 1})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
