// The key sequences of the running terminal, from its terminfo description.
#pragma once

#include "platform/terminal/key_decoder.h"

namespace kelvor {

// Each key of the capability table that the description names, then each
// sequence of the sequence table that it does not: where the two differ, the
// description knows its terminal best. Call once curses has read it.
KeySequences LearnKeySequences();

}  // namespace kelvor
