// The key decoder on a large paste and on a burst of mouse reports, in the
// character sets the program meets: how many bytes a second it takes from
// the terminal, so a paste or a wheel turned fast never lags.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/key_decoder.h"

namespace kelvor {
namespace {

constexpr std::size_t kBurstSize = 1 << 20;
constexpr std::size_t kReadSize = 512;  // the input half's batch

std::string Paste() {
  std::string text;
  while (text.size() < kBurstSize) text += "Caf\xc3\xa9 Board \xe2\x94\x80 Sysop Smith\r";
  return text;
}

std::string Wheel() {
  std::string reports;
  while (reports.size() < kBurstSize) reports += "\x1b[<65;40;12M\x1b[<64;40;12M";
  return reports;
}

void Decode(benchmark::State& state, const std::string& bytes, const char* codeset) {
  KeyDecoder decoder(TableKeySequences(), CharacterDecoder(codeset), InputSource::Terminal);
  const KeyDecoder::Clock::time_point now{};
  for (auto _ : state) {
    DecodedInput out;
    for (std::size_t at = 0; at < bytes.size(); at += kReadSize) {
      decoder.Bytes(std::string_view(bytes).substr(at, kReadSize), now, out);
      decoder.EndOfInput(now, out);
      out.keys.clear();
      out.mouse.clear();
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_PasteInUtf8(benchmark::State& state) {
  Decode(state, Paste(), "UTF-8");
}
void BM_PasteInAscii(benchmark::State& state) {
  Decode(state, Paste(), "ANSI_X3.4-1968");
}
void BM_PasteInLatin1(benchmark::State& state) {
  Decode(state, Paste(), "ISO-8859-1");
}
void BM_WheelReports(benchmark::State& state) {
  Decode(state, Wheel(), "UTF-8");
}

BENCHMARK(BM_PasteInUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteInAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteInLatin1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelReports)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
