// A note alone on row 25, below the window: the chooser's and the
// operations' notes stand there, centred, and are blanked again when their
// time is over.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"

namespace kelvor {

// The column a note of `width` characters starts in, centred on the row.
int CentredNoteColumn(std::size_t width);

// `text` on row 25 from `column`, in `colour` on black; the console's
// colour is 15 on 0 after it.
void ShowBottomRowNote(Console& console, int column, std::string_view text, int colour);

// `width` blanks on row 25 from `column`, in 15 on 0.
void BlankBottomRowNote(Console& console, int column, std::size_t width);

}  // namespace kelvor
