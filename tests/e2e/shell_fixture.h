// What the shell's end-to-end tests share: a drive C: of their own in a
// temporary directory, the program started on it, and checks of a text's
// place and colour on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/support/pty_session.h"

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
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvor-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  RunOptions Options() const {
    RunOptions options;
    options.env["KELVOR_DRIVE_C"] = directory_.string();
    options.working_directory = directory_.string();
    return options;
  }

  PtySession& Start(RunOptions options) {
    session_ = std::make_unique<PtySession>(std::move(options));
    return *session_;
  }
  PtySession& Start() { return Start(Options()); }

  // Starts the program and waits for the title screen.
  PtySession& StartAtTitle() {
    PtySession& session = Start();
    // Curses sends the frame top to bottom: the last rule ends it.
    EXPECT_TRUE(session.WaitForTextAt(16, 4, kBoxBottom)) << session.ScreenDump();
    return session;
  }

  // Starts the program, passes the title screen, waits for the menu.
  PtySession& StartAtMenu() {
    PtySession& session = StartAtTitle();
    session.Type(" ");
    EXPECT_TRUE(session.WaitFor([&] {
      return session.RowText(15).find("Enter Selection: ") == 22 &&
             session.RowText(17).find(kBoxBottom) == 3;
    })) << session.ScreenDump();
    return session;
  }

  std::filesystem::path directory_;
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

inline bool RowBlank(const PtySession& session, int row) {
  for (const char32_t c : session.RowChars(row)) {
    if (c != U' ') return false;
  }
  return true;
}

}  // namespace kelvor::e2e
