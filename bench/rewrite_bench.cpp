// The count rewrite at scale, beside a plain std::getline copy of the same
// file: a 1,000,000-line configuration file copied line by line with a new
// count (the part of the rewrite that grows with the file: a real rewrite
// of so many entries is "Overflow", as a count holds 32,767), the whole
// rewrite of the largest file a count can describe, and one pick. Counters: the write()
// calls that reach the host and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "conference/config_rewrite.h"
#include "support/counting_host_file_system.h"
#include "support/peak_memory.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr int kMillionLines = 1'000'000;

// Twenty setting lines, a wrong count, then two-line entries up to `lines`
// lines in all; written as it is made, so that the benchmark itself holds
// no copy of it.
void WriteConfig(const std::filesystem::path& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  for (int line = 1; line <= 20; ++line) out << "setting " << line << "\r\n";
  out << "1\r\n";
  for (int line = 22; line <= lines; line += 2) {
    out << " Files of area " << line << "                    \r\n";
    out << "C:\\FILES\\AREA" << line << "                 \r\n";
  }
}

// The floor a rewrite is measured against: a plain line-by-line copy of a
// configuration of `lines` lines, with no sync.
void GetlineCopy(benchmark::State& run, int lines) {
  TestMachine machine;
  WriteConfig(machine.HostPath("CATLOG.CFG"), lines);
  for (auto _ : run) {
    std::ifstream in(machine.HostPath("CATLOG.CFG"), std::ios::binary);
    std::ofstream out(machine.HostPath("COPY.CFG"), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) out << line << '\n';
  }
  run.counters["peak_MB"] = bench::PeakResidentMegabytes();
}

void BM_GetlineCopyOf1MLines(benchmark::State& run) {
  GetlineCopy(run, kMillionLines);
}
BENCHMARK(BM_GetlineCopyOf1MLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the rewrite does with a file of 1,000,000 lines: read it once, count
// its lines, write it into a replacement with the new count and commit it.
void BM_CountRewriteCopyOf1MLines(benchmark::State& run) {
  CountingHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  WriteConfig(machine.HostPath("CATLOG.CFG"), kMillionLines);
  TextFiles& files = machine.files;
  long writes_per_rewrite = 0;
  for (auto _ : run) {
    host.writes = 0;
    files.OpenLocked(1, "CATLOG.CFG");
    const ConfigurationText text = ReadConfiguration(files, 1);
    files.OpenReplacementOfLocked(2, 1);
    WriteWithCount(files, 2, text, text.Entries());
    files.CommitReplacement(2);
    files.CloseFile(1);
    writes_per_rewrite = host.writes;
  }
  run.counters["host_writes"] = static_cast<double>(writes_per_rewrite);
  run.counters["peak_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_CountRewriteCopyOf1MLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole rewrite of 32,767 entries (65,555 lines), the largest count,
// with its fsync; the file is given its wrong count back between rounds.
void BM_RewriteConfigFileOf32767Entries(benchmark::State& run) {
  TestMachine machine;
  const int lines = 21 + 2 * kMostEntries;
  Program& program = machine.program();
  for (auto _ : run) {
    run.PauseTiming();
    WriteConfig(machine.HostPath("CATLOG.CFG"), lines);
    run.ResumeTiming();
    RewriteConfigFile(program);
  }
}
BENCHMARK(BM_RewriteConfigFileOf32767Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pick on a file of 32,760 entries: the locked read, the replacement
// written from memory, its sync and commit, beside a std::getline copy of
// the same file. Run it with TMPDIR on tmpfs, where a sync costs nothing, to
// see the copy itself; on a disk the sync is the larger part.
constexpr int kPickEntries = 32'760;

void BM_OnePickOn32760Entries(benchmark::State& run) {
  TestMachine machine;
  Program& program = machine.program();
  const std::string title = " " + std::string(35, 'd');
  const std::string path(30, 'p');
  for (auto _ : run) {
    run.PauseTiming();
    WriteConfig(machine.HostPath("CATLOG.CFG"), 21 + 2 * kPickEntries);
    run.ResumeTiming();
    if (!AddPathEntry(program, title, path)) run.SkipWithError("the pick was refused");
  }
  run.counters["peak_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_OnePickOn32760Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetlineCopyOf32760Entries(benchmark::State& run) {
  GetlineCopy(run, 21 + 2 * kPickEntries);
}
BENCHMARK(BM_GetlineCopyOf32760Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The count rewrite at the end of the picking, after a pick of this process
// left the file: it trusts the count it wrote and reads nothing.
void BM_RewriteAfterOwnPickOn32760Entries(benchmark::State& run) {
  TestMachine machine;
  Program& program = machine.program();
  WriteConfig(machine.HostPath("CATLOG.CFG"), 21 + 2 * kPickEntries);
  CountedFile counted;
  AddPathEntry(program, " title", "path", counted);
  for (auto _ : run) RewriteConfigFile(program, counted);
}
BENCHMARK(BM_RewriteAfterOwnPickOn32760Entries)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetlineCopyOf32767Entries(benchmark::State& run) {
  TestMachine machine;
  WriteConfig(machine.HostPath("CATLOG.CFG"), 21 + 2 * kMostEntries);
  for (auto _ : run) {
    std::ifstream in(machine.HostPath("CATLOG.CFG"), std::ios::binary);
    std::ofstream out(machine.HostPath("COPY.CFG"), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) out << line << '\n';
  }
}
BENCHMARK(BM_GetlineCopyOf32767Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
