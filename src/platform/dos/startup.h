// Where the drives come from at the start: KELVOR_DRIVE_<LETTER> in the
// environment, then the settings file ($XDG_CONFIG_HOME/kelvor/drives). Every
// mount is checked before it is used; a bad one is named and left out, so a
// wrong setting shows at the start and not later as a "Drive Error". The DOS
// layer is then handed only the good mounts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace kelvor::startup {

// KELVOR_DRIVE_<LETTER> for every letter that is set and not empty.
std::map<char, std::string> MountsInEnvironment();

// The settings file's text, "" when it is not there; a file that is there and
// cannot be read is a warning that gives the reason.
std::string ReadSettingsFile(const std::string& file_name, std::vector<std::string>& warnings);

// Lines such as "C: /srv/bbs" (the letter in either case). A '#' at the start
// of a line or after a blank begins a comment, so "/srv/bbs#2" stays a path;
// blank lines are skipped. A line of another form, and a letter set a second
// time (the later line wins), are warnings naming `file_name` and the line.
std::map<char, std::string> ParseDriveSettingsFile(std::string_view text,
                                                   const std::string& file_name,
                                                   std::vector<std::string>& warnings);

// "~" and "~/..." become $HOME and below it; anything else stays.
std::string ExpandHome(const std::string& path, const std::string& home);

// Why a mount cannot be used ("no such directory", "not a directory", "not an
// absolute path", a "~" left unexpanded), or nothing when it can.
// `directory` is already expanded.
std::optional<std::string> MountProblem(dos::HostFileSystem& host, const std::string& directory);

// What the start-up check works from: the environment's mounts win over the
// file's.
struct DriveSources {
  std::map<char, std::string> environment;
  std::string file_text;  // the settings file, empty when there is none
  std::string file_name;
  std::string home;
};

struct CheckedDrives {
  dos::DriveSettings settings;        // the good mounts; C: is "/" when none is set
  std::vector<std::string> warnings;  // each a whole line, "kelvor: ..."
};

CheckedDrives CheckDriveSettings(dos::HostFileSystem& host, const DriveSources& sources);

// The chooser offers drives up to the first letter that is not one: a mount
// after such a gap is never offered. One warning naming them, if any.
std::optional<std::string> HiddenDrivesWarning(const dos::Dos& dos);

struct DrivesAtStart {
  dos::DriveSettings settings;
  std::vector<std::string> warnings;  // handed back for the end
  bool break_pressed = false;         // Ctrl+C while the warnings stood
};

// The drive settings of this process, checked; every warning is written to
// stderr (and, on a terminal, left readable for a moment, in which Ctrl+C
// is a break) before the screen opens.
DrivesAtStart DriveSettingsAtStart();

// After the end, with the terminal given back: the warnings again when stderr
// is a terminal, where the program's screen covered them. Where stderr goes
// to a file they stand there once already.
void RepeatWarningsAtEnd(const std::vector<std::string>& warnings);

}  // namespace kelvor::startup
