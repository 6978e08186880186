/*
 * Settles rows and columns separately: a positive environment value wins, and the terminal
 * description fills only what is missing.
 */
#include "platform/terminal/described_size.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// Its capability macros would rename the fields of DescribedSize.
#undef lines
#undef columns
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace kelvor {
namespace {

int FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::max(0, std::atoi(value));
}

}  // namespace

DescribedSize DescribedSizeOf(const char* type) {
  DescribedSize size{FromEnvironment("LINES"), FromEnvironment("COLUMNS")};
  if (size.rows > 0 && size.columns > 0) return size;
  int error = 0;
  // Given a null error pointer, setupterm would exit the program on an unknown type instead of
  // returning.
  if (setupterm(type, STDOUT_FILENO, &error) != OK) return size;
  // tigetnum answers a missing number with a negative value, which becomes 0.
  if (size.rows <= 0) size.rows = std::max(0, tigetnum("lines"));
  if (size.columns <= 0) size.columns = std::max(0, tigetnum("cols"));
  del_curterm(cur_term);
  cur_term = nullptr;
  return size;
}

}  // namespace kelvor
