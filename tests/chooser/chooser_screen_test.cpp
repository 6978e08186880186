// The chooser screen read back cell by cell: frames, titles, name field, path
// line, grid columns, scroll bars, thumbs and the highlight bars.
#include <gtest/gtest.h>

#include "chooser_fixture.h"
#include "platform/keyboard.h"

namespace kelvor::testing {
namespace {

class ChooserScreen : public ChooserTest {
 protected:
  void SetUp() override {
    MakeFile("ALPHA.CFG");
    MakeFile("CATLOG.CFG");
    MakeFile("CONFIG.BAK");
    MakeDirectory("LISTS");
    MakeDirectory("UTILS");
  }
};

TEST_F(ChooserScreen, FramesAndTitles) {
  RunUntilWaiting();
  EXPECT_EQ(Shown().visible_page, 1);

  struct Frame {
    int left, top, right, bottom;
  };
  for (const Frame f :
       {Frame{1, 1, 80, 24}, Frame{5, 7, 58, 22}, Frame{60, 7, 75, 22}, Frame{17, 2, 32, 4}}) {
    SCOPED_TRACE(::testing::Message() << "frame at " << f.left << "," << f.top);
    EXPECT_EQ(Character(f.top, f.left), 0xDA);
    EXPECT_EQ(Character(f.top, f.right), 0xBF);
    EXPECT_EQ(Character(f.bottom, f.left), 0xC0);
    EXPECT_EQ(Character(f.bottom, f.right), 0xD9);
    EXPECT_EQ(Attribute(f.top, f.left), 0x09);
    EXPECT_EQ(Attribute(f.bottom, f.right), 0x09);
    EXPECT_EQ(Character(f.top, f.left + 1), 0xC4);
    EXPECT_EQ(Character(f.top + 1, f.left), 0xB3);
  }
  EXPECT_EQ(Character(23, 1), 0xB3);
  EXPECT_EQ(Character(23, 80), 0xB3);

  struct Title {
    int row, column;
    std::string text;
  };
  for (const Title& t : {Title{1, 29, " Choose Configuration File "}, Title{3, 5, "File Name:"},
                         Title{6, 29, "Files"}, Title{6, 62, "Directories"}}) {
    EXPECT_EQ(Text(t.row, t.column, static_cast<int>(t.text.size())), t.text);
    EXPECT_EQ(Attribute(t.row, t.column), 0x0B) << t.text;
  }
  EXPECT_EQ(Character(1, 28), 0xC4);
  EXPECT_EQ(Character(1, 56), 0xC4);

  // The path line of the first listing is in the titles' colour.
  EXPECT_EQ(Text(5, 5, 74), "C:\\*.*" + std::string(68, ' '));
  EXPECT_EQ(Attribute(5, 5), 0x0B);
  EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
}

TEST_F(ChooserScreen, GridDirectoryListNameFieldAndScrollBars) {
  RunUntilWaiting();
  EXPECT_EQ(Text(9, 7, 12), "ALPHA.CFG   ");
  EXPECT_EQ(Text(10, 7, 12), "CATLOG.CFG  ");
  EXPECT_EQ(Text(11, 7, 12), "CONFIG.BAK  ");
  EXPECT_EQ(GridColumn(1), std::vector<std::string>{});
  EXPECT_EQ(NameField(), "ALPHA.CFG");
  EXPECT_EQ(Attribute(3, 19), 0x0F);
  EXPECT_EQ(DirectoryLines(),
            (std::vector<std::string>{"LISTS", "UTILS", "[-A-]", "[-B-]", "[-C-]"}));

  // The file scroll bar on the bottom line of the file box, thumb at 7.
  EXPECT_EQ(Character(22, 6), 0xC4);
  for (int column = 8; column <= 56; ++column) EXPECT_EQ(Character(22, column), 0xB0) << column;
  EXPECT_EQ(Character(22, 7), 0xDB);
  for (int column = 7; column <= 56; ++column) EXPECT_EQ(Attribute(22, column), 0x0F) << column;
  EXPECT_EQ(Character(22, 57), 0xC4);
  // The directory scroll bar on the right line of the directory box.
  EXPECT_EQ(Character(8, 75), 0xDB);
  // The grid was drawn on the scratch page 2 and copied to the shown page.
  const Video& video = machine.console.GetVideo();
  EXPECT_EQ(video.RowText(2, 9).substr(6, 12), "CATLOG.CFG  ");  // screen row 10
  EXPECT_EQ(video.RowText(2, 21), video.RowText(1, 21));
  for (int row = 9; row <= 21; ++row) EXPECT_EQ(Character(row, 75), 0xB0) << row;
  EXPECT_EQ(Attribute(9, 75), 0x0F);
}

TEST_F(ChooserScreen, BarsAreRecolouredSpans) {
  RunUntilWaiting();
  for (int column = 6; column <= 23; ++column) {
    EXPECT_EQ(Attribute(9, column), kFileBarAttribute) << column;
  }
  EXPECT_EQ(Attribute(9, 5), 0x09);
  EXPECT_EQ(Attribute(9, 24), kPlainAttribute);
  EXPECT_EQ(Attribute(10, 7), kPlainAttribute);
  EXPECT_EQ(Text(9, 7, 9), "ALPHA.CFG");  // the characters stay

  Type("\t");
  machine.terminal.PressExtended(scan::kDown);
  RunUntilWaiting();
  for (int column = 61; column <= 74; ++column) {
    EXPECT_EQ(Attribute(10, column), kDirectoryBarAttribute) << column;
  }
  EXPECT_EQ(Attribute(10, 60), 0x09);
  EXPECT_EQ(Attribute(10, 75), kPlainAttribute);
  EXPECT_EQ(Attribute(9, 62), kPlainAttribute);
  EXPECT_EQ(Text(10, 62, 5), "UTILS");
  EXPECT_EQ(FileBar(), GridPosition{});
  // Moving a bar redraws nothing else: the first path line keeps its colour.
  EXPECT_EQ(Attribute(5, 5), 0x0B);
}

TEST_F(ChooserScreen, LaterPathLinesAreBrightWhite) {
  MakeFile("LISTS/ONE.CFG");
  Type("\t\r");
  RunUntilWaiting();
  EXPECT_EQ(PathLine(), "C:\\LISTS\\*.*");
  EXPECT_EQ(Attribute(5, 5), 0x0F);
  EXPECT_EQ(Attribute(5, 78), 0x0F);
  EXPECT_EQ(Character(5, 79), ' ');
  EXPECT_EQ(Character(5, 80), 0xB3);
}

}  // namespace
}  // namespace kelvor::testing
