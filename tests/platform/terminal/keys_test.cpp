/*
 * Checks the two lookup tables of the key decoder, one from escape sequences and one from terminfo
 * capability names, both to PC key events. Some tests walk the tables whole for rules that hold
 * for each entry. The others look up chosen sequences and compare scan code, shift state and
 * character.
 */
#include "platform/terminal/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelvor {
namespace {

TEST(KeyTables, EverySequenceIsAnEscapeSequenceAndListedOnce) {
  std::set<std::string_view> seen;
  for (const SequenceKey& entry : SequenceKeys()) {
    EXPECT_EQ(entry.sequence.front(), '\x1b');
    // Two bytes would be too few: ESC and one more byte is what Alt with a key sends.
    EXPECT_GE(entry.sequence.size(), 3u);
    // insert gives false for a sequence already seen. The message leaves out the ESC, so a failure
    // does not send a live escape sequence to the terminal.
    EXPECT_TRUE(seen.insert(entry.sequence).second) << entry.sequence.substr(1);
  }
}

// A missing sequence is noted as a failure without ending the test, and the zero event returned
// lets the remaining cases run.
KeyEvent SequenceKeyOf(std::string_view sequence) {
  for (const SequenceKey& entry : SequenceKeys()) {
    if (entry.sequence == sequence) return entry.key;
  }
  ADD_FAILURE() << "no entry for " << sequence.substr(1);
  return {};
}

TEST(KeyTables, SequencesGiveThePcKeys) {
  // One key may have several forms: ESC [ A and ESC O A both give scan code 72. ESC O F and ESC O
  // q share scan code 79, but only the keypad's has a character, '1'.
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
  // The exact count keeps the test from passing because no digit was found to check.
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
