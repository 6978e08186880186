/*
 * Turns the environment and the settings file into a checked set of drive mounts before the screen
 * opens. DriveSettingsAtStart drives it: it gathers the sources, has CheckDriveSettings parse,
 * merge and probe them on the host, then builds a trial Dos from the result to see which letters
 * lie behind a gap. Trouble travels as warning lines in one growing list and not as an error, so a
 * bad line or mount costs only itself. That list goes to stderr, decides whether the start pauses,
 * and is handed back so that RepeatWarningsAtEnd can show it again.
 */
#include "platform/dos/startup.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/capitals.h"
#include "platform/error_output.h"

namespace kelvor::startup {
namespace {

using dos::DriveSettings;
using dos::HostFileSystem;

constexpr int kWarningPauseMilliseconds = 2000;

std::string DriveName(char letter) {
  return std::string(1, letter) + ":";
}

// An unset variable and an empty one look the same to the callers, which test only empty(). The
// text is copied, since getenv's storage may change when the environment does.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The line up to its comment: a '#' at its start or after a blank.
std::string_view WithoutComment(std::string_view line) {
  // A '#' inside a word does not end the search: in "C: /srv/bbs#2 # old" the first one follows an
  // 's' and is passed over, the second follows a blank and cuts the line there.
  for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
    if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return line.substr(0, at);
  }
  return line;
}

std::string_view Trimmed(std::string_view text) {
  // '\r' counts as a blank because lines are split at '\n' alone: in a file with CRLF line ends it
  // would otherwise become the last character of the directory.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "C: /srv/bbs" -> ('C', "/srv/bbs"); nothing for any other form.
std::optional<std::pair<char, std::string>> MountLine(std::string_view line) {
  // The size test comes first, as it also keeps line[1] within the line.
  if (line.size() < 3 || line[1] != ':') return std::nullopt;
  const char letter = Capital(line[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  const std::string_view directory = Trimmed(line.substr(2));
  if (directory.empty()) return std::nullopt;
  return std::pair(letter, std::string(directory));
}

// $XDG_CONFIG_HOME/kelvor/drives, or ~/.config/kelvor/drives; "" when
// neither can be named.
std::string SettingsFileName(const std::string& home) {
  const std::string config_home = Variable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over like an unset one: it would name another file for
  // each working directory.
  if (!config_home.empty() && config_home.front() == '/') return config_home + "/kelvor/drives";
  if (home.empty()) return std::string();
  return home + "/.config/kelvor/drives";
}

std::string Unreadable(const std::string& file_name, int error) {
  return "kelvor: " + file_name + ": cannot be read (" + std::strerror(error) + "); ignored";
}

constexpr unsigned char kControlC = 0x03;

// Whether the bytes typed hold Ctrl+C. Reads only what is there.
bool TypedControlC(int fd) {
  unsigned char typed[64];
  // The one caller polls first, so this read finds input waiting. A failed read gives -1, the loop
  // does not run, and the answer is false.
  const ssize_t count = ::read(fd, typed, sizeof typed);
  for (ssize_t at = 0; at < count; ++at) {
    if (typed[at] == kControlC) return true;
  }
  return false;
}

// Waits for a key or the pause, whichever comes first, so that warnings are
// read before the screen covers them. The key is dropped; Ctrl+C is the
// break, as it is once the screen is open: the terminal is told not to make
// it a SIGINT, which would end this program and the shell that waits for it.
// Ctrl+Z and Ctrl+\ keep their signals. Returns whether Ctrl+C was typed.
bool PauseAfterWarnings() {
  if (::isatty(STDERR_FILENO) == 0) return false;
  // With no keyboard on stdin no key can end the pause: poll without descriptors simply sleeps for
  // its full time.
  if (::isatty(STDIN_FILENO) == 0) {
    ::poll(nullptr, 0, kWarningPauseMilliseconds);
    return false;
  }
  termios saved{};
  // Without the saved settings there would be nothing to restore, so the terminal is left alone
  // and the pause is skipped.
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios raw = saved;
  // Without ICANON one key arrives at once, with no Enter after it. ISIG stays set, which is what
  // keeps the other signal keys working.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  pollfd input{STDIN_FILENO, POLLIN, 0};
  bool control_c = false;
  // A timeout (0) and an interrupted wait (-1) both skip the read, which with VMIN at 1 would
  // block until a key came. After the read the flush drops whatever else was typed, so it does not
  // reach the program as its first keys.
  if (::poll(&input, 1, kWarningPauseMilliseconds) > 0) {
    control_c = TypedControlC(STDIN_FILENO);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return control_c;
}

}  // namespace

std::map<char, std::string> MountsInEnvironment() {
  std::map<char, std::string> mounts;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string value = Variable((std::string("KELVOR_DRIVE_") + letter).c_str());
    // An empty value is left out here, so it cannot override the settings file's mount for that
    // letter.
    if (!value.empty()) mounts[letter] = value;
  }
  return mounts;
}

std::string ReadSettingsFile(const std::string& file_name, std::vector<std::string>& warnings) {
  if (file_name.empty()) return std::string();
  const int file = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    // No file at all is an ordinary start and stays silent; other failures are reported.
    if (errno != ENOENT) warnings.push_back(Unreadable(file_name, errno));
    return std::string();
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      warnings.push_back(Unreadable(file_name, errno));
      // What was read before the failure goes too: the text may stop in the middle of a line, and
      // a path cut short could name another directory.
      text.clear();
      break;
    }
  }
  ::close(file);
  return text;
}

std::map<char, std::string> ParseDriveSettingsFile(std::string_view text,
                                                   const std::string& file_name,
                                                   std::vector<std::string>& warnings) {
  std::map<char, std::string> mounts;
  std::map<char, int> line_of_letter;
  const auto warn = [&](int line_number, const std::string& what) {
    warnings.push_back("kelvor: " + file_name + ":" + std::to_string(line_number) + ": " + what);
  };
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // The comment goes before the trimming, so that the blanks in front of a '#' are trimmed as
    // well. A line holding only a comment ends up empty and is skipped below.
    const std::string_view line = Trimmed(WithoutComment(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines are skipped, so the numbers in the warnings match those an editor
    // shows.
    ++line_number;
    if (line.empty()) continue;
    const auto mount = MountLine(line);
    if (!mount) {
      warn(line_number, "not a drive setting such as \"C: /srv/bbs\"; ignored");
      continue;
    }
    const auto [letter, directory] = *mount;
    if (const auto earlier = line_of_letter.find(letter); earlier != line_of_letter.end()) {
      warn(line_number, "drive " + DriveName(letter) + " set again (first on line " +
                            std::to_string(earlier->second) + "); this line wins");
    }
    line_of_letter[letter] = line_number;
    mounts[letter] = directory;
  }
  return mounts;
}

std::string ExpandHome(const std::string& path, const std::string& home) {
  if (home.empty() || path.empty() || path.front() != '~') return path;
  // With home "/home/op", "~/bbs" becomes "/home/op" + "/bbs". For "~" alone substr(1) is empty,
  // and home itself is the result.
  if (path.size() == 1 || path[1] == '/') return home + path.substr(1);
  return path;  // ~user is not expanded
}

std::optional<std::string> MountProblem(HostFileSystem& host, const std::string& directory) {
  // A '~' still in front is one ExpandHome left: home was empty, or the form is ~user. Tested
  // before the absolute-path check, which would refuse it too but with a less telling reason.
  if (!directory.empty() && directory.front() == '~') {
    if (directory.size() == 1 || directory[1] == '/') return "~ is not expanded without HOME";
    return "~user is not expanded (only ~ and ~/ are)";
  }
  if (directory.empty() || directory.front() != '/') return "not an absolute path";
  dos::HostStatus status;
  if (const int result = host.Status(directory, status); result < 0) {
    if (result == -ENOENT || result == -ENOTDIR) return "no such directory";
    if (result == -EACCES) return "permission denied";
    return "cannot be reached";
  }
  if (status.type != dos::HostEntryType::Directory) return "not a directory";
  return std::nullopt;
}

CheckedDrives CheckDriveSettings(HostFileSystem& host, const DriveSources& sources) {
  CheckedDrives checked;
  std::map<char, std::string> wanted =
      ParseDriveSettingsFile(sources.file_text, sources.file_name, checked.warnings);
  // The environment replaces the file's entry before anything is checked: if its mount proves bad,
  // the file's mount for that letter is not tried instead.
  for (const auto& [letter, directory] : sources.environment) wanted[letter] = directory;
  for (const auto& [letter, given] : wanted) {
    const std::string directory = ExpandHome(given, sources.home);
    if (const auto problem = MountProblem(host, directory)) {
      // The warning shows the path as it was given, not as expanded, so the user can find it in
      // the setting.
      checked.warnings.push_back("kelvor: drive " + DriveName(letter) + " " + given + ": " +
                                 *problem + "; not mounted");
    } else {
      checked.settings.mounts[letter] = directory;
    }
  }
  checked.settings.mounts.emplace('C', "/");  // only when no good C: is set
  return checked;
}

std::optional<std::string> HiddenDrivesWarning(const dos::Dos& dos) {
  int gap = 0;
  while (gap < dos::kDriveCount && dos.DriveValid(gap)) ++gap;
  std::string hidden;
  // If drives 0, 1, 2 and 4 are valid, the gap is 3 and the warning says there is no drive D: and
  // names E:. With no gap at all, gap equals kDriveCount, the loop does not run and `hidden` stays
  // empty, so no letter is made from that number.
  for (int drive = gap + 1; drive < dos::kDriveCount; ++drive) {
    if (!dos.DriveValid(drive)) continue;
    hidden += ' ';
    hidden += DriveName(static_cast<char>('A' + drive));
  }
  if (hidden.empty()) return std::nullopt;
  return "kelvor: no drive " + DriveName(static_cast<char>('A' + gap)) +
         ", so the file chooser never offers" + hidden;
}

DrivesAtStart DriveSettingsAtStart() {
  HostFileSystem& host = dos::RealHostFileSystem();
  DriveSources sources;
  sources.environment = MountsInEnvironment();
  sources.home = Variable("HOME");
  DrivesAtStart start;
  std::vector<std::string>& warnings = start.warnings;
  sources.file_name = SettingsFileName(sources.home);
  sources.file_text = ReadSettingsFile(sources.file_name, warnings);

  CheckedDrives checked = CheckDriveSettings(host, sources);
  warnings.insert(warnings.end(), checked.warnings.begin(), checked.warnings.end());
  // Built from the checked settings only to ask which letters are valid; it ends with this
  // function, and the caller gets the settings.
  const dos::Dos trial(host, checked.settings, dos::HostWorkingDirectory());
  if (const auto hidden = HiddenDrivesWarning(trial)) warnings.push_back(*hidden);

  for (const std::string& warning : warnings) WriteStderrLine(warning);
  // One pause after the last line serves all the warnings; a start without any is not delayed.
  if (!warnings.empty()) start.break_pressed = PauseAfterWarnings();
  start.settings = checked.settings;
  return start;
}

void RepeatWarningsAtEnd(const std::vector<std::string>& warnings) {
  if (warnings.empty() || ::isatty(STDERR_FILENO) == 0) return;
  for (const std::string& warning : warnings) WriteStderrLine(warning);
}

}  // namespace kelvor::startup
