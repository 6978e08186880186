// The text files against the standard streams on the same 10 MB of lines, in
// the same run: reading by ReadLine and by ReadField against getline (into one
// reused string, and into a string per line as ReadLine returns them, and cut
// into a string per field as ReadField returns them),
// writing by WriteText against operator<<.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/error.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

constexpr std::size_t kFileSize = 10 << 20;

// Lines like a conference list's: a name, a path and a number.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    std::size_t size = 0;
    for (int i = 0; size < kFileSize; ++i) {
      std::string line = "Conference number " + std::to_string(i) + ",C:\\PCB\\MAIN\\DIR" +
                         std::to_string(i % 1000) + ", " + std::to_string(i % 32000);
      size += line.size() + 2;
      made.push_back(std::move(line));
    }
    return made;
  }();
  return lines;
}

// One machine for the whole run, with the 10 MB file on its drive C:.
// (Removed with its directory at the end of the run.)
TestMachine& Machine() {
  static TestMachine machine;
  static const bool written = [] {
    std::ofstream out(machine.HostPath("LINES.TXT"), std::ios::binary);
    for (const std::string& line : Lines()) out << line << "\r\n";
    return true;
  }();
  (void)written;
  return machine;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations()) *
      static_cast<std::int64_t>(std::filesystem::file_size(Machine().HostPath("LINES.TXT"))));
}

void ReadLineOfTextFiles(benchmark::State& state) {
  TestMachine& machine = Machine();
  for (auto _ : state) {
    machine.files.OpenFile(1, "LINES.TXT", FileMode::ForInput);
    std::size_t count = 0;
    while (machine.files.AtEndOfFile(1) == 0) count += machine.files.ReadLine(1).size();
    machine.files.CloseFile(1);
    benchmark::DoNotOptimize(count);
  }
  SetBytes(state);
}
BENCHMARK(ReadLineOfTextFiles)->Unit(benchmark::kMillisecond);

void ReadFieldOfTextFiles(benchmark::State& state) {
  TestMachine& machine = Machine();
  for (auto _ : state) {
    machine.files.OpenFile(1, "LINES.TXT", FileMode::ForInput);
    std::size_t count = 0;
    while (machine.files.AtEndOfFile(1) == 0) count += machine.files.ReadField(1).size();
    machine.files.CloseFile(1);
    benchmark::DoNotOptimize(count);
  }
  SetBytes(state);
}
BENCHMARK(ReadFieldOfTextFiles)->Unit(benchmark::kMillisecond);

void GetlineOfIfstream(benchmark::State& state) {
  const std::filesystem::path path = Machine().HostPath("LINES.TXT");
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) count += line.size();
    benchmark::DoNotOptimize(count);
  }
  SetBytes(state);
}
BENCHMARK(GetlineOfIfstream)->Unit(benchmark::kMillisecond);

// The same reader with each line a string of its own, as ReadLine gives it.
void GetlineOfIfstreamLineByLine(benchmark::State& state) {
  const std::filesystem::path path = Machine().HostPath("LINES.TXT");
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    for (;;) {
      std::string line;
      if (!std::getline(in, line)) break;
      count += line.size();
      benchmark::DoNotOptimize(line);
    }
    benchmark::DoNotOptimize(count);
  }
  SetBytes(state);
}
BENCHMARK(GetlineOfIfstreamLineByLine)->Unit(benchmark::kMillisecond);

// The plain reader of the same fields: each line read, then cut at its
// commas into strings of their own, as ReadField gives them.
void GetlineOfIfstreamFieldByField(benchmark::State& state) {
  const std::filesystem::path path = Machine().HostPath("LINES.TXT");
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t start = 0;
      for (;;) {
        const std::size_t comma = line.find(',', start);
        std::string field = line.substr(start, comma - start);
        count += field.size();
        benchmark::DoNotOptimize(field);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    benchmark::DoNotOptimize(count);
  }
  SetBytes(state);
}
BENCHMARK(GetlineOfIfstreamFieldByField)->Unit(benchmark::kMillisecond);

void WriteTextOfTextFiles(benchmark::State& state) {
  TestMachine& machine = Machine();
  for (auto _ : state) {
    machine.files.OpenFile(2, "OUT.TXT", FileMode::ForOutput);
    for (const std::string& line : Lines()) machine.files.WriteText(2, line, LineEnd::Yes);
    machine.files.CloseFile(2);
  }
  SetBytes(state);
}
BENCHMARK(WriteTextOfTextFiles)->Unit(benchmark::kMillisecond);

void InsertionOfOfstream(benchmark::State& state) {
  const std::filesystem::path path = Machine().HostPath("OUT.TXT");
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : Lines()) out << line << "\r\n";
  }
  SetBytes(state);
}
BENCHMARK(InsertionOfOfstream)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
