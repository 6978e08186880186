// Row 25 while key 3 works on a configuration that another kelvor process
// has open: the note names the process in the "Drive Error" style until the
// operation ends; alone on the file, row 25 stays blank.
#include "program/in_use_note.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "conference/add_paths.h"
#include "conference_fixture.h"
#include "platform/dos/host_file_system.h"

namespace kelvor::testing {
namespace {

TEST(InUseNote, Text) {
  EXPECT_EQ(InUseNoteText("C:\\PCB\\catlog.cfg", 1234),
            "CATLOG.CFG is open in another kelvor (process 1234)");
  EXPECT_EQ(InUseNoteText("MY.CFG", -1), "MY.CFG is open in another kelvor");
  EXPECT_EQ(InUseNoteText("catlog.cfg", 1234, "bbs"),
            "CATLOG.CFG is open in another kelvor (process 1234, user bbs)");
  EXPECT_EQ(InUseNoteText("MY.CFG", -1, "bbs"), "MY.CFG is open in another kelvor");
}

// Another process marks the file: the mark is this process's own here, so
// the note names this process.
class OtherHolder {
 public:
  explicit OtherHolder(ConferenceMachine& board) : board_(board) {
    int other = 0;
    mark_ = board.program.files.MarkInUse("C:\\CATLOG.CFG", other);
  }
  ~OtherHolder() { board_.program.files.ReleaseInUse(mark_); }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  bool Holds() const { return mark_ >= 0; }

 private:
  ConferenceMachine& board_;
  int mark_ = -1;
};

TEST(InUseNote, ShowsWhileKeyThreeWorksOnTheFileAndGoesWithIt) {
  ConferenceMachine board;
  board.SetUpBoard(1, 2);
  OtherHolder other(board);
  ASSERT_TRUE(other.Holds());
  // The user is the one the mark's socket names: this process's own.
  const std::string text = InUseNoteText("CATLOG.CFG", static_cast<int>(::getpid()),
                                         dos::RealHostFileSystem().UserName(::geteuid()));
  const int column = 41 - static_cast<int>(text.size() / 2);

  board.ChooseConfigThen("1\r");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(board.Row(25).substr(static_cast<std::size_t>(column - 1), text.size()), text);
  EXPECT_EQ(board.AttributeAt(25, column), 0x8F) << "blinking white, as \"Drive Error\"";
  EXPECT_EQ(board.Bells(), 0) << "no tone";

  ConferenceMachine again;
  again.SetUpBoard(1, 2);
  OtherHolder other_again(again);
  again.ChooseConfigThen("1\r1\r0\r");
  again.RunAddPaths();
  EXPECT_EQ(again.Row(25), std::string(80, ' '));
  EXPECT_EQ(again.Config().size(), 25u) << "the operation went on";
}

TEST(InUseNote, AloneOnTheFileRow25StaysBlank) {
  ConferenceMachine board;
  board.SetUpBoard(1, 2);
  board.ChooseConfigThen("1\r");
  ASSERT_TRUE(board.RunAddPathsUntilWaiting());
  EXPECT_EQ(board.Row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace kelvor::testing
