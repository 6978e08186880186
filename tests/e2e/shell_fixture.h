// The fixture of the end-to-end tests: a drive C: of their own (a
// TemporaryDrive, also the working directory), the program started on it,
// the menu steps to reach the title and the menu, and checks of a text's
// place and colour on the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {

inline const std::string kBoxTop = "╓" + [] {
  std::string rule;
  for (int i = 0; i < 72; ++i) rule += "─";
  return rule;
}() + "╖";
inline const std::string kBoxBottom = "╙" + kBoxTop.substr(3, kBoxTop.size() - 6) + "╜";

inline const std::string kTitleLine = "Quibendorf Professional Configuration Editor";
inline const std::string kMenuLine = "Quibendorf Pro Configuration Editor";

// A text expected at a place on the screen, in a DOS colour.
struct PlacedText {
  int row;
  int column;
  std::string text;
  int colour;
};

class ShellTest : public ::testing::Test {
 protected:
  void TearDown() override { session_.reset(); }

  RunOptions Options() const { return drive_.Options(); }

  PtySession& Start(RunOptions options) {
    session_ = std::make_unique<PtySession>(std::move(options));
    return *session_;
  }
  PtySession& Start() { return Start(Options()); }

  // Starts the program and waits for the title screen.
  PtySession& StartAtTitle() {
    PtySession& session = Start();
    EXPECT_TRUE(AtTitle(session)) << session.ScreenDump();
    return session;
  }

  // Starts the program, passes the title screen, waits for the menu.
  PtySession& StartAtMenu() {
    PtySession& session = Start();
    EXPECT_TRUE(PassTheTitleWith(session, " ")) << session.ScreenDump();
    return session;
  }

  TemporaryDrive drive_;
  const std::filesystem::path directory_ = drive_.Path();
  std::unique_ptr<PtySession> session_;
};

// Every cell of `text` (UTF-8) at (row, column) holds its character in DOS
// colour `colour` (blanks: any colour) on black.
inline ::testing::AssertionResult TextInColour(const PtySession& session, int row, int column,
                                               const std::string& text, int colour) {
  std::u32string expected;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (text[i + k] & 0x3F);
    expected.push_back(code);
    i += length;
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int at = column + static_cast<int>(i);
    if (session.CharAt(row, at) != expected[i]) {
      return ::testing::AssertionFailure() << "row " << row << " column " << at << ": character "
                                           << static_cast<int>(session.CharAt(row, at)) << " where "
                                           << static_cast<int>(expected[i]) << " belongs\n"
                                           << session.ScreenDump();
    }
    // A blank shows no foreground, and the program need not send one.
    const bool foreground_shows = expected[i] != U' ';
    if ((foreground_shows && session.DosForeground(row, at) != colour) ||
        session.DosBackground(row, at) != 0) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << at << ": colour " << session.DosForeground(row, at)
             << " on " << session.DosBackground(row, at) << " where " << colour << " on 0 belongs";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kelvor::e2e
