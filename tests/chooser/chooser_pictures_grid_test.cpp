// The chooser's whole screen as it opens on the root, and with the file
// grid's bar scrolled into a later column and at the last file.
#include <gtest/gtest.h>

#include "chooser_pictures.h"

namespace kelvor::testing {
namespace {

// C:\ as the chooser opens: the path line in the titles' colour, the bar
// on the first file, both thumbs at their start.
const char* const kOpeningCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │ ALPHA.CFG    │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\*.*                                                                     │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │ ALPHA.CFG        F010.CFG         F022.CFG         │ │ BBS          ░    │",
    "│   │ CATLOG.CFG       F011.CFG         F023.CFG         │ │ BIG          ░    │",
    "│   │ CONFIG.BAK       F012.CFG         F024.CFG         │ │ EMPTY        ░    │",
    "│   │ F001.CFG         F013.CFG         F025.CFG         │ │ LOCKED       ░    │",
    "│   │ F002.CFG         F014.CFG         F026.CFG         │ │ [-A-]        ░    │",
    "│   │ F003.CFG         F015.CFG         F027.CFG         │ │ [-B-]        ░    │",
    "│   │ F004.CFG         F016.CFG         F028.CFG         │ │ [-C-]        ░    │",
    "│   │ F005.CFG         F017.CFG         F029.CFG         │ │              ░    │",
    "│   │ F006.CFG         F018.CFG         F030.CFG         │ │              ░    │",
    "│   │ F007.CFG         F019.CFG         F031.CFG         │ │              ░    │",
    "│   │ F008.CFG         F020.CFG         F032.CFG         │ │              ░    │",
    "│   │ F009.CFG         F021.CFG         F033.CFG         │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   └─█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "",
};

// One letter stands for each cell of the picture above, with a space for a blank cell outside the
// bar: f lies under the frames, t under titles, labels and the path, w under names and scroll
// bars, g under the file grid's bar. The bar is 18 cells wide, columns 5 to 22 counted from 0, so
// it colours the blanks around ALPHA.CFG too and ends right against F010.CFG at column 23. Grid
// names start at columns 6, 23 and 40, a step of 17, one less than the bar's width.
const char* const kOpeningColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwww    f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttt                                                                     f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   fggggggggggggggggggwwwwwwww         wwwwwwww         f f www          w    f",
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f f www          w    f",
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwwww       w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f                                                    f f              w    f",
    "f   ffwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwff ffffffffffffffff    f",
    "f                                                                              f",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "",
};

// The grid fills downwards, 12 files to a column, so the three columns on view hold 36. The other
// eight, F034.CFG to F040.CFG and README, make a fourth column outside the view, which gives 44
// files in all. The scrolled pictures below rest on these numbers: another file in the root can
// shift their names, and a 49th would start a fifth column and so change the thumb's fractions as
// well.
TEST_F(ChooserPicture, OpensOnTheRootWithTheBarOnTheFirstFile) {
  // The check for chosen files is left out here and in the other grid tests, since none of them
  // presses Enter; the refusal tests pass one as a fourth argument. TEST_F builds a new fixture
  // object for each test, so no bar position carries over from one to the next, and the key
  // strings of the other root tests all count from this picture, with the bar on ALPHA.CFG.
  ExpectScreenAfter("", kOpeningCharacters, kOpeningColours);
}

// Right three times scrolls the grid by a column (top column 1, thumb at
// 1/3 of the bar: column 23); Down puts the bar on F035.CFG.
const char* const kFileBarScrolledCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │ F035.CFG     │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\*.*                                                                     │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │ F010.CFG         F022.CFG         F034.CFG         │ │ BBS          ░    │",
    "│   │ F011.CFG         F023.CFG         F035.CFG         │ │ BIG          ░    │",
    "│   │ F012.CFG         F024.CFG         F036.CFG         │ │ EMPTY        ░    │",
    "│   │ F013.CFG         F025.CFG         F037.CFG         │ │ LOCKED       ░    │",
    "│   │ F014.CFG         F026.CFG         F038.CFG         │ │ [-A-]        ░    │",
    "│   │ F015.CFG         F027.CFG         F039.CFG         │ │ [-B-]        ░    │",
    "│   │ F016.CFG         F028.CFG         F040.CFG         │ │ [-C-]        ░    │",
    "│   │ F017.CFG         F029.CFG         README           │ │              ░    │",
    "│   │ F018.CFG         F030.CFG                          │ │              ░    │",
    "│   │ F019.CFG         F031.CFG                          │ │              ░    │",
    "│   │ F020.CFG         F032.CFG                          │ │              ░    │",
    "│   │ F021.CFG         F033.CFG                          │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   └─░░░░░░░░░░░░░░░░█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "",
};

// In the third display column the bar covers columns 39 to 56, from one cell before the name up to
// the frame at 57. The scroll bar's row is w for thumb and track alike, the same as in the opening
// colours, so a thumb in the wrong cell shows up only against the character table. Keep the comma
// after each row when editing: without it two rows join into one string, later rows move up, and
// the array still compiles with a null pointer at its end.
const char* const kFileBarScrolledColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwww     f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttt                                                                     f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f www          w    f",
    "f   f wwwwwwww         wwwwwwww        ggggggggggggggggggf f www          w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwwww       w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwww           f f              w    f",
    "f   f wwwwwwww         wwwwwwww                          f f              w    f",
    "f   f wwwwwwww         wwwwwwww                          f f              w    f",
    "f   f wwwwwwww         wwwwwwww                          f f              w    f",
    "f   f wwwwwwww         wwwwwwww                          f f              w    f",
    "f   f                                                    f f              w    f",
    "f   ffwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwff ffffffffffffffff    f",
    "f                                                                              f",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "",
};

// Counting columns from 0, the first two Rights take the bar to F010.CFG and F022.CFG, which are
// already on view. The third takes it to F034.CFG in column 3, beyond the view, so the top column
// goes from 0 to 1, just far enough to bring that column in as the third one shown. Right keeps
// the row, which is why the bar arrives on the column's first file and Down then gives F035.CFG.
TEST_F(ChooserPicture, RightPastTheThirdColumnScrollsTheGrid) {
  // The bracketed letters are one key each, so this plays four keys. The scroll bar has 50 cells,
  // which leaves its thumb 49 steps to travel, while the top column runs from 0 to 3. Top column 1
  // gives 49 * 1 / 3 = 16 with the fraction dropped; the first cell is column 7 counted from 1,
  // and 7 + 16 = 23. The thumb follows the top column and not the file, so the final Down leaves
  // it where it is.
  ExpectScreenAfter("<RRRD>", kFileBarScrolledCharacters, kFileBarScrolledColours);
}

// End: the last grid column leftmost with the bar on its last file, the
// two display columns after it blank, the thumb at the end.
const char* const kFileBarAtEndCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │ README       │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\*.*                                                                     │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │ F034.CFG                                           │ │ BBS          ░    │",
    "│   │ F035.CFG                                           │ │ BIG          ░    │",
    "│   │ F036.CFG                                           │ │ EMPTY        ░    │",
    "│   │ F037.CFG                                           │ │ LOCKED       ░    │",
    "│   │ F038.CFG                                           │ │ [-A-]        ░    │",
    "│   │ F039.CFG                                           │ │ [-B-]        ░    │",
    "│   │ F040.CFG                                           │ │ [-C-]        ░    │",
    "│   │ README                                             │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   └─░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░█─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "",
};

// The bar keeps its 18 cells although README has only six letters, because its width comes from
// the grid column and not from the name; in the name field above, just the six letters are
// coloured. The second and third display columns have to be blank in both tables, so a name left
// standing from the opening view, or a strip of its colour, fails the comparison. The directory
// list keeps its opening colours, since the keys stay with the file grid.
const char* const kFileBarAtEndColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwww       f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttt                                                                     f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f wwwwwwww                                           f f www          w    f",
    "f   f wwwwwwww                                           f f www          w    f",
    "f   f wwwwwwww                                           f f wwwww        w    f",
    "f   f wwwwwwww                                           f f wwwwww       w    f",
    "f   f wwwwwwww                                           f f wwwww        w    f",
    "f   f wwwwwwww                                           f f wwwww        w    f",
    "f   f wwwwwwww                                           f f wwwww        w    f",
    "f   fgggggggggggggggggg                                  f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   ffwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwff ffffffffffffffff    f",
    "f                                                                              f",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "",
};

// README is the last of 44 files, index 43 from 0: 43 / 12 = 3 is its column and 43 % 12 = 7 its
// row, the eighth one down. The same grid column stands third on view after three Rights but first
// after End, so the top column depends on how the bar got there and not only on where it is. Top
// column 3 is the end of the range, and so the divisor in the thumb's sum.
TEST_F(ChooserPicture, EndShowsTheLastColumnLeftmost) {
  // The thumb's sum is now 49 * 3 / 3 = 49, which puts it at 7 + 49 = 56 counted from 1, the last
  // of the 50 cells. Scaling by 50 instead of 49 would give column 57 and draw the thumb over the
  // frame, so this picture pins the upper limit. End jumps there from the opening view in one
  // step, so the redraw has to replace 36 names with eight.
  ExpectScreenAfter("<E>", kFileBarAtEndCharacters, kFileBarAtEndColours);
}

}  // namespace
}  // namespace kelvor::testing
