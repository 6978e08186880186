// The conference list (Catlog.Dat): three lines per conference of the CNAMES
// file (name, item 30, directory list file), rebuilt at every add-paths run.
#pragma once

#include "files/text_files.h"

namespace kelvor {

// Items of one CNAMES block and the ones this program keeps.
inline constexpr int kDroppedFieldsBeforeItem30 = 28;
inline constexpr int kDroppedFieldsAfterItem31 = 2;

// Reads the CNAMES path from KELVOR.DAT and writes the list afresh. Returns
// the number of conferences listed (the picker checks a chosen number
// against it). Every failure is an error end.
int BuildConferenceList(TextFiles& files);

// The reading loop: the CNAMES file open for input under `cnames`, the list
// open for appending under `list`. Returns the number of blocks read.
int ExtractConferences(TextFiles& files, int cnames, int list);

}  // namespace kelvor
