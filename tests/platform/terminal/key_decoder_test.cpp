/*
 * Checks how the bytes a terminal sends become PC key events. Most tests are tables whose rows
 * script one or more reads: Check runs a row through Decode and compares the whole key list, so a
 * key too many fails just as a missing one does, and so does a wrong order. Splitting a row into
 * several reads, or putting kPause between them, tests what the decoder holds over from one read
 * to the next and what it gives up when a pause passes. The tests that need exact times or a key
 * table of their own drive the decoder directly or through DecodeWith.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/decoder_script.h"

namespace kelvor {
namespace {

using test::Decode;
using test::kCtrlC;
using test::kEnter;
using test::kEsc;
using test::kFour;
using test::kPause;
using test::kUp;
using test::Script;

// The terminal sends this key as \x1b[1;2R, which has the shape of a cursor position answer such
// as \x1b[12;40R. The table below has both, so a change to how one is told from the other shows up
// there.
const KeyEvent kShiftF3{86, 3, 0};
// Dropped bytes and characters without a key still give this one event, so the expected lists have
// to count it.
const KeyEvent kNone = kKeyWithoutUse;

// The result of the lookup is dereferenced unchecked, so c has to be a character that has a key.
// The cast keeps a char above 0x7F from turning negative where char is signed.
KeyEvent Letter(char c) {
  return *KeyForCharacter(static_cast<std::uint8_t>(c));
}
// Makes one event for each byte, so the text must hold single-byte characters only.
std::vector<KeyEvent> Letters(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (const char c : text) keys.push_back(Letter(c));
  return keys;
}
// A character that arrives without a key of its own has scan code 0 and only its code page 437
// value, as 0x82 for the bytes \xc3\xa9. GarbageNeverTakesAKey relies on that 0 to sort such
// events out.
KeyEvent Code(std::uint8_t code) {
  return KeyEvent{0, 0, code};
}

// The codeset and the source come last and have defaults, so a row names them only when it is not
// about a UTF-8 terminal.
struct DecodeCase {
  const char* name;
  Script reads;  // each string one read; a pause after the last
  std::vector<KeyEvent> keys;
  const char* codeset = "UTF-8";
  InputSource source = InputSource::Terminal;
};

// Uses EXPECT, not ASSERT, so one failing row does not hide the rows after it; the name and
// codeset tell which row it was.
void Check(const DecodeCase& c) {
  EXPECT_EQ(Decode(c.reads, c.codeset, c.source).keys, c.keys)
      << c.name << " (" << c.codeset << ")";
}

TEST(KeyDecoder, TurnsTerminalBytesIntoPcKeys) {
  // Some literals are split in two, as "\x1b" "a", because a hex escape takes every hex digit that
  // follows it: "\x1ba" would be a single escape. The zero byte is built with std::string(1, '\0')
  // because a string made from a literal would end before it. In the expected keys the second
  // number is 3 with shift, 4 with control, 8 with alt and 11 with alt and shift together.
  const DecodeCase cases[] = {
      {"letter", {"a"}, {{30, 0, 'a'}}},
      {"capital", {"A"}, {{30, 3, 'A'}}},
      {"shifted digit", {"!"}, {{2, 3, '!'}}},
      {"enter", {"\r"}, {kEnter}},
      {"tab", {"\t"}, {{15, 0, 9}}},
      {"delete byte is backspace", {"\x7f"}, {{14, 0, 8}}},
      {"control h is backspace", {"\x08"}, {{14, 0, 8}}},
      {"control c", {"\x03"}, {kCtrlC}},
      {"control a", {"\x01"}, {{30, 4, 1}}},
      {"control backslash", {"\x1c"}, {{43, 4, 28}}},
      {"control right bracket", {"\x1d"}, {{27, 4, 29}}},
      {"control 6", {"\x1e"}, {{7, 4, 30}}},
      {"control minus", {"\x1f"}, {{12, 4, 31}}},
      {"control at", {std::string(1, '\0')}, {{3, 4, 0}}},
      {"line feed from a terminal", {"\n"}, {{28, 4, 10}}},
      {"line feed from a pipe", {"\n"}, {kEnter}, "UTF-8", InputSource::Pipe},
      {"esc alone after the pause", {"\x1b"}, {kEsc}},
      {"esc twice", {"\x1b\x1b"}, {kEsc, kEsc}},
      {"alt letter",
       {"\x1b"
        "a"},
       {{30, 8, 0}}},
      {"alt digit",
       {"\x1b"
        "1"},
       {{120, 8, 0}}},
      {"esc then enter", {"\x1b\r"}, {kEsc, kEnter}},
      {"esc then a key", {"\x1b\x1b[A"}, {kEsc, kUp}},
      {"bare csi is alt bracket", {"\x1b["}, {{26, 8, 0}}},
      {"bare ss3 is alt o", {"\x1bO"}, {{24, 11, 0}}},
      {"cursor key", {"\x1b[A"}, {kUp}},
      {"cursor key in application mode", {"\x1bOA"}, {kUp}},
      {"ctrl left", {"\x1b[1;5D"}, {{115, 0x84, 0}}},
      {"the terminal's shift f3 is no cursor report", {"\x1b[1;2R"}, {kShiftF3}},
      {"keys one after the other", {"\x1b[A\x1b[Ax"}, {kUp, kUp, Letter('x')}},
      {"unknown csi swallowed", {"\x1b[99;99zb"}, {Letter('b')}},
      {"unknown ss3 swallowed", {"\x1bO5Qq"}, {Letter('q')}},
      {"osc to bel swallowed", {"\x1b]0;title\x07x"}, {Letter('x')}},
      {"osc to st swallowed", {"\x1b]0;t\x1b\\x"}, {Letter('x')}},
      {"esc inside csi restarts", {"\x1b[1\x1b"}, {kEsc}},
      {"bracketed paste is typed", {"\x1b[200~ab\x1b[201~"}, Letters("ab")},
      {"paste marks cut across reads", {"\x1b[20", "0~a\x1b[2", "01~b"}, Letters("ab")},
      {"focus in and out", {"\x1b[Ix\x1b[Oy"}, Letters("xy")},
      {"cursor position answer", {"\x1b[12;40Rz"}, {Letter('z')}},
      {"device attributes answer", {"\x1b[?64;1;2;6;22cz"}, {Letter('z')}},
      {"cp437 glyph typed", {"\xc3\xa9"}, {Code(0x82)}},
      {"box drawing typed", {"\xe2\x94\x80"}, {Code(0xC4)}},
      {"glyph of a control code has no use", {"\xe2\x98\xba"}, {kNone}},
      {"character outside 437 has no use", {"\xe2\x82\xac"}, {kNone}},
      {"four-byte character has no use", {"\xf0\x9f\x98\x80x"}, {kNone, Letter('x')}},
      {"character cut across reads", {"\xc3", "\xa9"}, {Code(0x82)}},
      {"three-byte character cut twice", {"\xe2", "\x94", "\x80"}, {Code(0xC4)}},
  };
  for (const DecodeCase& c : cases) Check(c);
}

// Bytes that are no character are dropped, once for each run of them, and
// whatever follows arrives.
TEST(KeyDecoder, DropsBytesThatAreNoCharacter) {
  // In "Caf\xe9 B\r" read as UTF-8, \xe9 announces a three-byte character, but the space cannot
  // continue it: \xe9 alone becomes kNone and the space is still typed. In "\xff\xfe\xc3\xa9" the
  // first two bytes are one run and give one kNone, then the last two give 0x82. The overlong rows
  // matter because \xc0\xaf would otherwise come out as a slash. The byte \xbd is a half in
  // Latin-1 but a letter that code page 437 lacks in Latin-9.
  const DecodeCase cases[] = {
      {"stray continuation", {"\x80"}, {kNone}},
      {"stray byte between keys",
       {"D\x80"
        "E\r"},
       {Letter('D'), kNone, Letter('E'), kEnter}},
      {"lead byte before letters",
       {"\xe9"
        "abcd"},
       {kNone, Letter('a'), Letter('b'), Letter('c'), Letter('d')}},
      {"lead byte before ctrl c", {"\xc3\x03"}, {kNone, kCtrlC}},
      {"lead byte before esc", {"\xc3\x1b[A"}, {kNone, kUp}},
      {"lead byte cut by the pause", {"\xc3"}, {kNone}},
      {"overlong slash",
       {"\xc0\xaf"
        "x"},
       {kNone, Letter('x')}},
      {"overlong three bytes",
       {"\xe0\x80\xaf"
        "x"},
       {kNone, Letter('x')}},
      {"overlong four bytes",
       {"\xf0\x80\x80\xaf"
        "x"},
       {kNone, Letter('x')}},
      {"surrogate",
       {"\xed\xa0\x80"
        "x"},
       {kNone, Letter('x')}},
      {"past the last code point",
       {"\xf4\x90\x80\x80"
        "x"},
       {kNone, Letter('x')}},
      {"five-byte form",
       {"\xf8\x88\x80\x80\x80"
        "x"},
       {kNone, Letter('x')}},
      {"run of bad bytes then a good one", {"\xff\xfe\xc3\xa9"}, {kNone, Code(0x82)}},
      {"a pause ends the run", {"\xff", kPause, "\xff"}, {kNone, kNone}},
      {"latin-1 paste in utf-8",
       {"Caf\xe9 B\r"},
       {Letter('C'), Letter('a'), Letter('f'), kNone, Letter(' '), Letter('B'), kEnter}},
      {"utf-8 paste in ascii",
       {"Caf\xc3\xa9 B\r"},
       {Letter('C'), Letter('a'), Letter('f'), kNone, Letter(' '), Letter('B'), kEnter},
       "ANSI_X3.4-1968"},
      {"latin-1 letter",
       {"Caf\xe9"},
       {Letter('C'), Letter('a'), Letter('f'), Code(0x82)},
       "ISO-8859-1"},
      {"latin-1 half", {"\xbd"}, {Code(0xAB)}, "ISO-8859-1"},
      {"latin-9 has oe there", {"\xbd"}, {kNone}, "ISO-8859-15"},
      {"latin-9 euro", {"\xa4"}, {kNone}, "ISO-8859-15"},
      {"latin-1 control range", {"\x85x"}, {kNone, Letter('x')}, "ISO-8859-1"},
  };
  for (const DecodeCase& c : cases) Check(c);
}

// Sends each upper byte alone, before Enter and before Ctrl+C. A UTF-8 lead byte makes the decoder
// wait for more, and the two keys show that the wait never swallows what comes instead.
TEST(KeyDecoder, EveryUpperByteAloneIsDroppedAndWhatFollowsArrives) {
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968"}) {
    // The counter is an int so that it can pass 0xFF and end the loop; an eight-bit one would wrap
    // around to 0.
    for (int value = 0x80; value <= 0xFF; ++value) {
      const std::string byte(1, static_cast<char>(value));
      SCOPED_TRACE(testing::Message() << codeset << " " << std::hex << value);
      EXPECT_EQ(Decode({byte}, codeset).keys, std::vector<KeyEvent>{kNone});
      EXPECT_EQ(Decode({byte + "\r"}, codeset).keys, (std::vector<KeyEvent>{kNone, kEnter}));
      EXPECT_EQ(Decode({byte + "\x03"}, codeset).keys, (std::vector<KeyEvent>{kNone, kCtrlC}));
    }
  }
  // In Latin-1 every byte is a character: it comes as its 437 code, or as
  // a key without a use, and never takes the Enter with it.
  for (int value = 0x80; value <= 0xFF; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const std::vector<KeyEvent> keys = Decode({byte + "\r"}, "ISO-8859-1").keys;
    // Has to be an ASSERT: with fewer than two keys, keys[1] below would read past the end.
    ASSERT_EQ(keys.size(), 2u) << value;
    EXPECT_EQ(keys[1], kEnter) << value;
  }
}

// What a person types comes back as keys, whatever sequence it looks like
// the start of, and a held sequence ends at the first of its ends.
TEST(KeyDecoder, EveryHeldSequenceEnds) {
  // An introducer with nothing after it counts as typed, so \x1b] followed by a pause is Alt+].
  // Once more bytes have come, as in \x1b]0;ti, it is a sequence cut short and the pause drops it
  // whole. CAN and SUB cancel what is held and are no keys themselves, while Ctrl+C both cancels
  // it and arrives as a key.
  const DecodeCase cases[] = {
      {"osc introducer typed is alt bracket", {"\x1b]"}, {{27, 8, 0}}},
      {"dcs introducer typed is alt p", {"\x1bP"}, {{25, 11, 0}}},
      {"sos introducer typed is alt x", {"\x1bX"}, {{45, 11, 0}}},
      {"pm introducer typed is alt caret", {"\x1b^"}, {{125, 11, 0}}},
      {"apc introducer typed is alt underscore", {"\x1b_"}, {{130, 11, 0}}},
      {"key after a typed osc introducer", {"\x1b]", kPause, "4"}, {{27, 8, 0}, kFour}},
      {"osc cut short is dropped at the pause", {"\x1b]0;ti", kPause, "4"}, {kFour}},
      {"csi cut short is dropped at the pause", {"\x1b[12", kPause, "4"}, {kFour}},
      {"ss3 cut short is dropped at the pause", {"\x1bO1;", kPause, "4"}, {kFour}},
      {"mouse report cut short", {"\x1b[<0;1", kPause, "4"}, {kFour}},
      {"x10 report cut short", {"\x1b[M !", kPause, "4"}, {kFour}},
      {"can ends an osc",
       {"\x1b]0;t\x18"
        "4"},
       {kFour}},
      {"sub ends an osc",
       {"\x1bPq\x1a"
        "4"},
       {kFour}},
      {"can ends a csi",
       {"\x1b[12\x18"
        "4"},
       {kFour}},
      {"new esc ends an osc",
       {"\x1b]0;t\x1b"
        "x"},
       {{45, 8, 0}}},
      {"new esc ends a typed osc introducer",
       {"\x1b]\x1b"
        "x"},
       {{27, 8, 0}, {45, 8, 0}}},
      {"esc after an osc is a key", {"\x1b]0;t\x1b"}, {kEsc}},
      {"new esc ends an x10 report", {"\x1b[M \x1b[A"}, {kUp}},
      {"ctrl c after esc", {"\x1b\x03"}, {kCtrlC}},
      {"ctrl c inside an osc", {"\x1b]0;t\x03"}, {kCtrlC}},
      {"ctrl c inside a dcs after esc", {"\x1bPq\x1b\x03"}, {kCtrlC}},
      {"ctrl c inside a csi", {"\x1b[12;\x03"}, {kCtrlC}},
      {"ctrl c inside an ss3", {"\x1bO\x03"}, {kCtrlC}},
      {"ctrl c inside a key's prefix", {"\x1b[1;\x03"}, {kCtrlC}},
      {"ctrl c inside an x10 report", {"\x1b[M!\x03"}, {kCtrlC}},
  };
  for (const DecodeCase& c : cases) Check(c);
}

// Answers longer than the decoder keeps (a clipboard through OSC 52, a font
// through DCS) are swallowed to their end all the same: none of their bytes
// is ever typed.
TEST(KeyDecoder, SwallowsSequencesLongerThanItKeeps) {
  // With 44 bytes more than the limit, the text alone overruns it, however short the introducer
  // before it is.
  const std::string long_text(kMaxHeldSequence + 44, 'a');
  // Digits are parameter bytes, so they keep a CSI sequence open; the letter a of long_text would
  // be its final byte and end it at once.
  const std::string long_digits(kMaxHeldSequence + 44, '1');
  const KeyEvent kZ = Letter('Z');
  // Nearly every row puts a key behind the long sequence, which shows both that nothing leaked out
  // of it and that the swallowing stopped in the right place.
  const DecodeCase cases[] = {
      {"osc 52 ended by bel", {"\x1b]52;c;" + long_text + "\x07Z"}, {kZ}},
      {"osc ended by st", {"\x1b]52;c;" + long_text + "\x1b\\Z"}, {kZ}},
      {"dcs ended by st", {"\x1bP1$r" + long_text + "\x1b\\Z"}, {kZ}},
      {"apc", {"\x1b_" + long_text + "\x07Z"}, {kZ}},
      {"pm", {"\x1b^" + long_text + "\x07Z"}, {kZ}},
      {"sos", {"\x1bX" + long_text + "\x07Z"}, {kZ}},
      {"osc across reads", {"\x1b]52;c;", long_text, long_text, "\x07", "Z"}, {kZ}},
      {"osc cut short ends at the pause", {"\x1b]52;c;" + long_text, kPause, "Z"}, {kZ}},
      {"csi ends at its final byte", {"\x1b[" + long_digits + "~Z"}, {kZ}},
      {"csi ends at a byte that is none of its", {"\x1b[" + long_digits + "\r"}, {kEnter}},
      {"csi cut short ends at the pause", {"\x1b[" + long_digits, kPause, "4"}, {kFour}},
      {"long mouse report is no click", {"\x1b[<" + long_digits + ";1;1M4"}, {kFour}},
      {"can ends a long osc", {"\x1b]" + long_text + "\x18Z"}, {kZ}},
      {"new esc ends a long osc", {"\x1b]" + long_text + "\x1b[A"}, {kUp}},
      {"ctrl c inside a long osc", {"\x1b]" + long_text + "\x03"}, {kCtrlC}},
      {"ctrl c inside a long csi", {"\x1b[" + long_digits + "\x03"}, {kCtrlC}},
  };
  for (const DecodeCase& c : cases) Check(c);
  // With no pause before it, the 4 is just one more parameter digit and goes with the rest. In the
  // row above that has kPause there, the same 4 is a key.
  EXPECT_EQ(Decode({"\x1b[" + long_digits + "4"}).keys, std::vector<KeyEvent>{});
}

// Ctrl+L asks for the screen afresh and Ctrl+Z from the terminal for a stop;
// neither is ever a key. From a pipe, Ctrl+Z is the key it always was.
TEST(KeyDecoder, TakesCtrlLAndCtrlZAsRequestsNotKeys) {
  // The request is reported beside the keys, and the letters on both sides of it still arrive.
  const DecodedInput repaint =
      Decode({"a\x0c"
              "b"});
  EXPECT_EQ(repaint.keys, (std::vector<KeyEvent>{Letter('a'), Letter('b')}));
  EXPECT_TRUE(repaint.repaint);
  EXPECT_FALSE(repaint.stop);
  EXPECT_TRUE(Decode({"\x0c"}, "UTF-8", InputSource::Pipe).repaint);
  EXPECT_FALSE(Decode({"ab"}).repaint);

  const DecodedInput stop = Decode({"a\x1a"});
  EXPECT_EQ(stop.keys, std::vector<KeyEvent>{Letter('a')});
  EXPECT_TRUE(stop.stop);
  EXPECT_FALSE(stop.repaint);
  const DecodedInput piped = Decode({"\x1a"}, "UTF-8", InputSource::Pipe);
  EXPECT_FALSE(piped.stop);
  EXPECT_EQ(piped.keys, (std::vector<KeyEvent>{{44, 4, 26}}));
  // Inside a sequence SUB only cancels it.
  EXPECT_FALSE(Decode({"\x1b[1\x1a"}).stop);
}

// Calls the decoder by hand with times of its own, so the test controls how much of the pause has
// passed without waiting for it.
TEST(KeyDecoder, KeepsSwallowingASequenceSplitAcrossReads) {
  KeyDecoder decoder(TableKeySequences(), CharacterDecoder("UTF-8"), InputSource::Terminal);
  DecodedInput out;
  const KeyDecoder::Clock::time_point start{};
  decoder.Bytes("\x1b[12;", start, out);
  decoder.EndOfInput(start, out);
  // Running out of input in the middle of a sequence starts the pause, counted from the time given
  // here.
  EXPECT_EQ(decoder.PauseEnds(), start + kEscapePause);
  // Only half the pause is over, so the held \x1b[12; must survive this call. The next bytes
  // complete it to \x1b[12;5~, which is swallowed, and only the z is typed.
  decoder.EndOfInput(start + kEscapePause / 2, out);
  decoder.Bytes("5~z", start + kEscapePause / 2, out);
  EXPECT_EQ(out.keys, std::vector<KeyEvent>{Letter('z')});
  // With nothing held any more there is no pause to wait for, which reads as the latest possible
  // time.
  EXPECT_EQ(decoder.PauseEnds(), KeyDecoder::Clock::time_point::max());
}

// A key that is the start of a longer one is taken once the longer one
// cannot come any more.
TEST(KeyDecoder, TakesTheLongestKey) {
  const KeyEvent kShort{59, 0, 0};
  const KeyEvent kLong{60, 0, 0};
  // The first sequence is a prefix of the second, so after \x1b[2 both are still possible and the
  // decoder has to wait. A ~ settles it for kLong; a pause, another character or a new ESC settles
  // it for kShort.
  const KeySequences sequences = {{"\x1b[2", kShort}, {"\x1b[2~", kLong}};
  const auto decode = [&](const Script& reads) {
    return test::DecodeWith(sequences, reads, "UTF-8").keys;
  };
  EXPECT_EQ(decode({"\x1b[2~"}), std::vector<KeyEvent>{kLong});
  EXPECT_EQ(decode({"\x1b[2"}), std::vector<KeyEvent>{kShort});
  EXPECT_EQ(decode({"\x1b[2x"}), (std::vector<KeyEvent>{kShort, Letter('x')}));
  EXPECT_EQ(decode({"\x1b[2\x1b[2~"}), (std::vector<KeyEvent>{kShort, kLong}));
  // Once the longer key cannot come, the shorter one is taken, and what
  // followed it is typed.
  EXPECT_EQ(decode({"\x1b[23~x"}),
            (std::vector<KeyEvent>{kShort, Letter('3'), Letter('~'), Letter('x')}));
}

// Mixes letters, stray upper bytes and complete terminal reports at random, and expects exactly
// the letters back, in order.
TEST(KeyDecoder, GarbageNeverTakesAKey) {
  // A fixed seed gives the same input on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  // Captures the seed by reference so that each call moves it on. The result comes from the upper
  // bits, since the low bits of such a generator repeat after a short period.
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  // These are whole sequences, so none of their letters, such as the M or the R, may show up among
  // the keys.
  const std::string reports[] = {"\x1b[<0;5;5M", "\x1b[<64;41;3M", "\x1b[M \xe0\xe0", "\x1b[200~",
                                 "\x1b[I",       "\x1b[12;40R",    "\x1b[?1;2c"};
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-1"}) {
    std::string input;
    std::string typed;
    while (input.size() < 4000) {
      const unsigned choice = next() % 3;
      if (choice == 0) {
        const char key = static_cast<char>('a' + next() % 26);
        input += key;
        typed += key;
      } else if (choice == 1) {
        // Gives 0x80 to 0xFF. What these bytes become depends on the codeset and on their
        // neighbours, so they are not noted in typed, and the filter below leaves their events
        // out.
        input += static_cast<char>(0x80 + next() % 0x80);
      } else {
        input += reports[next() % std::size(reports)];
      }
    }
    std::vector<KeyEvent> keys;
    for (const KeyEvent& key : Decode({input}, codeset).keys) {
      if (key.scan_code != 0) keys.push_back(key);  // no use, or a 437 character
    }
    EXPECT_EQ(keys, Letters(typed)) << codeset;
  }
}

}  // namespace
}  // namespace kelvor
