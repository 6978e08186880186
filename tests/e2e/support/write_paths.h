// The program's write paths, for the crash loop and the runs on other file
// systems: what the drive holds before, how the program is led to the step
// that writes, the keys that start it, the contents the file may have
// afterwards, and how much of the step the screen had acknowledged when the
// program died.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::e2e {

using Environment = std::map<std::string, std::string>;

struct WritePath {
  std::string name;
  std::string file;  // the file it writes, below the drive's root
  std::vector<std::string> args;
  std::function<void(const TemporaryDrive&)> prepare;
  std::function<bool(PtySession&)> lead;  // false when the program went astray
  std::string keys;
  // The contents the file may hold: the first before the step, the last
  // after it, and those between after each part of it (each pick).
  std::vector<std::string> states;
  // The states from this one on have a count that matches their entries.
  std::size_t counted_from = 0;
  // The parts of the step that make the same calls (the picks); a kill at
  // each call of the first two covers every boundary of one and between two.
  long parts = 1;
  // After the program has ended: the first state the file must have reached
  // by what the screen showed (each prompt that came back after a pick, the
  // menu or the end after the step).
  std::function<std::size_t(const PtySession&)> acknowledged;
};

std::vector<WritePath> WritePaths();

// Whether the bytes are whole CR LF lines whose line 21 counts the two-line
// entries after it.
bool CountMatches(const std::string& bytes);

// Names a replacement or a scratch file would leave.
int LeftoversIn(const TemporaryDrive& drive);

// A replacement in the drive's root by a run of `program` that ends normally
// (INIT): it removes what processes that are gone left there.
void ReplaceOnceMore(const TemporaryDrive& drive, const Environment& environment,
                     const std::string& program);

}  // namespace kelvor::e2e
