// The chooser's whole screen as two pictures of 25 rows, compared whole with
// the pictures a test expects: the characters as the PC shows them, and one
// letter per cell for the colours that carry meaning.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "chooser_fixture.h"
#include "refusing_host.h"
#include "support/page_text.h"
#include "support/test_text.h"

namespace kelvor::testing {

// The colours of a cell as a letter; a blank on black shows as a blank
// whatever its foreground, and a colour the chooser never uses as '?'.
//   f  9 on 0, the frames          t  11 on 0, titles and the first path line
//   w  15 on 0, names and bars     g  10 on 1, the file grid's bar
//   m  13 on 4, the directory bar  e  31 on 0 (blinking), Drive Error, notes
//   n  7 on 0, the host name of an alias
inline char ColourLetter(const Cell& cell) {
  if ((cell.character == ' ' || cell.character == 0) && (cell.attribute & 0x70) == 0) return ' ';
  switch (cell.attribute) {
    case 0x09:
      return 'f';
    case 0x0B:
      return 't';
    case 0x0F:
      return 'w';
    case 0x1A:
      return 'g';
    case 0x4D:
      return 'm';
    case 0x8F:
      return 'e';
    case 0x07:
      return 'n';
    default:
      return '?';
  }
}

inline std::string ColourPicture(const Video& video) {
  std::string picture;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string letters;
    for (int column = 0; column < kScreenColumns; ++column)
      letters.push_back(ColourLetter(video.At(video.visible_page, row, column)));
    picture += Trimmed(letters) + "\n";
  }
  return picture;
}

// The 25 rows of an expected picture, each with its line end.
inline std::string Picture(const char* const (&rows)[kScreenRows]) {
  std::string picture;
  for (const char* row : rows) picture += std::string(row) + "\n";
  return picture;
}

// The host comes before the machine that is built on it.
struct PictureHost {
  RefusingHost refusing;
};

// C:\ holds 44 files, ALPHA.CFG, CATLOG.CFG, CONFIG.BAK, README and F001.CFG
// to F040.CFG (grid columns 0 to 3, the last file at row 7 of column 3), and
// the directories BBS (two files whose names are not 8.3), EMPTY, LOCKED
// (which cannot be read) and BIG (402 files).
class ChooserPicture : private PictureHost, public ChooserTest {
 protected:
  ChooserPicture() : ChooserTest(refusing) {
    refusing.refused = {"LOCKED"};
    for (const char* name : {"ALPHA.CFG", "CATLOG.CFG", "CONFIG.BAK", "README"}) MakeFile(name);
    MakeFiles("", 40);
    MakeDirectory("BBS");
    MakeFile("BBS/catlog-games.cfg");
    MakeFile("BBS/catlog-main.cfg");
    MakeDirectory("EMPTY");
    MakeDirectory("LOCKED");
    MakeDirectory("BIG");
    for (int i = 1; i <= 402; ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "BIG/N%04d.CFG", i);
      MakeFile(name);
    }
  }

  // The screen once the keys of `script` (as ChooserTest::Keys reads them)
  // are done, compared whole with both pictures; the chooser takes only what
  // `accepts` takes.
  void ExpectScreenAfter(std::string_view script, const char* const (&characters)[kScreenRows],
                         const char* const (&colours)[kScreenRows],
                         const ChosenFileCheck& accepts = {}) {
    Keys(script);
    RunUntilWaiting(accepts);
    EXPECT_EQ(VisiblePageText(Shown()), Picture(characters));
    EXPECT_EQ(ColourPicture(Shown()), Picture(colours));
  }
};

}  // namespace kelvor::testing
