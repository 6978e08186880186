// Reading text files: lines, text fields, integer fields, character counts and
// the end-of-file test, on real files of a temporary drive C:.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/error.h"
#include "support/error_of.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

// One read and what it gives: the text, the number, or "#" and the error.
struct Step {
  char op;  // L line, F field, I integer field, C chars (count), E end of file
  // Used by 'C' alone, as the number of bytes asked for; steps written as {'L'} leave it at 0.
  int count = 0;
};

// Turns the outcome of one read, be it text, number or error, into a string, so that a run of
// mixed reads can be compared as one list. It works on file number 1, which the caller must have
// opened. An error is caught here and not passed on, so the next step still runs on the same open
// file: for the bytes "AB" the counts 0, -1 and 2 give "", "#5" and then "AB".
std::string Perform(TestMachine& machine, const Step& step) {
  try {
    switch (step.op) {
      case 'L':
        return machine.files.ReadLine(1);
      case 'F':
        return machine.files.ReadField(1);
      case 'I':
        return std::to_string(machine.files.ReadIntegerField(1));
      case 'C':
        return machine.files.ReadChars(1, step.count);
      case 'E':
        // The end test yields a number, -1 at the end and 0 before it, so the table expects "-1"
        // or "0" for this step.
        return std::to_string(machine.files.AtEndOfFile(1));
    }
  } catch (const ProgramError& failure) {
    // The "#" keeps an error apart from a number that was read: "#6" is error 6, while "6" would
    // be a value.
    return "#" + std::to_string(failure.Number());
  }
  // Reached by a letter that no case handles. No expected list holds "?", so a mistyped step shows
  // up as a mismatch.
  return "?";
}

struct ReadCase {
  const char* name;
  // Held as a std::string because some cases contain a NUL. Those give the length explicitly, as
  // in std::string("A\0B", 3); a bare literal would be cut at the NUL.
  std::string bytes;
  std::vector<Step> steps;
  // One result per step, in the same order; a list of a different length fails the comparison as
  // well.
  std::vector<std::string> expected;
};

class Reading : public testing::TestWithParam<ReadCase> {};

TEST_P(Reading, GivesWhatTheRulesSay) {
  const ReadCase& c = GetParam();
  TestMachine machine;
  machine.WriteFile("F.TXT", c.bytes);
  machine.files.OpenFile(1, "F.TXT", FileMode::ForInput);
  std::vector<std::string> got;
  // The steps share one open file, so each starts where the one before it stopped, and their order
  // is part of the case.
  for (const Step& step : c.steps) got.push_back(Perform(machine, step));
  EXPECT_EQ(got, c.expected);
}

// The last cases of the table use this to lay data across a 512-byte boundary. In
// CrLfSplitAtTheBuffer the 511 letters fill offsets 0 to 510, so the CR is at 511 and the LF at
// 512, in the next block. IntegerAcrossBuffers does it to a number: after 510 blanks, "12" ends
// one block and "345" begins the next.
const std::string kCrLf = "\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(EdgeCases, Reading, testing::Values(
  ReadCase{"LineThenEnd", "A\r\n", {{'L'}, {'E'}, {'L'}}, {"A", "-1", "#62"}},
  ReadCase{"LastLineWithoutCrLf", "A\r\nB", {{'L'}, {'E'}, {'L'}, {'E'}}, {"A", "0", "B", "-1"}},
  ReadCase{"CtrlZEndsTheData", "A\x1A" "B\r\n", {{'L'}, {'E'}, {'L'}}, {"A", "-1", "#62"}},
  ReadCase{"LfInsideTheLine", "A\nB\r\n", {{'L'}, {'E'}}, {"A\nB", "-1"}},
  ReadCase{"LfOnlyFileIsOneLine", "A\nB\nC\n", {{'L'}, {'E'}}, {"A\nB\nC\n", "-1"}},
  ReadCase{"CrAfterLfStaysInTheLine", "A\n\rB\r\nC", {{'L'}, {'L'}}, {"A\n\rB", "C"}},
  ReadCase{"EmptyLines", "\r\n\r\nX", {{'L'}, {'L'}, {'L'}}, {"", "", "X"}},
  ReadCase{"CrWithoutLf", "A\rB\r\n", {{'L'}, {'L'}}, {"A", "B"}},
  ReadCase{"NulDroppedFromLines", std::string("A\0B\r\n", 5), {{'L'}}, {"AB"}},
  ReadCase{"EmptyFile", "", {{'E'}, {'L'}, {'F'}, {'I'}, {'C', 1}}, {"-1", "#62", "#62", "#62", "#62"}},
  ReadCase{"CtrlZFirst", "\x1A" "ABC", {{'E'}, {'C', 1}}, {"-1", "#62"}},
  ReadCase{"FieldsAtCommaAndBlank", "Smith, John\r\n", {{'F'}, {'F'}, {'E'}}, {"Smith", "John", "-1"}},
  ReadCase{"EmptyLineIsOneEmptyField", "\r\nNext\r\n", {{'F'}, {'F'}}, {"", "Next"}},
  ReadCase{"OneCommaIsTwoFields", ",\r\nX", {{'F'}, {'F'}, {'F'}}, {"", "", "X"}},
  ReadCase{"QuotedFieldKeepsComma", "\"Smith, John\", 5\r\n", {{'F'}, {'I'}}, {"Smith, John", "5"}},
  ReadCase{"QuotedFieldSpansLines", "\"A\r\nB\"\r\nC", {{'F'}, {'F'}}, {"A\r\nB", "C"}},
  ReadCase{"QuotedFieldThenOtherByte", "\"A\"B,C\r\n", {{'F'}, {'F'}, {'F'}}, {"A", "B", "C"}},
  ReadCase{"QuotedFieldToTheEnd", "\"AB", {{'F'}, {'E'}}, {"AB", "-1"}},
  ReadCase{"FieldTrimsTabsInFrontBlanksBehind", "\t X Y  ,Z\r\n", {{'F'}, {'F'}}, {"X Y", "Z"}},
  ReadCase{"FieldDropsLf", "A\nB,C\r\n", {{'F'}, {'F'}}, {"AB", "C"}},
  ReadCase{"FieldCrAfterLfDoesNotEnd", "A\n\rB\r\nC", {{'F'}, {'F'}}, {"AB", "C"}},
  ReadCase{"FieldOfBlanksAtTheEnd", "   ", {{'F'}}, {"#62"}},
  ReadCase{"IntegerWrittenByWriteInteger", " 21 \r\n 7 \r\n", {{'I'}, {'I'}, {'E'}}, {"21", "7", "-1"}},
  ReadCase{"IntegerOfLettersIsZero", "ABC\r\n5\r\n", {{'I'}, {'I'}}, {"0", "5"}},
  ReadCase{"IntegerNegativeAndCommas", "-3,4 , 5\r\n", {{'I'}, {'I'}, {'I'}}, {"-3", "4", "5"}},
  ReadCase{"IntegerRoundsFractions", "2.5 3.5 1E2 -0.4\r\n", {{'I'}, {'I'}, {'I'}, {'I'}}, {"2", "4", "100", "0"}},
  ReadCase{"IntegerHexAndOctal", "&H1F &O17 &HFFFF\r\n", {{'I'}, {'I'}, {'I'}}, {"31", "15", "-1"}},
  ReadCase{"IntegerOverflow", "32768\r\n-32768\r\n", {{'I'}, {'I'}}, {"#6", "-32768"}},
  ReadCase{"IntegerTextAfterNumberIgnored", "12abc,9\r\n", {{'I'}, {'I'}}, {"12", "9"}},
  // LF bytes stay in the field and are blanks of the number, which it passes over.
  ReadCase{"IntegerLfIsABlankOfTheNumber", "12\n34,9\r\n", {{'I'}, {'I'}}, {"1234", "9"}},
  ReadCase{"IntegerLfBeforeTheNumber", "\n\n-5\n\r\n7", {{'I'}, {'I'}}, {"-5", "7"}},
  ReadCase{"IntegerLfOnlyLines", "1\n2\n", {{'I'}, {'E'}}, {"12", "-1"}},
  ReadCase{"IntegerLeavesOtherByte", "5 X\r\n", {{'I'}, {'F'}}, {"5", "X"}},
  ReadCase{"CharsTakeEverything", "A\r\n B\x1A", {{'C', 5}, {'E'}}, {"A\r\n B", "-1"}},
  ReadCase{"CharsZeroAndNegative", "AB", {{'C', 0}, {'C', -1}, {'C', 2}}, {"", "#5", "AB"}},
  ReadCase{"CharsPastTheEnd", std::string(50, 'x'), {{'C', 96}}, {"#62"}},
  ReadCase{"CharsStopAtCtrlZ", "AB\x1A" "CD", {{'C', 3}}, {"#62"}},
  ReadCase{"CharsKeepNul", std::string("A\0B", 3), {{'C', 3}}, {std::string("A\0B", 3)}},
  ReadCase{"LinesAcrossBuffers", std::string(700, 'a') + kCrLf + std::string(600, 'b'),
           {{'L'}, {'L'}, {'E'}}, {std::string(700, 'a'), std::string(600, 'b'), "-1"}},
  ReadCase{"FieldsAcrossBuffers", std::string(700, 'a') + "," + std::string(600, 'b') + kCrLf,
           {{'F'}, {'F'}, {'E'}}, {std::string(700, 'a'), std::string(600, 'b'), "-1"}},
  ReadCase{"IntegerAcrossBuffers", std::string(510, ' ') + "12345" + kCrLf + "7",
           {{'I'}, {'I'}}, {"12345", "7"}},
  ReadCase{"QuotedFieldAcrossBuffers", std::string(1, '"') + std::string(1000, 'q') + "\",X",
           {{'F'}, {'F'}}, {std::string(1000, 'q'), "X"}},
  ReadCase{"CrLfSplitAtTheBuffer", std::string(511, 'a') + kCrLf + "B", {{'L'}, {'L'}},
           {std::string(511, 'a'), "B"}}
), [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(TextFilesReading, SetFilePositionBringsAnEndedFileBack) {
  TestMachine machine;
  machine.WriteFile("F.TXT", "ABC\r\nDEF\r\n");
  machine.files.OpenFile(1, "F.TXT", FileMode::ForInput);
  machine.files.ReadLine(1);
  machine.files.ReadLine(1);
  EXPECT_EQ(machine.files.AtEndOfFile(1), -1);
  // Reaching the end is not final: moving the position back makes the bytes readable again without
  // reopening the file.
  machine.files.SetFilePosition(1, 1);
  EXPECT_EQ(machine.files.AtEndOfFile(1), 0);
  EXPECT_EQ(machine.files.ReadLine(1), "ABC");
  // Positions count from 1. "ABC" and its CR LF are bytes 1 to 5, D is byte 6 and E byte 7, so the
  // line read from here is "EF".
  machine.files.SetFilePosition(1, 7);
  EXPECT_EQ(machine.files.ReadLine(1), "EF");
  // Past the end: nothing more to read.
  machine.files.SetFilePosition(1, 100);
  EXPECT_EQ(machine.files.AtEndOfFile(1), -1);
}

TEST(TextFilesReading, SetFilePositionOfAnEmptyFileStaysAtTheEnd) {
  TestMachine machine;
  machine.WriteFile("F.TXT", "");
  machine.files.OpenFile(1, "F.TXT", FileMode::ForInput);
  // Position 1 is the lowest one accepted, even though this file has no byte there; the move
  // succeeds and the end test still gives -1.
  machine.files.SetFilePosition(1, 1);
  EXPECT_EQ(machine.files.AtEndOfFile(1), -1);
}

TEST(TextFilesReading, SetFilePositionBelowOneIsBadRecordNumber) {
  TestMachine machine;
  machine.WriteFile("F.TXT", "A");
  machine.files.OpenFile(1, "F.TXT", FileMode::ForInput);
  // 0 is the value just below the lowest position. -70000 does not fit in 16 bits: cut down to its
  // low 16 bits it would become 61072 and pass for a valid position.
  for (const std::int32_t position : {0, -1, -70000}) {
    EXPECT_EQ(ErrorOf([&] { machine.files.SetFilePosition(1, position); }), error::kBadRecordNumber)
        << position;
  }
}

TEST(TextFilesReading, CtrlZEndsTheDataEvenAfterSetFilePositionPastIt) {
  TestMachine machine;
  // The literal is in two parts because a hex escape takes in every hex digit that follows;
  // written as one, B and C would become part of the escape.
  machine.WriteFile("F.TXT",
                    "A\x1A"
                    "BC\r\n");
  machine.files.OpenFile(1, "F.TXT", FileMode::ForInput);
  // A is byte 1 and the Ctrl-Z byte 2, so the position lands just behind the Ctrl-Z. A Ctrl-Z that
  // the position has skipped does not stop the read, which gives "BC".
  machine.files.SetFilePosition(1, 3);
  EXPECT_EQ(machine.files.ReadLine(1), "BC");
}

// Covers the conversion on a text in memory, with no file or machine. It stops where the number
// ends, so "1 2" gives 1 and "-7,8" gives -7, and it rounds, so "3.6" gives 4. An empty text is 0
// here, whereas an integer field read from an empty file is error 62.
TEST(TextFilesReading, IntegerFieldValueReadsLikeAFirstLine) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"12", 12},        {" 21 ", 21}, {"abc", 0},      {"", 0},
                        {"-7,8", -7},      {"3.6", 4},   {"&HFF", 255},   {"1 2", 1},
                        {"  -1E3", -1000}, {"+5x", 5},   {"32767", 32767}};
  for (const Case& c : cases) EXPECT_EQ(TextFiles::IntegerFieldValue(c.text), c.value) << c.text;
  // The range is that of a signed 16-bit integer: 32767 passes above, and 40000 raises an error
  // instead of wrapping round.
  EXPECT_EQ(ErrorOf([] { TextFiles::IntegerFieldValue("40000"); }), error::kOverflow);
}

TEST(TextFilesReading, ReadingAFileOpenForWritingFails) {
  TestMachine machine;
  machine.files.OpenFile(1, "OUT.TXT", FileMode::ForOutput);
  machine.files.OpenFile(2, "APP.TXT", FileMode::ForAppend);
  for (const int number : {1, 2}) {
    for (const char op : {'L', 'F', 'I', 'C'}) {
      // The count of 1 matters for 'C': a count of 0 succeeds with an empty text on an input file,
      // so it would be a weaker check.
      EXPECT_EQ(Perform(machine, Step{op, 1}), "#62") << number << op;
    }
  }
  // The end test has an error of its own on an output file, 54, where the reads give 62.
  EXPECT_EQ(Perform(machine, Step{'E'}), "#54");
}

}  // namespace
}  // namespace kelvor
