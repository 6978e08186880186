// Menu key 1 in the real program: the editor's screen, the file it leaves,
// and the ways it can end early.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/report_line.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {
namespace {

namespace fs = std::filesystem;

using Drive = TemporaryDrive;

// Differs from anything the editor writes in these tests, so finding it again shows that the file
// was not replaced.
const std::string kOldContent = "old configuration\r\n";

// Past the title screen, key 1 at the menu, up to the confirmation.
void OpenEditor(PtySession& session) {
  ASSERT_TRUE(PassTheTitleTo(session, "1")) << session.ScreenDump();
  // The whole editor screen, the menu's last row cleared too: until then the
  // menu seen could be the old one, and keys typed would reach the question.
  ASSERT_TRUE(session.WaitFor([&] {
    return session.ScreenDump().find("if it already exists, continue? ") != std::string::npos &&
           session.ScreenDump().find("Enter Selection:") == std::string::npos;
  })) << session.ScreenDump();
}

// Answers the questions from the first on, each once its label is shown.
void AnswerQuestions(PtySession& session, const std::vector<std::string>& answers) {
  // The answers may be fewer than the labels, which lets a test stop at a chosen question, but
  // never more. It returns as soon as the last answer is typed, so the caller must wait for what
  // follows.
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(session.WaitForText(kLabels[i] + "? ")) << kLabels[i] << session.ScreenDump();
    session.Type(answers[i] + "\r");
  }
}

// Waiting for the menu first proves that the editor has finished, and waiting for the exit means
// the files read afterwards are final.
void ExitFromMenu(PtySession& session, int expected_status = 0) {
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), expected_status) << session.ScreenDump();
}

std::vector<std::string> NumberedAnswers() {
  std::vector<std::string> answers;
  for (int line : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    answers.push_back("answer " + std::to_string(line));
  return answers;
}

const std::string kNumberedFile =
    "answer 1\r\nanswer 2\r\nanswer 3\r\n\r\nanswer 5\r\nanswer 6\r\nanswer 7\r\nanswer 8\r\n"
    "answer 9\r\nanswer 10\r\nanswer 11\r\nanswer 12\r\nanswer 13\r\nanswer 14\r\n"
    "answer 15\r\nanswer 16\r\nanswer 17\r\nanswer 18\r\nanswer 19\r\nanswer 20\r\n"
    "1\r\n Torvi Software Design\r\nVORNTAB\r\n";

TEST(ConfigEditor, HeaderAndConfirmationInTheirColours) {
  Drive drive;
  PtySession session(drive.Options());
  OpenEditor(session);
  EXPECT_EQ(session.CharAt(1, 4), U'\u2553');
  EXPECT_EQ(session.CharAt(1, 5), U'\u2500');
  EXPECT_EQ(session.CharAt(1, 77), U'\u2556');
  EXPECT_EQ(session.CharAt(4, 4), U'\u2559');
  EXPECT_EQ(session.CharAt(4, 77), U'\u255C');
  EXPECT_EQ(Trimmed(session.RowText(2)),
            std::string(14, ' ') + "Quibendorf Professional CFG Editor - April 6, 1993");
  EXPECT_EQ(Trimmed(session.RowText(3)),
            "              Written By: Ardel Vostrikan - Torvi Software Design");
  EXPECT_EQ(Trimmed(session.RowText(5)), "");
  EXPECT_EQ(Trimmed(session.RowText(6)),
            "This will destroy CATLOG.CFG if it already exists, continue?");
  // The sampled columns lie where the colour changes. Row 2 starts its text in column 15 after 14
  // spaces, so its dash falls in column 50 and the date in column 52.
  struct Colour {
    int row, column, dos_colour;
  };
  const Colour colours[] = {{1, 4, 13},  {2, 15, 10}, {2, 50, 14}, {2, 52, 11}, {3, 15, 9},
                            {3, 43, 14}, {3, 45, 15}, {4, 4, 13},  {6, 1, 12},  {6, 59, 12}};
  for (const Colour& c : colours) {
    EXPECT_EQ(session.DosForeground(c.row, c.column), c.dos_colour) << c.row << "," << c.column;
    EXPECT_EQ(session.DosBackground(c.row, c.column), 0) << c.row << "," << c.column;
  }
  session.Type("y\r");
  ASSERT_TRUE(session.WaitForTextAt(7, 1, "BBS Name? ")) << session.ScreenDump();
  // Column 9 is the question mark of "BBS Name?", which already has the answer's white (15) and
  // not the label's blue (9).
  EXPECT_EQ(session.DosForeground(7, 1), 9);
  EXPECT_EQ(session.DosForeground(7, 9), 15);
  session.Type("Board\r");
  ASSERT_TRUE(session.WaitForTextAt(9, 1, "Sysop Name? ")) << session.ScreenDump();
  EXPECT_EQ(Trimmed(session.RowText(7)), "BBS Name? Board");
  EXPECT_EQ(session.DosForeground(7, 11), 15);
}

TEST(ConfigEditor, CreatesTheFileAndReturnsToTheMenu) {
  Drive drive;
  drive.Write("CATLOG.CFG", kOldContent);
  PtySession session(drive.Options());
  OpenEditor(session);
  session.Type("y\r");
  std::vector<std::string> answers = NumberedAnswers();
  // Holds back the last answer so that the screen can be examined while the final question is
  // still open.
  AnswerQuestions(session, {answers.begin(), answers.end() - 1});
  // The last question: the earlier ones have scrolled up inside rows 6-22.
  ASSERT_TRUE(session.WaitForTextAt(22, 1, "ANSI Bulletin Filename? ")) << session.ScreenDump();
  EXPECT_EQ(Trimmed(session.RowText(20)), "ASCii Bulletin Filename? answer 19");
  EXPECT_EQ(Trimmed(session.RowText(6)), "Create Compressed/Color Format (Y/N)? answer 12");
  // Rows 5 and 23 border the scrolling area and must stay blank, and the heading must not have
  // moved.
  EXPECT_EQ(Trimmed(session.RowText(5)), "");
  EXPECT_EQ(Trimmed(session.RowText(3)),
            "              Written By: Ardel Vostrikan - Torvi Software Design");
  EXPECT_EQ(Trimmed(session.RowText(23)), "");
  session.Type(answers.back() + "\r");
  ExitFromMenu(session);
  EXPECT_EQ(drive.Read("CATLOG.CFG"), kNumberedFile);
  // The configuration is the only name left on the drive, so no temporary file remains.
  EXPECT_EQ(drive.Names(), std::vector<std::string>{"CATLOG.CFG"});
}

TEST(ConfigEditor, NoLeavesTheFileAndOtherAnswersProceed) {
  // A single N refuses in either case, with or without spaces around it.
  for (const std::string confirmation : {"n", " N "}) {
    SCOPED_TRACE("confirmation \"" + confirmation + "\"");
    Drive drive;
    drive.Write("CATLOG.CFG", kOldContent);
    PtySession session(drive.Options());
    OpenEditor(session);
    session.Type(confirmation + "\r");
    ExitFromMenu(session);
    EXPECT_EQ(drive.Read("CATLOG.CFG"), kOldContent) << confirmation;
  }
  // Anything but a lone N goes ahead, even an empty answer or the word NO. With 19 empty answers
  // the file has 20 blank lines before the three fixed ones.
  for (const std::string confirmation : {"", "NO"}) {
    SCOPED_TRACE("confirmation \"" + confirmation + "\"");
    Drive drive;
    drive.Write("CATLOG.CFG", kOldContent);
    PtySession session(drive.Options());
    OpenEditor(session);
    session.Type(confirmation + "\r");
    AnswerQuestions(session, std::vector<std::string>(19, ""));
    ExitFromMenu(session);
    EXPECT_EQ(drive.Read("CATLOG.CFG"),
              "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
              "1\r\n Torvi Software Design\r\nVORNTAB\r\n")
        << confirmation;
  }
}

// The name typed in small letters appears in capitals both in the question and on the drive.
TEST(ConfigEditor, CommandLineNameInCapitals) {
  Drive drive;
  PtySession session(drive.Options({"my.cfg"}));
  OpenEditor(session);
  EXPECT_EQ(Trimmed(session.RowText(6)),
            "This will destroy MY.CFG if it already exists, continue?");
  session.Type("y\r");
  AnswerQuestions(session, NumberedAnswers());
  ExitFromMenu(session);
  EXPECT_EQ(drive.Read("MY.CFG"), kNumberedFile);
}

TEST(ConfigEditor, LongNameStartsOnItsOwnRow) {
  Drive drive;
  // The name is 3 + 40 + 1 + 30 + 4 = 78 characters. After the 18 of "This will destroy " it would
  // run past column 80, so it moves whole to row 7, and the rest of the question to row 8.
  // OpenEditor still finds that rest because it is not split.
  const std::string name = "C:\\" + std::string(40, 'D') + "\\" + std::string(30, 'E') + ".CFG";
  PtySession session(drive.Options({name}));
  OpenEditor(session);
  EXPECT_EQ(Trimmed(session.RowText(6)), "This will destroy");
  EXPECT_EQ(Trimmed(session.RowText(7)), name);
  EXPECT_EQ(Trimmed(session.RowText(8)), " if it already exists, continue?");
  session.Type("n\r");
  ExitFromMenu(session);
}

TEST(ConfigEditor, RefusedAnswerAndQuotedComma) {
  Drive drive;
  PtySession session(drive.Options());
  OpenEditor(session);
  session.Type("y\r");
  ASSERT_TRUE(session.WaitForText("BBS Name? "));
  // An unquoted comma separates two values where one is asked for, so the answer is refused and a
  // bare "? " asks again without the label.
  session.Type("Smith, John\r");
  ASSERT_TRUE(session.WaitForTextAt(9, 1, "Redo from start")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(10, 1, "? ")) << session.ScreenDump();
  session.Type("\"Smith, John\"\r");
  std::vector<std::string> rest = NumberedAnswers();
  rest.erase(rest.begin());
  ASSERT_TRUE(session.WaitForTextAt(12, 1, "Sysop Name? ")) << session.ScreenDump();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // The first question is already answered, so rest[0], "answer 2", belongs to kLabels[1].
    ASSERT_TRUE(session.WaitForText(kLabels[i + 1] + "? ")) << session.ScreenDump();
    session.Type(rest[i] + "\r");
  }
  ExitFromMenu(session);
  std::string expected = kNumberedFile;
  // Replaces the eight characters of "answer 1". The quotes only protect the comma and are not
  // stored.
  expected.replace(0, 8, "Smith, John");
  EXPECT_EQ(drive.Read("CATLOG.CFG"), expected);
}

TEST(ConfigEditor, BreakDuringTheQuestionsKeepsTheOldFile) {
  Drive drive;
  drive.Write("CATLOG.CFG", kOldContent);
  PtySession session(drive.Options());
  OpenEditor(session);
  session.Type("y\r");
  AnswerQuestions(session, {"one", "two", "three"});
  ASSERT_TRUE(session.WaitForText(kLabels[3] + "? "));
  // Ctrl-C arrives in the middle of the fourth answer, with no Enter typed, after three answers
  // were accepted.
  session.Type("half\x03");
  ASSERT_TRUE(session.WaitForText("*Break*")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
  // Read while the report is still on screen and again after the exit, so neither the break nor
  // the shutdown may touch the old file.
  EXPECT_EQ(drive.Read("CATLOG.CFG"), kOldContent);
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  EXPECT_EQ(drive.Read("CATLOG.CFG"), kOldContent);
  EXPECT_EQ(drive.Names(), std::vector<std::string>{"CATLOG.CFG"});
}

TEST(ConfigEditor, NamesThatCannotBeWrittenEndWithTheReport) {
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"NODIR\\NEW.CFG", "Path not found"},
      {"A<B.CFG", "Bad file name"},
      {"CATLOG.CFG", "Path/File access error"},  // read-only below
  };
  for (const Case& c : cases) {
    Drive drive;
    drive.Write("CATLOG.CFG", kOldContent);
    // Done for each case, though only the last one writes to this file. In the other two it must
    // simply survive.
    fs::permissions(drive.Path() / "CATLOG.CFG", fs::perms::owner_read | fs::perms::group_read);
    PtySession session(drive.Options({c.name}));
    OpenEditor(session);
    session.Type("y\r");
    ASSERT_TRUE(WaitForReportLine(session, c.message)) << c.name << session.ScreenDump();
    ASSERT_TRUE(session.WaitForText("Hit any key to return to system")) << session.ScreenDump();
    // The failure comes right after the confirmation, before the first question, so no answers are
    // typed in vain.
    EXPECT_EQ(session.ScreenDump().find("BBS Name"), std::string::npos) << c.name;
    EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1) << c.name;
    EXPECT_EQ(drive.Read("CATLOG.CFG"), kOldContent) << c.name;
    EXPECT_EQ(drive.Names(), std::vector<std::string>{"CATLOG.CFG"}) << c.name;
  }
}

TEST(ConfigEditor, LongAndCodePageAnswersStoredByteForByte) {
  Drive drive;
  PtySession session(drive.Options());
  OpenEditor(session);
  session.Type("y\r");
  std::vector<std::string> answers = NumberedAnswers();
  // With its ten-character prompt this answer needs 265 columns, or four rows. AnswerQuestions
  // copes because it looks for labels anywhere on the screen.
  answers[0] = std::string(255, 'q');
  answers[1] = "\xC3\xBC\xC3\x9F\xE2\x96\xA0";  // u-umlaut, sharp s, block as typed in UTF-8
  AnswerQuestions(session, answers);
  ExitFromMenu(session);
  std::string expected = kNumberedFile;
  expected.replace(expected.find("answer 2"), 8, "\x81\xE1\xFE");
  expected.replace(0, 8, std::string(255, 'q'));
  EXPECT_EQ(drive.Read("CATLOG.CFG"), expected);
}

}  // namespace
}  // namespace kelvor::e2e
