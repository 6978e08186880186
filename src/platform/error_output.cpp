#include "platform/error_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/locale.h"
#include "platform/utf8.h"

namespace kelvor {
namespace {

void AppendEscaped(std::string& out, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out.push_back(kDigits[byte >> 4]);
  out.push_back(kDigits[byte & 0x0F]);
}

bool IsControl(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The length of the valid UTF-8 character at the start of `text` that is no
// C1 control; 0 when there is none.
std::size_t PrintableUtf8Length(std::string_view text) {
  std::size_t length = 0;
  const char32_t character = DecodeUtf8(text, 0, length);
  const bool c1 = character >= 0x80 && character <= 0x9F;
  return c1 ? 0 : length;
}

}  // namespace

std::string TerminalSafe(std::string_view text, StderrCharset charset) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    std::size_t taken = 1;
    if (IsControl(byte)) {
      AppendEscaped(out, byte);
    } else if (byte < 0x80) {
      out.push_back(text[0]);
    } else if (charset == StderrCharset::Utf8 && (taken = PrintableUtf8Length(text)) > 0) {
      out.append(text.substr(0, taken));
    } else {
      taken = 1;
      AppendEscaped(out, byte);
    }
    text.remove_prefix(taken);
  }
  return out;
}

void WriteStderrLine(std::string_view line) {
  // Asked here, not handed in: the first lines come before the terminal is
  // set up. The locale does not change while the program runs.
  static const StderrCharset charset = UseLocale() ? StderrCharset::Utf8 : StderrCharset::Other;
  std::string out = TerminalSafe(line, charset);
  out.push_back('\n');
  std::string_view rest = out;
  while (!rest.empty()) {
    const ssize_t put = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (put <= 0) {
      if (put < 0 && errno == EINTR) continue;
      return;  // nowhere left to tell
    }
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace kelvor
