// One pick in the real program on a configuration of 32,760 entries: the
// time from the Enter of "Directory to Add" to the file replaced on disk,
// beside a std::getline copy of the same file, and the program's peak
// resident memory. Run it with TMPDIR on tmpfs to see the copy, and on a
// disk to see it with its syncs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace {

using kelvor::e2e::PtySession;
using kelvor::e2e::TemporaryDrive;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kEntries = 32'760;
constexpr int kPicks = 7;  // up to the most a count holds

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// VmHWM of /proc/<pid>/status in MB.
double PeakMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
  }
  return -1;
}

void WriteBoard(const TemporaryDrive& drive) {
  drive.Write("PCB/DIR1", kelvor::e2e::ListRecord("C:\\FILES\\NEW", "", "New files"));
  drive.Write("PCB/CNAMES", kelvor::e2e::CnamesBlock("Main", "C:\\PCB\\DIR1"));
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  std::ofstream out(drive.Path("CATLOG.CFG"), std::ios::binary);
  for (int line = 1; line <= 20; ++line) out << "setting " << line << "\r\n";
  out << kEntries << "\r\n";
  for (int entry = 1; entry <= kEntries; ++entry) {
    out << " Files of area " << entry << "                    \r\n";
    out << "C:\\FILES\\AREA" << entry << "                 \r\n";
  }
}

double GetlineCopy(const TemporaryDrive& drive) {
  const Clock::time_point start = Clock::now();
  std::ifstream in(drive.Path("CATLOG.CFG"), std::ios::binary);
  std::ofstream out(drive.Path("COPY.CFG"), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) out << line << '\n';
  out.close();
  return Milliseconds(Clock::now() - start);
}

}  // namespace

int main() {
  TemporaryDrive drive;
  WriteBoard(drive);
  std::vector<double> copies;
  for (int run = 0; run < 9; ++run) copies.push_back(GetlineCopy(drive));

  PtySession session(drive.Options());
  if (!kelvor::e2e::ChooseCatlogCfgWithKeyThree(session) ||
      !session.WaitForText("Choose Conference (or Y = more)? ")) {
    std::fprintf(stderr, "no conference prompt:\n%s", session.ScreenDump().c_str());
    return 1;
  }
  session.Type("1\r");
  if (!session.WaitForText("Directory to Add? ")) return 1;
  std::vector<double> picks;
  for (int pick = 0; pick < kPicks; ++pick) {
    const auto size = std::filesystem::file_size(drive.Path("CATLOG.CFG"));
    const Clock::time_point start = Clock::now();
    session.Type("1\r");
    const Clock::time_point deadline = start + 10s;
    while (std::filesystem::file_size(drive.Path("CATLOG.CFG")) == size && Clock::now() < deadline)
      session.Pump(0ms);
    picks.push_back(Milliseconds(Clock::now() - start));
  }
  const double peak = PeakMegabytes(session.Pid());
  session.Type("0\r");
  session.WaitForText("Enter Selection:");
  session.Type("4");
  const auto status = session.WaitForExit();

  std::printf("one pick on %d entries, Enter to the file replaced: median %.2f ms\n", kEntries,
              Median(picks));
  std::printf("std::getline copy of the same file:                  median %.2f ms\n",
              Median(copies));
  std::printf("ratio: %.2f [goal on tmpfs: at most 1.2]\n", Median(picks) / Median(copies));
  std::printf("program's peak resident memory: %.1f MB\n", peak);
  std::printf("exit status: %d\n", status.value_or(-1));
  return status == 0 ? 0 : 1;
}
