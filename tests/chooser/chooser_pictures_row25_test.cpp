// The chooser's whole screen with row 25 in use: the host name of an alias
// under the bar, Drive Error from a drive without a disk, and the notice
// of a directory past the scan's capacity.
#include <gtest/gtest.h>

#include "chooser_pictures.h"

namespace kelvor::testing {
namespace {

// Into BBS from the directory list, Tab back to the grid and Down: the
// bar on CATLOG~2.CFG, whose host name row 25 gives in grey.
const char* const kAliasNoteCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │ CATLOG~2.CFG │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\BBS\\*.*                                                                 │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │ CATLOG~1.CFG                                       │ │ ..           ░    │",
    "│   │ CATLOG~2.CFG                                       │ │ [-A-]        ░    │",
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
    "                         CATLOG~2.CFG is catlog-main.cfg",
};

// Each letter gives the colour of the character at the same place in kAliasNoteCharacters, so the
// two arrays must be edited together: f for the frames, t for titles, w for names and scroll bars,
// g for the file bar, n for the grey note. Blank characters stay blank here except under the bar,
// where g covers 18 cells, columns 6 to 23: one blank, the twelve letters of CATLOG~2.CFG, then
// five more blanks. The path line is w, not t, because BBS is the second listing of this run; only
// the first path line has the colour of the titles.
const char* const kAliasNoteColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwwwwww f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   wwwwwwwwww                                                                 f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f wwwwwwwwwwww                                       f f ww           w    f",
    "f   fgggggggggggggggggg                                  f f wwwww        w    f",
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
    "                         nnnnnnnnnnnn nn nnnnnnnnnnnnnnn",
};

// The grid and the name field hold only the short name, so row 25 is the one place where
// catlog-main.cfg can be read. The bar is moved to the second file on purpose: a note still naming
// the file the bar began on would not match the picture. The note is centred by its own length: 31
// characters put 40 - 31 / 2 = 25 blanks before it, so it fills columns 26 to 56. An alias or host
// name of another length shifts the start of the row in both arrays.
TEST_F(ChooserPicture, AnAliasUnderTheBarNamesItsHostFileOnRow25) {
  // The first Tab moves from the grid to the directory list, whose bar starts on its first entry,
  // BBS, and Enter lists that directory. The keys stay with the directory list after that, which
  // is why a second Tab is needed before Down can move the file bar from CATLOG~1.CFG on screen
  // row 9 to CATLOG~2.CFG on row 10. Without that Tab, Down would move the directory bar and the g
  // cells would not be where the picture has them. The string relies on BBS sorting first in the
  // root, so a new directory ahead of it changes the path.
  ExpectScreenAfter("\t\r\t<D>", kAliasNoteCharacters, kAliasNoteColours);
}

// Enter on [-A-], a drive without a disk: Drive Error blinks on row 25;
// the rest of the screen is as it was, the bar still on [-A-].
const char* const kNoDiskCharacters[kScreenRows] = {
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
    "                                 Drive Error",
};

// The m cells are the directory bar, columns 61 to 74 inside the frame, and they lie on screen row
// 14, the line of [-B-]. There are no g cells, since only the list that has the keys shows a bar:
// ALPHA.CFG is plain w though the name field still gives it. The path line is still t, which
// proves that the failed drive brought no new listing, because a path line written again would be
// w. On row 25 the letter is e rather than n, so an error drawn in the grey of the alias note
// fails even when its text is right.
const char* const kNoDiskColours[kScreenRows] = {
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
    "f   f wwwwwwwwww       wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwwww       w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f f wwwww        w    f",
    "f   f wwwwwwww         wwwwwwww         wwwwwwww         f fmmmmmmmmmmmmmmw    f",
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
    "                                 eeeee eeeee",
};

// Both halves of the name are checked by the one picture: the message must be on row 25, and the
// path, the 36 names in the grid, the directory list and the bar must be those from before Enter.
// Drive Error starts after 33 blanks, in column 34. That is not the column the alias note's
// centring would give, as 40 - 11 / 2 is 35, so the two kinds of row 25 text cannot share one rule
// for their left edge.
TEST_F(ChooserPicture, ADriveWithoutADiskGivesDriveErrorAndNothingElse) {
  // Tab puts the bar on BBS, and the five Downs take it over BIG, EMPTY, LOCKED and [-A-] to
  // [-B-], where Enter tries the drive. The number of Downs depends on the four directories in the
  // root, which are listed ahead of the drives. Adding or removing one moves the bar to another
  // line, so the keys, the list in the characters and the row of m cells have to change together.
  ExpectScreenAfter("\t<DDDDD>\r", kNoDiskCharacters, kNoDiskColours);
}

// Opened in BIG, which holds 402 files: the first 401 are listed and
// row 25 says so in the Drive Error style.
const char* const kCapacityCharacters[kScreenRows] = {
    "┌─────────────────────────── Choose Configuration File ────────────────────────┐",
    "│               ┌──────────────┐                                               │",
    "│   File Name:  │ N0001.CFG    │                                               │",
    "│               └──────────────┘                                               │",
    "│   C:\\BIG\\*.*                                                                 │",
    "│                           Files                            Directories       │",
    "│   ┌────────────────────────────────────────────────────┐ ┌──────────────┐    │",
    "│   │                                                    │ │              █    │",
    "│   │ N0001.CFG        N0013.CFG        N0025.CFG        │ │ ..           ░    │",
    "│   │ N0002.CFG        N0014.CFG        N0026.CFG        │ │ [-A-]        ░    │",
    "│   │ N0003.CFG        N0015.CFG        N0027.CFG        │ │ [-B-]        ░    │",
    "│   │ N0004.CFG        N0016.CFG        N0028.CFG        │ │ [-C-]        ░    │",
    "│   │ N0005.CFG        N0017.CFG        N0029.CFG        │ │              ░    │",
    "│   │ N0006.CFG        N0018.CFG        N0030.CFG        │ │              ░    │",
    "│   │ N0007.CFG        N0019.CFG        N0031.CFG        │ │              ░    │",
    "│   │ N0008.CFG        N0020.CFG        N0032.CFG        │ │              ░    │",
    "│   │ N0009.CFG        N0021.CFG        N0033.CFG        │ │              ░    │",
    "│   │ N0010.CFG        N0022.CFG        N0034.CFG        │ │              ░    │",
    "│   │ N0011.CFG        N0023.CFG        N0035.CFG        │ │              ░    │",
    "│   │ N0012.CFG        N0024.CFG        N0036.CFG        │ │              ░    │",
    "│   │                                                    │ │              ░    │",
    "│   └─█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░─┘ └──────────────┘    │",
    "│                                                                              │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
    "                      Only the first 401 entries are listed",
};

// The path line is t and the g bar is on N0001.CFG because BIG is the first listing of this run.
// Had it been entered from the root by keys, the path would be w and the bar would be in the
// directory list. The bar ends in column 23, right before N0013.CFG in column 24, so no blank
// parts g from w on that row. The notice uses the e of Drive Error, and its 37 characters start
// after 40 - 37 / 2 = 22 blanks.
const char* const kCapacityColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwww    f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttttttt                                                                 f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   fggggggggggggggggggwwwwwwwww        wwwwwwwww        f f ww           w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f wwwww        w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f wwwww        w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f wwwww        w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f f              w    f",
    "f   f                                                    f f              w    f",
    "f   ffwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwff ffffffffffffffff    f",
    "f                                                                              f",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "                      eeee eee eeeee eee eeeeeee eee eeeeee",
};

// The grid shows three columns of twelve, N0001.CFG to N0036.CFG, so the 401st name is far off the
// screen and the notice is the only sign here that the scan stopped early. The picture therefore
// checks the wording and the number in it, not which files were kept. StartIn comes first because
// the starting directory has to be set before the chooser draws its first listing. If the capacity
// changes, the number on row 25 changes with it, and BIG must still hold more files than the scan
// takes, or no notice is due.
TEST_F(ChooserPicture, ADirectoryPastTheCapacityShowsTheNotice) {
  StartIn("BIG");
  ExpectScreenAfter("", kCapacityCharacters, kCapacityColours);
}

}  // namespace
}  // namespace kelvor::testing
