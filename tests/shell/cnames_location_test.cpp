// INIT: the path of the conference-names file recorded in KELVOR.DAT.
#include "shell/cnames_location.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/run_program.h"
#include "support/faulty_host_file_system.h"
#include "support/page_text.h"
#include "support/test_machine.h"
#include "support/typed_glyphs.h"

namespace kelvor {
namespace {

// Drives the INIT question from typed answer to written file. Each test queues keys on a
// TestMachine, calls SetupCnamesLocation directly or goes through RunProgram, and then compares
// KELVOR.DAT, the directory or the screen. The keys must be queued before the call, since the call
// is what reads them. Direct calls check answers and layout; RunProgram adds the exit status and
// the report line. The failure tests start from an old KELVOR.DAT and require its bytes to
// survive. Rows are given from 1 here, while Video counts from 0, hence the row - 1.
std::string TrimmedRow(const Video& video, int row) {
  std::string text = video.RowText(video.active_page, row - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Sorted because directory_iterator promises no order. Comparing the whole list also catches a
// stray file left beside KELVOR.DAT.
std::vector<std::string> NamesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keys typed before the error report's wait are thrown away: the key for
// "Hit any key" comes after a pause.
void HitAnyKeyLater(TestMachine& machine) {
  machine.terminal.Pause(std::chrono::seconds(1));
  machine.terminal.Type("k");
}

// "CNAMES" stands in the format line, the example and the prompt, so its absence from all 25 rows
// shows that no part of the question was drawn.
void ExpectNeverAsked(const TestMachine& machine) {
  const Video& shown = machine.terminal.Shown();
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(shown.RowText(shown.visible_page, row - 1).find("CNAMES"), std::string::npos) << row;
}

// Has to be defined before kQuestionPage, which copies it during initialisation: both are set up
// in the order they are written. The blank at the end separates the prompt from the answer.
const std::string kPrompt = "Path to CNAMES.___ File? ";
// The question's page up to the answer.
const std::string kQuestionPage =
    "Please answer using following format: drive:\\path\\CNAMES.\n"
    "Example: D:\\PCB\\MAIN\\CNAMES.\n"
    "\n" +
    kPrompt;

TEST(CnamesLocation, StoresTheAnswerAsOneLine) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // Quotes are stripped and protect the comma inside them; outer blanks go. An empty answer is
  // still stored, as a bare line end of two bytes.
  const Case cases[] = {
      {"D:\\PCB\\MAIN\\CNAMES", "D:\\PCB\\MAIN\\CNAMES"},
      {"  c:\\missing\\cnames  ", "c:\\missing\\cnames"},  // neither checked nor capitalised
      {"", ""},
      {"\"C:\\A,B\\CNAMES\"", "C:\\A,B\\CNAMES"},
      {std::string(255, 'p'), std::string(255, 'p')},
      {TypedGlyphs("C:\\\x81\xE1\xFE\\CNAMES"), "C:\\\x81\xE1\xFE\\CNAMES"},
  };
  for (const Case& c : cases) {
    // A fresh machine for each case: otherwise a KELVOR.DAT from the case before could hide that
    // this one wrote nothing.
    TestMachine machine;
    machine.terminal.Type(c.typed + "\r");
    SetupCnamesLocation(machine.program());
    EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), c.stored + "\r\n") << c.typed;
    EXPECT_EQ(NamesIn(machine.root), std::vector<std::string>{"KELVOR.DAT"}) << c.typed;
  }
}

TEST(CnamesLocation, ReplacesAnOldFile) {
  TestMachine machine;
  // Longer than the new content on purpose: "C:\NEW" with its line end is 8 bytes, so writing over
  // the old file without cutting it would leave a visible tail.
  machine.WriteFile("KELVOR.DAT", "C:\\OLD\\PLACE\\OF\\THE\\CNAMES\\FILE\r\nsecond line\r\n");
  machine.terminal.Type("C:\\NEW\r");
  SetupCnamesLocation(machine.program());
  EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), "C:\\NEW\r\n");
  EXPECT_EQ(NamesIn(machine.root), std::vector<std::string>{"KELVOR.DAT"});
}

TEST(CnamesLocation, ScreenInTheStartUpColours) {
  TestMachine machine;
  // Text on rows 1 to 24 makes the page comparison below fail unless the question clears the
  // screen first.
  for (int row = 1; row <= 24; ++row) {
    machine.console.MoveCursor(row, 1);
    machine.console.PrintText("left over", LineEnd::No);
  }
  machine.terminal.Type("D:\\PCB\\MAIN\\CNAMES\r");
  SetupCnamesLocation(machine.program());
  const Video& video = machine.console.GetVideo();
  // Three line ends in the question page, one after the answer and 21 empty rows make the 25 rows
  // of the page.
  EXPECT_EQ(PageText(video, video.active_page),
            kQuestionPage + "D:\\PCB\\MAIN\\CNAMES\n" + std::string(21, '\n'));
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(video.At(video.active_page, row - 1, column - 1).attribute, 7) << row << column;
}

TEST(CnamesLocation, RefusedAnswerIsAskedAgainAndNotWritten) {
  TestMachine machine;
  // The comma outside quotes gets the first answer refused; the quoted one in
  // StoresTheAnswerAsOneLine is accepted.
  machine.terminal.Type("C:\\A,B\rC:\\PCB\\CNAMES\r");
  SetupCnamesLocation(machine.program());
  EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), "C:\\PCB\\CNAMES\r\n");
  const Video& video = machine.console.GetVideo();
  // The refused answer stays on row 4, and only the prompt returns, on row 7, without the format
  // and example lines.
  EXPECT_EQ(TrimmedRow(video, 4), kPrompt + "C:\\A,B");
  EXPECT_EQ(TrimmedRow(video, 5), "");
  EXPECT_EQ(TrimmedRow(video, 6), "Redo from start");
  EXPECT_EQ(TrimmedRow(video, 7), kPrompt + "C:\\PCB\\CNAMES");
}

TEST(CnamesLocation, WritesIntoTheCurrentDirectory) {
  TestMachine machine;
  machine.MakeDirectory("BBS/SETUP");
  machine.files.ChangeDirectory("\\BBS\\SETUP");
  machine.terminal.Type("C:\\PCB\\CNAMES\r");
  SetupCnamesLocation(machine.program());
  EXPECT_EQ(machine.ReadFile("BBS/SETUP/KELVOR.DAT"), "C:\\PCB\\CNAMES\r\n");
  EXPECT_FALSE(machine.Exists("KELVOR.DAT"));
}

TEST(CnamesLocation, InitEndsWithStatusZeroAndNoTitleScreen) {
  TestMachine machine;
  machine.terminal.Type("C:\\PCB\\CNAMES\r");
  const ProgramOutcome outcome = RunProgram(machine.program(), "INIT");
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.report_line, "");
  EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), "C:\\PCB\\CNAMES\r\n");
  EXPECT_EQ(VisiblePageText(machine.terminal.Shown()),
            kQuestionPage + "C:\\PCB\\CNAMES\n" + std::string(21, '\n'));
}

TEST(CnamesLocation, AnUnwritablePlaceEndsBeforeTheQuestion) {
  FaultyHostFileSystem host(dos::RealHostFileSystem());
  TestMachine machine(host);
  machine.WriteFile("KELVOR.DAT", "C:\\OLD\r\n");
  // A read-only place: root is not stopped by permission bits.
  host.Fail(HostCall::Open, EROFS);
  host.Fail(HostCall::CanWrite, EROFS);
  // Ends with Enter, so if the question did appear it would be answered and the old file's content
  // would be at stake.
  machine.terminal.Type("never read\r");
  HitAnyKeyLater(machine);
  const ProgramOutcome outcome = RunProgram(machine.program(), "INIT");
  EXPECT_EQ(outcome.exit_status, 1);
  // rfind with start 0 is a prefix test; the address that follows is left open.
  EXPECT_EQ(outcome.report_line.rfind("Path/File access error in line 0 of module KELVOR   at "
                                      "address ",
                                      0),
            0u)
      << outcome.report_line;
  ExpectNeverAsked(machine);
  EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), "C:\\OLD\r\n");
  EXPECT_EQ(NamesIn(machine.root), std::vector<std::string>{"KELVOR.DAT"});
}

TEST(CnamesLocation, AReadOnlyKelvorDatEndsBeforeTheQuestion) {
  TestMachine machine;
  machine.WriteFile("KELVOR.DAT", "C:\\OLD\r\n");
  std::filesystem::permissions(machine.HostPath("KELVOR.DAT"), std::filesystem::perms::owner_read);
  machine.terminal.Type("never read\r");
  HitAnyKeyLater(machine);
  const ProgramOutcome outcome = RunProgram(machine.program(), "INIT");
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.report_line.rfind("Path/File access error in line 0 of module KELVOR", 0), 0u)
      << outcome.report_line;
  ExpectNeverAsked(machine);
  EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), "C:\\OLD\r\n");
}

TEST(CnamesLocation, BreakKeepsTheOldFile) {
  TestMachine machine;
  machine.WriteFile("KELVOR.DAT", "C:\\OLD\r\n");
  // Ctrl+C comes before Enter, so the new path is typed but never submitted.
  machine.terminal.Type("C:\\NEW\x03");
  HitAnyKeyLater(machine);
  const ProgramOutcome outcome = RunProgram(machine.program(), "INIT");
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.report_line, "*Break*");
  EXPECT_EQ(machine.ReadFile("KELVOR.DAT"), "C:\\OLD\r\n");
  EXPECT_EQ(NamesIn(machine.root), std::vector<std::string>{"KELVOR.DAT"});
}

}  // namespace
}  // namespace kelvor
