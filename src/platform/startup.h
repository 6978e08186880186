// Where the drives come from at the start: KELVOR_DRIVE_<LETTER> in the
// environment, then the settings file ($XDG_CONFIG_HOME/kelvor/drives). Every
// mount is checked before it is used; a bad one is named and left out, so a
// wrong setting shows at the start and not later as a "Drive Error".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace kelvor::dos {

// Lines such as "C: /srv/bbs" (the letter in either case); blank lines and
// lines starting with '#' are skipped. A line of another form is a warning
// naming `file_name` and the line number.
std::map<char, std::string> ParseDriveSettingsFile(std::string_view text,
                                                   const std::string& file_name,
                                                   std::vector<std::string>& warnings);

// "~" and "~/..." become $HOME and below it; anything else stays.
std::string ExpandHome(const std::string& path, const std::string& home);

// Why a mount cannot be used ("no such directory", "not a directory", "not an
// absolute path"), or nothing when it can. `directory` is already expanded.
std::optional<std::string> MountProblem(HostFileSystem& host, const std::string& directory);

// What the start-up check works from: the environment's mounts win over the
// file's.
struct DriveSources {
  std::map<char, std::string> environment;
  std::string file_text;  // the settings file, empty when there is none
  std::string file_name;
  std::string home;
};

struct CheckedDrives {
  DriveSettings settings;             // the good mounts; C: is "/" when none is set
  std::vector<std::string> warnings;  // each a whole line, "kelvor: ..."
};

CheckedDrives CheckDriveSettings(HostFileSystem& host, const DriveSources& sources);

// The chooser offers drives up to the first letter that is not one: a mount
// after such a gap is never offered. One warning naming them, if any.
std::optional<std::string> HiddenDrivesWarning(const Dos& dos);

// The drive settings of this process, checked; every warning is written to
// stderr (and, on a terminal, left readable for a moment) before the screen
// opens.
DriveSettings DriveSettingsAtStart();

}  // namespace kelvor::dos
