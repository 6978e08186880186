#include "platform/terminal/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelvor {
namespace {

// A character above Unicode's range stands for a curses key code; the last
// code point below it for a pause as long as the Esc delay.
constexpr char32_t kCode = 0x110000;
constexpr char32_t kPause = 0x10FFFF;
constexpr int kUpCode = 1000;
constexpr int kCtrlLeftCode = 1001;

struct DecodeCase {
  const char* name;
  std::u32string input;
  std::vector<KeyEvent> keys;
  InputSource source = InputSource::Terminal;
};

// Feeds the input as curses hands it over: after each run of characters
// nothing more is waiting, and a pause lets the Esc delay pass.
std::vector<KeyEvent> Decode(const std::u32string& input,
                             InputSource source = InputSource::Terminal) {
  KeyDecoder decoder({{kUpCode, KeyEvent{72, 0x80, 0}}, {kCtrlLeftCode, KeyEvent{115, 0x84, 0}}},
                     source);
  std::vector<KeyEvent> keys;
  KeyDecoder::Clock::time_point now{};
  for (const char32_t item : input) {
    if (item == kPause) {
      decoder.EndOfInput(now, keys);
      now += kEscapePause;
      decoder.EndOfInput(now, keys);
    } else if (item >= kCode) {
      decoder.KeyCode(static_cast<int>(item - kCode), keys);
    } else {
      decoder.Character(item, keys);
    }
  }
  decoder.EndOfInput(now, keys);
  return keys;
}

const KeyEvent kEsc{1, 0, 27};
const KeyEvent kUp{72, 0x80, 0};
const KeyEvent kCtrlC{46, 4, 3};
const KeyEvent kFour{5, 0, '4'};

std::u32string Paused(std::u32string input) {
  return input + kPause;
}

TEST(KeyDecoder, TurnsTerminalInputIntoPcKeys) {
  const DecodeCase cases[] = {
      {"letter", U"a", {{30, 0, 'a'}}},
      {"capital", U"A", {{30, 3, 'A'}}},
      {"digit", U"1", {{2, 0, '1'}}},
      {"shifted digit", U"!", {{2, 3, '!'}}},
      {"enter", U"\r", {{28, 0, 13}}},
      {"tab", U"\t", {{15, 0, 9}}},
      {"delete byte is backspace", U"\x7f", {{14, 0, 8}}},
      {"control h is backspace", U"\x08", {{14, 0, 8}}},
      {"control c", U"\x03", {kCtrlC}},
      {"control a", U"\x01", {{30, 4, 1}}},
      {"control backslash", U"\x1c", {{43, 4, 28}}},
      {"control at", std::u32string(1, U'\0'), {{3, 4, 0}}},
      {"line feed from a terminal", U"\n", {{28, 4, 10}}},
      {"line feed from a pipe", U"\n", {{28, 0, 13}}, InputSource::Pipe},
      {"esc alone", U"\x1b", {kEsc}},
      {"esc twice", U"\x1b\x1b", {kEsc, kEsc}},
      {"alt letter",
       U"\x1b"
       U"a",
       {{30, 8, 0}}},
      {"alt digit",
       U"\x1b"
       U"1",
       {{120, 8, 0}}},
      {"esc then enter", U"\x1b\r", {kEsc, {28, 0, 13}}},
      {"bare csi is alt bracket", U"\x1b[", {{26, 8, 0}}},
      {"bare ss3 is alt o", U"\x1bO", {{24, 11, 0}}},
      {"unknown csi swallowed", U"\x1b[99;99zb", {{48, 0, 'b'}}},
      {"bracketed paste marks swallowed", U"\x1b[200~x\x1b[201~", {{45, 0, 'x'}}},
      {"unknown ss3 swallowed", U"\x1bO5Qq", {{16, 0, 'q'}}},
      {"osc to bel swallowed", U"\x1b]0;title\x07x", {{45, 0, 'x'}}},
      {"osc to st swallowed", U"\x1b]0;t\x1b\\x", {{45, 0, 'x'}}},
      {"esc inside csi restarts", U"\x1b[1\x1b", {kEsc}},
      {"known key code", std::u32string(1, kCode + kUpCode), {kUp}},
      {"ctrl left key code", std::u32string(1, kCode + kCtrlLeftCode), {{115, 0x84, 0}}},
      {"unknown key code dropped", std::u32string(1, kCode + 999), {}},
      {"esc then key code", std::u32string{U'\x1b', kCode + kUpCode}, {kEsc, kUp}},
      {"cp437 glyph typed", U"\u00E9", {{0, 0, 0x82}}},
      {"box drawing typed", U"\u2500", {{0, 0, 0xC4}}},
      {"glyph of a control code has no use", U"\u263A", {kKeyWithoutUse}},
      {"character outside 437 has no use", U"\u20AC", {kKeyWithoutUse}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.input, c.source), c.keys) << c.name;
}

// What a person types comes back as keys, whatever sequence it looks like
// the start of, and a held sequence ends at the first of its ends.
TEST(KeyDecoder, EveryHeldSequenceEnds) {
  const DecodeCase cases[] = {
      {"osc introducer typed is alt bracket", Paused(U"\x1b]"), {{27, 8, 0}}},
      {"dcs introducer typed is alt p", Paused(U"\x1bP"), {{25, 11, 0}}},
      {"sos introducer typed is alt x", Paused(U"\x1bX"), {{45, 11, 0}}},
      {"pm introducer typed is alt caret", Paused(U"\x1b^"), {{125, 11, 0}}},
      {"apc introducer typed is alt underscore", Paused(U"\x1b_"), {{130, 11, 0}}},
      {"osc introducer waits for the pause", U"\x1b]", {}},
      {"key after a typed osc introducer", Paused(U"\x1b]") + U"4", {{27, 8, 0}, kFour}},
      {"osc cut short is dropped at the pause", Paused(U"\x1b]0;ti") + U"4", {kFour}},
      {"csi cut short is dropped at the pause", Paused(U"\x1b[12") + U"4", {kFour}},
      {"ss3 cut short is dropped at the pause", Paused(U"\x1bO1;") + U"4", {kFour}},
      {"can ends an osc",
       U"\x1b]0;t\x18"
       U"4",
       {kFour}},
      {"sub ends an osc",
       U"\x1bPq\x1a"
       U"4",
       {kFour}},
      {"can ends a csi",
       U"\x1b[12\x18"
       U"4",
       {kFour}},
      {"new esc ends an osc",
       U"\x1b]0;t\x1b"
       U"x",
       {{45, 8, 0}}},
      {"new esc ends a typed osc introducer",
       U"\x1b]\x1b"
       U"x",
       {{27, 8, 0}, {45, 8, 0}}},
      {"esc after an osc is a key", U"\x1b]0;t\x1b", {kEsc}},
      {"key code ends an osc", std::u32string{U'\x1b', U']', U'0', kCode + kUpCode}, {kUp}},
      {"ctrl c after esc", U"\x1b\x03", {kCtrlC}},
      {"ctrl c inside an osc", U"\x1b]0;t\x03", {kCtrlC}},
      {"ctrl c inside a dcs after esc", U"\x1bPq\x1b\x03", {kCtrlC}},
      {"ctrl c inside a csi", U"\x1b[12;\x03", {kCtrlC}},
      {"ctrl c inside an ss3", U"\x1bO\x03", {kCtrlC}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.input, c.source), c.keys) << c.name;
}

TEST(KeyDecoder, DropsASequenceHeldTooLong) {
  // Esc, the introducer and the text fill the limit; what follows is typed.
  const std::u32string held = U"\x1b]" + std::u32string(kMaxHeldSequence - 2, U'a');
  EXPECT_EQ(Decode(held), std::vector<KeyEvent>{});
  EXPECT_EQ(Decode(held + U"44"), (std::vector<KeyEvent>{kFour, kFour}));
  EXPECT_EQ(Decode(U"\x1b[" + std::u32string(kMaxHeldSequence, U'1') + U"4"),
            (std::vector<KeyEvent>{{2, 0, '1'}, {2, 0, '1'}, kFour}));
}

TEST(KeyDecoder, KeepsSwallowingASequenceSplitAcrossReads) {
  KeyDecoder decoder({}, InputSource::Terminal);
  std::vector<KeyEvent> keys;
  const KeyDecoder::Clock::time_point start{};
  for (const char32_t c : std::u32string(U"\x1b[12;")) decoder.Character(c, keys);
  decoder.EndOfInput(start, keys);
  EXPECT_EQ(decoder.PauseEnds(), start + kEscapePause);
  decoder.EndOfInput(start + kEscapePause / 2, keys);
  for (const char32_t c : std::u32string(U"5~z")) decoder.Character(c, keys);
  EXPECT_EQ(keys, (std::vector<KeyEvent>{{44, 0, 'z'}}));
  EXPECT_EQ(decoder.PauseEnds(), KeyDecoder::Clock::time_point::max());
}

TEST(KeyTables, EverySequenceIsAnEscapeSequenceAndListedOnce) {
  std::set<std::string_view> seen;
  for (const SequenceKey& entry : SequenceKeys()) {
    EXPECT_EQ(entry.sequence.front(), '\x1b');
    EXPECT_GE(entry.sequence.size(), 3u);
    EXPECT_TRUE(seen.insert(entry.sequence).second) << entry.sequence.substr(1);
  }
}

KeyEvent SequenceKeyOf(std::string_view sequence) {
  for (const SequenceKey& entry : SequenceKeys()) {
    if (entry.sequence == sequence) return entry.key;
  }
  ADD_FAILURE() << "no entry for " << sequence.substr(1);
  return {};
}

TEST(KeyTables, SequencesGiveThePcKeys) {
  const std::pair<std::string_view, KeyEvent> cases[] = {
      {"\x1b[A", {72, 0x80, 0}},     {"\x1bOA", {72, 0x80, 0}},     {"\x1b[D", {75, 0x80, 0}},
      {"\x1bOF", {79, 0x80, 0}},     {"\x1b[1~", {71, 0x80, 0}},    {"\x1b[4~", {79, 0x80, 0}},
      {"\x1b[2~", {82, 0x80, 0}},    {"\x1b[3~", {83, 0x80, 0}},    {"\x1b[6~", {81, 0x80, 0}},
      {"\x1b[1;5D", {115, 0x84, 0}}, {"\x1b[1;5C", {116, 0x84, 0}}, {"\x1b[1;5F", {117, 0x84, 0}},
      {"\x1b[1;5H", {119, 0x84, 0}}, {"\x1bOP", {59, 0, 0}},        {"\x1b[11~", {59, 0, 0}},
      {"\x1b[[E", {63, 0, 0}},       {"\x1b[21~", {68, 0, 0}},      {"\x1b[23~", {133, 0, 0}},
      {"\x1b[24~", {134, 0, 0}},     {"\x1b[Z", {15, 3, 0}},        {"\x1bOq", {79, 0, '1'}},
      {"\x1bOp", {82, 0, '0'}},      {"\x1bOy", {73, 0, '9'}},      {"\x1bOM", {28, 0x80, 13}},
  };
  for (const auto& [sequence, key] : cases) {
    EXPECT_EQ(SequenceKeyOf(sequence), key) << sequence.substr(1);
  }
}

// The menu's traps are the main-row digits with no shift state: a keypad
// digit must never look like one.
TEST(KeyTables, KeypadDigitsNeverLookLikeMainRowDigits) {
  int keypad_digits = 0;
  const auto check = [&](const KeyEvent& key) {
    if (key.character < '0' || key.character > '9') return;
    ++keypad_digits;
    EXPECT_FALSE(key.scan_code >= 2 && key.scan_code <= 11) << int{key.character};
  };
  for (const SequenceKey& entry : SequenceKeys()) check(entry.key);
  for (const CapabilityKey& entry : CapabilityKeys()) check(entry.key);
  EXPECT_EQ(keypad_digits, 15);  // SS3 p..y and the five keypad capabilities
}

TEST(KeyTables, CapabilitiesAreListedOnce) {
  std::set<std::string_view> seen;
  for (const CapabilityKey& entry : CapabilityKeys()) {
    EXPECT_TRUE(seen.insert(entry.capability).second) << entry.capability;
  }
  EXPECT_TRUE(seen.contains("kLFT5"));
  EXPECT_TRUE(seen.contains("kcuu1"));
}

}  // namespace
}  // namespace kelvor
