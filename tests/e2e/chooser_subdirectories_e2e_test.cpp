// Every subdirectory can be reached in the real program: a directory with
// more entries than the scan holds lists its subdirectories before its
// files, and the directory list holds as many entries as the scan.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e::chooser_subdirectories {
namespace {

const std::string kUp = "\x1bOA";
const std::string kEnd = "\x1bOF";

std::string Numbered(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

bool OpenTheChooser(PtySession& session) {
  return PassTheTitleTo(session, "3") &&
         session.WaitForTextAt(1, 29, " Choose Configuration File ");
}

TEST(ChooserSubdirectories, AScanCutByItsFilesStillHoldsEverySubdirectory) {
  TemporaryDrive drive;
  // The subdirectories sort after the files: a scan in name order alone
  // would be full before it reached them.
  for (int i = 1; i <= 450; ++i) drive.Write(Numbered("long file name number %03d.cfg", i), "");
  for (int i = 1; i <= 120; ++i) drive.MakeDirectory(Numbered("zz area %03d", i));
  PtySession session(drive.Options());
  ASSERT_TRUE(OpenTheChooser(session)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(25, 23, "Only the first 401 entries are listed"))
      << session.ScreenDump();

  // 120 subdirectories, then the three drives; the last subdirectory is
  // three lines above the end.
  session.Type("\t" + kEnd + kUp + kUp + kUp);
  ASSERT_TRUE(session.WaitForTextAt(9, 62, "ZZAR~120")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitForTextAt(12, 62, "[-C-]   "));
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\ZZAR~120\\*.*")) << session.ScreenDump();
  // A whole listing takes the note away.
  EXPECT_TRUE(session.WaitFor([&] { return session.RowText(25) == std::string(80, ' '); }))
      << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection")) << session.ScreenDump();
}

TEST(ChooserSubdirectories, FourHundredSubdirectoriesFillTheDirectoryList) {
  TemporaryDrive drive;
  for (int i = 1; i <= 400; ++i) drive.MakeDirectory(Numbered("AREA/D%03d", i));
  PtySession session(drive.Options({}, "AREA"));
  ASSERT_TRUE(OpenTheChooser(session)) << session.ScreenDump();
  // "..", three drives and 397 subdirectories: the list's 401 entries.
  ASSERT_TRUE(session.WaitForTextAt(25, 18, "Only the first 401 directory entries are listed"))
      << session.ScreenDump();
  session.Type(kEnd);
  ASSERT_TRUE(session.WaitForTextAt(9, 62, "[-C-]   ")) << session.ScreenDump();
  EXPECT_TRUE(session.WaitFor([&] { return session.CharAt(21, 75) == U'\u2588'; }))
      << session.ScreenDump();
  session.Type(kUp + kUp + kUp);
  ASSERT_TRUE(session.WaitForTextAt(9, 62, "D397    ")) << session.ScreenDump();
  session.Type("\r");
  ASSERT_TRUE(session.WaitForTextAt(5, 5, "C:\\AREA\\D397\\*.*")) << session.ScreenDump();
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForText("Enter Selection")) << session.ScreenDump();
}

}  // namespace
}  // namespace kelvor::e2e::chooser_subdirectories
