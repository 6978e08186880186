// What the new-configuration editor shows: its header, the confirmation and
// the questions scrolling in rows 6 to 22.
#include <gtest/gtest.h>

#include "editor_machine.h"
#include "support/page_text.h"

namespace kelvor {
namespace {

constexpr std::uint8_t kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12,
                       kLightMagenta = 13, kYellow = 14, kWhite = 15;

void ExpectHeader(const EditorMachine& editor) {
  struct Case {
    int row, column;
    std::string text;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {1, 4, BoxTop(), kLightMagenta},
      {2, 15, "Quibendorf Professional CFG Editor", kLightGreen},
      {2, 49, " - ", kYellow},
      {2, 52, "April 6, 1993", kLightCyan},
      {3, 1, "              Written By: Ardel Vostrikan ", kLightBlue},
      {3, 43, "- ", kYellow},
      {3, 45, "Torvi Software Design", kWhite},
      {4, 4, BoxBottom(), kLightMagenta},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editor.Row(c.row).substr(c.column - 1, c.text.size()), c.text) << c.row;
    for (std::size_t i = 0; i < c.text.size(); ++i)
      EXPECT_EQ(editor.AttributeAt(c.row, c.column + static_cast<int>(i)), c.attribute)
          << c.row << "," << c.column + static_cast<int>(i);
  }
  EXPECT_EQ(Trimmed(editor.Row(1)), "   " + BoxTop());
  EXPECT_EQ(Trimmed(editor.Row(2)),
            std::string(14, ' ') + "Quibendorf Professional CFG Editor - April 6, 1993");
  EXPECT_EQ(Trimmed(editor.Row(3)),
            "              Written By: Ardel Vostrikan - Torvi Software Design");
  EXPECT_EQ(Trimmed(editor.Row(4)), "   " + BoxBottom());
  EXPECT_EQ(Trimmed(editor.Row(5)), "");
}

// A screen left over from the menu: every row of the window is cleared.
void FillScreen(TestMachine& machine) {
  for (int row = 1; row <= 24; ++row) {
    machine.console.MoveCursor(row, 1);
    machine.console.PrintText(std::string(79, '#'), LineEnd::No);
  }
}

TEST(CreateConfigurationScreen, HeaderAndConfirmation) {
  EditorMachine editor;
  FillScreen(editor.machine);
  editor.Answer({"n"});
  editor.Run();
  ExpectHeader(editor);
  // The whole page: the header, the confirmation, and the window cleared.
  std::string page =
      "   ╓────────────────────────────────────────────────────────────────────────╖\n"
      "              Quibendorf Professional CFG Editor - April 6, 1993\n"
      "              Written By: Ardel Vostrikan - Torvi Software Design\n"
      "   ╙────────────────────────────────────────────────────────────────────────╜\n"
      "\n"
      "This will destroy CATLOG.CFG if it already exists, continue? n\n";
  page += std::string(19, '\n');
  EXPECT_EQ(PageText(editor.Screen(), editor.Screen().active_page), page);
  for (int column = 1; column <= 62; ++column)
    EXPECT_EQ(editor.AttributeAt(6, column), kLightRed) << column;
}

TEST(CreateConfigurationScreen, ConfirmationShowsTheNameAsHeld) {
  const std::string long_path =
      "C:\\BBS\\FILE LISTS\\GENERATED\\NIGHTLY\\CONFIGURATIONS\\MAIN BOARD\\CATLOG.CFG";
  const std::string very_long = "C:\\" + std::string(90, 'L') + ".CFG";
  struct Case {
    std::string name;
    std::vector<std::string> rows;  // rows 6 on, trailing blanks dropped
  };
  // Each of the three items that does not fit on the rest of the row starts
  // on the next one; an item longer than a row wraps.
  const Case cases[] = {
      {"CATLOG.CFG", {"This will destroy CATLOG.CFG if it already exists, continue? N"}},
      {"MY FILE.CFG ", {"This will destroy MY FILE.CFG  if it already exists, continue? N"}},
      {long_path, {"This will destroy", long_path, " if it already exists, continue? N"}},
      {very_long,
       {"This will destroy", very_long.substr(0, 80),
        very_long.substr(80) + " if it already exists, continue? N"}},
  };
  for (const Case& c : cases) {
    EditorMachine editor;
    editor.program().ConfigFileName = c.name;
    editor.Answer({"N"});
    editor.Run();
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(Trimmed(editor.Row(6 + static_cast<int>(i))), c.rows[i]) << c.name;
    EXPECT_EQ(Trimmed(editor.Row(6 + static_cast<int>(c.rows.size()))), "") << c.name;
  }
}

// A 29-character name puts the confirmation's "? " into columns 79 and 80:
// the answer is entered on the next row, and the first question follows the
// line end after it.
TEST(CreateConfigurationScreen, ConfirmationEndingInColumn80) {
  const std::string name = "A BOARD WITH A LONG NAME1.CFG";
  ASSERT_EQ(name.size(), 29u);
  struct Case {
    std::string answer;
    int question_row;
  };
  const Case cases[] = {{"", 7}, {"y", 8}};
  for (const Case& c : cases) {
    EditorMachine editor;
    editor.program().ConfigFileName = name;
    editor.Answer({c.answer});
    EXPECT_THROW(editor.Run(), ScriptExhausted);
    EXPECT_EQ(editor.Row(6), "This will destroy " + name + " if it already exists, continue? ")
        << c.answer;
    if (!c.answer.empty()) {
      EXPECT_EQ(Trimmed(editor.Row(7)), c.answer);
    }
    EXPECT_EQ(Trimmed(editor.Row(c.question_row)), "BBS Name?") << c.answer;
  }
}

TEST(CreateConfigurationScreen, QuestionsInTheirColours) {
  EditorMachine editor;
  std::vector<std::string> answers = NumberedAnswers();
  editor.Answer({"y"});
  editor.Answer({answers[0], answers[1]});
  // The script ends at the third question: the screen is the one it waits on.
  EXPECT_THROW(editor.Run(), ScriptExhausted);
  EXPECT_EQ(Trimmed(editor.Row(7)), "BBS Name? answer 1");
  EXPECT_EQ(Trimmed(editor.Row(8)), "");
  EXPECT_EQ(Trimmed(editor.Row(9)), "Sysop Name? answer 2");
  EXPECT_EQ(Trimmed(editor.Row(10)), "");
  EXPECT_EQ(Trimmed(editor.Row(11)), "Line of Text?");
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(editor.AttributeAt(7, column), kLightBlue);
  for (int column = 9; column <= 18; ++column) EXPECT_EQ(editor.AttributeAt(7, column), kWhite);
  EXPECT_EQ(editor.AttributeAt(11, 13), kWhite);  // the "?" after the label
}

TEST(CreateConfigurationScreen, QuestionsScrollBelowTheHeader) {
  EditorMachine editor;
  editor.Answer({"y"});
  editor.Answer(NumberedAnswers());
  editor.Run();
  ExpectHeader(editor);
  // The window is rows 6-22; at the end the last question stands two rows
  // above its bottom, and each earlier one two rows higher.
  const int last_row = 20;
  int line = kSettingLineCount;
  for (int row = last_row; row >= 6; row -= 2, --line) {
    if (line == kReservedSettingLine) --line;
    EXPECT_EQ(Trimmed(editor.Row(row)),
              std::string(SettingLabel(line)) + "? answer " + std::to_string(line))
        << row;
    EXPECT_EQ(Trimmed(editor.Row(row + 1)), "") << row + 1;
  }
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(Trimmed(editor.Row(row)), "") << row;
}

TEST(CreateConfigurationScreen, RefusedAnswerIsAskedWithThePromptAlone) {
  EditorMachine editor;
  editor.Answer({"y", "a,b"});
  // Stops at the second question.
  editor.Answer({"ok"});
  EXPECT_THROW(editor.Run(), ScriptExhausted);
  EXPECT_EQ(Trimmed(editor.Row(7)), "BBS Name? a,b");
  EXPECT_EQ(Trimmed(editor.Row(8)), "");
  EXPECT_EQ(Trimmed(editor.Row(9)), "Redo from start");
  EXPECT_EQ(Trimmed(editor.Row(10)), "? ok");
  EXPECT_EQ(Trimmed(editor.Row(11)), "");
  EXPECT_EQ(Trimmed(editor.Row(12)), "Sysop Name?");
}

TEST(CreateConfigurationScreen, TheMenuTrapsAreOff) {
  EditorMachine editor;
  Console& console = editor.machine.console;
  for (int slot = 15; slot <= 18; ++slot) {
    console.DefineTrapKey(slot, 0, slot - 13);
    console.SetTrapHandler(slot, [] { FAIL() << "a menu trap ran"; });
    console.EnableTrap(slot);
  }
  editor.Answer({"y", "1234"});  // digits of the main keyboard are answers now
  std::vector<std::string> rest = NumberedAnswers();
  rest.erase(rest.begin());
  editor.Answer(rest);
  editor.Run();
  for (int slot = 15; slot <= 18; ++slot) EXPECT_EQ(console.TrapStateOf(slot), TrapState::Off);
  EXPECT_EQ(editor.machine.ReadFile("CATLOG.CFG").substr(0, 6), "1234\r\n");
}

}  // namespace
}  // namespace kelvor
