// Sequential text files under file numbers 1..255: opened for input, output
// or appending, read by line, field, integer field or character count,
// written by text and integer with CR LF line ends. Every failure raises its
// numbered error (console/error.h), reported at the caller's step: every
// operation takes the caller's source location as its last argument.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/error.h"
#include "console/line_end.h"
#include "console/source_location.h"

namespace kelvor {

namespace dos {
class Dos;
struct ResolvedName;
enum class DosError : std::uint16_t;
enum class LinkAtEnd;
}  // namespace dos

class FileSharing;
struct FileStamp;
struct OtherKelvor;

enum class FileMode { ForInput, ForOutput, ForAppend };

// Where a name leads, for a check that opens nothing.
struct NameTarget {
  enum class Kind { File, Nothing, Directory, DriveNotSet, BadName, Device, Other };
  Kind kind = Kind::Nothing;
  std::string host_path;  // where it is or would be; "" when nowhere
  char drive = 0;         // for DriveNotSet: its letter
};

class TextFiles {
 public:
  explicit TextFiles(dos::Dos& dos);
  ~TextFiles();
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  void OpenFile(int number, std::string_view name, FileMode mode,
                std::source_location step = std::source_location::current());
  void CloseFile(int number, std::source_location step = std::source_location::current());
  void WriteText(int number, std::string_view text, LineEnd line_end,
                 std::source_location step = std::source_location::current());
  void WriteInteger(int number, int value, LineEnd line_end,
                    std::source_location step = std::source_location::current());
  std::string ReadLine(int number, std::source_location step = std::source_location::current());
  std::string ReadField(int number, std::source_location step = std::source_location::current());
  short ReadIntegerField(int number, std::source_location step = std::source_location::current());
  std::string ReadChars(int number, int count,
                        std::source_location step = std::source_location::current());
  // -1 at the end (or in front of Ctrl-Z), 0 otherwise.
  short AtEndOfFile(int number, std::source_location step = std::source_location::current());
  void SetFilePosition(int number, std::int32_t position,
                       std::source_location step = std::source_location::current());
  void DeleteFiles(std::string_view name,
                   std::source_location step = std::source_location::current());
  void ChangeDirectory(std::string_view path,
                       std::source_location step = std::source_location::current());

  // A file replaced whole: the number is opened for writing on a new file in
  // the target's own directory (unnamed where the host allows, else a
  // scratch file created exclusively). CommitReplacement flushes it, syncs
  // it and renames it over the target (keeping the target's permission
  // bits). Until then the target is untouched; closing the number any other
  // way (CloseFile, CloseAllFiles) drops the new file and leaves the target
  // as it was. The target may be open for reading meanwhile (it is read to
  // make the new content); open for writing it is "File already open".
  void OpenReplacement(int number, std::string_view target,
                       std::source_location step = std::source_location::current());
  // The same for a file made anew each time: a link of that name is
  // replaced by a plain file, never followed.
  void OpenFreshReplacement(int number, std::string_view target,
                            std::source_location step = std::source_location::current());
  // Appending through a replacement: it starts as a copy of the target up
  // to the point where ForAppend would start writing (nothing for a missing
  // target), so that what is written follows it as an append would; the
  // target itself is untouched until the commit.
  void OpenAppendingReplacement(int number, std::string_view target,
                                std::source_location step = std::source_location::current());
  // Whether what the file opened for writing holds so far ends inside a
  // line: its last byte is neither CR nor LF (false while it is empty).
  bool EndsInsideALine(int number, std::source_location step = std::source_location::current());
  void CommitReplacement(int number, std::source_location step = std::source_location::current());

  // --- Files another kelvor process may change at the same time ------------
  // Opens the file for reading as ForInput does (a missing file is "File
  // not found": nothing is made) and holds an exclusive lock on it until the number is closed: no
  // other kelvor process commits a replacement of it in between. While another holds the lock, it
  // waits, taking keys (a break ends the wait); "Permission denied" when the lock is still held
  // after ten seconds.
  void OpenLocked(int number, std::string_view name,
                  std::source_location step = std::source_location::current());
  // A replacement (OpenReplacement) of the file that OpenLocked holds open
  // under `locked`, by the name that open resolved: no look-up of its own.
  void OpenReplacementOfLocked(int number, int locked,
                               std::source_location step = std::source_location::current());
  // The stamp (StampOf) of what the name of the file that OpenLocked holds
  // open under `locked` leads to now, by the name that open resolved.
  bool StampOfLocked(int locked, FileStamp& out) const;
  // Reading: the rest of the file in one piece, byte for byte (line ends,
  // NUL and Ctrl-Z bytes as they are); the file is then at its end.
  std::string ReadRest(int number, std::source_location step = std::source_location::current());
  // Reading: the next bytes as they are, as ReadRest gives them, but at
  // most `most` of them; fewer only where the file ends.
  std::string ReadBytes(int number, std::size_t most,
                        std::source_location step = std::source_location::current());
  // What tells this content of the file from any other (its inode, change
  // time and size); false for a file that is missing or cannot be looked at.
  bool StampOf(std::string_view name, FileStamp& out) const;
  // Tells other kelvor processes on this machine that this one works on the
  // file, until ReleaseInUse with the mark given (-1 when nothing could be
  // marked). `other` is the id of a process that had told it first: 0 when
  // none had, -1 when one had but did not say which.
  int MarkInUse(std::string_view name, int& other);
  // The same, with the other process's user.
  int MarkInUse(std::string_view name, OtherKelvor& other);
  void ReleaseInUse(int mark);
  // The policy of shared files beneath these (locks, marks, what a
  // replacement keeps), for tests.
  FileSharing& Sharing() { return *sharing_; }

  // What the name leads to through the drive settings.
  NameTarget WhereNameLeads(std::string_view name) const;

  // The host file open under the number; "" for a device or a number that
  // is not open.
  std::string HostPathOf(int number) const;

  // Whether the name is one of the DOS devices (NUL, CON, AUX, PRN, LPT1-3,
  // COM1-4, with any extension).
  bool NamesDevice(std::string_view name) const;

  // Closes every open file, writing out what is buffered; scratch files of
  // replacements not committed are deleted. Used by every end of the program.
  void CloseAllFiles(std::source_location step = std::source_location::current());

  // The value ReadIntegerField gives for a file whose first line is `text`
  // (no file involved).
  static short IntegerFieldValue(std::string_view text,
                                 std::source_location step = std::source_location::current());

 private:
  struct OpenFileRecord;
  OpenFileRecord& Record(int number);
  OpenFileRecord& ReadableRecord(int number);
  OpenFileRecord& WritableRecord(int number);
  // What the name resolves to, for the open that follows.
  dos::ResolvedName CheckOpen(int number, std::string_view name, FileMode mode) const;
  // What a failing operation did to which file, for the error's cause;
  // Describing gives it to be made only when the operation fails.
  // The host's reason for the failure is the fault noted since `mark`,
  // taken when the operation began.
  FileCause NamedCause(FileOperation operation, std::string_view name, std::uint64_t mark) const;
  FileCause NumberedCause(FileOperation operation, int number, std::uint64_t mark) const;
  std::uint64_t FaultMark() const;
  auto Describing(FileOperation operation, std::string_view name) const {
    return
        [this, operation, name, mark = FaultMark()] { return NamedCause(operation, name, mark); };
  }
  auto Describing(FileOperation operation, int number) const {
    return [this, operation, number, mark = FaultMark()] {
      return NumberedCause(operation, number, mark);
    };
  }
  // A read also tells what its file holds, for a read past the end;
  // `counted` for a read of a given number of bytes.
  FileCause ReadCause(int number, bool counted, std::uint64_t mark) const;
  auto DescribingRead(int number, bool counted) const {
    return [this, number, counted, mark = FaultMark()] { return ReadCause(number, counted, mark); };
  }
  void FlushOrClose(int number);
  bool IsOpen(const std::string& full_name, const std::string& host_path) const;
  // Open under a number for writing or appending (a replacement of it
  // included).
  bool IsOpenForWriting(const std::string& full_name, const std::string& host_path) const;
  void OpenReplacementOf(int number, std::string_view target, dos::LinkAtEnd at_end,
                         std::source_location step);
  // Raises `error` with `cause`, and the words of the sharing policy's
  // refusal where it made one.
  [[noreturn]] void RaiseRefused(dos::DosError error, FileCause cause) const;
  // Raises the error of one file's deletion.
  void DeleteOne(dos::DosError error);

  dos::Dos& dos_;
  std::unique_ptr<FileSharing> sharing_;
  std::array<std::unique_ptr<OpenFileRecord>, 256> files_;
};

}  // namespace kelvor
