// The lines the program writes to stderr. They reach the user's terminal
// after the program's screen, and they carry data (file names, typed text),
// so nothing in them may be taken by the terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

namespace kelvor {

enum class StderrCharset { Utf8, Other };

// The text with every byte that could drive a terminal shown as \xNN (two
// lower-case hexadecimal digits): the C0 controls (ESC, BEL, ...) and DEL;
// in UTF-8, also the C1 characters and every byte that is not part of a
// valid UTF-8 character; in any other character set, every byte from 80h
// (9Bh is CSI on an 8-bit terminal).
std::string TerminalSafe(std::string_view text, StderrCharset charset);

// Writes `line` and a line end to stderr, made terminal-safe for the
// character set of the user's locale. Host names and messages are taken as
// the host spells them (UTF-8); DOS names go through dos::HostFormOf first.
void WriteStderrLine(std::string_view line);
// The same on stdout, for a report that carries data too.
void WriteStdoutLine(std::string_view line);

}  // namespace kelvor
