/*
 * Carries out the operations on numbered text files. A file number is an index into files_, and an
 * empty slot is a free number. An open checks the number and the name, opens through the DOS layer
 * and fills the slot last; reads, writes and moves then fetch the record by number and check its
 * mode. Operations that can raise run inside AtStep, which puts the caller's step on the error and
 * adds a cause if it has none yet. CloseFile writes out what is buffered, but drops a replacement;
 * a failed flush or a full disk also frees the number.
 */
#include "files/text_files.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "console/error.h"
#include "console/number_text.h"
#include "files/append_point.h"
#include "files/file_sharing.h"
#include "files/name_parts.h"
#include "files/text_file_reading.h"
#include "files/text_file_record.h"
#include "files/text_files_steps.h"
#include "platform/dos/dos.h"
#include "platform/dos/short_names.h"
#include "platform/interruption.h"

namespace kelvor {

using namespace text_files_steps;

namespace {

// Appending leaves the switch by break, so the return below it serves every value not returned
// inside and the function cannot run off its end.
FileOperation OpeningFor(FileMode mode) {
  switch (mode) {
    case FileMode::ForInput:
      return FileOperation::OpenForReading;
    case FileMode::ForOutput:
      return FileOperation::OpenForWriting;
    case FileMode::ForAppend:
      break;
  }
  return FileOperation::OpenForAppending;
}

// Runs a step that writes to an open file; after "Disk full" the file is
// closed before the error goes on.
template <typename Record, typename Step>
void ClosingOnDiskFull(dos::Dos& dos, std::unique_ptr<Record>& file, Step step) {
  // Taken before the step runs, so that HostFaultSince below looks only at faults noted during
  // this step.
  const std::uint64_t mark = dos.HostFaultMark();
  try {
    step(*file);
  } catch (const ProgramError& failure) {
    // Any other error is passed on unchanged and leaves the file open under its number.
    if (failure.Number() == error::kDiskFull) {
      // The cause is told while the file is still known.
      FileCause cause{FileOperation::Write, file->FullName(), file->HostPath()};
      // Read before the close, which could note a fault of its own.
      cause.fault = dos.HostFaultSince(mark);
      dos.Close(file->Handle());
      file.reset();
      // This cause already names an operation, so AtStep keeps it. A description made there would
      // come too late, as the slot is empty by then.
      throw ProgramError(failure.Number(), failure.Where(), std::move(cause));
    }
    throw;
  }
}

}  // namespace

namespace text_reading {

// A field in which no number is found counts as 0; one that cannot be rounded to an integer raises
// overflow. For a field of blanks alone find_first_not_of gives npos, and the min turns that into
// the field's size: remove_prefix must not be asked for more than there is.
short IntegerFieldNumber(std::string_view field) {
  // The only blanks in a field are its LF bytes: blanks of the number, passed
  // over in front of it and between its digits as the number reading does.
  field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
  const auto scanned = ScanNumber(field, BlanksInside::Ignored);
  if (!scanned) return 0;
  const auto value = RoundToInteger(scanned->value);
  if (!value) RaiseError(error::kOverflow);
  return *value;
}

}  // namespace text_reading

// The DOS layer is held by reference and used again when the destructor closes the files, so it
// must outlive this object.
TextFiles::TextFiles(dos::Dos& dos) : dos_(dos), sharing_(std::make_unique<FileSharing>(dos)) {}

// An error must not leave a destructor, as that would end the program. CloseAllFiles raises only
// after it has tried every number, so dropping its error here skips no file.
TextFiles::~TextFiles() {
  try {
    CloseAllFiles();
  } catch (const ProgramError&) {
    // Nothing is left to report a failure to.
  }
}

TextFiles::OpenFileRecord& TextFiles::Record(int number) {
  // The range is tested first, so files_ is not indexed with a number outside it. The array has
  // 256 slots, and slot 0 is refused here like 256 or -1.
  if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number])
    RaiseError(error::kBadFileNameOrNumber);
  return *files_[number];
}

TextFiles::OpenFileRecord& TextFiles::ReadableRecord(int number) {
  OpenFileRecord& record = Record(number);
  // Reading from a file open for writing is told as input past the end, not as a bad mode;
  // AtEndOfFile makes its own check because it reports the bad mode.
  if (record.Mode() != FileMode::ForInput) RaiseError(error::kInputPastEndOfFile);
  return record;
}

TextFiles::OpenFileRecord& TextFiles::WritableRecord(int number) {
  OpenFileRecord& record = Record(number);
  if (record.Mode() == FileMode::ForInput) RaiseError(error::kBadFileMode);
  return record;
}

// The order of the checks decides which error wins when several apply: number, empty name,
// malformed name, number in use, file in use. Other look-up errors are not raised but stay in the
// result, for the open that follows to deal with.
dos::ResolvedName TextFiles::CheckOpen(int number, std::string_view name, FileMode mode) const {
  if (number < kFirstFileNumber || number > kLastFileNumber)
    RaiseError(error::kBadFileNameOrNumber);
  if (name.empty()) RaiseError(error::kBadFileNameOrNumber);
  const dos::ResolvedName resolved = dos_.Resolve(name);
  if (resolved.error == dos::DosError::BadName) RaiseError(error::kBadFileName);
  if (files_[number]) RaiseError(error::kFileAlreadyOpen);
  // Input skips this check, so one file can be read under several numbers. The replacement and
  // locked opens pass ForInput for the same reason; a replacement then makes a narrower check of
  // its own, for writers only.
  if (mode != FileMode::ForInput && resolved.error == dos::DosError::None &&
      !dos::IsDevice(resolved.kind) && IsOpen(resolved.full_name, resolved.host_path))
    RaiseError(error::kFileAlreadyOpen);
  return resolved;
}

void TextFiles::OpenFile(int number, std::string_view name, FileMode mode,
                         std::source_location step) {
  AtStep(step, Describing(OpeningFor(mode), name), [&]() -> void {
    // Taken before the look-up: its faults are this name's too.
    const std::uint64_t mark = FaultMark();
    const dos::ResolvedName resolved = CheckOpen(number, name, mode);
    const dos::OpenIntent intent = mode == FileMode::ForInput ? dos::OpenIntent::ReadExisting
                                   : mode == FileMode::ForOutput
                                       ? dos::OpenIntent::WriteOrCreate
                                       : dos::OpenIntent::ReadWriteOrCreate;
    dos::OpenedFile opened;
    if (const dos::DosError error = dos_.Open(resolved, intent, opened);
        error != dos::DosError::None)
      RaiseRefused(error, NamedCause(OpeningFor(mode), name, mark));
    auto record = std::make_unique<OpenFileRecord>(dos_, opened, mode);
    if (mode == FileMode::ForOutput) record->EmptyAtFirstFlush();
    if (mode == FileMode::ForAppend) {
      const dos::DosError error = StartAppending(dos_, *record);
      if (error != dos::DosError::None) {
        // The record is not in files_ yet, so CloseFile could not reach this handle. The number
        // stays free.
        dos_.Close(opened.handle);
        Raise(error);
      }
    }
    files_[number] = std::move(record);
  });
}

void TextFiles::OpenLocked(int number, std::string_view name, std::source_location step) {
  AtStep(step, Describing(Op::OpenForReading, name), [&]() -> void {
    // The file may be open under another number (its replacement among
    // them): the lock is about other processes.
    // Taken before the look-up: its faults are this name's too.
    const std::uint64_t mark = FaultMark();
    dos::ResolvedName resolved = CheckOpen(number, name, FileMode::ForInput);
    dos::OpenedFile opened;
    if (const dos::DosError error = sharing_->OpenLocked(resolved, opened);
        error != dos::DosError::None)
      RaiseRefused(error, NamedCause(Op::OpenForReading, name, mark));
    files_[number] = std::make_unique<OpenFileRecord>(dos_, opened, FileMode::ForInput);
    // Stored only after the open, which still needs it. OpenReplacementOfLocked and StampOfLocked
    // use it instead of the name, so a ChangeDirectory in between does not make them resolve a
    // relative name anew.
    files_[number]->resolved = std::move(resolved);
  });
}

std::string TextFiles::ReadRest(int number, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number),
                [&]() -> std::string { return ReadableRecord(number).TakeRest(); });
}

std::string TextFiles::ReadBytes(int number, std::size_t most, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number),
                [&]() -> std::string { return ReadableRecord(number).TakeUpTo(most); });
}

// Writes out the buffer; a failed write closes the file (a replacement's
// scratch file goes with it) before the error is raised.
void TextFiles::FlushOrClose(int number) {
  // The slot must be filled: the callers check the number first. After a failure the record is
  // gone, so they must not touch a reference to it.
  OpenFileRecord& record = *files_[number];
  const std::uint64_t mark = FaultMark();
  try {
    record.Flush();
  } catch (const ProgramError& failure) {
    FileCause cause = NumberedCause(Op::Write, number, mark);
    dos_.Close(record.Handle());
    files_[number].reset();
    // The cause says Write, and AtStep keeps it, so a flush that fails during CloseFile is
    // reported as a failed write and not as a failed close.
    throw ProgramError(failure.Number(), failure.Where(), std::move(cause));
  }
}

void TextFiles::CloseFile(int number, std::source_location step) {
  AtStep(step, Describing(Op::Close, number), [&]() -> void {
    // Closing a number that is out of range or not open is no error, which lets CloseAllFiles run
    // through every number without asking.
    if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number]) return;
    OpenFileRecord& record = *files_[number];
    // An uncommitted replacement is dropped, not written.
    if (record.Mode() != FileMode::ForInput && !record.IsReplacement()) FlushOrClose(number);
    // Copied out because the record is destroyed before the close. The number is thus free even
    // when the close fails.
    const dos::Handle handle = files_[number]->Handle();
    // Told while the file is still known: the number is free after this.
    const std::uint64_t mark = FaultMark();
    FileCause cause = NumberedCause(Op::Close, number, mark);
    files_[number].reset();
    if (const dos::DosError error = dos_.Close(handle); error != dos::DosError::None) {
      // The cause was built before the close and could not hold its fault, so the fault is filled
      // in now, from the same mark.
      cause.fault = dos_.HostFaultSince(mark);
      throw ProgramError(dos::ErrorNumberOf(error), std::source_location::current(),
                         std::move(cause));
    }
  });
}

void TextFiles::CloseAllFiles(std::source_location step) {
  AtStep(step, [&]() -> void {
    int first_error = 0;
    for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number) {
      try {
        CloseFile(number);
      } catch (const ProgramError& failure) {
        // Only the first failure is kept, and the loop goes on. If numbers 3 and 7 both fail, 8 to
        // 255 are still closed and the error of 3 is raised at the end.
        if (first_error == 0) first_error = failure.Number();
      }
    }
    if (first_error != 0) RaiseError(first_error);
  });
}

void TextFiles::WriteText(int number, std::string_view text, LineEnd line_end,
                          std::source_location step) {
  AtStep(step, Describing(Op::Write, number), [&]() -> void {
    WritableRecord(number);  // raises unless the number is open for writing
    // The slot is passed rather than the record, because after a full disk the slot itself has to
    // be emptied.
    ClosingOnDiskFull(dos_, files_[number], [&](OpenFileRecord& record) {
      record.PutTracked(text);
      // Goes through PutTracked like the text, so that EndsInsideALine sees the LF as the last
      // byte. Empty text with a line end writes just CR LF.
      if (line_end == LineEnd::Yes) record.PutTracked("\r\n");
    });
  });
}

void TextFiles::WriteInteger(int number, int value, LineEnd line_end, std::source_location step) {
  AtStep(step, Describing(Op::Write, number), [&]() -> void {
    // Widened first, since the magnitude of the lowest int, 2147483648 for 32 bits, does not fit
    // an int. The sign or a blank goes in front and a blank behind: 5 becomes " 5 " and -5 becomes
    // "-5 ".
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(magnitude);
    text.push_back(' ');
    WriteText(number, text, line_end);
  });
}

std::string TextFiles::ReadLine(int number, std::source_location step) {
  return AtStep(step, DescribingRead(number, false), [&]() -> std::string {
    return text_reading::ReadLineFrom(ReadableRecord(number));
  });
}

std::string TextFiles::ReadField(int number, std::source_location step) {
  return AtStep(step, DescribingRead(number, false), [&]() -> std::string {
    return text_reading::ReadFieldFrom(ReadableRecord(number));
  });
}

short TextFiles::ReadIntegerField(int number, std::source_location step) {
  return AtStep(step, DescribingRead(number, false), [&]() -> short {
    const std::string field = text_reading::ReadIntegerFieldTextFrom(ReadableRecord(number));
    return text_reading::IntegerFieldNumber(field);
  });
}

short TextFiles::IntegerFieldValue(std::string_view text, std::source_location step) {
  return AtStep(step, [&]() -> short {
    std::string line(text);
    // The text gets the line end it would have in a file and then takes the same path as in
    // ReadIntegerField, so value and overflow agree with a real read.
    line += "\r\n";
    text_reading::TextSource source(line);
    return text_reading::IntegerFieldNumber(text_reading::ReadIntegerFieldTextFrom(source));
  });
}

std::string TextFiles::ReadChars(int number, int count, std::source_location step) {
  return AtStep(step, DescribingRead(number, true), [&]() -> std::string {
    OpenFileRecord& record = ReadableRecord(number);
    if (count < 0) RaiseError(error::kIllegalFunctionCall);
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    while (out.size() < static_cast<std::size_t>(count)) {
      // The count is met in full or the read fails: characters already consumed are not handed
      // back when the end comes early. A count of 0 never gets here and succeeds even at the end.
      if (record.Peek() < 0) RaiseError(error::kInputPastEndOfFile);
      // Whole runs at a time, up to a Ctrl-Z.
      const std::string_view run = record.Run();
      // First cut to what is still missing, then to the part before a Ctrl-Z. With 10 wanted and a
      // run of "abcd", Ctrl-Z, "ef", the length is 7, then 4; the next round stops at the Ctrl-Z
      // and raises.
      std::size_t length = std::min(run.size(), static_cast<std::size_t>(count) - out.size());
      length = static_cast<std::size_t>(
          std::find(run.begin(), run.begin() + static_cast<long>(length), '\x1A') - run.begin());
      out.append(run.data(), length);
      record.Consume(length);
    }
    return out;
  });
}

short TextFiles::AtEndOfFile(int number, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number), [&]() -> short {
    OpenFileRecord& record = Record(number);
    if (record.Mode() != FileMode::ForInput) RaiseError(error::kBadFileMode);
    return record.Peek() < 0 ? -1 : 0;
  });
}

void TextFiles::SetFilePosition(int number, std::int32_t position, std::source_location step) {
  AtStep(step, Describing(Op::Position, number), [&]() -> void {
    Record(number);  // raises unless the number is open
    // Positions count from 1, so 1 is offset 0. Refusing anything lower also keeps the subtraction
    // below from wrapping to a huge unsigned offset.
    if (position < 1) RaiseError(error::kBadRecordNumber);
    ClosingOnDiskFull(dos_, files_[number], [&](OpenFileRecord& record) {
      record.MoveTo(static_cast<std::uint32_t>(position - 1));
    });
  });
}

bool TextFiles::IsOpen(const std::string& full_name, const std::string& host_path) const {
  return std::any_of(files_.begin(), files_.end(), [&](const auto& record) {
    return record && record->IsFile(full_name, host_path);
  });
}

bool TextFiles::IsOpenForWriting(const std::string& full_name, const std::string& host_path) const {
  return std::any_of(files_.begin(), files_.end(), [&](const auto& record) {
    return record && record->Mode() != FileMode::ForInput && record->IsFile(full_name, host_path);
  });
}

void TextFiles::DeleteFiles(std::string_view name, std::source_location step) {
  AtStep(step, Describing(Op::Delete, name), [&]() -> void {
    if (name.empty()) RaiseError(error::kFileNotFound);
    const std::string_view last = LastPartOfName(name);
    if (!dos::HasWildcard(last)) {
      const dos::ResolvedName resolved = dos_.Resolve(name);
      if (resolved.error == dos::DosError::BadName) RaiseError(error::kBadFileName);
      // Only a plain file can be deleted by name: a directory or a device is reported as not
      // found, just like a name that leads nowhere.
      if (resolved.error != dos::DosError::None || resolved.kind != dos::EntryKind::File)
        RaiseError(error::kFileNotFound);
      if (IsOpen(resolved.full_name, resolved.host_path)) RaiseError(error::kFileAlreadyOpen);
      DeleteOne(dos_.Delete(resolved.full_name));
      return;
    }
    std::vector<dos::DirectoryEntry> matches;
    const dos::DosError found = dos_.FindMatching(name, 0, matches);
    if (found == dos::DosError::BadName) RaiseError(error::kBadFileName);
    if (found != dos::DosError::None) RaiseError(error::kFileNotFound);
    // By host path: deleting one entry renumbers the aliases of its neighbours.
    for (const dos::DirectoryEntry& match : matches) {
      // Each match is checked just before its own deletion, so an open file stops the loop midway.
      // If the second of three matches is open, the first is already gone and the third stays.
      if (IsOpen(match.full_name, match.host_path)) RaiseError(error::kFileAlreadyOpen);
      DeleteOne(dos_.DeleteFound(match));
    }
  });
}

bool TextFiles::NamesDevice(std::string_view name) const {
  const dos::ResolvedName resolved = dos_.Resolve(name);
  // A name that does not resolve is simply no device; its error is not raised here.
  return resolved.error == dos::DosError::None && dos::IsDevice(resolved.kind);
}

void TextFiles::DeleteOne(dos::DosError error) {
  if (error == dos::DosError::None) return;
  // A missing path is folded into "File not found", so a file that vanishes after the look-up
  // gives the same error as one that was never there.
  if (error == dos::DosError::FileNotFound || error == dos::DosError::PathNotFound)
    RaiseError(error::kFileNotFound);
  Raise(error);
}

void TextFiles::ChangeDirectory(std::string_view path, std::source_location step) {
  AtStep(step, Describing(Op::ChangeDirectory, path), [&]() -> void {
    const dos::DosError error = dos_.ChangeDirectory(path);
    if (error == dos::DosError::None) return;
    // Only a refused access keeps an error of its own; every other failure, a malformed path
    // included, becomes "Path not found".
    RaiseError(error == dos::DosError::AccessDenied ? error::kPathFileAccessError
                                                    : error::kPathNotFound);
  });
}

}  // namespace kelvor
