// A read past the end of a file tells, on the stderr line, what in the file
// made its data end early: LF line ends where CR LF are read, or a 1Ah byte
// that readers take as the end of the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/case_names.h"
#include "support/raised_cause.h"
#include "support/test_machine.h"

namespace kelvor {
namespace {

struct ReadEndCase {
  std::string name;
  std::string bytes;  // of T.TXT
  std::function<void(TextFiles&)> reads;
  // The stderr line after "kelvor: <C>/T.TXT: ends before what is read from
  // it (read)".
  std::string rest;
};

void ReadTwoLines(TextFiles& files) {
  files.ReadLine(2);
  files.ReadLine(2);
}

class ReadPastTheEnd : public ::testing::TestWithParam<ReadEndCase> {};

TEST_P(ReadPastTheEnd, SaysWhatEndedTheData) {
  const ReadEndCase& c = GetParam();
  TestMachine machine;
  machine.WriteFile("T.TXT", c.bytes);
  machine.files.OpenFile(2, "T.TXT", FileMode::ForInput);
  const RaisedError raised = RaisedBy([&] { c.reads(machine.files); });
  EXPECT_EQ(raised.number, error::kInputPastEndOfFile);
  EXPECT_EQ(raised.line, "kelvor: " + machine.HostPath("T.TXT").string() +
                             ": ends before what is read from it (read)" + c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPastTheEnd,
    ::testing::Values(
        ReadEndCase{"LF line ends", "Name\nitem 2\nitem 3\n", ReadTwoLines,
                    "; it has LF line ends where CR LF line ends are needed (unix2dos converts "
                    "them)"},
        ReadEndCase{"LF line ends read by fields", "Name\nitem 2\n",
                    [](TextFiles& files) {
                      files.ReadField(2);
                      files.ReadField(2);
                    },
                    "; it has LF line ends where CR LF line ends are needed (unix2dos converts "
                    "them)"},
        ReadEndCase{"1Ah inside",
                    "A\r\n\x1a"
                    "B\r\n",
                    ReadTwoLines,
                    "; the byte 1Ah at offset 3 ends its data: readers take that byte as the end "
                    "of the file"},
        // Behind the 1Ah nothing counts: an LF there is never read.
        ReadEndCase{"1Ah before LF line ends",
                    "A\r\n\x1a"
                    "B\nC\n",
                    ReadTwoLines,
                    "; the byte 1Ah at offset 3 ends its data: readers take that byte as the end "
                    "of the file"},
        // A 1Ah as the last byte only marks the end: the file is short.
        ReadEndCase{"1Ah as the last byte", "A\r\n\x1a", ReadTwoLines, ""},
        ReadEndCase{"CR LF line ends, too few lines", "A\r\n", ReadTwoLines, ""},
        // Bytes read by count take LF bytes as they are.
        ReadEndCase{"LF bytes read by count", "A\nB\n",
                    [](TextFiles& files) { files.ReadChars(2, 10); }, ""}),
    LabelledCaseName());

}  // namespace
}  // namespace kelvor
