/*
 * Feeds mouse, paste, focus and answer-back reports to the key decoder and checks the keys and
 * mouse events that come out. One table of reports serves two tests: each report is sent whole,
 * then cut at each byte. An ordinary key sent behind a report shows where the decoder thought the
 * report ended. The last tests cover what a single report cannot show, a release that needs its
 * press and a long burst in one read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/decoder_script.h"
#include "platform/terminal/key_decoder.h"

namespace kelvor {
namespace {

using test::Decode;
using test::kCtrlC;
using test::kEsc;
using test::kFour;
using test::kPause;

// Takes the row first, while the reports carry the column first: 23;11 is row 11, column 23.
MouseEvent Event(MouseAction action, int button, int row, int column) {
  return MouseEvent{.action = action, .button = button, .row = row, .column = column};
}

// Each value is sent as one byte, 32 higher, column before row. X10(1, 80, 25) ends in the bytes
// 33, 112 and 57. Column 223 is the last that fits, as byte 255.
std::string X10(int buttons, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + buttons) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

// With no events listed, the report must still be swallowed without giving a key.
struct ReportCase {
  const char* name;
  std::string report;
  std::vector<MouseEvent> events;
};

const MouseAction kPress = MouseAction::Press;
const MouseAction kRelease = MouseAction::Release;

// Each report, as one read, gives its events and no key; the key after it
// arrives.
const std::vector<ReportCase>& Reports() {
  // In the button number, 4 is the shift bit and is taken off, so 4 is a press of button 0; 32
  // marks motion and 64 the wheel. Positions outside 80x25 give no event. From column 96 on, an
  // X10 byte is 128 or more and must still count as part of the report.
  static const std::vector<ReportCase> cases = {
      {"sgr press", "\x1b[<0;23;11M", {Event(kPress, 0, 11, 23)}},
      {"sgr release", "\x1b[<0;23;11m", {Event(kRelease, 0, 11, 23)}},
      {"sgr right button", "\x1b[<2;1;1M", {Event(kPress, 2, 1, 1)}},
      {"sgr press with shift", "\x1b[<4;80;25M", {Event(kPress, 0, 25, 80)}},
      {"sgr wheel up", "\x1b[<64;41;3M", {Event(MouseAction::WheelUp, 0, 3, 41)}},
      {"sgr wheel down", "\x1b[<65;41;3M", {Event(MouseAction::WheelDown, 0, 3, 41)}},
      {"sgr sideways wheel dropped", "\x1b[<66;41;3M", {}},
      {"sgr motion dropped", "\x1b[<32;41;3M", {}},
      {"sgr outside the screen", "\x1b[<0;81;3M", {}},
      {"sgr below the screen", "\x1b[<0;3;26M", {}},
      {"sgr column 0", "\x1b[<0;0;3M", {}},
      {"sgr far outside", "\x1b[<0;99999999999;3M", {}},
      {"sgr missing number", "\x1b[<0;3M", {}},
      {"sgr extra number", "\x1b[<0;3;3;3M", {}},
      {"x10 press", X10(0, 1, 1), {Event(kPress, 0, 1, 1)}},
      {"x10 middle press at the corner", X10(1, 80, 25), {Event(kPress, 1, 25, 80)}},
      {"x10 wheel down", X10(65, 10, 10), {Event(MouseAction::WheelDown, 0, 10, 10)}},
      {"x10 motion", X10(32 + 0, 10, 10), {}},
      {"x10 past column 95", X10(0, 100, 3), {}},
      {"x10 last column", X10(0, 223, 3), {}},
      {"paste start", "\x1b[200~", {}},
      {"paste end", "\x1b[201~", {}},
      {"focus in", "\x1b[I", {}},
      {"focus out", "\x1b[O", {}},
      {"cursor position", "\x1b[25;80R", {}},
      {"device attributes", "\x1b[?62;22c", {}},
  };
  return cases;
}

TEST(TerminalReports, AreSwallowedWholeAndGiveTheirMouseEvents) {
  for (const ReportCase& c : Reports()) {
    // A decoder that takes a byte too many loses the 4; one that stops early gives extra keys
    // before it.
    const DecodedInput out = Decode({c.report + "4"});
    EXPECT_EQ(out.keys, std::vector<KeyEvent>{kFour}) << c.name;
    EXPECT_EQ(out.mouse, c.events) << c.name;
  }
}

TEST(TerminalReports, X10ReleaseIsOfTheButtonPressed) {
  // Button code 3 says only that something was released, so the decoder has to remember button 2
  // from the press before it.
  const DecodedInput out = Decode({X10(2, 5, 6) + X10(3, 7, 8)});
  EXPECT_EQ(out.mouse, (std::vector<MouseEvent>{Event(kPress, 2, 6, 5), Event(kRelease, 2, 8, 7)}));
}

// Cut at any byte, a report still comes whole when its rest follows; cut
// short by a pause, it ends as any held sequence does; the break gets through
// at any byte.
TEST(TerminalReports, CutAtEachByte) {
  const KeyEvent kAltBracket{26, 8, 0};
  for (const ReportCase& c : Reports()) {
    // Both parts hold at least one byte, so the report is really split between two reads.
    for (std::size_t cut = 1; cut < c.report.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << c.name << " cut at " << cut);
      const std::string head = c.report.substr(0, cut);
      const std::string tail = c.report.substr(cut);
      const DecodedInput rejoined = Decode({head, tail + "4"});
      EXPECT_EQ(rejoined.keys, std::vector<KeyEvent>{kFour});
      EXPECT_EQ(rejoined.mouse, c.events);

      const DecodedInput paused = Decode({head, kPause, "4"});
      // After the pause a lone ESC is the Esc key and ESC [ is Alt with the bracket key. A longer
      // head is dropped without a key. The tail is not sent here, so no mouse event can come.
      std::vector<KeyEvent> expected = {kFour};
      if (cut == 1) expected.insert(expected.begin(), kEsc);
      if (cut == 2) expected.insert(expected.begin(), kAltBracket);
      EXPECT_EQ(paused.keys, expected);
      EXPECT_TRUE(paused.mouse.empty());

      // The literal is in two pieces because \x034 would be read as one hex escape. The break
      // throws away the held head, so not even a lone ESC gives a key.
      const DecodedInput broken = Decode({head + "\x03"
                                                 "4"});
      EXPECT_EQ(broken.keys, (std::vector<KeyEvent>{kCtrlC, kFour}));
    }
  }
}

TEST(TerminalReports, AWheelBurstGivesNoKey) {
  std::string burst;
  // Wheel down and wheel up take turns, 500 reports of 12 bytes, so 6000 bytes come in a single
  // read.
  for (int i = 0; i < 500; ++i) burst += i % 2 ? "\x1b[<64;10;10M" : "\x1b[<65;10;10M";
  const DecodedInput out = Decode({burst});
  EXPECT_TRUE(out.keys.empty());
  EXPECT_EQ(out.mouse.size(), 500u);
}

}  // namespace
}  // namespace kelvor
