// The file grid: moves, scrolling, thumbs and type-ahead, as tables of key
// scripts over directories of 12, 30 and 40 files.
#include <gtest/gtest.h>

#include "chooser_fixture.h"
#include "platform/keyboard.h"
#include "support/case_names.h"

namespace kelvor::testing {
namespace {

// The bar is a display position, not a file number: after End with 30 files F025.CFG is leftmost,
// so F030.CFG, the sixth name there, is at {0, 5}.
struct GridCase {
  const char* label;
  int files;
  std::string keys;
  GridPosition bar;
  std::string name;      // the name field, the highlighted file
  std::string leftmost;  // first text of display column 0
  int blank_columns;     // display columns without text, from the right
  // 7 + 49 * top / last, rounded, where top is the leftmost grid column shown and last the final
  // one. 40 files fill columns 0 to 3, so top 1 gives 7 + 49 / 3 = 23.33 and the thumb stands at
  // 23.
  int thumb;
};

std::ostream& operator<<(std::ostream& out, const GridCase& c) {
  return out << c.label;
}

class FileGridMoves : public ChooserTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(FileGridMoves, BarNameFieldGridAndThumb) {
  const GridCase& c = GetParam();
  MakeFiles("", c.files);
  Keys(c.keys);
  RunUntilWaiting();
  EXPECT_EQ(FileBar(), c.bar);
  EXPECT_EQ(NameField(), c.name);
  // An empty grid has to stop the test here, because front() needs an element.
  ASSERT_FALSE(GridColumn(0).empty());
  EXPECT_EQ(GridColumn(0).front(), c.leftmost);
  int blank = 0;
  // Counts from the right up to the first column with text. With 12 files columns 2 and 1 are
  // empty and column 0 is not, which gives 2.
  for (int column = 2; column >= 0 && GridColumn(column).empty(); --column) ++blank;
  EXPECT_EQ(blank, c.blank_columns);
  EXPECT_EQ(FileThumbColumn(), c.thumb);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FileGridMoves, ::testing::Values(
    GridCase{"12 files: one full column", 12, "", {0, 0}, "F001.CFG", "F001.CFG", 2, 7},
    GridCase{"12 files: End", 12, "<E>", {0, 11}, "F012.CFG", "F001.CFG", 2, 7},
    GridCase{"12 files: Down past the last file", 12, "<EDD>", {0, 11}, "F012.CFG", "F001.CFG", 2, 7},
    GridCase{"12 files: Right goes to the last file", 12, "<DDR>", {0, 11}, "F012.CFG", "F001.CFG", 2, 7},
    GridCase{"first file: Up and Left stay", 30, "<UL>", {0, 0}, "F001.CFG", "F001.CFG", 0, 7},
    GridCase{"first column: Left goes to the first file", 30, "<DDDL>", {0, 0}, "F001.CFG", "F001.CFG", 0, 7},
    GridCase{"30 files: Down wraps into the next column", 30, "<DDDDDDDDDDDD>", {1, 0}, "F013.CFG", "F001.CFG", 0, 7},
    GridCase{"30 files: Up wraps back", 30, "<DDDDDDDDDDDDU>", {0, 11}, "F012.CFG", "F001.CFG", 0, 7},
    GridCase{"30 files: row 8, Right twice", 30, "<DDDDDDDDRR>", {2, 5}, "F030.CFG", "F001.CFG", 0, 7},
    GridCase{"30 files: Right from column 0", 30, "<DDR>", {1, 2}, "F015.CFG", "F001.CFG", 0, 7},
    GridCase{"30 files: End", 30, "<E>", {0, 5}, "F030.CFG", "F025.CFG", 2, 56},
    GridCase{"30 files: End then Home", 30, "<EH>", {0, 0}, "F001.CFG", "F001.CFG", 0, 7},
    GridCase{"30 files: End then Left scrolls back", 30, "<EL>", {0, 5}, "F018.CFG", "F013.CFG", 1, 32},
    GridCase{"30 files: End then Up scrolls back", 30, "<EUUUUUU>", {0, 11}, "F024.CFG", "F013.CFG", 1, 32},
    GridCase{"30 files: Down on the last file", 30, "<ED>", {0, 5}, "F030.CFG", "F025.CFG", 2, 56},
    GridCase{"40 files: Down at the bottom of display column 2", 40, "<RRDDDDDDDDDDDD>", {2, 0}, "F037.CFG", "F013.CFG", 0, 23},
    GridCase{"40 files: Right at display column 2 scrolls", 40, "<RRR>", {2, 0}, "F037.CFG", "F013.CFG", 0, 23},
    GridCase{"40 files: Page keys do nothing", 40, "<DPN>", {0, 1}, "F002.CFG", "F001.CFG", 0, 7}),
    LabelledCaseName());
// clang-format on

struct TypeAheadCase {
  std::string keys;
  int row;
  std::string name;
};

class FileTypeAhead : public ChooserTest, public ::testing::WithParamInterface<TypeAheadCase> {};

// Each letter starts a new search from the bar and does not extend a prefix: in "ca" the c goes to
// CATLOG.CFG and the a wraps to ALPHA.CFG. "ccc" visits rows 1, 2 and 1 again. A key that matches
// nothing, such as z, leaves the bar alone.
TEST_P(FileTypeAhead, MovesToTheNextNameWithTheLetterAndWraps) {
  MakeFile("ALPHA.CFG");
  MakeFile("CATLOG.CFG");
  MakeFile("CONFIG.BAK");
  Type(GetParam().keys);
  RunUntilWaiting();
  EXPECT_EQ(FileBar(), (GridPosition{0, GetParam().row}));
  EXPECT_EQ(NameField(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileTypeAhead,
    ::testing::Values(TypeAheadCase{"c", 1, "CATLOG.CFG"}, TypeAheadCase{"cc", 2, "CONFIG.BAK"},
                      TypeAheadCase{"ccc", 1, "CATLOG.CFG"}, TypeAheadCase{"C", 1, "CATLOG.CFG"},
                      TypeAheadCase{"ca", 0, "ALPHA.CFG"}, TypeAheadCase{"z", 0, "ALPHA.CFG"},
                      TypeAheadCase{"a", 0, "ALPHA.CFG"}, TypeAheadCase{"-", 0, "ALPHA.CFG"}),
    [](const auto& param_info) {
      // gtest wants distinct names of letters, digits and underscores, so "cc" becomes Typed_c_c
      // and "-" becomes TypedDash.
      std::string name = "Typed";
      for (const char key : param_info.param.keys)
        name += key == '-' ? std::string("Dash") : std::string("_") + key;
      return name;
    });

TEST_F(ChooserTest, FileTypeAheadPutsTheFoundColumnLeftmost) {
  // Columns of A.., B.. and C.. names: typing b shows column 1 leftmost, and
  // the thumb of top 1 of 2 stands at 31.5 rounded to even.
  for (char letter : {'A', 'B'}) {
    // Numbers 11 to 22 all have two digits, so name order is number order, and twelve names fill a
    // grid column exactly. B11 therefore heads column 1.
    for (int i = 1; i <= 12; ++i) MakeFile(std::string(1, letter) + std::to_string(10 + i));
  }
  for (int i = 1; i <= 6; ++i) MakeFile(std::string(1, 'C') + std::to_string(10 + i));
  Type("b");
  RunUntilWaiting();
  EXPECT_EQ(FileBar(), (GridPosition{0, 0}));
  EXPECT_EQ(NameField(), "B11");
  ASSERT_EQ(GridColumn(0).size(), 12u);
  EXPECT_EQ(GridColumn(0).front(), "B11");
  ASSERT_EQ(GridColumn(1).size(), 6u);
  EXPECT_EQ(GridColumn(1).front(), "C11");
  EXPECT_TRUE(GridColumn(2).empty());
  // Rounding halves up would also give 32 here; the 10.5 of the next test tells the two rules
  // apart.
  EXPECT_EQ(FileThumbColumn(), 32);
}

TEST_F(ChooserTest, FileThumbRoundsHalvesToEven) {
  // 170 files: last grid column 14. Top 1 gives 1 / 14 * 49 + 7 = 10.5,
  // which goes to 10, not 11.
  MakeFiles("", 170);
  // Two presses reach display column 2 and the third scrolls, which makes grid column 1 leftmost.
  Press(scan::kRight, 3);
  RunUntilWaiting();
  EXPECT_EQ(FirstOf(GridColumn(0)), "F013.CFG");
  EXPECT_EQ(FileThumbColumn(), 10);
  // The next run is a new chooser that starts at the first file again, so four presses are needed:
  // two moves and two scrolls.
  Press(scan::kRight, 4);  // top 2: 14.0 + 7
  RunUntilWaiting();
  EXPECT_EQ(FileThumbColumn(), 14);
}

}  // namespace
}  // namespace kelvor::testing
