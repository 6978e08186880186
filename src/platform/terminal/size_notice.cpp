#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/video.h"

namespace kelvor {
namespace {

std::string Size(int columns, int rows) {
  return std::to_string(columns) + "x" + std::to_string(rows);
}

// The terminal ignored the request to resize (xterm does by default, tmux
// always), so the advice is what the user can do by hand there.
std::vector<std::string> Advice(NoticePlace place) {
  if (place == NoticePlace::Tmux) {
    // Whether the status line is on only tmux could say; the advice holds
    // either way.
    return {"In tmux the window needs 80x26 with the status line, 80x25 without;",
            "to turn the status line off:   tmux set -g status off"};
  }
  return {"Make it larger: drag the window's edge, use the window's menu,",
          "or start the terminal as   xterm -geometry 80x25"};
}

std::vector<std::string> Paragraphs(int columns, int rows, NoticePlace place) {
  std::vector<std::string> paragraphs{
      "kelvor needs an 80x25 terminal; this one is " + Size(columns, rows) + ".", ""};
  for (std::string& line : Advice(place)) paragraphs.push_back(std::move(line));
  paragraphs.insert(paragraphs.end(), {"", "Keys do nothing until then.", "Ctrl+C quits."});
  return paragraphs;
}

// Lines of at most `width` characters, broken at a blank where there is one,
// else inside a word.
std::vector<std::string> Wrapped(const std::vector<std::string>& paragraphs, std::size_t width) {
  std::vector<std::string> lines;
  for (std::string_view rest : paragraphs) {
    while (rest.size() > width) {
      std::size_t cut = rest.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    lines.emplace_back(rest);
  }
  return lines;
}

}  // namespace

NoticePlace NoticePlaceOfThisTerminal() {
  const char* tmux = std::getenv("TMUX");
  return tmux != nullptr && *tmux != '\0' ? NoticePlace::Tmux : NoticePlace::Window;
}

std::string TooSmallForPipedKeys(int columns, int rows) {
  return "the terminal is " + Size(columns, rows) + "; kelvor needs " +
         Size(kScreenColumns, kScreenRows);
}

std::vector<std::string> SizeNoticeLines(int columns, int rows, NoticePlace place) {
  const auto width = static_cast<std::size_t>(std::clamp(columns, 1, kScreenColumns));
  const auto height = static_cast<std::size_t>(std::max(rows, 1));
  std::vector<std::string> lines = Wrapped(Paragraphs(columns, rows, place), width);
  if (lines.size() > height) std::erase(lines, std::string());
  if (lines.size() > height) {
    const std::string way_out = lines.back();
    lines.resize(height - 1);
    lines.push_back(way_out);
  }
  return lines;
}

}  // namespace kelvor
