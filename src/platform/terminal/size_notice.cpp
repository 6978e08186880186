#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <string_view>

#include "platform/video.h"

namespace kelvor {
namespace {

std::vector<std::string> Paragraphs(int columns, int rows) {
  return {"kelvor needs an 80x25 terminal; this one is " + std::to_string(columns) + "x" +
              std::to_string(rows) + ".",
          "",
          "Make it larger: drag the window's edge, use the window's menu,",
          "start the terminal as   xterm -geometry 80x25",
          "or run   resize -s 25 80   before kelvor.",
          "",
          "Keys do nothing until then.",
          "Ctrl+C quits."};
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

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  const auto width = static_cast<std::size_t>(std::clamp(columns, 1, kScreenColumns));
  const auto height = static_cast<std::size_t>(std::max(rows, 1));
  std::vector<std::string> lines = Wrapped(Paragraphs(columns, rows), width);
  if (lines.size() > height) std::erase(lines, std::string());
  if (lines.size() > height) {
    const std::string way_out = lines.back();
    lines.resize(height - 1);
    lines.push_back(way_out);
  }
  return lines;
}

}  // namespace kelvor
