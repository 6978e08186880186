// Replacements: a new content written beside a file and put in its place
// whole at the commit, or not at all.
#include "files/append_point.h"
#include "files/file_sharing.h"
#include "files/text_files_steps.h"
#include "platform/interruption.h"

namespace kelvor {

using namespace text_files_steps;

void TextFiles::OpenReplacement(int number, std::string_view target, std::source_location step) {
  OpenReplacementOf(number, target, dos::LinkAtEnd::Follow, step);
}

void TextFiles::OpenFreshReplacement(int number, std::string_view target,
                                     std::source_location step) {
  OpenReplacementOf(number, target, dos::LinkAtEnd::Replace, step);
}

void TextFiles::OpenReplacementOf(int number, std::string_view target, dos::LinkAtEnd at_end,
                                  std::source_location step) {
  AtStep(step, Describing(Op::OpenForWriting, target), [&]() -> void {
    // Taken before the look-up: its faults are this name's too.
    const std::uint64_t mark = FaultMark();
    const dos::ResolvedName resolved = CheckOpen(number, target, FileMode::ForInput);
    if (resolved.error == dos::DosError::None && !dos::IsDevice(resolved.kind) &&
        IsOpenForWriting(resolved.full_name, resolved.host_path))
      RaiseError(error::kFileAlreadyOpen);
    dos::OpenedFile opened;
    if (const dos::DosError error = dos_.OpenReplacement(resolved, opened, at_end);
        error != dos::DosError::None)
      RaiseRefused(error, NamedCause(Op::OpenForWriting, target, mark));
    auto record = std::make_unique<OpenFileRecord>(dos_, opened, FileMode::ForOutput);
    if (!record->IsDevice()) record->MarkReplacement();
    files_[number] = std::move(record);
  });
}

void TextFiles::OpenReplacementOfLocked(int number, int locked, std::source_location step) {
  AtStep(step, Describing(Op::OpenForWriting, locked), [&]() -> void {
    if (number < kFirstFileNumber || number > kLastFileNumber)
      RaiseError(error::kBadFileNameOrNumber);
    if (files_[number]) RaiseError(error::kFileAlreadyOpen);
    const dos::ResolvedName& resolved = Record(locked).resolved;
    if (IsOpenForWriting(resolved.full_name, resolved.host_path))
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
        // Dropped without a report of its own: a failed close must not
        // take the place of what is on its way out.
        dos_.Close(source.handle);
        dos_.Close(record.Handle());
        files_[number].reset();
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
    const std::uint64_t mark = FaultMark();
    FileCause cause = NumberedCause(Op::Write, number, mark);
    FlushOrClose(number);
    files_[number].reset();
    if (const dos::DosError error = dos_.CommitReplacement(handle); error != dos::DosError::None) {
      cause.fault = dos_.HostFaultSince(mark);
      RaiseRefused(error, std::move(cause));
    }
  });
}

}  // namespace kelvor
