#include "conference/conference_list.h"

#include <string>

#include "conference/conference_files.h"

namespace kelvor {

namespace {

// What fails on CNAMES, or on the path that leads to it, was read from
// KELVOR.DAT: the report names that file, where INIT puts the path right.
template <typename Step>
auto NamedInLocationFile(const std::string& location_file, const std::string& cnames_host,
                         Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const ProgramError& failure) {
    const FileCause& cause = failure.Cause();
    const bool opening = cause.operation == FileOperation::OpenForReading;
    if (!opening && (cnames_host.empty() || cause.host_path != cnames_host)) throw;
    FileCause named = cause;
    named.named_in = location_file;
    throw ProgramError(failure.Number(), failure.Where(), std::move(named));
  }
}

}  // namespace

int BuildConferenceList(TextFiles& files) {
  files.OpenFile(kReaderFileNumber, kCnamesLocationFile, FileMode::ForInput);
  const std::string cnames_path = files.ReadLine(kReaderFileNumber);
  const std::string location_file = files.HostPathOf(kReaderFileNumber);
  files.CloseFile(kReaderFileNumber);

  NamedInLocationFile(location_file, "",
                      [&] { files.OpenFile(kReaderFileNumber, cnames_path, FileMode::ForInput); });
  const std::string cnames_host = files.HostPathOf(kReaderFileNumber);
  // The new list replaces the old one whole, as the configuration is
  // replaced: a break or a failure leaves the old list, and another kelvor
  // in this directory never reads half of one. A link of its name is
  // replaced, not followed: the list is made anew anyway.
  files.OpenFreshReplacement(kListFileNumber, kConferenceListFile);

  const int count = NamedInLocationFile(location_file, cnames_host, [&] {
    return ExtractConferences(files, kReaderFileNumber, kListFileNumber);
  });

  files.CloseFile(kReaderFileNumber);
  files.CommitReplacement(kListFileNumber);
  return count;
}

int ExtractConferences(TextFiles& files, int cnames, int list) {
  int count = 0;
  // The end is looked for only in front of a block: a block cut short is
  // an error end, not a shorter list.
  while (files.AtEndOfFile(cnames) == 0) {
    files.WriteText(list, files.ReadLine(cnames), LineEnd::Yes);
    for (int item = 0; item < kDroppedFieldsBeforeItem30; ++item) files.ReadField(cnames);
    files.WriteText(list, files.ReadLine(cnames), LineEnd::Yes);
    files.WriteText(list, files.ReadLine(cnames), LineEnd::Yes);
    for (int item = 0; item < kDroppedFieldsAfterItem31; ++item) files.ReadField(cnames);
    ++count;
  }
  return count;
}

}  // namespace kelvor
