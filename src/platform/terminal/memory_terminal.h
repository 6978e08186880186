// A terminal in memory: keys come from a script, the screen is the last
// presented picture, and time moves only when the program waits. Tests and
// benchmarks drive the program through it.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"

namespace kelvor {

// Thrown when the program waits for a key that the script does not hold:
// the scripted session is over.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class MemoryTerminal : public Terminal {
 public:
  MemoryTerminal();

  // Queues what a UTF-8 terminal sends: the bytes go through the program's
  // own decoder, so each becomes the key the real terminal would give (a
  // code page 437 character is typed as its UTF-8 glyph; "\r" is Enter,
  // "\x1b[A" Up). Ctrl+L repaints and Ctrl+Z stops and continues, as in the
  // terminal, and neither is a key. Nothing is held from one call to the
  // next: a lone Esc at the end is the Esc key.
  void Type(std::string_view bytes);
  void Press(KeyEvent key) { script_.push_back({key, {}}); }
  void PressExtended(std::uint8_t scan_code) { Press(ExtendedKey(scan_code)); }
  // The keys queued after this arrive only once `time` has passed.
  void Pause(Clock::duration time) { script_.push_back({{}, time}); }
  std::size_t KeysLeft() const { return script_.size(); }

  // Queues a mouse event at a screen cell. It arrives in its turn among the
  // keys, stamped with the time then, and ends that wait; as from a real
  // terminal, it arrives only while the mouse reports are on.
  void Mouse(MouseAction action, int row, int column, int button = 0);
  // A press and a release of the left button.
  void Click(int row, int column);
  void Wheel(int row, int column, bool up) {
    Mouse(up ? MouseAction::WheelUp : MouseAction::WheelDown, row, column);
  }

  // How many keys each wait hands over (the default, all of them, models
  // keys typed ahead; 1 models a person typing slowly).
  void SetKeysPerWait(std::size_t count) { keys_per_wait_ = count; }

  void Present(const Video& video) override;
  void Repaint() override { ++repaints_; }
  void WaitForKeys(Clock::time_point deadline, std::vector<KeyEvent>& keys) override;
  int PendingSignal() const override { return pending_signal_; }
  void Bell() override { ++bells_; }
  Clock::time_point Now() const override { return now_; }
  bool InputRedirected() const override { return input_redirected_; }
  bool OutputRedirected() const override { return false; }
  bool ScreenOutOfSight() const override { return out_of_sight_; }
  void SetMouseReports(bool on) override;
  std::optional<MouseEvent> TakeMouseEvent() override;
  bool MouseEventWaiting() const override { return !mouse_events_.empty(); }
  void Restore() override { SetMouseReports(false); }

  // What the tests read back.
  const Video& Shown() const { return shown_; }
  int Bells() const { return bells_; }
  // How often the whole screen was drawn afresh (Repaint, Ctrl+L), and how
  // often Ctrl+Z stopped the program.
  int Repaints() const { return repaints_; }
  int Stops() const { return stops_; }
  bool MouseReports() const { return mouse_reports_; }
  // How often the reports were turned on and off.
  int MouseReportSwitches() const { return mouse_report_switches_; }
  void SetInputRedirected(bool redirected) { input_redirected_ = redirected; }
  void SetScreenOutOfSight(bool out_of_sight) { out_of_sight_ = out_of_sight; }
  void RaiseSignal(int signal) { pending_signal_ = signal; }

 private:
  enum class Request { None, Repaint, Stop };
  struct ScriptItem {
    KeyEvent key;
    Clock::duration pause;              // non-zero: no key, time passes
    std::optional<MouseEvent> mouse{};  // in place of the key
    Request request = Request::None;    // in place of the key
  };
  void QueueDecoded(const DecodedInput& decoded);
  // The terminal's own requests at the front of the script; they hand over
  // no key.
  void TakeRequests();

  KeyDecoder decoder_;
  std::deque<ScriptItem> script_;
  std::size_t keys_per_wait_ = static_cast<std::size_t>(-1);
  Video shown_;
  Clock::time_point now_{std::chrono::hours(1)};
  int bells_ = 0;
  int repaints_ = 0;
  int stops_ = 0;
  int pending_signal_ = 0;
  std::deque<MouseEvent> mouse_events_;
  bool mouse_reports_ = false;
  int mouse_report_switches_ = 0;
  bool input_redirected_ = false;
  bool out_of_sight_ = false;
};

}  // namespace kelvor
