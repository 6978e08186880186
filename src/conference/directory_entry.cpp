/*
 * Shows a directory list file as numbered pages, then asks for record numbers until 0 and adds
 * each chosen record to the configuration file. The number printed by the listing is the record's
 * place in the file, so a pick is found again by skipping the records before it. The total from
 * the listing is the upper limit for every later answer.
 */
#include "conference/directory_entry.h"

#include "conference/conference_files.h"
#include "conference/config_rewrite.h"

namespace kelvor {
namespace {

// Reads in disk order, 30 + 30 + 35 + 1 characters. The two reads whose result is dropped still
// move the file on, so the next call starts at the next record.
DirListRecord ReadRecord(TextFiles& files) {
  DirListRecord record;
  record.PathText = files.ReadChars(kListFileNumber, kPathTextWidth);
  files.ReadChars(kListFileNumber, kIgnoredTextWidth);
  record.Description = files.ReadChars(kListFileNumber, kDescriptionWidth);
  files.ReadChars(kListFileNumber, kIgnoredByteWidth);
  return record;
}

// A field holding a line end or a NUL byte would break the configuration's
// two-line entries: every later read of the file would be out of step.
bool BreaksALine(std::string_view field) {
  // The explicit length 3 keeps the NUL in the search set; without it the view would end before
  // the NUL.
  return field.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void DrawHeader(Console& console, std::string_view conference_name,
                std::string_view dir_list_file) {
  console.SetColour(15);
  console.ClearWindow();
  console.PrintText("", LineEnd::Yes);
  console.PrintText("       ", LineEnd::No);
  console.PrintText(conference_name, LineEnd::No);
  console.PrintText(" - ", LineEnd::No);
  console.PrintText(dir_list_file, LineEnd::Yes);
  console.SetColour(7);
  console.PrintText("", LineEnd::Yes);
}

// Lists every record; returns how many there are.
int ListRecords(Console& console, TextFiles& files) {
  int record_count = 0;
  int page_count = 0;
  while (files.AtEndOfFile(kListFileNumber) == 0) {
    ++record_count;
    ++page_count;
    const DirListRecord record = ReadRecord(files);
    console.PrintInteger(record_count, LineEnd::No);
    console.PrintText("-> ", LineEnd::No);
    console.PrintText(record.Description, LineEnd::No);
    console.PrintText(record.PathText, LineEnd::Yes);
    // The header's text colour is put back after the prompt, or the next page would be listed in
    // 15.
    if (page_count == kRecordsPerPage) {
      console.SetColour(15);
      console.PromptText("More");
      console.SetColour(7);
      page_count = 0;
    }
  }
  return record_count;
}

}  // namespace

void AddDirectories(Program& program, std::string_view conference_name,
                    std::string_view dir_list_file, CountedFile& counted) {
  Console& console = program.console;
  TextFiles& files = program.files;
  DrawHeader(console, conference_name, dir_list_file);
  console.SetTextWindow(5, 24);

  files.OpenFile(kListFileNumber, dir_list_file, FileMode::ForInput);
  const int record_count = ListRecords(console, files);

  for (;;) {
    // The listing or the last pick has moved the read position, so each question starts with the
    // file reopened at record 1. An answer of 0 leaves it open for the close after the loop.
    files.CloseFile(kListFileNumber);
    files.OpenFile(kListFileNumber, dir_list_file, FileMode::ForInput);
    console.SetColour(15);
    const int number = console.PromptInteger("Directory to Add");
    if (number == 0) break;
    if (number > record_count || number < 0) {
      console.Beep();
      continue;
    }
    // Number 3 skips two records, 192 bytes, and leaves the third to ReadRecord.
    for (int skipped = 1; skipped < number; ++skipped)
      files.ReadChars(kListFileNumber, kDirListRecordSize);
    const DirListRecord record = ReadRecord(files);
    if (BreaksALine(record.Description) || BreaksALine(record.PathText)) {
      console.Beep();
      continue;
    }
    if (!AddPathEntry(program, " " + record.Description, record.PathText, counted)) console.Beep();
  }

  files.CloseFile(kListFileNumber);
  console.SetTextWindow(2, 24);
  console.ClearWindow();
}

void AddDirectories(Program& program, std::string_view conference_name,
                    std::string_view dir_list_file) {
  // For callers that keep no count state: what the picks record in it is dropped on return.
  CountedFile counted;
  AddDirectories(program, conference_name, dir_list_file, counted);
}

}  // namespace kelvor
