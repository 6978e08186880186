// The whole program in a pseudo-terminal: how many write() calls reach the
// terminal for one page of the directory listing (18 records and "More?"),
// for the title frame and for the menu, counted by the kernel
// (/proc/<pid>/io, syscw), and the time from Enter to the finished page.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace {

using kelvor::CrLf;
using kelvor::e2e::CnamesBlock;
using kelvor::e2e::ListRecord;
using kelvor::e2e::PtySession;
using kelvor::e2e::TemporaryDrive;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRuns = 15;
constexpr int kRecords = 36;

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

// C:\PCB with one conference whose directory list holds two pages.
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
}

struct Run {
  long long title_writes = -1;
  long long menu_writes = -1;
  long long page_writes = -1;
  double page_ms = 0;
};

// Waits until the program has sent nothing for a moment: its frame is out.
void Settle(PtySession& session) {
  for (std::size_t bytes = session.BytesReceived();;) {
    session.Pump(50ms);
    if (session.BytesReceived() == bytes) return;
    bytes = session.BytesReceived();
  }
}

bool OneRun(const TemporaryDrive& drive, Run& run) {
  PtySession session(drive.Options());
  const auto fail = [&](const char* what) {
    std::fprintf(stderr, "%s:\n%s", what, session.ScreenDump().c_str());
    return false;
  };
  if (!session.WaitForText("Torvi Software Design", 10s)) return fail("no title");
  Settle(session);
  // The process's first writes are the set-up of the screen and the frame.
  run.title_writes = WriteCalls(session.Pid());
  long long before = run.title_writes;
  session.Type(" ");
  if (!session.WaitForTextAt(15, 23, "Enter Selection: ")) return fail("no menu");
  Settle(session);
  run.menu_writes = WriteCalls(session.Pid()) - before;
  session.Type("3");
  if (!session.WaitForText("CATLOG.CFG")) return fail("no chooser");
  session.Type("\r");
  if (!session.WaitForTextAt(3, 1, "Choose Conference (or Y = more)? ")) return fail("no list");
  session.Type("1");
  if (!session.WaitForTextAt(3, 1, "Choose Conference (or Y = more)? 1")) return fail("no 1");
  Settle(session);
  before = WriteCalls(session.Pid());
  const Clock::time_point start = Clock::now();
  session.Type("\r");
  if (!session.WaitForTextAt(23, 1, "More? ")) return fail("no page");
  run.page_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  Settle(session);
  run.page_writes = WriteCalls(session.Pid()) - before;
  if (session.RowText(22).find(" 18 -> ") != 0) return fail("not 18 records");
  session.Signal(SIGTERM);
  session.WaitForExit();
  return true;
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
  std::vector<long long> title, menu, page;
  std::vector<double> page_ms;
  for (int index = 0; index < kRuns; ++index) {
    Run run;
    if (!OneRun(drive, run)) return 1;
    title.push_back(run.title_writes);
    menu.push_back(run.menu_writes);
    page.push_back(run.page_writes);
    page_ms.push_back(run.page_ms);
  }
  const long long worst_page = *std::max_element(page.begin(), page.end());
  std::printf("write() calls to the terminal, median of %d runs (worst):\n", kRuns);
  std::printf("  start-up and title frame:        %lld (%lld)\n", Median(title),
              *std::max_element(title.begin(), title.end()));
  std::printf("  menu frame:                      %lld (%lld)\n", Median(menu),
              *std::max_element(menu.begin(), menu.end()));
  std::printf("  directory page, 18 records+More: %lld (%lld) [goal: 1]\n", Median(page),
              worst_page);
  std::printf("Enter to the finished directory page: median %.2f ms\n", Median(page_ms));
  return worst_page == 1 ? 0 : 1;
}
