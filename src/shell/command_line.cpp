/*
 * Sorts the arguments into options and name words, then converts the name words to code page 437
 * and joins them into one capitalised text. The conversion waits until the options are settled, so
 * --help is answered even beside a name that cannot be converted. Words are converted one by one
 * before the join, which lets a refusal give the position of the argument at fault.
 */
#include "shell/command_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/capitals.h"
#include "platform/glyphs.h"
#include "platform/utf8.h"

namespace kelvor {
namespace {

// One UTF-8 character at `at`, or nothing for a byte that does not start a
// well-formed one; `at` moves past it.
std::optional<char32_t> NextCharacter(const std::string& text, std::size_t& at) {
  std::size_t length = 0;
  const char32_t character = DecodeUtf8(text, at, length);
  // A length of 0 marks a malformed sequence. `at` then stays on the bad byte, and the caller can
  // still report it.
  if (length == 0) return std::nullopt;
  at += length;
  return character;
}

// What an option word asks for; an unknown one refuses the command line.
CommandLineRequest OptionRequest(const std::string& word) {
  if (word == "--help" || word == "-h") return CommandLineRequest::ShowUsage;
  if (word == "--version") return CommandLineRequest::ShowVersion;
  // A lone "-" ends here too, since it starts with "-" and matches no option.
  return CommandLineRequest::Refused;
}

std::string Quoted(const std::string& argument) {
  return "\"" + argument + "\"";
}

}  // namespace

// When this returns false, `out` still holds the characters converted before the bad one, so the
// caller must not use it.
bool ArgumentInCodePage437(const std::string& argument, std::string& out, std::string& problem) {
  out.clear();
  // The loop has no step of its own: NextCharacter moves `at` by one to several bytes. `start`
  // keeps the place where the character began, for the messages below.
  for (std::size_t at = 0; at < argument.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> character = NextCharacter(argument, at);
    if (!character) {
      char byte[8];
      // Without the cast a signed char would be widened with its sign: byte E9h would print as a
      // run of F digits instead of "E9". The position counts bytes from 1, not characters, so a
      // bad byte after "AB" is at position 3.
      std::snprintf(byte, sizeof byte, "%02X", static_cast<std::uint8_t>(argument[start]));
      problem = "byte " + std::string(byte) + "h at position " + std::to_string(start + 1) +
                " is not UTF-8";
      return false;
    }
    // ASCII is the same in both character sets and is copied without a lookup, control characters
    // included.
    if (*character < 0x80) {
      out.push_back(static_cast<char>(*character));
      continue;
    }
    const std::optional<std::uint8_t> code = UpperCodeForGlyph(*character);
    if (!code) {
      problem = Quoted(argument) + " holds \"" + argument.substr(start, at - start) +
                "\", which is not in code page 437, the character set of DOS file names";
      return false;
    }
    // Several UTF-8 bytes become one byte here: C3h A9h (e with an acute accent) is the single
    // code 82h.
    out.push_back(static_cast<char>(*code));
  }
  return true;
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  // The options are read in order, up to "--": the first of them decides,
  // as with getopt. Every other word is a word of the name.
  std::vector<std::string> name_words;
  bool options_ended = false;
  std::vector<std::size_t> positions;  // of the name's words among the arguments, from 1
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // options_ended is tested first, so after "--" even "-NAME.CFG" or a second "--" is a name
    // word. An empty argument does not start with "-" and counts as a name word as well.
    if (options_ended || !argument.starts_with('-')) {
      name_words.push_back(argument);
      positions.push_back(at + 1);
    } else if (argument == "--") {
      options_ended = true;
    } else if (command.request == CommandLineRequest::Run) {
      // Once the request is no longer Run, later options are skipped unread: "--version --bogus"
      // shows the version, while "--bogus --help" is refused.
      command.request = OptionRequest(argument);
      if (command.request == CommandLineRequest::Refused)
        command.problem = "unknown option " + argument + "; see kelvor --help";
    }
  }
  if (command.request != CommandLineRequest::Run) return command;
  std::vector<std::string> taken(name_words.size());
  for (std::size_t i = 0; i < name_words.size(); ++i) {
    if (!ArgumentInCodePage437(name_words[i], taken[i], command.problem)) {
      command.request = CommandLineRequest::Refused;
      // The number is the word's place among all arguments, not among the name words: in "kelvor
      // -- NAME" the name is argument 2.
      command.problem = "argument " + std::to_string(positions[i]) + ": " + command.problem;
      return command;
    }
  }
  command.text = CommandLineText(taken);
  return command;
}

std::string CommandLineText(const std::vector<std::string>& arguments) {
  std::string text;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text.push_back(' ');
    text += arguments[i];
  }
  const std::size_t first = text.find_first_not_of(' ');
  // A text of nothing but blanks is erased whole and comes out empty, which RunProgram takes as no
  // name given. An empty first argument leaves only a leading blank: "" and "init" join to " init"
  // and end as "INIT".
  text.erase(0, first == std::string::npos ? text.size() : first);
  return InCapitals(text);
}

std::string UsageText() {
  return "Usage: kelvor [--] [NAME]\n"
         "       kelvor INIT\n"
         "\n"
         "Writes configuration files for the Quibendorf Professional file-list generator\n"
         "of a PCBoard BBS: a new configuration from nineteen questions (menu key 1), or\n"
         "download directories added to one from the board's conferences (menu key 3).\n"
         "\n"
         "  NAME        the configuration file to work on, a DOS or host path, taken in\n"
         "              capitals (default CATLOG.CFG in the current directory)\n"
         "  INIT        asks where the PCBoard CNAMES file is and stores the answer in\n"
         "              KELVOR.DAT in the current directory; menu key 3 needs it\n"
         "  -h, --help  shows this help; --version shows the version (the first wins)\n"
         "  --          ends the options (kelvor -- -NAME.CFG); any other word that\n"
         "              starts with - is an unknown option, a lone - too\n"
         "\n"
         "Drives: KELVOR_DRIVE_<L>=<host directory> mounts a directory as drive L:\n"
         "(KELVOR_DRIVE_C=/srv/bbs); lines such as \"C: /srv/bbs\" in\n"
         "$XDG_CONFIG_HOME/kelvor/drives (~/.config/kelvor/drives) do the same, and the\n"
         "environment wins. Without a setting for C:, C: is the host root /.\n"
         "\n"
         "Keys: any key passes the title screen; at the menu 1 creates a configuration,\n"
         "2 redraws the menu, 3 adds paths, 4 ends the program. Ctrl+C breaks off at any\n"
         "time. The terminal needs 80x25 cells. See kelvor(1) for more.\n";
}

}  // namespace kelvor
