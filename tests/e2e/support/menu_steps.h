// The steps of many runs, from the title screen into the program and out of
// an error report: each answers whether the screens it waited for came
// (false: the program went elsewhere, or too slowly). The screens are told by
// their words and by a drawn last row, so that the steps hold in any locale
// and with any glyphs for the boxes.
#pragma once

#include <optional>
#include <string_view>

#include "e2e/support/config_labels.h"
#include "e2e/support/pty_session.h"

namespace kelvor::e2e {

inline bool RowBlank(const PtySession& session, int row) {
  for (const char32_t c : session.RowChars(row)) {
    if (c != U' ') return false;
  }
  return true;
}

// The title screen drawn whole: its last line of words and the rule below.
inline bool AtTitle(PtySession& session) {
  return session.WaitFor([&] {
    return session.RowText(15).find("Torvi Software Design") != std::string::npos &&
           !RowBlank(session, 16);
  });
}

// The main menu drawn whole: the prompt and the rule below it.
inline bool AtMenu(PtySession& session) {
  return session.WaitFor([&] {
    return session.RowText(15).find("Enter Selection: ") == 22 && !RowBlank(session, 17);
  });
}

// `key` at the title screen, then the main menu.
inline bool PassTheTitleWith(PtySession& session, std::string_view key) {
  if (!AtTitle(session)) return false;
  session.Type(key);
  return AtMenu(session);
}

// Space at the title, then `menu_key` at the menu.
inline bool PassTheTitleTo(PtySession& session, std::string_view menu_key) {
  if (!PassTheTitleWith(session, " ")) return false;
  session.Type(menu_key);
  return true;
}

// Menu key 1, Y to its "This will destroy" question, then the editor's first
// question waits for its answer.
inline bool AtTheEditorsFirstQuestion(PtySession& session) {
  if (!PassTheTitleTo(session, "1") || !session.WaitForText("continue? ")) return false;
  session.Type("y\r");
  return session.WaitForText("BBS Name? ");
}

// Enter at each of the editor's questions from the one numbered `first` (0
// is "BBS Name") on, then key 4 at the menu: whether the program ended with
// status 0.
inline bool AnswerTheRestWithEnterAndExit(PtySession& session, std::size_t first) {
  for (std::size_t i = first; i < kLabels.size(); ++i) {
    if (!session.WaitForText(kLabels[i] + "? ")) return false;
    session.Type("\r");
  }
  if (!session.WaitForText("Enter Selection:")) return false;
  session.Type("4");
  return session.WaitForExit() == 0;
}

// Menu key 3, then Enter on CATLOG.CFG, where the chooser starts.
inline bool ChooseCatlogCfgWithKeyThree(PtySession& session) {
  if (!PassTheTitleTo(session, "3")) return false;
  if (!session.WaitForText("CATLOG.CFG")) return false;
  session.Type("\r");
  return true;
}

// The error report throws away keys typed before it waits: keep offering a
// key until the program takes one and ends.
inline std::optional<int> HitAnyKeyAndWaitForExit(PtySession& session, std::string_view key = "k") {
  for (int attempt = 0; attempt < 50; ++attempt) {
    session.Type(key);
    if (const std::optional<int> status = session.WaitForExit(std::chrono::milliseconds(100)))
      return status;
  }
  return std::nullopt;
}

}  // namespace kelvor::e2e
