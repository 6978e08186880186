// The console's screen: the pages of 80x25 cells, the active and visible page,
// one cursor counted from 1, the text window and the colour printing uses.
// Arguments out of their limits raise error 5.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "console/line_end.h"
#include "platform/video.h"

namespace kelvor {

class Screen {
 public:
  // `ring_bell` sounds code 7 when it is printed.
  explicit Screen(std::function<void()> ring_bell);

  // Mode 0 is 80x25 colour text. A page of -1 is "not given".
  void SetScreen(int mode, int active_page = -1, int visible_page = -1);
  void CopyPage(int source, int target);
  void SetTextWindow(int top, int bottom);
  void ClearWindow();
  // A background of -1 keeps the current one.
  void SetColour(int foreground, int background = -1);
  void MoveCursor(int row, int column);
  void PrintText(std::string_view text, LineEnd line_end);
  void PrintInteger(int value, LineEnd line_end);
  int CursorColumn() const;
  int CursorRow() const { return row_; }
  int ScreenCharAt(int row, int column) const;

  // Column 81 is the pending-wrap state, which CursorColumn reads as 1.
  bool PendingWrap() const { return column_ > kScreenColumns; }
  // Puts the cursor anywhere, the pending-wrap column 81 included, unchecked.
  void PlaceCursor(int row, int column);
  // The cell of the active page at a row and column counted from 1.
  Cell& CellAt(int row, int column) { return video_.At(video_.active_page, row - 1, column - 1); }
  void LineFeed();
  // The window's rows move up by one; the bottom row comes in blank.
  void ScrollWindow();
  // Copies the cursor into the video state, as the terminal shows it.
  void SyncCursor();
  // Puts the pages and cursor back in their start-up setting.
  void RestoreStartup();

  Video& GetVideo() { return video_; }
  const Video& GetVideo() const { return video_; }
  std::uint8_t CurrentAttribute() const { return attribute_; }
  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }

 private:
  void PutCharacter(std::uint8_t character);
  void WriteCharacterCell(std::uint8_t character);
  void DoControl(std::uint8_t character);

  std::function<void()> ring_bell_;
  Video video_;
  int row_ = 1;
  int column_ = 1;  // 81 is the pending-wrap state
  int window_top_ = 1;
  int window_bottom_ = 24;
  std::uint8_t attribute_ = 0x07;
  int startup_active_page_ = 0;
  int startup_visible_page_ = 0;
};

}  // namespace kelvor
