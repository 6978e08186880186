// What the new-configuration editor leaves on the disk.
#include <gtest/gtest.h>

#include "editor_machine.h"
#include "support/typed_glyphs.h"

namespace kelvor {
namespace {

TEST(CreateConfigurationFile, ExactBytesOfANewFile) {
  EditorMachine editor;
  editor.Answer({"y"});
  editor.Answer(NumberedAnswers());
  editor.Run();
  const std::string expected =
      "answer 1\r\nanswer 2\r\nanswer 3\r\n\r\nanswer 5\r\nanswer 6\r\nanswer 7\r\nanswer 8\r\n"
      "answer 9\r\nanswer 10\r\nanswer 11\r\nanswer 12\r\nanswer 13\r\nanswer 14\r\n"
      "answer 15\r\nanswer 16\r\nanswer 17\r\nanswer 18\r\nanswer 19\r\nanswer 20\r\n"
      "1\r\n Torvi Software Design\r\nVORNTAB\r\n";
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), expected);
  EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"});
  // With no keys left over, the confirmation and the nineteen answers are exactly what the editor
  // read. The window, narrowed for the questions, must be the full 25 rows again.
  EXPECT_EQ(editor.machine.terminal.KeysLeft(), 0u);
  EXPECT_EQ(editor.machine.console.WindowTop(), 1);
  EXPECT_EQ(editor.machine.console.WindowBottom(), 25);
}

// An empty confirmation counts as going ahead, so twenty Enters in all give twenty empty settings,
// the reserved one among them, followed by the count and the built-in entry.
TEST(CreateConfigurationFile, AllEmptyAnswers) {
  EditorMachine editor;
  editor.Answer({""});
  editor.Answer(std::vector<std::string>(19, ""));
  editor.Run();
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"),
            CrLf(std::vector<std::string>(20, "")) + "1\r\n Torvi Software Design\r\nVORNTAB\r\n");
}

// Case, blanks around the answer and a pair of quotes do not matter: all four forms come down to a
// lone n.
TEST(CreateConfigurationFile, NoLeavesTheFileUntouched) {
  for (const std::string answer : {"N", "n", " n ", "\"n\""}) {
    EditorMachine editor;
    editor.machine.WriteFile("CATLOG.CFG", kOldContent);
    editor.Answer({answer});
    editor.Run();
    EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), kOldContent) << answer;
    EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"}) << answer;
    EXPECT_EQ(editor.machine.console.WindowBottom(), 25) << answer;
    // The confirmation stands on row 6, so a first question would have appeared on row 7.
    EXPECT_EQ(Trimmed(editor.Row(7)), "") << "no question after " << answer;
  }
}

// There is no file beforehand, so one created ahead of the answer and left behind would show in
// the directory.
TEST(CreateConfigurationFile, NoCreatesNothing) {
  EditorMachine editor;
  editor.Answer({"n"});
  editor.Run();
  EXPECT_TRUE(editor.FileNames().empty());
}

// Only a lone n declines. "NO" has a second letter, "n n" keeps its inner blank, and the quotes in
// "\" n\"" protect the leading blank, which an unquoted answer would lose.
TEST(CreateConfigurationFile, EveryOtherAnswerReplacesTheFile) {
  for (const std::string answer : {"Y", "y", "NO", "", "n n", "\" n\""}) {
    EditorMachine editor;
    editor.machine.WriteFile("CATLOG.CFG", kOldContent);
    editor.Answer({answer});
    editor.Answer(NumberedAnswers());
    editor.Run();
    EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), ExpectedFile(NumberedAnswers())) << answer;
    EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"CATLOG.CFG"}) << answer;
  }
}

// Outer blanks are dropped unless quoted, quotes are removed and let a comma through, and
// character codes above 127 are stored as the same single bytes.
TEST(CreateConfigurationFile, AnswersStoredAsTheLineEntryReadsThem) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {"  two words  ", "two words"},
      {"\"Smith, John\"", "Smith, John"},
      {"\"  padded  \"", "  padded  "},
      {"99", "99"},
      {"lower Case", "lower Case"},
      {std::string(255, 'q'), std::string(255, 'q')},
      {TypedGlyphs("\x81\xE1\xFE\xB0\xDB\xC4\xFF"), "\x81\xE1\xFE\xB0\xDB\xC4\xFF"},
  };
  for (const Case& c : cases) {
    EditorMachine editor;
    std::vector<std::string> answers = NumberedAnswers();
    answers[0] = c.typed;
    editor.Answer({"y"});
    editor.Answer(answers);
    editor.Run();
    // The vector that was typed from now becomes the expectation. The other eighteen answers stay
    // numbered, so a line that slipped out of place would also fail the comparison.
    answers[0] = c.stored;
    EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), ExpectedFile(answers)) << c.typed;
  }
}

// Of 300 characters typed, 255 are kept and each of the other 45 rings the bell. Enter still ends
// the full entry, so the next question gets its own answer.
TEST(CreateConfigurationFile, AnEntryTakesNoMoreThan255Characters) {
  EditorMachine editor;
  std::vector<std::string> answers = NumberedAnswers();
  answers[1] = std::string(300, 'w');
  editor.Answer({"y"});
  editor.Answer(answers);
  editor.Run();
  answers[1] = std::string(255, 'w');
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), ExpectedFile(answers));
  EXPECT_EQ(editor.machine.terminal.Bells(), 45);
}

// An unquoted comma makes two values where one is wanted. The script therefore holds one answer
// more than there are questions, and none of "a,b" may reach the file.
TEST(CreateConfigurationFile, RefusedAnswerIsNotWritten) {
  EditorMachine editor;
  std::vector<std::string> answers = NumberedAnswers();
  editor.Answer({"y", "a,b"});  // refused, then asked again
  editor.Answer(answers);
  editor.Run();
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG"), ExpectedFile(answers));
}

// The last three names lead to the same host file: with drive and root, with root alone, and
// relative with a forward slash.
TEST(CreateConfigurationFile, NamesAsHeld) {
  struct Case {
    std::string config_file_name;
    std::string host_file;
  };
  const Case cases[] = {
      {"MY.CFG", "MY.CFG"},
      {"C:\\LISTS\\NEW.CFG", "LISTS/NEW.CFG"},
      {"\\LISTS\\NEW.CFG", "LISTS/NEW.CFG"},
      {"LISTS/NEW.CFG", "LISTS/NEW.CFG"},
  };
  for (const Case& c : cases) {
    EditorMachine editor;
    editor.machine.MakeDirectory("LISTS");
    editor.program().ConfigFileName = c.config_file_name;
    editor.Answer({"y"});
    editor.Answer(NumberedAnswers());
    editor.Run();
    EXPECT_EQ(editor.machine.ReadFile(c.host_file), ExpectedFile(NumberedAnswers()))
        << c.config_file_name;
  }
}

// DOS names ignore case, while a host file system may tell catlog.cfg from CATLOG.CFG. The
// existing file must be found and keep its spelling, with no second file beside it.
TEST(CreateConfigurationFile, ReplacesAFileOfAnotherCaseInPlace) {
  EditorMachine editor;
  editor.machine.WriteFile("catlog.cfg", kOldContent);
  editor.Answer({"y"});
  editor.Answer(NumberedAnswers());
  editor.Run();
  EXPECT_EQ(editor.FileNames(), std::vector<std::string>{"catlog.cfg"});
  EXPECT_EQ(editor.machine.ReadFile("catlog.cfg"), ExpectedFile(NumberedAnswers()));
}

}  // namespace
}  // namespace kelvor
