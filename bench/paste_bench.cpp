// A paste of 20,000 characters into a question of the real program in a
// pseudo-terminal, 255 of them taken and the rest refused, against a process
// that reads the same bytes from the pseudo-terminal in raw mode and discards
// them (bench/reference/raw_reader.cpp): the time from the paste's first
// byte written to the next question shown (the paste ends with Enter), and
// to the reader's "done". Goal: within 10 times the reader's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace {

using kelvor::e2e::kLabels;
using kelvor::e2e::PtySession;
using kelvor::e2e::RunOptions;
using kelvor::e2e::TemporaryDrive;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kPasteBytes = 20'000;
constexpr int kSessions = 5;
// The editor's first questions that take text: a paste into each is
// answered by the next one.
constexpr std::size_t kTextQuestions = 4;
constexpr double kGoal = 10.0;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Pastes of letters, each with its Enter, into the editor's text
// questions; false when a question did not come.
bool TimeKelvorPastes(std::vector<double>& times, int& bells) {
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", "old configuration\r\n");
  PtySession session(drive.Options());
  if (!kelvor::e2e::AtTheEditorsFirstQuestion(session)) return false;
  const std::string paste = std::string(kPasteBytes, 'p') + "\r";
  bells = 0;
  for (std::size_t question = 1; question <= kTextQuestions; ++question) {
    const int bells_before = session.Bells();
    const Clock::time_point start = Clock::now();
    session.Type(paste);
    if (!session.WaitForText(kLabels[question] + "? ", 20s)) return false;
    times.push_back(Milliseconds(Clock::now() - start));
    bells += session.Bells() - bells_before;
  }
  return true;
}

bool TimeReaderPaste(std::vector<double>& times) {
  TemporaryDrive drive;
  RunOptions options = drive.Options();
  options.program = RAW_READER;
  options.args = {std::to_string(kPasteBytes + 1)};
  PtySession session(options);
  if (!session.WaitForText("ready")) return false;
  const Clock::time_point start = Clock::now();
  session.Type(std::string(kPasteBytes, 'p') + "\r");
  if (!session.WaitForText("done", 20s)) return false;
  times.push_back(Milliseconds(Clock::now() - start));
  return session.WaitForExit() == 0;
}

}  // namespace

int main() {
  std::vector<double> kelvor_times;
  std::vector<double> reader_times;
  int bells = 0;
  for (int run = 0; run < kSessions; ++run) {
    if (!TimeKelvorPastes(kelvor_times, bells)) {
      std::fprintf(stderr, "kelvor did not take the paste\n");
      return 1;
    }
    for (std::size_t i = 0; i < kTextQuestions; ++i) {
      if (!TimeReaderPaste(reader_times)) {
        std::fprintf(stderr, "the raw reader did not take the paste\n");
        return 1;
      }
    }
  }
  const double kelvor_ms = Median(kelvor_times);
  const double reader_ms = Median(reader_times);
  std::printf("paste of %zu bytes into a question, to the next question: median %.2f ms\n",
              kPasteBytes, kelvor_ms);
  std::printf("the same bytes read in raw mode and discarded:           median %.2f ms\n",
              reader_ms);
  // The pastes follow each other within the burst's rest, so together they
  // are one burst.
  std::printf("bells rung for one session's %zu pastes, one after another: %d\n", kTextQuestions,
              bells);
  std::printf("ratio: %.1f [goal: at most %.0f]\n", kelvor_ms / reader_ms, kGoal);
  return 0;
}
