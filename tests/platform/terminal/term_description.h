// A terminfo description in force for a scope, freed after it, whatever
// terminal runs the tests.
#pragma once

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace kelvor {

class TermDescription {
 public:
  explicit TermDescription(const char* term) : previous_(cur_term) {
    int error = 0;
    loaded_ = setupterm(term, STDOUT_FILENO, &error) == OK;
  }
  ~TermDescription() {
    TERMINAL* mine = set_curterm(previous_);
    if (loaded_ && mine != previous_) del_curterm(mine);
  }
  TermDescription(const TermDescription&) = delete;
  TermDescription& operator=(const TermDescription&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  TERMINAL* previous_;
  bool loaded_ = false;
};

}  // namespace kelvor
