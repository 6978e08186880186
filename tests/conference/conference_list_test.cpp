// The conference list that KELVOR.DAT and the CNAMES file give.
#include "conference/conference_list.h"

#include <gtest/gtest.h>

#include <ostream>

#include "conference_fixture.h"
#include "console/error.h"

namespace kelvor::testing {
namespace {

// Runs BuildConferenceList on a fresh test machine and checks the Catlog.Dat it leaves, the count
// of conferences it returns or the error that ends it. KELVOR.DAT names the CNAMES file, and a
// whole block of 33 items there gives three lines of the list: items 1, 30 and 31. One table of
// cases varies the CNAMES bytes, a second one the text of KELVOR.DAT. Expected lists are cut from
// the same PlainBlock lines that make up the input. The list is all or nothing: a run that fails
// leaves an earlier one as it was.
struct ExtractionCase {
  std::string name;
  std::string cnames;
  std::vector<std::string> list;  // the lines of Catlog.Dat
  int error = 0;                  // the error that ends the reading, or 0
};

// GoogleTest finds this by argument-dependent lookup; a failure then shows the case's name instead
// of the struct's bytes.
void PrintTo(const ExtractionCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Vectors count from 0, so item 30 is index 29: Kept(2) is the name of conference 2, "2 item 30"
// and C:\PCB\DIR2.
std::vector<std::string> Kept(int n) {
  return {ConferenceName(n), PlainBlock(n)[29], DirListFileOf(n)};
}

// The index counts from 0 (4 replaces item 5) and must lie inside the block, as operator[] checks
// nothing.
std::vector<std::string> WithLine(std::vector<std::string> lines, std::size_t index,
                                  std::string line) {
  lines[index] = std::move(line);
  return lines;
}

std::vector<ExtractionCase> ExtractionCases() {
  std::vector<ExtractionCase> cases;
  cases.push_back({"EmptyFile", "", {}});
  cases.push_back({"OneBlock", CnamesOf(1), Kept(1)});
  cases.push_back({"ThreeBlocks", CnamesOf(3), Joined({Kept(1), Kept(2), Kept(3)})});
  // Read as data, the junk line would open a third block and end in an error; the normal end shows
  // that Ctrl-Z stops the reading.
  cases.push_back({"CtrlZAfterTheLastBlock", CnamesOf(2) + "\x1A" + "junk after\r\n",
                   Joined({Kept(1), Kept(2)})});
  {
    // Item 5 holds a comma: two items on one line, so items 30 and 31 are
    // taken one line early and the next block starts on this block's last line.
    std::vector<std::string> first = WithLine(PlainBlock(1), 4, "area five, area six");
    std::vector<std::string> second = PlainBlock(2);
    second.pop_back();
    cases.push_back(
        {"CommaAmongDroppedItemsShiftsOneLine",
         CrLf(Joined({first, second})),
         {ConferenceName(1), "1 item 29", "1 item 30", "1 item 33", "2 item 29", "2 item 30"}});
  }
  cases.push_back({"EmptyDroppedLineShiftsNothing",
                   CrLf(Joined({WithLine(PlainBlock(1), 6, ""), PlainBlock(2)})),
                   Joined({Kept(1), Kept(2)})});
  cases.push_back({"QuotedCommaInADroppedItemIsOneItem",
                   CrLf(Joined({WithLine(PlainBlock(1), 9, "\"one, item\""), PlainBlock(2)})),
                   Joined({Kept(1), Kept(2)})});
  {
    // Text after a closing quote is one more item, as a comma would be.
    std::vector<std::string> first = WithLine(PlainBlock(1), 4, "\"area five\" six");
    std::vector<std::string> second = PlainBlock(2);
    second.pop_back();
    cases.push_back(
        {"TextAfterAClosingQuoteShiftsOneLine",
         CrLf(Joined({first, second})),
         {ConferenceName(1), "1 item 29", "1 item 30", "1 item 33", "2 item 29", "2 item 30"}});
  }
  {
    // A quote left open runs over the line end: two lines make one item, which
    // makes good the extra item of a comma in the same block.
    std::vector<std::string> first = WithLine(PlainBlock(1), 5, "Msgs, Files");
    first[10] = "\"Notes";
    first[11] = "continued\"";
    cases.push_back({"CommaMadeGoodByAQuoteOverTwoLines", CrLf(Joined({first, PlainBlock(2)})),
                     Joined({Kept(1), Kept(2)})});
  }
  {
    std::vector<std::string> block = PlainBlock(1);
    // Kept items are taken as whole lines: leading blanks, quotes and commas, which could split a
    // dropped item, go into the list as they stand.
    block[0] = "  \"Main, Board\", more";
    block[29] = " item, \"thirty\"";
    block[30] = "   C:\\PCB\\MAIN,LST";
    cases.push_back({"KeptItemsCopiedUnchanged", CrLf(block), {block[0], block[29], block[30]}});
  }
  cases.push_back(
      {"LastLineWithoutLineEnd", CnamesOf(1).substr(0, CnamesOf(1).size() - 2), Kept(1)});
  // An error leaves the earlier list as it was (no list for these cases).
  cases.push_back(
      {"TextAfterTheLastBlock", CnamesOf(1) + "stray\r\n", {}, error::kInputPastEndOfFile});
  cases.push_back(
      {"EmptyLineAfterTheLastBlock", CnamesOf(1) + "\r\n", {}, error::kInputPastEndOfFile});
  // Cutting 20 bytes takes "2 item 33" with its line end (11) and 9 bytes of the line before, so
  // block 2 ends at item 32. Items 30 and 31 are there, yet the block counts as incomplete.
  cases.push_back({"BlockCutShort",
                   CnamesOf(2).substr(0, CnamesOf(2).size() - 20),
                   {},
                   error::kInputPastEndOfFile});
  {
    // Ctrl-Z ends the data: inside a block it cuts the block short.
    std::string cnames = CnamesOf(2);
    cnames.insert(CrLf(PlainBlock(1)).size() + CrLf({ConferenceName(2), "2 item 2"}).size(),
                  "\x1A");
    cases.push_back({"CtrlZInsideABlock", cnames, {}, error::kInputPastEndOfFile});
  }
  // The length 5 is given because a plain literal would end at the NUL.
  cases.push_back({"NulBytesDropped",
                   CrLf(WithLine(PlainBlock(1), 0, std::string("Na\0me", 5))),
                   {"Name", PlainBlock(1)[29], DirListFileOf(1)}});
  return cases;
}

class Extraction : public ::testing::TestWithParam<ExtractionCase> {};

TEST_P(Extraction, ListHoldsItems1_30_31OfEachBlock) {
  ConferenceMachine board;
  board.SetUpBoard(0, 0);
  board.WriteCnames(GetParam().cnames);
  const std::string earlier = CrLf({"earlier list"});
  board.machine.WriteFile("Catlog.Dat", earlier);
  // Stays -1 when the call ends in an error, so it is compared only for cases without one.
  int count = -1;
  EXPECT_EQ(ErrorOf([&] { count = BuildConferenceList(board.program.files); }), GetParam().error);
  board.program.files.CloseAllFiles();
  EXPECT_EQ(board.machine.ReadFile("Catlog.Dat"),
            GetParam().error == 0 ? CrLf(GetParam().list) : earlier);
  EXPECT_EQ(board.machine.dos.OpenHandleCount(), 0);
  if (GetParam().error == 0) {
    EXPECT_EQ(count * 3, static_cast<int>(GetParam().list.size()));
  }
  EXPECT_EQ(board.machine.ReadFile("PCB/CNAMES"), GetParam().cnames) << "read only";
}

INSTANTIATE_TEST_SUITE_P(Cases, Extraction, ::testing::ValuesIn(ExtractionCases()),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(ConferenceList, ReplacesAnEarlierList) {
  ConferenceMachine board;
  board.SetUpBoard(2, 0);
  // The 100 old lines outnumber the 6 new ones, so a remainder left by writing over them would
  // show.
  board.machine.WriteFile("Catlog.Dat", CrLf(std::vector<std::string>(100, "old line")));
  EXPECT_EQ(BuildConferenceList(board.program.files), 2);
  EXPECT_EQ(board.machine.ReadFile("Catlog.Dat"), CrLf(Joined({Kept(1), Kept(2)})));
}

TEST(ConferenceList, OnlyTheFirstLineOfKelvorDatIsUsed) {
  ConferenceMachine board;
  board.SetUpBoard(1, 0);
  board.machine.WriteFile("OTHER", CnamesOf(3));
  // The second line names a real file of three conferences, so using it would change the count and
  // the list.
  board.machine.WriteFile("KELVOR.DAT", "C:\\PCB\\CNAMES\r\nC:\\OTHER\r\nmore\r\n");
  EXPECT_EQ(BuildConferenceList(board.program.files), 1);
  EXPECT_EQ(board.machine.ReadFile("Catlog.Dat"), CrLf(Kept(1)));
}

TEST(ConferenceList, CnamesPathUsedAsTyped) {
  ConferenceMachine board;
  board.SetUpBoard(1, 0);
  board.machine.WriteFile("KELVOR.DAT", " C:\\PCB\\CNAMES\r\n");
  EXPECT_NE(ErrorOf([&] { BuildConferenceList(board.program.files); }), 0)
      << "a leading blank is part of the name";
}

TEST(ConferenceList, NothingLeftOpenAfterwards) {
  ConferenceMachine board;
  board.SetUpBoard(2, 0);
  BuildConferenceList(board.program.files);
  // Files 2 and 3 are free again: opening them for output must not fail.
  board.program.files.OpenFile(2, "Catlog.Dat", FileMode::ForOutput);
  board.program.files.OpenFile(3, "PCB\\CNAMES", FileMode::ForOutput);
  board.program.files.CloseAllFiles();
}

struct FailureCase {
  std::string name;
  std::string kelvor_dat;  // "-" for none
  int error;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class ListFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ListFailure, EndsWithItsError) {
  ConferenceMachine board;
  board.SetUpBoard(1, 0);
  board.machine.MakeDirectory("PCB/ADIR");
  if (GetParam().kelvor_dat == "-")
    std::filesystem::remove(board.machine.HostPath("KELVOR.DAT"));
  else
    board.machine.WriteFile("KELVOR.DAT", GetParam().kelvor_dat);
  EXPECT_EQ(ErrorOf([&] { BuildConferenceList(board.program.files); }), GetParam().error);
}

// An empty KELVOR.DAT fails when its line is read; a lone line end reads as an empty name, which
// fails as a file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFailure,
    ::testing::Values(
        FailureCase{"NoKelvorDat", "-", error::kFileNotFound},
        FailureCase{"EmptyKelvorDat", "", error::kInputPastEndOfFile},
        FailureCase{"EmptyCnamesPath", "\r\n", error::kBadFileNameOrNumber},
        FailureCase{"MissingCnames", "C:\\PCB\\NOCNAMES\r\n", error::kFileNotFound},
        FailureCase{"MissingDirectory", "C:\\NODIR\\CNAMES\r\n", error::kPathNotFound},
        FailureCase{"CnamesIsADirectory", "C:\\PCB\\ADIR\r\n", error::kPathFileAccessError}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(ConferenceList, BadInputNeverCrashes) {
  std::string garbage;
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The fixed seed gives the same bytes on each run; bits 16 to 23 are taken because the low
    // bits of such a generator repeat after few steps.
    garbage.push_back(static_cast<char>((seed >> 16) & 0xFF));
  }
  const std::string megabyte_line(1 << 20, 'M');
  std::vector<std::string> long_block = PlainBlock(1);
  long_block[0] = megabyte_line;
  const std::string inputs[] = {garbage, std::string(500, '\0'), std::string(3, '\x1A'),
                                std::string(200, ','), CrLf(long_block)};
  for (const std::string& input : inputs) {
    ConferenceMachine board;
    board.SetUpBoard(0, 0);
    board.WriteCnames(input);
    const int error = ErrorOf([&] { BuildConferenceList(board.program.files); });
    // The name before :: is looked up among namespaces and types only, so the local int does not
    // hide the error namespace.
    EXPECT_TRUE(error == 0 || error == error::kInputPastEndOfFile) << error;
  }
  ConferenceMachine board;
  board.SetUpBoard(0, 0);
  // The loop would accept an error for this input too, so a second run demands the whole megabyte
  // name in the list.
  board.WriteCnames(CrLf(long_block));
  EXPECT_EQ(BuildConferenceList(board.program.files), 1);
  EXPECT_EQ(board.machine.ReadFile("Catlog.Dat"),
            CrLf({megabyte_line, long_block[29], long_block[30]}));
}

}  // namespace
}  // namespace kelvor::testing
