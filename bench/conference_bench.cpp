// The add-paths operation's file work at board scale: a CNAMES file of 10,000
// conferences made into the conference list, and a directory list file of
// 20,000 records listed with one record appended to the configuration file.
#include <benchmark/benchmark.h>

#include <string>

#include "conference/conference_list.h"
#include "conference/directory_entry.h"
#include "e2e/support/board_text.h"
#include "platform/terminal/memory_terminal.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr int kConferences = 10000;
constexpr int kRecords = 20000;

// 33 plain lines per conference.
std::string BigCnames() {
  std::string bytes;
  for (int n = 1; n <= kConferences; ++n) {
    const std::string tag = std::to_string(n);
    bytes += "Conference " + tag + "\r\n";
    for (int item = 2; item <= 29; ++item) bytes += tag + " item " + std::to_string(item) + "\r\n";
    bytes += tag + " item 30\r\nC:\\PCB\\DIR" + tag + "\r\n" + tag + " item 32\r\n" + tag +
             " item 33\r\n";
  }
  return bytes;
}

std::string BigDirList() {
  std::string bytes;
  for (int i = 1; i <= kRecords; ++i)
    bytes += e2e::ListRecord("C:\\FILES\\D" + std::to_string(i), "ignored",
                             "Files of area " + std::to_string(i));
  return bytes;
}

void BM_CnamesOf10000ConferencesToCatlogDat(benchmark::State& run) {
  TestMachine machine;
  machine.WriteFile("KELVOR.DAT", "C:\\CNAMES\r\n");
  machine.WriteFile("CNAMES", BigCnames());
  for (auto _ : run) {
    const int count = BuildConferenceList(machine.files);
    if (count != kConferences) {
      run.SkipWithError("wrong conference count");
      break;
    }
  }
  run.counters["lines"] = benchmark::Counter(33.0 * kConferences);
}
BENCHMARK(BM_CnamesOf10000ConferencesToCatlogDat)->Unit(benchmark::kMillisecond);

// The whole directory step on the in-memory terminal: 20,000 rows with a
// "More" every 18, then record 20,000 appended and 0 to end.
void BM_DirList20000RecordsListedAndOneAppended(benchmark::State& run) {
  TestMachine machine;
  machine.WriteFile("DIRLIST", BigDirList());
  Program& program = machine.program();
  const std::string keys = std::string(kRecords / kRecordsPerPage, '\r') + "20000\r0\r";
  for (auto _ : run) {
    run.PauseTiming();
    machine.terminal.Type(keys);
    program.console.SetTextWindow(2, 24);
    run.ResumeTiming();
    AddDirectories(program, "Conference 1", "C:\\DIRLIST");
    if (machine.terminal.KeysLeft() != 0) {
      run.SkipWithError("keys left over");
      break;
    }
  }
}
BENCHMARK(BM_DirList20000RecordsListedAndOneAppended)->Unit(benchmark::kMillisecond);

// The same step's file work alone, as the step does it: every record read
// for the listing, the file reopened, 19,999 records skipped, the last one
// read and its entry appended.
void BM_DirList20000RecordsFileWorkOnly(benchmark::State& run) {
  TestMachine machine;
  machine.WriteFile("DIRLIST", BigDirList());
  TextFiles& files = machine.files;
  for (auto _ : run) {
    files.OpenFile(1, "CATLOG.CFG", FileMode::ForAppend);
    files.OpenFile(3, "DIRLIST", FileMode::ForInput);
    int records = 0;
    while (files.AtEndOfFile(3) == 0) {
      benchmark::DoNotOptimize(files.ReadChars(3, kPathTextWidth));
      files.ReadChars(3, kIgnoredTextWidth);
      benchmark::DoNotOptimize(files.ReadChars(3, kDescriptionWidth));
      files.ReadChars(3, kIgnoredByteWidth);
      ++records;
    }
    files.CloseFile(3);
    files.OpenFile(3, "DIRLIST", FileMode::ForInput);
    for (int skipped = 1; skipped < records; ++skipped) files.ReadChars(3, kDirListRecordSize);
    const std::string path = files.ReadChars(3, kPathTextWidth);
    files.ReadChars(3, kIgnoredTextWidth);
    const std::string description = files.ReadChars(3, kDescriptionWidth);
    files.WriteText(1, " " + description, LineEnd::Yes);
    files.WriteText(1, path, LineEnd::Yes);
    files.CloseFile(3);
    files.CloseFile(1);
    if (records != kRecords) {
      run.SkipWithError("wrong record count");
      break;
    }
  }
}
BENCHMARK(BM_DirList20000RecordsFileWorkOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
