// The crash loop: the real program, in a pseudo-terminal, killed with
// SIGKILL on each of its write paths (INIT, menu key 1, the picks of key 3,
// the count rewrite of a large file): at every call of the write path in
// turn (a hook in the host of kelvor_hooked, the program built for these
// runs), and at random moments. After each kill the file it writes must
// hold its content before the step, after it, or after a part of it, at
// least as far as the screen had acknowledged, with a count that matches
// its entries; what a kill leaves beside it must go at the next
// replacement. Each path runs with unnamed files, with named scratch files
// (the hook refuses unnamed ones), and on a FUSE mount that has no unnamed
// files. KELVOR_CRASH_KILLS sets the random kills (default 100), shared out
// over those and the paths; KELVOR_CRASH_SEED repeats a run.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/file_size_limit.h"
#include "e2e/support/fuse_mount.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/write_paths.h"

namespace kelvor::crash {
namespace {

using e2e::CountMatches;
using e2e::Environment;
using e2e::FuseMount;
using e2e::LeftoversIn;
using e2e::PtySession;
using e2e::ReplaceOnceMore;
using e2e::TemporaryDrive;
using e2e::WritePath;
using e2e::WritePaths;
using std::chrono::microseconds;
using namespace std::chrono_literals;

// How many write-path calls the program had made, and when it finished the
// last of them (the monotonic clock, in nanoseconds).
struct CallCount {
  long calls = 0;
  long long at = 0;
};

CallCount ReadCallCount(const std::string& path) {
  CallCount count;
  std::ifstream in(path);
  in >> count.calls >> count.at;
  return count;
}

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Where the drives are and how the program's host behaves.
struct Variant {
  std::string name;
  Environment environment;
};

struct Tally {
  int kills = 0;
  int torn = 0;
  int lost = 0;  // acknowledged parts of the step not on the disk
  int leftovers = 0;
  int kept_leftovers = 0;  // still there after the next replacement
  int astray = 0;          // runs that never reached the step
  int missed = 0;          // call kills that did not come (the calls differ from run to run)
  // Where the random kills landed, by the calls made before them.
  int before_first_call = 0;
  int between_calls = 0;
  int after_last_call = 0;

  void Add(const Tally& other) {
    kills += other.kills;
    torn += other.torn;
    lost += other.lost;
    leftovers += other.leftovers;
    kept_leftovers += other.kept_leftovers;
    astray += other.astray;
    missed += other.missed;
  }
  bool Sound() const { return torn == 0 && lost == 0 && kept_leftovers == 0 && missed == 0; }
};

// The step's calls as one run without a kill shows them: the count before
// its keys and after it, and the quickest time from the keys to its last call.
struct Calibration {
  long first = 0;  // calls made before the step
  long last = 0;   // calls made at its end
  microseconds took{0};
};

class CrashLoop {
 public:
  CrashLoop(const Variant& variant, std::string count_file)
      : variant_(variant), count_file_(std::move(count_file)) {}

  std::optional<Calibration> Calibrate(const WritePath& path) {
    std::optional<Calibration> best;
    for (int run = 0; run < 3; ++run) {
      TemporaryDrive drive;
      path.prepare(drive);
      PtySession session(Options(drive, path, 0));
      if (!path.lead(session)) return std::nullopt;
      Calibration calibration;
      calibration.first = ReadCallCount(count_file_).calls;
      const long long start = Now();
      session.Type(path.keys);
      // Done when the screen has acknowledged all of it: the program waits
      // for a key again, or has ended.
      const bool done = session.WaitFor(
          [&] { return path.acknowledged(session) + 1 == path.states.size(); }, 30s);
      const bool ends = path.args == std::vector<std::string>{"INIT"};
      if (!done || (ends && !session.WaitForExit(10s))) return std::nullopt;
      if (drive.Read(path.file) != path.states.back()) return std::nullopt;
      const CallCount end = ReadCallCount(count_file_);
      calibration.last = end.calls;
      calibration.took = microseconds((end.at - start) / 1000);
      if (best && (best->first != calibration.first || best->last != calibration.last))
        std::printf("%s: the step made calls %ld-%ld, before %ld-%ld\n", path.name.c_str(),
                    calibration.first + 1, calibration.last, best->first + 1, best->last);
      if (!best || calibration.took < best->took) best = calibration;
    }
    return best;
  }

  // A kill in place of write-path call `call`.
  void KillAtCall(const WritePath& path, long call, Tally& tally) {
    TemporaryDrive drive;
    path.prepare(drive);
    PtySession session(Options(drive, path, call));
    if (!Lead(path, session, tally)) return;
    session.Type(path.keys);
    session.WaitForExit(30s);
    if (session.ExitSignal() != SIGKILL) {
      std::fprintf(stderr, "%s: no kill at call %ld\n", path.name.c_str(), call);
      ++tally.missed;
      return;
    }
    Check(path, drive, session, "call " + std::to_string(call), tally);
  }

  // A kill `delay` after the step's keys.
  void KillAfter(const WritePath& path, microseconds delay, const Calibration& calibration,
                 Tally& tally) {
    TemporaryDrive drive;
    path.prepare(drive);
    PtySession session(Options(drive, path, 0));
    if (!Lead(path, session, tally)) return;
    session.Type(path.keys);
    std::this_thread::sleep_for(delay);
    session.Signal(SIGKILL);
    session.WaitForExit(10s);
    const long calls = ReadCallCount(count_file_).calls;
    if (calls <= calibration.first) {
      ++tally.before_first_call;
    } else if (calls < calibration.last) {
      ++tally.between_calls;
    } else {
      ++tally.after_last_call;
    }
    Check(path, drive, session, std::to_string(delay.count()) + " us", tally);
  }

 private:
  e2e::RunOptions Options(const TemporaryDrive& drive, const WritePath& path, long kill_at) {
    std::filesystem::remove(count_file_);
    e2e::RunOptions options = drive.Options(path.args);
    options.program = KELVOR_HOOKED_BINARY;
    for (const auto& [name, value] : variant_.environment) options.env[name] = value;
    options.env["KELVOR_TEST_CALL_COUNT"] = count_file_;
    if (kill_at > 0) options.env["KELVOR_TEST_KILL_AT"] = std::to_string(kill_at);
    return options;
  }

  bool Lead(const WritePath& path, PtySession& session, Tally& tally) {
    if (path.lead(session)) return true;
    // Not a kill: the program never reached the step (a slow machine).
    std::fprintf(stderr, "%s: the program went astray\n%s\n", path.name.c_str(),
                 session.ScreenDump().c_str());
    ++tally.astray;
    return false;
  }

  // What the kill left: a state the file may have, no less than the screen
  // acknowledged, and nothing beside it that the next replacement keeps.
  void Check(const WritePath& path, const TemporaryDrive& drive, const PtySession& session,
             const std::string& when, Tally& tally) {
    ++tally.kills;
    const std::string after = drive.Read(path.file);
    std::size_t state = 0;
    while (state < path.states.size() && after != path.states[state]) ++state;
    if (state == path.states.size() || (state >= path.counted_from && !CountMatches(after))) {
      ++tally.torn;
      std::fprintf(stderr, "%s (%s): torn after %s (%zu bytes)\n", path.name.c_str(),
                   variant_.name.c_str(), when.c_str(), after.size());
    } else if (const std::size_t shown = path.acknowledged(session); state < shown) {
      ++tally.lost;
      std::fprintf(stderr, "%s (%s): after %s the file holds %zu parts, the screen showed %zu\n",
                   path.name.c_str(), variant_.name.c_str(), when.c_str(), state, shown);
    }
    if (const int left = LeftoversIn(drive); left > 0) {
      tally.leftovers += left;
      ReplaceOnceMore(drive, variant_.environment, KELVOR_HOOKED_BINARY);
      if (const int kept = LeftoversIn(drive); kept > 0) {
        tally.kept_leftovers += kept;
        std::fprintf(stderr, "%s (%s): %d left after %s, kept by the next replacement\n",
                     path.name.c_str(), variant_.name.c_str(), kept, when.c_str());
      }
    }
  }

  const Variant& variant_;
  std::string count_file_;
};

// A file-size limit below the new content: "Disk full", the old file kept,
// nothing left beside it.
bool FileSizeLimitIsADiskFull(const WritePath& path) {
  TemporaryDrive drive;
  path.prepare(drive);
  std::unique_ptr<PtySession> started;
  {
    const e2e::FileSizeLimit limit(path.states.front().size() / 2);
    e2e::RunOptions options = drive.Options(path.args);
    options.program = KELVOR_HOOKED_BINARY;
    started = std::make_unique<PtySession>(options);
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

// Every path of one variant: a kill at each call, then random kills.
bool RunVariant(const Variant& variant, const std::string& count_file, int kills,
                std::mt19937& random) {
  const std::vector<WritePath> paths = WritePaths();
  CrashLoop loop(variant, count_file);
  Tally total;
  int random_total = 0;
  int random_after = 0;
  bool sound = true;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    const WritePath& path = paths[p];
    const std::optional<Calibration> calibration = loop.Calibrate(path);
    if (!calibration) {
      std::printf("%s (%s): the step did not complete\n", path.name.c_str(), variant.name.c_str());
      sound = false;
      continue;
    }
    Tally at_calls;
    const long part_calls = (calibration->last - calibration->first) / path.parts;
    const long last_call = path.parts > 2 ? calibration->first + 2 * part_calls : calibration->last;
    for (long call = calibration->first + 1; call <= last_call; ++call)
      loop.KillAtCall(path, call, at_calls);
    const int share = kills / static_cast<int>(paths.size()) +
                      (static_cast<int>(p) < kills % static_cast<int>(paths.size()) ? 1 : 0);
    // Kills from the keys to a little past the step's last call.
    std::uniform_int_distribution<long long> delay(0, calibration->took.count() * 11 / 10);
    Tally random_kills;
    while (random_kills.kills < share && random_kills.astray <= share / 2)
      loop.KillAfter(path, microseconds(delay(random)), *calibration, random_kills);
    sound = sound && random_kills.kills == share && at_calls.astray == 0 &&
            at_calls.kills == last_call - calibration->first;
    std::printf(
        "%s (%s): calls %ld-%ld killed at each, %d torn, %d lost, %d leftovers (%d kept); "
        "step %lld us, %d random kills: %d before its first call, %d inside, %d after its last; "
        "%d torn, %d lost, %d leftovers (%d kept)\n",
        path.name.c_str(), variant.name.c_str(), calibration->first + 1, last_call, at_calls.torn,
        at_calls.lost, at_calls.leftovers, at_calls.kept_leftovers,
        static_cast<long long>(calibration->took.count()), random_kills.kills,
        random_kills.before_first_call, random_kills.between_calls, random_kills.after_last_call,
        random_kills.torn, random_kills.lost, random_kills.leftovers, random_kills.kept_leftovers);
    total.Add(at_calls);
    total.Add(random_kills);
    random_total += random_kills.kills;
    random_after += random_kills.after_last_call;
  }
  std::printf(
      "%s: %d kills, %d torn, %d lost, %d leftovers, %d kept by the next replacement; "
      "%d of %d random kills inside a step\n",
      variant.name.c_str(), total.kills, total.torn, total.lost, total.leftovers,
      total.kept_leftovers, random_total - random_after, random_total);
  // Kills that mostly land after the step test nothing: the calibration is off.
  const bool inside = 2 * random_after < random_total;
  if (!inside) std::printf("%s: most random kills landed after the step\n", variant.name.c_str());
  return sound && inside && total.Sound();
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
  const std::string count_file = (std::filesystem::temp_directory_path() /
                                  ("kelvor-crash-" + std::to_string(::getpid()) + ".count"))
                                     .string();

  // The random kills shared out over the three variants.
  const int each = std::max(1, kills / 3);
  bool sound = RunVariant({"unnamed files", {}}, count_file, kills - 2 * each, random);
  sound = RunVariant({"named scratch files", {{"KELVOR_TEST_NO_UNNAMED", "1"}}}, count_file, each,
                     random) &&
          sound;
  {
    // A FUSE mount without unnamed files: the drives are made on it.
    std::string problem;
    const std::unique_ptr<FuseMount> mount = FuseMount::Make(FuseMount::Kind::Passthrough, problem);
    if (mount) {
      const char* old = std::getenv("TMPDIR");
      const std::string kept_tmpdir = old != nullptr ? old : "";
      ::setenv("TMPDIR", mount->Point().c_str(), 1);
      sound = RunVariant({"FUSE mount", {}}, count_file, each, random) && sound;
      if (old != nullptr) {
        ::setenv("TMPDIR", kept_tmpdir.c_str(), 1);
      } else {
        ::unsetenv("TMPDIR");
      }
    } else {
      std::printf("FUSE mount: %s; %s\n", problem.c_str(),
                  e2e::MountsRequired() ? "FAILED (CI=true)" : "skipped");
      sound = sound && !e2e::MountsRequired();
    }
  }
  const std::vector<WritePath> paths = WritePaths();
  for (const WritePath& path : {paths[2], paths[3]}) {
    const bool full = FileSizeLimitIsADiskFull(path);
    std::printf("%s under a file-size limit: %s\n", path.name.c_str(),
                full ? "Disk full, old file kept" : "FAILED");
    sound = sound && full;
  }
  std::filesystem::remove(count_file);
  return sound ? 0 : 1;
}

}  // namespace
}  // namespace kelvor::crash

int main() {
  return kelvor::crash::Run();
}
