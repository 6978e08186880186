// Key 1 and key 3 work on the configuration file for a while; another kelvor
// process on this machine may be working on the same file. Each pick is kept
// whatever the other does (the files lock each one), but a new configuration
// made in one replaces the file under the other: row 25 tells the user that
// the other process has the file, so neither is taken by surprise.
#pragma once

#include <string>
#include <string_view>

#include "program/program.h"

namespace kelvor {

// "CATLOG.CFG is open in another kelvor (process 1234, user bbs)"; without
// the process when its id is not known (0 or less), without the user when
// that is not known ("").
std::string InUseNoteText(std::string_view config_file_name, int other_process,
                          std::string_view other_user = "");

class InUseNote {
 public:
  // Tells other kelvor processes that this one works on the configuration
  // file until the note goes; when one already did, row 25 says so in the
  // "Drive Error" style, without the tone.
  explicit InUseNote(Program& program);
  ~InUseNote();
  InUseNote(const InUseNote&) = delete;
  InUseNote& operator=(const InUseNote&) = delete;

  // Blanks row 25's note, if it is shown: at the operation's normal end.
  void Clear();

 private:
  Program& program_;
  int mark_ = -1;
  int column_ = 0;
  std::size_t width_ = 0;
};

}  // namespace kelvor
