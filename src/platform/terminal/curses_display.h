// The display half of the curses terminal: frames of the visible page, the
// size notice, the cursor, and the picture left behind at the end. Curses
// only sets the terminal up; every byte of a frame is ours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/frame_output.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/video.h"

struct screen;  // curses' SCREEN

namespace kelvor {

// Writes all of `bytes` to the terminal, across interruptions.
void WriteAll(std::string_view bytes);

// Asks a terminal that is too small to become 80x25, without waiting: many
// terminals ignore the request, and the size notice says what to do.
void AskForTheScreenSize();
// With keys from a pipe nobody can resize the terminal by hand: when it is
// too small and stays so for a moment after the request, why the program
// cannot run.
// `type` is the terminal type (TERM), for a terminal that does not tell its
// size.
std::optional<std::string> TooSmallForKeysFromAPipe(const char* type);

class CursesDisplay {
 public:
  // Curses has set the terminal up: the display takes over its modes.
  CursesDisplay(::screen* screen, bool utf8, bool linux_console);

  void Present(const Video& video);
  // Draws the whole frame afresh now, whatever the terminal shows: one clear
  // and every cell, in one write, the modes in force sent again.
  void Repaint();
  // The next frame presented is drawn whole.
  void RepaintAtNextPresent() { repaint_pending_ = true; }
  // Whether the terminal is too small for the page (a notice is shown).
  static bool TooSmall();
  // Curses has taken a new size: everything is drawn anew.
  void Resized();
  // Takes a new size of the terminal without reading its input.
  void FollowSize();
  // The bell rings with the next write to the terminal (a frame, or
  // FlushBell): however many keys beep in one burst, it rings once.
  void Bell() { bell_pending_ = true; }
  void FlushBell();
  void SetMouseReports(bool on);
  bool MouseReports() const { return modes_.MouseReports(); }
  // Every mode of the list undone, for the crash handlers.
  std::string UndoAllModes() const { return modes_.UndoAll(); }
  // Gives the terminal back for a stop, and takes it again at the continue,
  // drawing the whole frame: whatever the terminal showed meanwhile is gone.
  void Suspend();
  void Resume();
  // Gives the screen back, leaving the last picture the user saw on it when
  // `leave_screen`: the frame, or the size notice that stood for it.
  void Restore(bool leave_screen);

 private:
  struct Frame {
    Page cells;
    bool cursor_visible = false;
    int cursor_row = 0;
    int cursor_column = 0;
    CursorShape cursor_shape = CursorShape::Underline;
  };

  void Draw(bool whole);
  void DrawFrame(std::string& out, bool whole);
  void ShowSizeNotice(std::string& out);
  // Writes `out` with the pending bell.
  void Send(std::string& out);
  static std::vector<std::string> NoticeLines();
  int LastUsedRow() const;
  // Takes the cursor to the start of the row below `row`.
  void BelowRow(std::string& out, int row);
  std::string LastScreen();

  ::screen* screen_;
  bool linux_console_;
  FrameOutput output_;
  TerminalModes modes_;
  std::string bell_;
  std::optional<Frame> frame_;     // the last frame presented
  std::optional<Page> on_screen_;  // what the terminal shows of it (none: unknown)
  bool notice_shown_ = false;
  std::pair<int, int> notice_size_;  // rows and columns the notice was made for
  bool bell_pending_ = false;
  bool repaint_pending_ = false;
};

}  // namespace kelvor
