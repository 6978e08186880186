#include "e2e/support/write_paths.h"

#include <string>
#include <utility>

#include "e2e/support/board_text.h"
#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"

namespace kelvor::e2e {
namespace {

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

// How many rows of the screen begin with `text`.
std::size_t RowsBeginningWith(const PtySession& session, const std::string& text) {
  std::size_t rows = 0;
  for (int row = 1; row <= 25; ++row) rows += session.RowText(row).starts_with(text) ? 1 : 0;
  return rows;
}

// Whether any row of the screen holds `text`.
bool ScreenHolds(const PtySession& session, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

constexpr const char* kMenuPrompt = "Enter Selection:";

// The menu came back after the step: all of it is on the disk.
std::function<std::size_t(const PtySession&)> AllOnceTheMenuIsBack(std::size_t states) {
  return [states](const PtySession& session) {
    return ScreenHolds(session, kMenuPrompt) ? states - 1 : 0;
  };
}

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
  // The program ends after the write.
  path.acknowledged = [](const PtySession& session) -> std::size_t {
    return session.ExitSignal() == 0 ? 1 : 0;
  };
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
      if (!session.WaitForText(kLabels[i] + "? ")) return false;
      session.Type(answers[i] + "\r");
    }
    // The menu is gone until the step is done.
    return session.WaitForText(kLabels.back() + "? ") && !ScreenHolds(session, kMenuPrompt);
  };
  path.keys = answers.back() + "\r";
  path.acknowledged = AllOnceTheMenuIsBack(path.states.size());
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
  path.parts = static_cast<long>(picks.size());
  path.prepare = BoardWithConfiguration(path.states.front());
  path.lead = [](PtySession& session) {
    if (!LeadToTheConferenceList(session)) return false;
    session.Type("1\r");
    return session.WaitForText("Directory to Add? ");
  };
  // Four records and a prompt per pick fit the window: no prompt scrolls
  // away. Each prompt after the first came back after a pick was saved.
  path.acknowledged = [](const PtySession& session) -> std::size_t {
    const std::size_t prompts = RowsBeginningWith(session, "Directory to Add? ");
    return prompts > 0 ? prompts - 1 : 0;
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
  path.lead = [](PtySession& session) {
    return LeadToTheConferenceList(session) && !ScreenHolds(session, kMenuPrompt);
  };
  path.keys = "Y\r";  // the end of the list: the picking ends, the rewrite runs
  path.acknowledged = AllOnceTheMenuIsBack(path.states.size());
  return path;
}

}  // namespace

std::vector<WritePath> WritePaths() {
  return {InitPath(), NewConfigurationPath(), PicksPath(), RewritePath()};
}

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

int LeftoversIn(const TemporaryDrive& drive) {
  int count = 0;
  for (const std::string& name : drive.Names()) {
    if (name.starts_with(".kelvor-") || name.ends_with(".$$$")) ++count;
  }
  return count;
}

void ReplaceOnceMore(const TemporaryDrive& drive, const Environment& environment,
                     const std::string& program) {
  RunOptions options = drive.Options({"INIT"});
  options.program = program;
  for (const auto& [name, value] : environment) options.env[name] = value;
  PtySession session(options);
  if (!session.WaitForText("Path to CNAMES.___ File? ")) return;
  session.Type("C:\\PCB\\CNAMES\r");
  session.WaitForExit(std::chrono::seconds(10));
}

}  // namespace kelvor::e2e
