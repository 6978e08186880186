// Key 3 in the real program takes only a configuration: any other file
// chosen in the chooser is refused there, on row 25, and stays as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/support/board_text.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e::key3_refusal {
namespace {

// The whole of row 25 with the note centred as the chooser centres it.
std::string CentredNote(const std::string& text) {
  const std::size_t left = 40 - text.size() / 2;
  return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

std::string TwentyLines() {
  std::string bytes;
  for (int line = 1; line <= 20; ++line) bytes += "setting " + std::to_string(line) + "\r\n";
  return bytes;
}

std::string BinaryBytes() {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 7) % 256));
  return bytes;
}

// Every file of the drive but the one chosen: the refusal touches none.
const std::map<std::string, std::string> kFiles = {
    {"KELVOR.DAT", "C:\\PCB\\CNAMES\r\n"}, {"Catlog.Dat", "Board\r\nitem 30\r\nC:\\PCB\\LIST\r\n"},
    {"BINARY.ZIP", BinaryBytes()},         {"EMPTY.CFG", ""},
    {"SHORT.CFG", TwentyLines()},
};

struct RefusalCase {
  std::string label;
  std::string key;   // type-ahead to the file
  std::string name;  // as the chooser lists it
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
  return out << c.label;
}

class Key3Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Key3Refusal, TheChooserSaysSoAndNothingIsWritten) {
  const RefusalCase& c = GetParam();
  TemporaryDrive drive;
  drive.Write("PCB/CNAMES", CnamesBlock("Board", "C:\\PCB\\LIST"));
  drive.Write("PCB/LIST", ListRecord("C:\\FILES", "", "Files"));
  for (const auto& [name, bytes] : kFiles) drive.Write(name, bytes);
  PtySession session(drive.Options());
  ASSERT_TRUE(PassTheTitleTo(session, "3")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForTextAt(1, 29, " Choose Configuration File ")) << session.ScreenDump();
  session.Type(c.key);
  ASSERT_TRUE(session.WaitFor([&] {
    return session.RowText(3).find("\u2502 " + c.name + " ") != std::string::npos;
  })) << session.ScreenDump();
  const int bells = session.Bells();
  session.Type("\r");
  const std::string note = c.name + " is not a configuration file";
  ASSERT_TRUE(session.WaitFor([&] { return session.RowText(25) == CentredNote(note); }))
      << session.ScreenDump();
  const int first = static_cast<int>(40 - note.size() / 2) + 1;
  EXPECT_EQ(session.DosForeground(25, first), 15);
  EXPECT_TRUE(session.Blink(25, first));
  EXPECT_TRUE(session.WaitFor([&] { return session.Bells() == bells + 1; }));
  // The chooser stays, its bar on the same file: a second Enter refuses
  // again, and Esc leaves.
  EXPECT_NE(session.RowText(1).find("Choose Configuration File"), std::string::npos);
  EXPECT_NE(session.RowText(3).find("\u2502 " + c.name + " "), std::string::npos);
  session.Type("\r");
  EXPECT_TRUE(session.WaitFor([&] { return session.Bells() == bells + 2; }));
  session.Type("\x1b");
  ASSERT_TRUE(session.WaitForTextAt(15, 23, "Enter Selection: ")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
  for (const auto& [name, bytes] : kFiles) EXPECT_EQ(drive.Read(name), bytes) << name;
  EXPECT_EQ(drive.Names(""), (std::vector<std::string>{"BINARY.ZIP", "Catlog.Dat", "EMPTY.CFG",
                                                       "KELVOR.DAT", "PCB", "SHORT.CFG"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Key3Refusal,
                         ::testing::Values(RefusalCase{"KELVOR.DAT", "K", "KELVOR.DAT"},
                                           RefusalCase{"Catlog.Dat", "C", "CATLOG.DAT"},
                                           RefusalCase{"a binary file", "B", "BINARY.ZIP"},
                                           RefusalCase{"an empty file", "E", "EMPTY.CFG"},
                                           RefusalCase{"twenty lines", "S", "SHORT.CFG"}),
                         LabelledCaseName());

}  // namespace
}  // namespace kelvor::e2e::key3_refusal
