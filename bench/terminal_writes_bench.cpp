// The whole program in a pseudo-terminal, against plain ncurses drawing the
// same screens (bench/reference/ncurses_screens.cpp):
// - the bytes of each screen: the title, the menu, the chooser opening, a
//   move in the file grid and in the directory list, a full redraw (after a
//   resize) and a page of the directory listing, each within 1.1 times the
//   bytes ncurses sends;
// - the write() calls for that page, counted by the kernel (/proc/<pid>/io,
//   syscw): one;
// - the time from the start to the size notice at 80x24, within twice the
//   time to the title screen at 80x25.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/screen_record.h"

namespace {

using kelvor::CrLf;
using kelvor::bench::RecordedScreen;
using kelvor::bench::RecordScreen;
using kelvor::e2e::CnamesBlock;
using kelvor::e2e::ListRecord;
using kelvor::e2e::PtySession;
using kelvor::e2e::RunOptions;
using kelvor::e2e::TemporaryDrive;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kTimedRuns = 15;
constexpr int kRecords = 36;
constexpr double kByteGoal = 1.1;
constexpr double kNoticeGoal = 2.0;
constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kUp = "\x1bOA";

// write() calls the process has made so far, or -1.
long long WriteCalls(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") return value;
  }
  return -1;
}

// C:\PCB with one conference whose directory list holds two pages; beside
// CATLOG.CFG a few more files and directories for the chooser to move over.
void MakeBoard(const TemporaryDrive& drive) {
  drive.Write("PCB/CNAMES", CnamesBlock("Conference 1", "C:\\PCB\\DIR1"));
  std::string list;
  for (int i = 1; i <= kRecords; ++i)
    list += ListRecord("C:\\FILES\\D" + std::to_string(i), "ignored",
                       "Files of area " + std::to_string(i));
  drive.Write("PCB/DIR1", list);
  std::vector<std::string> config;
  for (int line = 1; line <= 20; ++line)
    config.push_back(line == 4 ? std::string() : "setting " + std::to_string(line));
  config.insert(config.end(), {"1", " Torvi Software Design", "VORNTAB"});
  drive.Write("CATLOG.CFG", CrLf(config));
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  for (int i = 1; i <= 12; ++i) drive.Write("LIST" + std::to_string(i) + ".CFG", "");
  for (const char* name : {"ARCHIVE/A", "UTILS/A", "WORK/A"}) drive.Write(name, "");
}

// Waits until the program has sent nothing for a moment: its frame is out.
void Settle(PtySession& session) {
  for (std::size_t bytes = session.BytesReceived();;) {
    session.Pump(50ms);
    if (session.BytesReceived() == bytes) return;
    bytes = session.BytesReceived();
  }
}

struct Step {
  const char* name;  // empty: a step on the way, not measured
  std::function<void(PtySession&)> act;
  std::function<bool(PtySession&)> done;
  bool redraw = false;
};

std::vector<Step> Steps() {
  const auto type = [](std::string_view keys) {
    return [keys](PtySession& session) { session.Type(keys); };
  };
  const auto text = [](std::string wanted) {
    return [wanted](PtySession& session) { return session.WaitForText(wanted, 10s); };
  };
  const auto changed = [](PtySession& session) {
    const std::size_t before = session.BytesReceived();
    return session.WaitFor([&] { return session.BytesReceived() > before; });
  };
  return {
      {"title screen", [](PtySession&) {}, text("Torvi Software Design")},
      {"menu", type(" "), text("Enter Selection: ")},
      {"chooser opening", type("3"), text("LIST9.CFG")},
      {"file-grid move", type(kDown), changed},
      {"", type(kUp), changed},
      {"", type("\t"), changed},
      {"directory-list move", type(kDown), changed},
      {"", type(kUp), changed},
      {"", type("\t"), changed},
      {"full redraw", [](PtySession& session) { session.Resize(26, 80); }, changed, true},
      {"", type("\r"), text("Choose Conference (or Y = more)? ")},
      {"", type("1"), text("Choose Conference (or Y = more)? 1")},
      {"directory listing page", type("\r"), text("More? ")},
  };
}

struct Measured {
  std::vector<std::size_t> bytes;  // per step
  std::vector<RecordedScreen> screens;
  long long page_writes = -1;
};

bool RunKelvor(const TemporaryDrive& drive, Measured& measured) {
  PtySession session(drive.Options());
  for (const Step& step : Steps()) {
    const std::size_t before = session.BytesReceived();
    const long long writes_before = WriteCalls(session.Pid());
    step.act(session);
    if (!step.done(session)) {
      std::fprintf(stderr, "kelvor: no %s:\n%s", step.name, session.ScreenDump().c_str());
      return false;
    }
    Settle(session);
    measured.bytes.push_back(session.BytesReceived() - before);
    measured.screens.push_back(RecordScreen(session, step.redraw));
    measured.page_writes = WriteCalls(session.Pid()) - writes_before;
  }
  session.Signal(SIGTERM);
  session.WaitForExit();
  return true;
}

// Whether the first 25 rows show the recorded screen's characters.
bool Shows(const PtySession& session, const RecordedScreen& screen) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 7);
      const char32_t code = screen.bytes[at] | screen.bytes[at + 1] << 8 |
                            screen.bytes[at + 2] << 16 |
                            static_cast<char32_t>(screen.bytes[at + 3]) << 24;
      if (session.CharAt(row, column) != code) return false;
    }
  }
  return true;
}

bool RunReference(const TemporaryDrive& drive, const std::vector<RecordedScreen>& screens,
                  std::vector<std::size_t>& bytes) {
  const std::string file = drive.Path("screens.bin").string();
  kelvor::bench::WriteScreens(file, screens);
  RunOptions options = drive.Options({file});
  options.program = NCURSES_SCREENS;
  PtySession session(options);
  for (std::size_t index = 0; index < screens.size(); ++index) {
    const std::size_t before = session.BytesReceived();
    if (index > 0) session.Type("x");
    if (!session.WaitFor([&] { return Shows(session, screens[index]); }, 10s)) {
      std::fprintf(stderr, "reference: screen %zu not shown:\n%s", index,
                   session.ScreenDump().c_str());
      return false;
    }
    Settle(session);
    bytes.push_back(session.BytesReceived() - before);
  }
  session.Type("x");
  session.WaitForExit();
  return true;
}

// Milliseconds from the start until `text` shows, in a terminal of `rows`.
double MillisecondsTo(const TemporaryDrive& drive, int rows, const char* text) {
  RunOptions options = drive.Options();
  options.rows = rows;
  const Clock::time_point start = Clock::now();
  PtySession session(options);
  if (!session.WaitForText(text, 10s)) return 1e9;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  session.Signal(SIGTERM);
  session.WaitForExit();
  return ms;
}

template <typename Value>
Value Median(std::vector<Value> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const TemporaryDrive drive;
  MakeBoard(drive);
  Measured kelvor;
  std::vector<std::size_t> reference;
  if (!RunKelvor(drive, kelvor) || !RunReference(drive, kelvor.screens, reference)) return 1;
  bool met = true;
  std::printf("bytes to the terminal, kelvor against ncurses [goal: %.1fx]:\n", kByteGoal);
  const std::vector<Step> steps = Steps();
  for (std::size_t index = 0; index < steps.size(); ++index) {
    if (*steps[index].name == '\0') continue;
    const double ratio =
        static_cast<double>(kelvor.bytes[index]) / static_cast<double>(reference[index]);
    met = met && ratio <= kByteGoal;
    std::printf("  %-24s %6zu %6zu  %.2fx\n", steps[index].name, kelvor.bytes[index],
                reference[index], ratio);
  }
  std::printf("write() calls for the directory page: %lld [goal: 1]\n", kelvor.page_writes);
  met = met && kelvor.page_writes == 1;

  std::vector<double> notice, title;
  for (int run = 0; run < kTimedRuns; ++run) {
    notice.push_back(MillisecondsTo(drive, 24, "kelvor needs an 80x25 terminal"));
    title.push_back(MillisecondsTo(drive, 25, "Torvi Software Design"));
  }
  const double notice_ms = Median(notice);
  const double title_ms = Median(title);
  std::printf(
      "start to the size notice at 80x24: median %.2f ms; to the title at 80x25: %.2f ms"
      " (%.2fx) [goal: %.1fx]\n",
      notice_ms, title_ms, notice_ms / title_ms, kNoticeGoal);
  met = met && notice_ms <= kNoticeGoal * title_ms;
  return met ? 0 : 1;
}
