// The key decoder on any bytes, as the program reads them from the terminal,
// in a UTF-8, an ASCII (C locale) and a Latin-1 character set. Its oracle:
// printable ASCII typed after a quiet spell arrives as its keys, one each;
// after any input and a pause, `4` is the key 4; Ctrl+C is the break at once,
// in whatever state the input left the decoder.
//
// The input is a list of pieces, each a control byte, a length and as many
// bytes. The control byte says what the piece is:
//   bit 0   a quiet spell as long as the Esc delay comes first
//   bit 1   the bytes are printable ASCII typed after a quiet spell (each
//           byte taken into 20h-7Eh), and must arrive as they are
//   bit 2   the bytes come in reads of one byte each
//   bit 3   the bytes are the text of a terminal string (OSC, DCS, APC, PM,
//           SOS) after a quiet spell, repeated past the decoder's cap and
//           ended by BEL (bit 4 clear) or ST: no key may arrive from it
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "support/fuzz_machine.h"

namespace kelvor::fuzz {
namespace {

constexpr KeyEvent kFour{5, 0, '4'};
constexpr KeyEvent kCtrlC{46, 4, 3};

struct Run {
  KeyDecoder decoder;
  KeyDecoder::Clock::time_point now{};
  DecodedInput out;
  std::size_t bytes = 0;

  Run(const char* codeset, InputSource source)
      : decoder(Sequences(), CharacterDecoder(codeset), source) {}

  static KeySequences Sequences() {
    KeySequences sequences = TableKeySequences();
    sequences.emplace("\x1b[1;2R", KeyEvent{86, 3, 0});  // xterm's Shift+F3
    sequences.emplace("\x1b[2", KeyEvent{60, 0, 0});     // a key that starts others
    return sequences;
  }

  void Read(std::string_view piece) {
    bytes += piece.size();
    decoder.Bytes(piece, now, out);
    decoder.EndOfInput(now, out);
    Check(out.keys.size() <= bytes + 1, "more keys than input");
  }

  void Pause() {
    decoder.EndOfInput(now, out);
    now += kEscapePause;
    decoder.EndOfInput(now, out);
  }

  void Feed(InputBytes input) {
    while (!input.Empty()) {
      const std::uint8_t control = input.Byte();
      std::string piece;
      for (std::size_t length = input.Byte(); length > 0 && !input.Empty(); --length) {
        piece.push_back(static_cast<char>(input.Byte()));
      }
      if ((control & 1) != 0) Pause();
      if ((control & 8) != 0) {
        LongString(piece, (control & 16) != 0);
      } else if ((control & 2) != 0) {
        Typed(piece);
      } else if ((control & 4) != 0) {
        for (const char byte : piece) Read(std::string_view(&byte, 1));
      } else {
        Read(piece);
      }
    }
  }

  void Typed(std::string piece) {
    Pause();
    for (char& byte : piece) byte = static_cast<char>(0x20 + static_cast<std::uint8_t>(byte) % 95);
    const std::size_t before = out.keys.size();
    Read(piece);
    Check(out.keys.size() - before == piece.size(), "typed ASCII did not arrive one key each");
    for (std::size_t at = 0; at < piece.size(); ++at) {
      const auto expected = KeyForCharacter(static_cast<std::uint8_t>(piece[at]));
      Check(expected && out.keys[before + at] == *expected, "typed ASCII arrived as another key");
    }
  }

  void LongString(std::string_view piece, bool ended_by_st) {
    Pause();
    static constexpr char kIntroducers[] = {']', 'P', '_', '^', 'X'};
    const std::uint8_t first = piece.empty() ? 0 : static_cast<std::uint8_t>(piece.front());
    std::string text = {'\x1b', kIntroducers[first % std::size(kIntroducers)]};
    const std::string_view body = piece.empty() ? std::string_view("a") : piece;
    while (text.size() <= kMaxHeldSequence + 2) {
      for (const char byte : body) {
        text.push_back(static_cast<char>(0x20 + static_cast<std::uint8_t>(byte) % 95));
      }
    }
    text += ended_by_st ? "\x1b\\" : "\x07";
    const std::size_t before = out.keys.size();
    Read(text);
    Check(out.keys.size() == before, "a terminal string past the cap was typed");
    Check(decoder.PauseEnds() == KeyDecoder::Clock::time_point::max(),
          "a terminal string past the cap is still held after its end");
  }

  // The keys the next byte gives.
  std::vector<KeyEvent> KeysOf(char byte) {
    out.keys.clear();
    decoder.Bytes(std::string_view(&byte, 1), now, out);
    decoder.EndOfInput(now, out);
    return out.keys;
  }
};

}  // namespace
}  // namespace kelvor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using namespace kelvor::fuzz;
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-1"}) {
    for (const InputSource source : {InputSource::Terminal, InputSource::Pipe}) {
      {
        Run run(codeset, source);
        run.Feed(InputBytes(data, size));
        run.Pause();
        Check(run.decoder.PauseEnds() == KeyDecoder::Clock::time_point::max(),
              "something is still held after the pause");
        Check(run.KeysOf('4') == std::vector<KeyEvent>{kFour}, "4 after a pause is not the key 4");
      }
      {
        Run run(codeset, source);
        run.Feed(InputBytes(data, size));
        const std::vector<KeyEvent> keys = run.KeysOf(3);
        Check(!keys.empty() && keys.back() == kCtrlC, "Ctrl+C is not the break");
        run.Pause();
        Check(run.KeysOf('4') == std::vector<KeyEvent>{kFour},
              "4 after the break is not the key 4");
      }
    }
  }
  return 0;
}
