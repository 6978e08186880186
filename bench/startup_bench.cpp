// The whole program in a pseudo-terminal: time to the first complete title
// frame, bytes sent for the title and the menu, CPU used while the menu
// waits idle, and bytes sent for a key-2 redraw of an unchanged menu.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace {

using kelvor::e2e::PtySession;
using kelvor::e2e::TemporaryDrive;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kStartRuns = 20;

// CPU time of a process so far in nanoseconds, from the scheduler's own
// count (the tick counts of /proc/<pid>/stat are 10 ms coarse).
long long CpuNanoseconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long on_cpu = -1;
  if (schedstat >> on_cpu) return on_cpu;
  return -1;
}

// utime + stime of /proc/<pid>/stat, in clock ticks.
long long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t after_name = text.rfind(')');
  if (after_name == std::string::npos) return -1;
  std::istringstream fields(text.substr(after_name + 2));
  std::string field;
  long long utime = 0;
  long long stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stoll(field);
    if (index == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return utime + stime;
}

bool TitleComplete(const PtySession& session) {
  return session.RowText(16).find("╙") == 3 && session.RowText(16).find("╜") != std::string::npos &&
         session.RowText(15).find("Torvi Software Design") != std::string::npos;
}

bool MenuComplete(const PtySession& session) {
  return session.RowText(15).find("Enter Selection: ") == 22 &&
         session.RowText(17).find("╙") == 3 && session.RowText(13).find("Exit to Dos") == 28;
}

}  // namespace

int main() {
  const TemporaryDrive drive;

  // Start-up: from fork to the last cell of the title frame, several runs.
  std::vector<double> start_ms;
  std::size_t title_bytes = 0;
  for (int run = 0; run < kStartRuns; ++run) {
    const Clock::time_point start = Clock::now();
    PtySession session(drive.Options());
    if (!session.WaitFor([&] { return TitleComplete(session); }, 10s)) {
      std::fprintf(stderr, "no title screen:\n%s", session.ScreenDump().c_str());
      return 1;
    }
    start_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    title_bytes = session.BytesReceived();
    session.Type("4");  // at the title this is just a key; the menu follows
    session.WaitFor([&] { return MenuComplete(session); }, 5s);
    session.Type("4");
    session.WaitForExit();
  }
  std::sort(start_ms.begin(), start_ms.end());

  PtySession session(drive.Options());
  session.WaitFor([&] { return TitleComplete(session); }, 10s);
  const std::size_t before_menu = session.BytesReceived();
  session.Type(" ");
  if (!session.WaitFor([&] { return MenuComplete(session); }, 5s)) {
    std::fprintf(stderr, "no menu:\n%s", session.ScreenDump().c_str());
    return 1;
  }
  // The rest of the frame may still be on its way: take what comes soon.
  session.Pump(200ms);
  const std::size_t menu_bytes = session.BytesReceived() - before_menu;

  // Idle at the menu for 5 seconds.
  const long long idle_ns_before = CpuNanoseconds(session.Pid());
  const long long idle_ticks_before = CpuTicks(session.Pid());
  const std::size_t idle_bytes_before = session.BytesReceived();
  session.WaitFor([] { return false; }, 5s);
  const long long idle_ns_after = CpuNanoseconds(session.Pid());
  const long long idle_ns = idle_ns_after - idle_ns_before;
  const long long idle_ticks = CpuTicks(session.Pid()) - idle_ticks_before;
  const std::size_t idle_bytes = session.BytesReceived() - idle_bytes_before;

  // Key 2 draws the whole menu afresh each time (one clear and every cell),
  // as its redraw rewrote the PC's video memory: the first one and the next
  // cost the same.
  const auto bytes_for_key_two = [&session] {
    const std::size_t before = session.BytesReceived();
    session.Type("2");
    session.WaitFor([] { return false; }, 300ms);
    return session.BytesReceived() - before;
  };
  const std::size_t first_redraw_bytes = bytes_for_key_two();
  const std::size_t redraw_bytes = bytes_for_key_two();
  const std::size_t before_redraws = session.BytesReceived();
  const long long redraws_ns_before = CpuNanoseconds(session.Pid());
  session.Type(std::string(100, '2'));
  session.WaitFor([] { return false; }, 500ms);
  const std::size_t redraws_bytes = session.BytesReceived() - before_redraws;
  const long long redraws_ns = CpuNanoseconds(session.Pid()) - redraws_ns_before;
  session.Type("4");
  const auto status = session.WaitForExit();

  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  std::printf(
      "start to complete title frame: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)\n",
      start_ms[start_ms.size() / 2], start_ms.front(), start_ms.back(), kStartRuns);
  std::printf("bytes for the title frame:     %zu\n", title_bytes);
  std::printf("bytes for the first menu:      %zu\n", menu_bytes);
  std::printf(
      "CPU while idle at the menu 5 s: %.3f ms (scheduler), %lld ticks of %ld/s (stat)"
      " [goal < 10 ms]; %.3f ms in all since start\n",
      static_cast<double>(idle_ns) / 1e6, idle_ticks, ticks_per_second,
      static_cast<double>(idle_ns_after) / 1e6);
  std::printf("bytes sent while idle:         %zu\n", idle_bytes);
  std::printf("bytes for the first key 2:     %zu (the whole menu afresh)\n", first_redraw_bytes);
  std::printf("bytes for the next key 2:      %zu [goal: the whole menu, no more than the first]\n",
              redraw_bytes);
  std::printf("bytes for 100 key-2 redraws:   %zu, CPU %.3f ms\n", redraws_bytes,
              static_cast<double>(redraws_ns) / 1e6);
  std::printf("exit status after key 4:       %d\n", status.value_or(-1));
  return status == 0 ? 0 : 1;
}
