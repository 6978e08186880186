// The chooser's whole screen when row 25's notes follow a refused file: a
// later note stands alone, with nothing of the refusal beside it.
#include <gtest/gtest.h>

#include <string>

#include "chooser_pictures.h"

namespace kelvor::testing {
namespace {

// A chooser that takes every file but `refused`.
ChosenFileCheck RefusingOnly(std::string refused) {
  // The name is captured by copy because the returned check is called after this function has
  // ended, when a reference to its parameter would dangle. The comparison is exact, so the
  // argument has to be the full path with drive, directory and the same letter case, such as
  // C:\BBS\CATLOG~1.CFG. For any other spelling the check answers true and refuses nothing.
  return [refused](const std::string& path) { return path != refused; };
}

// Enter on CONFIG.BAK, refused, then Tab and into BIG, which holds 402
// files: the capacity notice, shorter than the refusal, stands alone.
const char* const kRefusedThenCutCharacters[kScreenRows] = {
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

// The letter m marks the directory list's bar, 14 cells at columns 60 to 73, counted from 0, right
// up to the scroll bar at 74. It lies on the parent entry because Tab gave that list the keys, and
// the file grid therefore has no g, even though the name field shows its first file. The path is w
// here, where the root's opening picture has t. Row 25's notes are coloured e.
const char* const kRefusedThenCutColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwww    f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   wwwwwwwwww                                                                 f",
    "f                           ttttt                            ttttttttttt       f",
    "f   ffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffff    f",
    "f   f                                                    f f              w    f",
    "f   f wwwwwwwww        wwwwwwwww        wwwwwwwww        f fmmmmmmmmmmmmmmw    f",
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

// Notes are centred, so a shorter one does not cover a longer one. The notice has 37 characters
// and fills columns 22 to 58, counted from 0. A refusal of CONFIG.BAK, worded like the one for
// CATLOG~1.CFG below, has 38 and would fill 21 to 58. Without clearing the row first, a single C
// would stay at column 21, where this picture wants a blank.
TEST_F(ChooserPicture, TheCapacityNoticeAfterARefusalStandsAlone) {
  // Two Downs lead from ALPHA.CFG over CATLOG.CFG to CONFIG.BAK, and the refused Enter leaves the
  // chooser open for the remaining keys. Tab moves to the directory list, Down goes from BBS to
  // BIG, and the second Enter opens it. The keys count rows, so a new root file sorting before
  // CONFIG.BAK would put the first Enter on a file that the check takes.
  ExpectScreenAfter("<DD>\r\t<D>\r", kRefusedThenCutCharacters, kRefusedThenCutColours,
                    RefusingOnly("C:\\CONFIG.BAK"));
}

// In BBS, Enter on CATLOG~1.CFG, refused, then Down to CATLOG~2.CFG, an
// alias too: the refusal keeps row 25, and no host name is written on it.
const char* const kRefusedThenAliasCharacters[kScreenRows] = {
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
    "                    CATLOG~1.CFG is not a configuration file",
};

// The path is t again, unlike in BIG, because the chooser opened in this directory and did not
// move to it. The refusal has 40 characters, so it starts at column (80 - 40) / 2 = 20. A
// 12-character name is the longest that the 8.3 form allows and leaves one blank on either side in
// the 14 cells of the name field.
const char* const kRefusedThenAliasColours[kScreenRows] = {
    "ffffffffffffffffffffffffffff tttttt ttttttttttttt tttt fffffffffffffffffffffffff",
    "f               ffffffffffffffff                                               f",
    "f   tttt ttttt  f wwwwwwwwwwww f                                               f",
    "f               ffffffffffffffff                                               f",
    "f   tttttttttt                                                                 f",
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
    "                    eeeeeeeeeeee ee eee e eeeeeeeeeeeee eeee",
};

// The note names CATLOG~1.CFG while the bar and the name field show CATLOG~2.CFG, and this
// mismatch is what the test holds fast: moving the bar does not withdraw a refusal. The second
// file has to be an alias too, so that there is a host name that could compete for the row.
TEST_F(ChooserPicture, AnAliasAfterARefusalLeavesTheRefusalWhole) {
  // This comes before the keys are played, because they count from the first file of the directory
  // in which the chooser opens. In BBS that is CATLOG~1.CFG; in the root it would be ALPHA.CFG,
  // which the check takes.
  StartIn("BBS");
  // Enter comes first, with no movement before it, since the bar already lies on the file to be
  // refused. The check compares the path with the alias in it, not the host name, and the note
  // repeats that alias without its directory.
  ExpectScreenAfter("\r<D>", kRefusedThenAliasCharacters, kRefusedThenAliasColours,
                    RefusingOnly("C:\\BBS\\CATLOG~1.CFG"));
}

}  // namespace
}  // namespace kelvor::testing
