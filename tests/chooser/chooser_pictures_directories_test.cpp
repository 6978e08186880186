// The chooser's whole screen with the bar in the directory list (at its
// start and at End), in a directory without files, and after a directory
// that cannot be read.
#include <gtest/gtest.h>

#include "chooser_pictures.h"

namespace kelvor::testing {
namespace {

// Tab and Down twice: the bar on EMPTY across the whole inside of the
// directory box; the file grid's bar is gone, the name field kept.
const char* const kDirectoryBarCharacters[kScreenRows] = {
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

// Row 11 has fourteen m's, columns 61 to 74, though EMPTY is only five letters long: ColourLetter
// keeps the letter of a blank on background 4 and drops that of a blank on black. The absence of
// any g is what shows that the file grid has no bar. The scroll bars are w along their whole
// length, track and thumb alike, so only the character picture checks where a thumb stands. The
// empty last row has to be written out: an array with a row too few would end in a null pointer,
// and Picture makes a string of each row.
const char* const kDirectoryBarColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwww    f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttt                                                                     f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f wwwwwwwww        wwwwwwww         wwwwwwww         f f www          w    f",
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f f www          w    f",
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f fmmmmmmmmmmmmmmw    f",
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

TEST_F(ChooserPicture, TabAndDownPutTheBarInTheDirectoryList) {
  // Tab lands on BBS, and the two Downs pass BIG and stop on EMPTY, the third entry. The script
  // counts entries and does not name them, so a directory added to the fixture that sorts before
  // EMPTY would put the bar on another name. The directory thumb is still expected at row 8: the
  // bar has moved inside the twelve lines, and BBS is still the first of them.
  ExpectScreenAfter("\t<DD>", kDirectoryBarCharacters, kDirectoryBarColours);
}

// End in the directory list: its last entry alone on the first line with
// the bar on it, the thumb at the foot of the bar (row 21).
const char* const kDirectoryEndCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │ ALPHA.CFG    │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\*.*                                                                     │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              ░    │",
    "│   │ ALPHA.CFG        F010.CFG         F022.CFG         │ │ [-C-]        ░    │",
    "│   │ CATLOG.CFG       F011.CFG         F023.CFG         │ │              ░    │",
    "│   │ CONFIG.BAK       F012.CFG         F024.CFG         │ │              ░    │",
    "│   │ F001.CFG         F013.CFG         F025.CFG         │ │              ░    │",
    "│   │ F002.CFG         F014.CFG         F026.CFG         │ │              ░    │",
    "│   │ F003.CFG         F015.CFG         F027.CFG         │ │              ░    │",
    "│   │ F004.CFG         F016.CFG         F028.CFG         │ │              ░    │",
    "│   │ F005.CFG         F017.CFG         F029.CFG         │ │              ░    │",
    "│   │ F006.CFG         F018.CFG         F030.CFG         │ │              ░    │",
    "│   │ F007.CFG         F019.CFG         F031.CFG         │ │              ░    │",
    "│   │ F008.CFG         F020.CFG         F032.CFG         │ │              ░    │",
    "│   │ F009.CFG         F021.CFG         F033.CFG         │ │              ░    │",
    "│   │                                                    │ │              █    │",
    "│   └─█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "",
};

// These colours differ from those of the Tab and Down picture in the directory list alone. The m's
// are on row 9, where [-C-] now stands, and the eleven lines below it, rows 10 to 20, are blank on
// black. A name left over from the earlier listing would show there as w's, and a bar that was not
// taken away as m's. Column 75 is w from row 8 to row 21 as before, because the thumb has the
// colour of the track it moves along.
const char* const kDirectoryEndColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwww    f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttt                                                                     f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f wwwwwwwww        wwwwwwww         wwwwwwww         f fmmmmmmmmmmmmmmw    f",
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f              w    f",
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

// The list has seven entries: BBS, BIG, EMPTY, LOCKED and three drives. They would all fit in the
// twelve lines, yet End is expected to scroll: entry 6, counted from 0, becomes the top line and
// nothing follows it. A change that stops scrolling when the whole list fits would break this
// picture. The file side stays as it was, with ALPHA.CFG in the name field and the file thumb at
// column 7.
TEST_F(ChooserPicture, EndPutsTheLastDirectoryEntryAloneOnTheFirstLine) {
  // The Tab decides which list receives End; without it the key would go to the file grid and move
  // the bar there to the last file. The E has to stand inside the angle brackets, since outside
  // them Keys would send it as the typed letter E. Both pictures are compared whole, so the thumb
  // at row 21 and the cleared lines are checked by this one call.
  ExpectScreenAfter("\t<E>", kDirectoryEndCharacters, kDirectoryEndColours);
}

// Enter on EMPTY: a blank grid and name field, the file thumb at column
// 7, ".." and the drives with the bar on "..".
const char* const kEmptyDirectoryCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │              │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\EMPTY\\*.*                                                               │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │                                                    │ │ ..           ░    │",
    "│   │                                                    │ │ [-A-]        ░    │",
    "│   │                                                    │ │ [-B-]        ░    │",
    "│   │                                                    │ │ [-C-]        ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   └─█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "",
};

// Row 5 has turned from t to w: the path line has its first colour only until the chooser draws it
// again after a directory is entered. It has twelve letters, one for each character of the path
// with its pattern. In the character picture the same row is two columns longer in the source than
// its neighbours, one for each escaped backslash, while on the screen all of them are equally
// wide. Row 3 has nothing between its frames, because an empty name field is blank on black.
const char* const kEmptyDirectoryColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f              f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   wwwwwwwwwwww                                                               f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f fmmmmmmmmmmmmmmw    f",
    "f   f                                                    f f wwwww        w    f",
    "f   f                                                    f f wwwww        w    f",
    "f   f                                                    f f wwwww        w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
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

// Enter on a directory changes to it and keeps the chooser running, so the picture is taken while
// it waits for the next key. Both lists are filled again. The parent entry comes first because
// C:\EMPTY is not the root, whose own list has no such entry, and the drives follow in their usual
// order. Row 25 stays blank, and that is what tells a directory without files from one that cannot
// be read: the grid is equally empty in both cases, but the second also shows Drive Error.
TEST_F(ChooserPicture, ADirectoryWithoutFilesHasTheFocusInTheDirectoryList) {
  // These are the keys of the first test with Enter added, so they depend on EMPTY being the third
  // entry in the same way. The bar does not stay on the third line where Enter was pressed: the
  // refilled list starts again at its first entry, which puts the m's on row 9. The carriage
  // return stands after the closing bracket because Keys sends it as a plain character and not as
  // an extended key.
  ExpectScreenAfter("\t<DD>\r", kEmptyDirectoryCharacters, kEmptyDirectoryColours);
}

// Enter on LOCKED: Drive Error; the path line shows the directory still
// current, the grid is empty, the list holds the drives alone.
const char* const kRefreshDriveErrorCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │              │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\*.*                                                                     │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │                                                    │ │ [-A-]        ░    │",
    "│   │                                                    │ │ [-B-]        ░    │",
    "│   │                                                    │ │ [-C-]        ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   └─█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "                                 Drive Error",
};

// The path text is the one the chooser opened with, but its six letters are w and not t, because
// the line has been drawn again after the attempt to enter LOCKED. In row 25 the e's stand for
// attribute 0x8F. The blank between the two words has no letter, since the mask 0x70 leaves out
// the blink bit and so finds a black background. The 33 leading blanks count: they check that the
// message starts at column 34. The blanks after it are trimmed from the picture, so none are
// written here.
const char* const kRefreshDriveErrorColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f              f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   wwwwww                                                                     f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f fmmmmmmmmmmmmmmw    f",
    "f   f                                                    f f wwwww        w    f",
    "f   f                                                    f f wwwww        w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   f                                                    f f              w    f",
    "f   ffwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwff ffffffffffffffff    f",
    "f                                                                              f",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "                                 eeeee eeeee",
};

// The fixture has the host refuse LOCKED, while its name is still listed in C:\, so the error
// arises only when Enter is pressed on it. The chooser does not fall back to the listing it had:
// the 44 files and the four directories are gone from the screen, although the path line still
// shows C:\. The drive entries remain, and selecting one of them is a way to get a listing again.
TEST_F(ChooserPicture, ADirectoryThatCannotBeReadGivesDriveError) {
  // Three Downs from BBS pass BIG and EMPTY and reach LOCKED, entry 3 counted from 0. After the
  // error the bar is on [-A-], the first entry of the shortened list, and not on the line where
  // Enter was pressed. The call also checks that the chooser survives the error: the run has to
  // end with ScriptExhausted, so a chooser that returned an outcome at this point would fail the
  // test even if both pictures matched.
  ExpectScreenAfter("\t<DDD>\r", kRefreshDriveErrorCharacters, kRefreshDriveErrorColours);
}

}  // namespace
}  // namespace kelvor::testing
