// The crash loop: the real program, in a pseudo-terminal, killed with
// SIGKILL at random moments on each of its write paths (INIT, menu key 1,
// the picks of key 3, the count rewrite of a large file). After each kill
// every file it writes must be exactly its content before or after the
// step, with a count that matches its entries, and nothing may be left
// beside it. KELVOR_CRASH_KILLS sets the number of kills (default 100),
// shared out over the paths; KELVOR_CRASH_SEED repeats a run.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/config_labels.h"
#include "e2e/support/file_size_limit.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"

namespace kelvor::crash {
namespace {

using e2e::ChooseCatlogCfgWithKeyThree;
using e2e::CnamesBlock;
using e2e::FileSizeLimit;
using e2e::ListRecord;
using e2e::Padded;
using e2e::PassTheTitleTo;
using e2e::PtySession;
using e2e::TemporaryDrive;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using namespace std::chrono_literals;

// Twenty setting lines, the count line, then `entries` path entries.
std::vector<std::string> ConfigLines(const std::string& count, int entries) {
  std::vector<std::string> lines;
  for (int line = 1; line <= 20; ++line) lines.push_back("setting " + std::to_string(line));
  lines.push_back(count);
  for (int entry = 1; entry <= entries; ++entry) {
    lines.push_back(" " + Padded("Area " + std::to_string(entry), 35));
    lines.push_back(Padded("C:\\AREAS\\A" + std::to_string(entry), 30));
  }
  return lines;
}

std::string RecordDescription(int i) {
  return Padded("Files of area " + std::to_string(i), 35);
}
std::string RecordPath(int i) {
  return Padded("C:\\FILES\\D" + std::to_string(i), 30);
}

// Whether the bytes are whole CR LF lines whose line 21 counts the two-line
// entries after it.
bool CountMatches(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) return false;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (lines.size() < 21 || (lines.size() - 21) % 2 != 0) return false;
  return lines[20] == std::to_string((lines.size() - 21) / 2);
}

// Names a replacement or a scratch file would leave.
int LeftoversIn(const TemporaryDrive& drive) {
  int count = 0;
  for (const std::string& name : drive.Names()) {
    if (!name.starts_with(".kelvor-") && !name.ends_with(".$$$")) continue;
    ++count;
  }
  return count;
}

struct Tally {
  int kills = 0;
  int torn = 0;
  int leftovers = 0;
  // Leftovers still there after the next replacement in their directory.
  int kept_leftovers = 0;
  int finished = 0;  // runs that were done before their kill came
  int astray = 0;    // runs that never reached the step
};

// A replacement in the drive's root by a run that ends normally (INIT): it
// removes what processes that are gone left there.
void ReplaceOnceMore(const TemporaryDrive& drive) {
  PtySession session(drive.Options({"INIT"}));
  if (!session.WaitForText("Path to CNAMES.___ File? ")) return;
  session.Type("C:\\PCB\\CNAMES\r");
  session.WaitForExit(std::chrono::seconds(10));
}

// One write path: what the drive holds before, how the program is led to
// the step that writes, the keys that start it, and the contents the file
// may have afterwards (the first before the step, the last after it).
struct WritePath {
  std::string name;
  std::string file;  // the file it writes, below the drive's root
  std::vector<std::string> args;
  std::function<void(const TemporaryDrive&)> prepare;
  std::function<bool(PtySession&)> lead;  // false when the program went astray
  std::string keys;
  std::vector<std::string> states;
  // The states from this one on have a count that matches their entries.
  std::size_t counted_from = 0;
};

// The board of key 3: KELVOR.DAT, a CNAMES of one conference, its list of
// four directories.
void WriteBoard(const TemporaryDrive& drive) {
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  drive.Write("PCB/CNAMES", CnamesBlock("Main Board", "C:\\PCB\\DIR1"));
  std::string list;
  for (int i = 1; i <= 4; ++i) list += ListRecord(RecordPath(i), "ignored", RecordDescription(i));
  drive.Write("PCB/DIR1", list);
}

// The board, with `configuration` as CATLOG.CFG in the drive's root.
std::function<void(const TemporaryDrive&)> BoardWithConfiguration(std::string configuration) {
  return [configuration = std::move(configuration)](const TemporaryDrive& drive) {
    WriteBoard(drive);
    drive.Write("CATLOG.CFG", configuration);
  };
}

// Menu key 3, Enter on CATLOG.CFG in the chooser, on to the list of
// conferences.
bool LeadToTheConferenceList(PtySession& session) {
  return ChooseCatlogCfgWithKeyThree(session) &&
         session.WaitForText("Choose Conference (or Y = more)? ");
}

WritePath InitPath() {
  WritePath path;
  path.name = "INIT";
  path.file = "KELVOR.DAT";
  path.args = {"INIT"};
  path.states = {"C:\\OLD\\CNAMES\r\n", "C:\\PCB\\MAIN\\CNAMES\r\n"};
  path.counted_from = path.states.size();  // no count in it
  path.prepare = [old = path.states.front()](const TemporaryDrive& drive) {
    drive.Write("KELVOR.DAT", old);
  };
  path.lead = [](PtySession& session) { return session.WaitForText("Path to CNAMES.___ File? "); };
  path.keys = "C:\\PCB\\MAIN\\CNAMES\r";
  return path;
}

WritePath NewConfigurationPath() {
  WritePath path;
  path.name = "key 1";
  path.file = "CATLOG.CFG";
  std::vector<std::string> answers;
  for (int line : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    answers.push_back("answer " + std::to_string(line));
  std::vector<std::string> lines = answers;
  lines.insert(lines.begin() + 3, "");
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  path.states = {CrLf(ConfigLines("3", 3)), CrLf(lines)};
  path.prepare = [old = path.states.front()](const TemporaryDrive& drive) {
    drive.Write("CATLOG.CFG", old);
  };
  path.lead = [answers](PtySession& session) {
    if (!PassTheTitleTo(session, "1")) return false;
    if (!session.WaitForText("if it already exists, continue? ")) return false;
    session.Type("y\r");
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
      if (!session.WaitForText(e2e::kLabels[i] + "? ")) return false;
      session.Type(answers[i] + "\r");
    }
    return session.WaitForText(e2e::kLabels.back() + "? ");
  };
  path.keys = answers.back() + "\r";
  return path;
}

constexpr int kPickBase = 2000;  // entries of the file the picks go into

WritePath PicksPath() {
  WritePath path;
  path.name = "key 3 picks";
  path.file = "CATLOG.CFG";
  const std::vector<int> picks = {1, 2, 3, 4, 1, 2, 3, 4};
  std::vector<std::string> lines = ConfigLines(std::to_string(kPickBase), kPickBase);
  path.states.push_back(CrLf(lines));
  for (std::size_t k = 0; k < picks.size(); ++k) {
    lines[20] = std::to_string(kPickBase + k + 1);
    lines.push_back(" " + RecordDescription(picks[k]));
    lines.push_back(RecordPath(picks[k]));
    path.states.push_back(CrLf(lines));
    path.keys += std::to_string(picks[k]) + "\r";
  }
  path.prepare = BoardWithConfiguration(path.states.front());
  path.lead = [](PtySession& session) {
    if (!LeadToTheConferenceList(session)) return false;
    session.Type("1\r");
    return session.WaitForText("Directory to Add? ");
  };
  return path;
}

constexpr int kRewriteEntries = 30000;  // a count holds up to 32,767

WritePath RewritePath() {
  WritePath path;
  path.name = "count rewrite";
  path.file = "CATLOG.CFG";
  path.states = {CrLf(ConfigLines("1", kRewriteEntries)),
                 CrLf(ConfigLines(std::to_string(kRewriteEntries), kRewriteEntries))};
  path.counted_from = 1;  // the old file has the wrong count: that is the point
  path.prepare = BoardWithConfiguration(path.states.front());
  path.lead = LeadToTheConferenceList;
  path.keys = "Y\r";  // the end of the list: the picking ends, the rewrite runs
  return path;
}

// Runs the path to its end; how long the step took after its keys, or
// nothing when it did not end as it should.
std::optional<microseconds> Calibrate(const WritePath& path) {
  TemporaryDrive drive;
  path.prepare(drive);
  PtySession session(drive.Options(path.args));
  if (!path.lead(session)) return std::nullopt;
  const Clock::time_point start = Clock::now();
  session.Type(path.keys);
  const bool done = session.WaitFor([&] { return drive.Read(path.file) == path.states.back(); },
                                    std::chrono::seconds(30));
  if (!done) return std::nullopt;
  return std::chrono::duration_cast<microseconds>(Clock::now() - start);
}

// One kill `delay` after the step's keys, and what it left.
void KillOnce(const WritePath& path, microseconds delay, Tally& tally) {
  TemporaryDrive drive;
  path.prepare(drive);
  PtySession session(drive.Options(path.args));
  if (!path.lead(session)) {
    // Not a kill: the program never reached the step (a slow machine).
    std::fprintf(stderr, "%s: the program went astray\n%s\n", path.name.c_str(),
                 session.ScreenDump().c_str());
    ++tally.astray;
    return;
  }
  session.Type(path.keys);
  std::this_thread::sleep_for(delay);
  session.Signal(SIGKILL);
  session.WaitForExit(std::chrono::seconds(10));
  ++tally.kills;
  const std::string after = drive.Read(path.file);
  std::size_t state = 0;
  while (state < path.states.size() && after != path.states[state]) ++state;
  if (state + 1 == path.states.size()) ++tally.finished;
  if (state == path.states.size() || (state >= path.counted_from && !CountMatches(after))) {
    ++tally.torn;
    std::fprintf(stderr, "%s: torn after %lld us (%zu bytes)\n", path.name.c_str(),
                 static_cast<long long>(delay.count()), after.size());
  }
  if (const int left = LeftoversIn(drive); left > 0) {
    tally.leftovers += left;
    std::fprintf(stderr, "%s: %d left after %lld us\n", path.name.c_str(), left,
                 static_cast<long long>(delay.count()));
    ReplaceOnceMore(drive);
    tally.kept_leftovers += LeftoversIn(drive);
  }
}

// A file-size limit below the new content: "Disk full", the old file kept,
// nothing left beside it.
bool FileSizeLimitIsADiskFull(const WritePath& path) {
  TemporaryDrive drive;
  path.prepare(drive);
  std::unique_ptr<PtySession> started;
  {
    const FileSizeLimit limit(path.states.front().size() / 2);
    started = std::make_unique<PtySession>(drive.Options(path.args));
  }
  PtySession& session = *started;
  if (!path.lead(session)) return false;
  session.Type(path.keys);
  const bool reported = session.WaitForText("Disk full in line 0 of module KELVOR", 30s);
  e2e::HitAnyKeyAndWaitForExit(session);
  const bool kept = drive.Read(path.file) == path.states.front();
  const bool clean = LeftoversIn(drive) == 0;
  if (!reported || !kept || !clean)
    std::fprintf(stderr, "%s under a file-size limit: reported %d, kept %d, clean %d\n%s\n",
                 path.name.c_str(), reported, kept, clean, session.ScreenDump().c_str());
  return reported && kept && clean && session.ExitSignal() == 0;
}

int Run() {
  const char* kills_text = std::getenv("KELVOR_CRASH_KILLS");
  const int kills = kills_text != nullptr ? std::max(1, std::atoi(kills_text)) : 100;
  const char* seed_text = std::getenv("KELVOR_CRASH_SEED");
  const unsigned seed = seed_text != nullptr
                            ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10))
                            : std::random_device()();
  std::mt19937 random(seed);
  std::printf("crash loop: seed %u\n", seed);

  const std::vector<WritePath> paths = {InitPath(), NewConfigurationPath(), PicksPath(),
                                        RewritePath()};
  Tally total;
  bool sound = true;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    const WritePath& path = paths[p];
    // The quickest of three runs: kills then fall inside the step rather
    // than after it.
    std::optional<microseconds> took = Calibrate(path);
    for (int run = 0; run < 2 && took; ++run) {
      if (const std::optional<microseconds> again = Calibrate(path)) took = std::min(*took, *again);
    }
    if (!took) {
      std::printf("%s: the step did not complete\n", path.name.c_str());
      sound = false;
      continue;
    }
    const int share = kills / static_cast<int>(paths.size()) +
                      (static_cast<int>(p) < kills % static_cast<int>(paths.size()) ? 1 : 0);
    // Kills from the keys to a little past the end of the step.
    std::uniform_int_distribution<long long> delay(0, took->count() * 11 / 10);
    Tally tally;
    while (tally.kills < share && tally.astray <= share / 2)
      KillOnce(path, microseconds(delay(random)), tally);
    sound = sound && tally.kills == share;
    std::printf(
        "%s: step %lld us, %d kills, %d torn, %d leftovers (%d kept by the next replacement), "
        "%d after the end\n",
        path.name.c_str(), static_cast<long long>(took->count()), tally.kills, tally.torn,
        tally.leftovers, tally.kept_leftovers, tally.finished);
    total.kills += tally.kills;
    total.torn += tally.torn;
    total.leftovers += tally.leftovers;
    total.kept_leftovers += tally.kept_leftovers;
  }
  for (const WritePath& path : {paths[2], paths[3]}) {
    const bool full = FileSizeLimitIsADiskFull(path);
    std::printf("%s under a file-size limit: %s\n", path.name.c_str(),
                full ? "Disk full, old file kept" : "FAILED");
    sound = sound && full;
  }
  std::printf("crash loop: %d kills, %d torn, %d leftovers\n", total.kills, total.torn,
              total.leftovers);
  // A kill during the one call that names the new file (linkat, just before
  // the rename) leaves it under a name that carries the process id; the next
  // replacement in that directory removes it. Anything else left fails.
  std::printf("crash loop: %d leftovers kept by the next replacement\n", total.kept_leftovers);
  return sound && total.torn == 0 && total.kept_leftovers == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kelvor::crash

int main() {
  return kelvor::crash::Run();
}
