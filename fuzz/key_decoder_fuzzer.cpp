// The key decoder on any input: afterwards, and after a pause, `4` still
// arrives as the key 4; Ctrl+C is the break at once, in whatever state the
// input left the decoder.
//
// Input bytes are characters as curses hands them over, except
//   FF n     the curses key code of entry n % 4 of the table below
//   FE       a pause as long as the Esc delay (nothing more waiting)
//   FD a b   the character U+aabb (a code page 437 glyph, or none)
//   FC       nothing more waiting, no time passing
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/terminal/keys.h"
#include "support/fuzz_machine.h"

namespace kelvor::fuzz {
namespace {

constexpr KeyEvent kFour{5, 0, '4'};
constexpr KeyEvent kCtrlC{46, 4, 3};
constexpr int kCodes[] = {1000, 1001, 1002, 1003};

struct Run {
  KeyDecoder decoder;
  KeyDecoder::Clock::time_point now{};
  std::vector<KeyEvent> keys;

  explicit Run(InputSource source)
      : decoder({{1000, KeyEvent{72, 0x80, 0}},
                 {1001, KeyEvent{115, 0x84, 0}},
                 {1002, KeyEvent{59, 0, 0}},
                 {1003, KeyEvent{83, 0x80, 0}}},
                source) {}

  void Pause() {
    decoder.EndOfInput(now, keys);
    now += kEscapePause;
    decoder.EndOfInput(now, keys);
  }

  void Feed(InputBytes input) {
    while (!input.Empty()) {
      const std::uint8_t byte = input.Byte();
      switch (byte) {
        case 0xFF:
          decoder.KeyCode(kCodes[input.Byte() % 4], keys);
          break;
        case 0xFE:
          Pause();
          break;
        case 0xFD: {
          const char32_t high = input.Byte();
          decoder.Character((high << 8) | input.Byte(), keys);
          break;
        }
        case 0xFC:
          decoder.EndOfInput(now, keys);
          break;
        default:
          decoder.Character(byte, keys);
      }
      Check(keys.size() <= 4 * 65536, "more keys than input");
    }
  }

  // The keys the next character gives.
  std::vector<KeyEvent> KeysOf(char32_t character) {
    keys.clear();
    decoder.Character(character, keys);
    decoder.EndOfInput(now, keys);
    return keys;
  }
};

}  // namespace
}  // namespace kelvor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using namespace kelvor::fuzz;
  for (const InputSource source : {InputSource::Terminal, InputSource::Pipe}) {
    {
      Run run(source);
      run.Feed(InputBytes(data, size));
      run.Pause();
      Check(run.decoder.PauseEnds() == KeyDecoder::Clock::time_point::max(),
            "something is still held after the pause");
      Check(run.KeysOf('4') == std::vector<KeyEvent>{kFour}, "4 after a pause is not the key 4");
    }
    {
      Run run(source);
      run.Feed(InputBytes(data, size));
      const std::vector<KeyEvent> keys = run.KeysOf(3);
      Check(!keys.empty() && keys.back() == kCtrlC, "Ctrl+C is not the break");
      run.Pause();
      Check(run.KeysOf('4') == std::vector<KeyEvent>{kFour}, "4 after the break is not the key 4");
    }
  }
  return 0;
}
