#include "files/text_files.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "console/error.h"
#include "console/number_text.h"
#include "files/text_file_reading.h"
#include "files/text_file_record.h"
#include "platform/dos/dos.h"
#include "platform/dos/short_names.h"
#include "platform/interruption.h"

namespace kelvor {
struct TextFiles::OpenFileRecord : TextFileRecord {
  using TextFileRecord::TextFileRecord;
  // The last byte written (the copy of an appending replacement included).
  int last_written = -1;
  void PutTracked(std::string_view bytes) {
    if (bytes.empty()) return;
    Put(bytes);
    last_written = static_cast<unsigned char>(bytes.back());
  }
};

namespace {

constexpr int kFirstFileNumber = 1;
constexpr int kLastFileNumber = 255;
// ForAppend looks for a Ctrl-Z this far back from the end.
constexpr std::uint32_t kAppendLookBack = 128;

[[noreturn]] void Raise(dos::DosError error) {
  RaiseError(dos::ErrorNumberOf(error));
}

// An error raised inside the text files is reported at the step of the
// program that called them: the report's address then names the operation's
// own line, not this file's. It carries what was being done to which file,
// as the innermost operation that knew it described it.
template <typename Describe, typename Body>
auto AtStep(const std::source_location& step, Describe&& describe, Body&& body)
    -> decltype(body()) {
  try {
    return body();
  } catch (const ProgramError& failure) {
    FileCause cause =
        failure.Cause().operation != FileOperation::None ? failure.Cause() : describe();
    throw ProgramError(failure.Number(), step, std::move(cause));
  }
}

template <typename Body>
auto AtStep(const std::source_location& step, Body&& body) -> decltype(body()) {
  return AtStep(
      step, [] { return FileCause{}; }, std::forward<Body>(body));
}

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

using Op = FileOperation;

// The last part of a name (after its drive and directories).
std::string_view LastPart(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/");
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (slash == std::string_view::npos && last.size() >= 2 && last[1] == ':') last.remove_prefix(2);
  return last;
}

// Finds where appending starts: the first Ctrl-Z in the last 128 bytes, or
// the end. Only that tail is read.
dos::DosError FindAppendPoint(dos::Dos& dos_, dos::Handle handle, std::uint32_t& start,
                              std::uint32_t& size) {
  if (const dos::DosError error = dos_.Size(handle, size); error != dos::DosError::None)
    return error;
  const std::uint32_t look_back = std::min(size, kAppendLookBack);
  start = size;
  if (look_back > 0) {
    char tail[kAppendLookBack];
    if (const dos::DosError error = dos_.Seek(handle, size - look_back);
        error != dos::DosError::None)
      return error;
    std::size_t got = 0;
    const dos::DosError error = dos_.Read(handle, tail, look_back, got);
    if (error != dos::DosError::None) return dos::DosError::ReadFault;
    const char* found = std::find(tail, tail + got, '\x1A');
    if (found != tail + got) start = size - look_back + static_cast<std::uint32_t>(found - tail);
  }
  return dos::DosError::None;
}

dos::DosError StartAppending(dos::Dos& dos_, TextFileRecord& record) {
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  if (const dos::DosError error = FindAppendPoint(dos_, record.Handle(), start, size);
      error != dos::DosError::None)
    return error;
  if (const dos::DosError error = dos_.Seek(record.Handle(), start); error != dos::DosError::None)
    return error;
  record.StartWritingAt(start, size);
  return dos::DosError::None;
}

// Copies the bytes of an open file in front of its append point.
dos::DosError CopyToAppendPoint(dos::Dos& dos_, dos::Handle source,
                                const std::function<void(std::string_view)>& put) {
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  if (const dos::DosError error = FindAppendPoint(dos_, source, start, size);
      error != dos::DosError::None)
    return error;
  if (const dos::DosError error = dos_.Seek(source, 0); error != dos::DosError::None) return error;
  std::vector<char> piece(64 * 1024);
  std::uint32_t copied = 0;
  while (copied < start) {
    std::size_t got = 0;
    const std::size_t wanted = std::min<std::size_t>(piece.size(), start - copied);
    if (dos_.Read(source, piece.data(), wanted, got) != dos::DosError::None)
      return dos::DosError::ReadFault;
    if (got == 0) break;  // it shrank meanwhile
    put(std::string_view(piece.data(), got));
    copied += static_cast<std::uint32_t>(got);
  }
  return dos::DosError::None;
}

// Runs a step that writes to an open file; after "Disk full" the file is
// closed before the error goes on.
template <typename Record, typename Step>
void ClosingOnDiskFull(dos::Dos& dos, std::unique_ptr<Record>& file, Step step) {
  try {
    step(*file);
  } catch (const ProgramError& failure) {
    if (failure.Number() == error::kDiskFull) {
      // The cause is told while the file is still known.
      FileCause cause{FileOperation::Write, file->FullName(), file->HostPath()};
      dos.Close(file->Handle());
      file.reset();
      throw ProgramError(failure.Number(), failure.Where(), std::move(cause));
    }
    throw;
  }
}

}  // namespace

namespace text_reading {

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

TextFiles::TextFiles(dos::Dos& dos) : dos_(dos) {}

namespace {

// Where on the host a DOS name points, as far as the drive settings say,
// for a name that leads nowhere (a directory on the way is missing): the
// drive's host directory, its current directory unless the name starts at
// the root, and the name's parts. "" when the drive has no host directory.
std::string WhereDosLooks(const dos::Dos& dos, std::string_view name) {
  int drive = dos.CurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'Z') return "";
    drive = letter - 'A';
    name.remove_prefix(2);
  } else if (!name.empty() && name[0] == '/') {
    return std::string(name);  // a host path
  }
  std::string path = dos.DriveRoot(drive);
  if (path.empty()) return "";
  const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
  if (!rooted) {
    path += '/';
    path += dos.CurrentDirectory(drive);
  }
  path += "/";
  path += name;
  std::string tidy;
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !tidy.empty() && tidy.back() == '/') continue;
    tidy.push_back(c);
  }
  return tidy;
}

}  // namespace

FileCause TextFiles::NamedCause(FileOperation operation, std::string_view name) const {
  if (name.empty()) return FileCause{operation, "", "", false};
  const dos::ResolvedName resolved = dos_.Resolve(name);
  const bool device = dos::IsDevice(resolved.kind);
  std::string host_path = resolved.host_path;
  if (host_path.empty() && !device && resolved.error == dos::DosError::PathNotFound)
    host_path = WhereDosLooks(dos_, name);
  return FileCause{operation, std::string(name), std::move(host_path), device};
}

FileCause TextFiles::NumberedCause(FileOperation operation, int number) const {
  if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number]) return FileCause{};
  return FileCause{operation, files_[number]->FullName(), files_[number]->HostPath()};
}

TextFiles::~TextFiles() {
  try {
    CloseAllFiles();
  } catch (const ProgramError&) {
    // Nothing is left to report a failure to.
  }
}

TextFiles::OpenFileRecord& TextFiles::Record(int number) {
  if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number])
    RaiseError(error::kBadFileNameOrNumber);
  return *files_[number];
}

TextFiles::OpenFileRecord& TextFiles::ReadableRecord(int number) {
  OpenFileRecord& record = Record(number);
  if (record.Mode() != FileMode::ForInput) RaiseError(error::kInputPastEndOfFile);
  return record;
}

TextFiles::OpenFileRecord& TextFiles::WritableRecord(int number) {
  OpenFileRecord& record = Record(number);
  if (record.Mode() == FileMode::ForInput) RaiseError(error::kBadFileMode);
  return record;
}

dos::ResolvedName TextFiles::CheckOpen(int number, std::string_view name, FileMode mode) const {
  if (number < kFirstFileNumber || number > kLastFileNumber)
    RaiseError(error::kBadFileNameOrNumber);
  if (name.empty()) RaiseError(error::kBadFileNameOrNumber);
  const dos::ResolvedName resolved = dos_.Resolve(name);
  if (resolved.error == dos::DosError::BadName) RaiseError(error::kBadFileName);
  if (files_[number]) RaiseError(error::kFileAlreadyOpen);
  if (mode != FileMode::ForInput && resolved.error == dos::DosError::None &&
      !dos::IsDevice(resolved.kind) && IsOpen(resolved.full_name, resolved.host_path))
    RaiseError(error::kFileAlreadyOpen);
  return resolved;
}

void TextFiles::OpenFile(int number, std::string_view name, FileMode mode,
                         std::source_location step) {
  AtStep(step, Describing(OpeningFor(mode), name), [&]() -> void {
    const dos::ResolvedName resolved = CheckOpen(number, name, mode);
    const dos::OpenIntent intent = mode == FileMode::ForInput ? dos::OpenIntent::ReadExisting
                                   : mode == FileMode::ForOutput
                                       ? dos::OpenIntent::WriteOrCreate
                                       : dos::OpenIntent::ReadWriteOrCreate;
    dos::OpenedFile opened;
    if (const dos::DosError error = dos_.Open(resolved, intent, opened);
        error != dos::DosError::None)
      Raise(error);
    auto record = std::make_unique<OpenFileRecord>(dos_, opened, mode);
    if (mode == FileMode::ForOutput) record->EmptyAtFirstFlush();
    if (mode == FileMode::ForAppend) {
      const dos::DosError error = StartAppending(dos_, *record);
      if (error != dos::DosError::None) {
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
    CheckOpen(number, name, FileMode::ForInput);
    dos::OpenedFile opened;
    if (const dos::DosError error = dos_.OpenLocked(name, opened); error != dos::DosError::None)
      Raise(error);
    files_[number] = std::make_unique<OpenFileRecord>(dos_, opened, FileMode::ForInput);
  });
}

std::string TextFiles::ReadRest(int number, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number),
                [&]() -> std::string { return ReadableRecord(number).TakeRest(); });
}

void TextFiles::OpenReplacement(int number, std::string_view target, std::source_location step) {
  AtStep(step, Describing(Op::OpenForWriting, target), [&]() -> void {
    const dos::ResolvedName resolved = CheckOpen(number, target, FileMode::ForInput);
    if (resolved.error == dos::DosError::None && !dos::IsDevice(resolved.kind) &&
        IsOpenForWriting(resolved.full_name, resolved.host_path))
      RaiseError(error::kFileAlreadyOpen);
    dos::OpenedFile opened;
    if (const dos::DosError error = dos_.OpenReplacement(resolved, opened);
        error != dos::DosError::None)
      Raise(error);
    auto record = std::make_unique<OpenFileRecord>(dos_, opened, FileMode::ForOutput);
    if (!record->IsDevice()) record->MarkReplacement();
    files_[number] = std::move(record);
  });
}

void TextFiles::OpenAppendingReplacement(int number, std::string_view target,
                                         std::source_location step) {
  AtStep(step, Describing(Op::OpenForAppending, target), [&]() -> void {
    OpenReplacement(number, target);
    OpenFileRecord& record = *files_[number];
    if (record.IsDevice()) return;
    dos::OpenedFile source;
    const dos::DosError opened = dos_.OpenReplaced(record.Handle(), source);
    if (opened == dos::DosError::FileNotFound) return;  // appending makes it
    dos::DosError error = opened;
    if (opened == dos::DosError::None) {
      try {
        error = CopyToAppendPoint(dos_, source.handle,
                                  [&](std::string_view bytes) { record.PutTracked(bytes); });
      } catch (...) {  // an error, or a break while copying
        dos_.Close(source.handle);
        CloseFile(number);
        throw;
      }
      dos_.Close(source.handle);
    }
    if (error != dos::DosError::None) {
      CloseFile(number);
      Raise(error);
    }
  });
}

bool TextFiles::EndsInsideALine(int number, std::source_location step) {
  return AtStep(step, [&]() -> bool {
    const int last = WritableRecord(number).last_written;
    return last >= 0 && last != '\r' && last != '\n';
  });
}

void TextFiles::CommitReplacement(int number, std::source_location step) {
  AtStep(step, Describing(Op::Write, number), [&]() -> void {
    // The commit is short and must not be cut: a break in it would leave
    // the replacement's handle, and a named scratch file, behind.
    const InterruptionsHeld held;
    OpenFileRecord& record = Record(number);
    if (!record.IsReplacement()) {
      CloseFile(number);
      return;
    }
    const dos::Handle handle = record.Handle();
    FileCause cause = NumberedCause(Op::Write, number);
    FlushOrClose(number);
    files_[number].reset();
    if (const dos::DosError error = dos_.CommitReplacement(handle); error != dos::DosError::None) {
      if (error == dos::DosError::OwnerNotKept) cause.owner = dos_.OwnerNameOf(cause.host_path);
      throw ProgramError(dos::ErrorNumberOf(error), std::source_location::current(),
                         std::move(cause));
    }
  });
}

// Writes out the buffer; a failed write closes the file (a replacement's
// scratch file goes with it) before the error is raised.
void TextFiles::FlushOrClose(int number) {
  OpenFileRecord& record = *files_[number];
  try {
    record.Flush();
  } catch (const ProgramError& failure) {
    FileCause cause = NumberedCause(Op::Write, number);
    dos_.Close(record.Handle());
    files_[number].reset();
    throw ProgramError(failure.Number(), failure.Where(), std::move(cause));
  }
}

void TextFiles::CloseFile(int number, std::source_location step) {
  AtStep(step, Describing(Op::Close, number), [&]() -> void {
    if (number < kFirstFileNumber || number > kLastFileNumber || !files_[number]) return;
    OpenFileRecord& record = *files_[number];
    // An uncommitted replacement is dropped, not written.
    if (record.Mode() != FileMode::ForInput && !record.IsReplacement()) FlushOrClose(number);
    const dos::Handle handle = files_[number]->Handle();
    files_[number].reset();
    if (const dos::DosError error = dos_.Close(handle); error != dos::DosError::None) Raise(error);
  });
}

void TextFiles::CloseAllFiles(std::source_location step) {
  AtStep(step, [&]() -> void {
    int first_error = 0;
    for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number) {
      try {
        CloseFile(number);
      } catch (const ProgramError& failure) {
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
    ClosingOnDiskFull(dos_, files_[number], [&](OpenFileRecord& record) {
      record.PutTracked(text);
      if (line_end == LineEnd::Yes) record.PutTracked("\r\n");
    });
  });
}

void TextFiles::WriteInteger(int number, int value, LineEnd line_end, std::source_location step) {
  AtStep(step, Describing(Op::Write, number), [&]() -> void {
    const long long magnitude = std::llabs(static_cast<long long>(value));
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(magnitude);
    text.push_back(' ');
    WriteText(number, text, line_end);
  });
}

std::string TextFiles::ReadLine(int number, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number), [&]() -> std::string {
    return text_reading::ReadLineFrom(ReadableRecord(number));
  });
}

std::string TextFiles::ReadField(int number, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number), [&]() -> std::string {
    return text_reading::ReadFieldFrom(ReadableRecord(number));
  });
}

short TextFiles::ReadIntegerField(int number, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number), [&]() -> short {
    const std::string field = text_reading::ReadIntegerFieldTextFrom(ReadableRecord(number));
    return text_reading::IntegerFieldNumber(field);
  });
}

short TextFiles::IntegerFieldValue(std::string_view text, std::source_location step) {
  return AtStep(step, [&]() -> short {
    std::string line(text);
    line += "\r\n";
    text_reading::TextSource source(line);
    return text_reading::IntegerFieldNumber(text_reading::ReadIntegerFieldTextFrom(source));
  });
}

std::string TextFiles::ReadChars(int number, int count, std::source_location step) {
  return AtStep(step, Describing(Op::Read, number), [&]() -> std::string {
    OpenFileRecord& record = ReadableRecord(number);
    if (count < 0) RaiseError(error::kIllegalFunctionCall);
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    while (out.size() < static_cast<std::size_t>(count)) {
      if (record.Peek() < 0) RaiseError(error::kInputPastEndOfFile);
      // Whole runs at a time, up to a Ctrl-Z.
      const std::string_view run = record.Run();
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
    const std::string_view last = LastPart(name);
    if (!dos::HasWildcard(last)) {
      const dos::ResolvedName resolved = dos_.Resolve(name);
      if (resolved.error == dos::DosError::BadName) RaiseError(error::kBadFileName);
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
      if (IsOpen(match.full_name, match.host_path)) RaiseError(error::kFileAlreadyOpen);
      DeleteOne(dos_.DeleteFound(match));
    }
  });
}

bool TextFiles::NamesDevice(std::string_view name) const {
  const dos::ResolvedName resolved = dos_.Resolve(name);
  return resolved.error == dos::DosError::None && dos::IsDevice(resolved.kind);
}

void TextFiles::DeleteOne(dos::DosError error) {
  if (error == dos::DosError::None) return;
  if (error == dos::DosError::FileNotFound || error == dos::DosError::PathNotFound)
    RaiseError(error::kFileNotFound);
  Raise(error);
}

void TextFiles::ChangeDirectory(std::string_view path, std::source_location step) {
  AtStep(step, Describing(Op::ChangeDirectory, path), [&]() -> void {
    const dos::DosError error = dos_.ChangeDirectory(path);
    if (error == dos::DosError::None) return;
    RaiseError(error == dos::DosError::AccessDenied ? error::kPathFileAccessError
                                                    : error::kPathNotFound);
  });
}

}  // namespace kelvor
