#include "shell/cnames_location.h"

#include "conference/conference_files.h"
#include "platform/dos/host_names.h"

namespace kelvor {
namespace {

// What an answer that leads to no file names instead: "" for a file.
std::string WhatTheAnswerNames(const TextFiles& files, const std::string& answer) {
  using Kind = NameTarget::Kind;
  if (answer.empty()) return "an empty path names nothing";
  const NameTarget target = files.WhereNameLeads(answer);
  const std::string name = dos::HostFormOf(answer);
  const std::string host = target.host_path.empty() ? "" : " (host " + target.host_path + ")";
  switch (target.kind) {
    case Kind::File:
      return "";
    case Kind::Nothing:
      return name + " names nothing" + host;
    case Kind::Directory:
      return name + " names a directory" + host;
    case Kind::DriveNotSet:
      return name + " names nothing: drive " + std::string(1, target.drive) + ": is not set";
    case Kind::BadName:
      return name + " is not a valid file name";
    case Kind::Device:
      return name + " names a DOS device, not a file";
    case Kind::Other:
      return name + " names no regular file" + host;
  }
  return "";
}

}  // namespace

std::string SetupCnamesLocation(Program& program) {
  Console& console = program.console;
  TextFiles& files = program.files;
  // Opened before anything is shown, so a place that cannot be written ends
  // the program before the question. The old KELVOR.DAT stays until the
  // answer is complete.
  files.OpenReplacement(1, kCnamesLocationFile);
  console.ClearWindow();
  console.PrintText("Please answer using following format: drive:\\path\\CNAMES.", LineEnd::Yes);
  console.PrintText("Example: D:\\PCB\\MAIN\\CNAMES.", LineEnd::Yes);
  console.PrintText("", LineEnd::Yes);
  const std::string answer = console.PromptText("Path to CNAMES.___ File");
  files.WriteText(1, answer, LineEnd::Yes);
  files.CommitReplacement(1);
  // The answer is stored as typed, as it always was; a typing error is told
  // now rather than at the next key 3.
  const std::string names = WhatTheAnswerNames(files, answer);
  if (names.empty()) return "";
  return "kelvor: " + names + "; stored as typed; run kelvor INIT again to change it";
}

}  // namespace kelvor
