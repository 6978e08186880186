// The conference pages of the add-paths operation: 22 conferences to a page
// under a fixed header, a prompt after each full page and at the end of the
// list, and the choice of a conference by its number.
#pragma once

#include <string>
#include <string_view>

#include "conference/config_rewrite.h"
#include "program/program.h"

namespace kelvor {

inline constexpr int kConferencesPerPage = 22;
inline constexpr std::string_view kPickerHeader = "                      Choose Conference to Edit";
inline constexpr std::string_view kConferencePrompt = "Choose Conference (or Y = more)";

struct PickerState {
  Program& program;
  int conference_count = 0;  // records in the conference list
  short shown_number = 0;    // of the last conference listed
  short page_count = 0;      // conferences listed since the last prompt
  // The configuration file as the last pick left it.
  CountedFile counted;
};

// Shows the conference list page by page until the end-of-list prompt has
// been answered.
void ShowConferencePages(PickerState& state);

// Asks the prompt until the answer is "Y" or names a conference, whose
// directory step then runs.
void ChooseConference(PickerState& state);

// Runs the directory step for the conference the answer names and starts the
// listing again from the first conference. False, with nothing done, when
// the answer names no conference.
bool LookupConference(PickerState& state, std::string_view answer);

// The number the answer begins with, read as an integer field is read;
// raises "Overflow" beyond the 16-bit range.
short NumberFromText(std::string_view text);

}  // namespace kelvor
