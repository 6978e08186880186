// Brings line 21 of the configuration file (the entry count) up to date with
// the two-line path entries that follow it, and adds path entries to it.
#pragma once

#include <string>
#include <string_view>

#include "config/configuration_text.h"
#include "files/file_stamp.h"
#include "platform/dos/dos.h"
#include "program/program.h"

namespace kelvor {

// The configuration file as this process last committed it with a count
// that matches its entries: while the file on disk is still that one (the
// same inode, change time and size), its count needs no recount.
struct CountedFile {
  bool known = false;
  FileStamp stamp;
};

// Runs with every file closed. A right count, or a file that ends before its
// count line, leaves the file untouched; a wrong count replaces the file
// whole, so a failure leaves the old one. More entries than a count can
// hold is "Overflow", with the file untouched. A file that is still the one
// `counted` describes is not read at all.
void RewriteConfigFile(Program& program, const CountedFile& counted = {});

// Adds one path entry at the end of the configuration file, with line 21
// counting it, through one replacement: the file on disk is always the one
// before or the one after. The file is read once, and held locked from the
// read to the commit, so that a pick of another kelvor process never falls
// between them. A file that does not read as whole entries after line 21
// (it ends before line 21, or an odd number of lines follows it) gets the
// entry appended as it is, byte for byte, with a line end first when its
// last line has none, and its count is left to RewriteConfigFile. False,
// with nothing written, when the count would pass kMostEntries. `counted`
// says afterwards whether the count written can be trusted. Uses file
// numbers 1 and 2.
bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line,
                  CountedFile& counted);
bool AddPathEntry(Program& program, std::string_view title_line, std::string_view path_line);

}  // namespace kelvor
