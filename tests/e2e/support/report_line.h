// The error report's line as the screen shows it: the message, the module
// and an address of two groups of four hexadecimal digits, blanks after.
#pragma once

#include <cctype>
#include <chrono>
#include <string>
#include <string_view>

#include "e2e/support/pty_session.h"

namespace kelvor::e2e {

inline bool IsReportLine(std::string_view row, std::string_view message) {
  const std::string head = std::string(message) + " in line 0 of module KELVOR   at address ";
  if (row.substr(0, head.size()) != head) return false;
  row.remove_prefix(head.size());
  if (row.size() < 9 || row[4] != ':') return false;
  for (std::size_t at = 0; at < 9; ++at) {
    const char c = row[at];
    if (at != 4 && !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
      return false;
  }
  return row.find_first_not_of(' ', 9) == std::string_view::npos;
}

// Waits for the report's line on any row.
inline bool WaitForReportLine(PtySession& session, std::string_view message,
                              std::chrono::milliseconds timeout = 5s) {
  return session.WaitFor(
      [&] {
        for (int row = 1; row <= 25; ++row)
          if (IsReportLine(session.RowText(row), message)) return true;
        return false;
      },
      timeout);
}

}  // namespace kelvor::e2e
