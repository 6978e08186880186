// The first steps of many runs, from the title screen into the program: each
// answers whether the screens it waited for came (false: the program went
// elsewhere, or too slowly).
#pragma once

#include <string_view>

#include "e2e/support/pty_session.h"

namespace kelvor::e2e {

// Space at the title, then `menu_key` at the menu.
// `key` at the title screen, then the main menu.
inline bool PassTheTitleWith(PtySession& session, std::string_view key) {
  if (!session.WaitForText("Torvi Software Design")) return false;
  session.Type(key);
  return session.WaitForText("Enter Selection:");
}

inline bool PassTheTitleTo(PtySession& session, std::string_view menu_key) {
  if (!PassTheTitleWith(session, " ")) return false;
  session.Type(menu_key);
  return true;
}

// Menu key 3, then Enter on CATLOG.CFG, where the chooser starts.
inline bool ChooseCatlogCfgWithKeyThree(PtySession& session) {
  if (!PassTheTitleTo(session, "3")) return false;
  if (!session.WaitForText("CATLOG.CFG")) return false;
  session.Type("\r");
  return true;
}

}  // namespace kelvor::e2e
