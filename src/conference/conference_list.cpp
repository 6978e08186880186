#include "conference/conference_list.h"

#include <string>

#include "conference/conference_files.h"

namespace kelvor {

int BuildConferenceList(TextFiles& files) {
  files.OpenFile(kReaderFileNumber, kCnamesLocationFile, FileMode::ForInput);
  const std::string cnames_path = files.ReadLine(kReaderFileNumber);
  files.CloseFile(kReaderFileNumber);

  files.OpenFile(kReaderFileNumber, cnames_path, FileMode::ForInput);
  // Opening for appending first makes the delete succeed when there is no
  // earlier list.
  files.OpenFile(kListFileNumber, kConferenceListFile, FileMode::ForAppend);
  files.CloseFile(kListFileNumber);
  files.DeleteFiles(kConferenceListFile);
  files.OpenFile(kListFileNumber, kConferenceListFile, FileMode::ForAppend);

  const int count = ExtractConferences(files, kReaderFileNumber, kListFileNumber);

  files.CloseFile(kReaderFileNumber);
  files.CloseFile(kListFileNumber);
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
