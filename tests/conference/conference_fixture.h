// Fixtures of the add-paths tests, built in code: a CNAMES file of n
// conferences, directory list files of n records, configuration files, and a
// machine with drive C: whose root holds the configuration file and
// KELVOR.DAT, the board's files lying in C:\PCB.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/error_of.h"
#include "support/test_machine.h"
#include "support/test_text.h"

namespace kelvor::testing {

// The lines of bytes split at CR LF (a last line without one counts too).
std::vector<std::string> SplitCrLf(std::string_view bytes);

// The 33 plain lines of conference n: "Conference n", "n item 2" ... with
// item 31 the directory list file C:\PCB\DIRn.
std::vector<std::string> PlainBlock(int n);
std::string ConferenceName(int n);
std::string DirListFileOf(int n);
// Conferences 1 to n, plain blocks.
std::string CnamesOf(int conferences);

// One 96-byte record: the texts padded with blanks (or cut) to their widths.
std::string DirListRecordBytes(std::string_view path, std::string_view description,
                               std::string_view ignored = "ignored", char ignored_byte = 'x');
// Record i of DirListOf: path "C:\FILES\Di", description "Files of area i".
std::string RecordPath(int i);         // 30 characters
std::string RecordDescription(int i);  // 35 characters
std::string DirListOf(int records);

// Twenty setting lines "setting 1" ..., the count line, then `entries`
// path entries (the first the built-in one).
std::vector<std::string> ConfigLines(std::string_view count_line, int entries);

class ConferenceMachine {
 public:
  ConferenceMachine();

  TestMachine machine;
  Program& program;

  // KELVOR.DAT naming C:\PCB\CNAMES, a CNAMES of `conferences` plain blocks
  // and for each a directory list of `records` records; CATLOG.CFG as freshly
  // created.
  void SetUpBoard(int conferences, int records);
  void WriteCnames(std::string_view bytes) { machine.WriteFile("PCB/CNAMES", bytes); }
  void WriteConfig(const std::vector<std::string>& lines) {
    machine.WriteFile("CATLOG.CFG", CrLf(lines));
  }
  std::vector<std::string> Config() const { return SplitCrLf(machine.ReadFile("CATLOG.CFG")); }

  void Type(std::string_view keys) { machine.terminal.Type(keys); }
  // Enter in the chooser (which opens on C:\, CATLOG.CFG first), then keys.
  void ChooseConfigThen(std::string_view keys) {
    Type("\r");
    Type(keys);
  }
  // Runs AddPaths to its end.
  void RunAddPaths();
  // Runs AddPaths until the key script runs out; false when it ended first.
  bool RunAddPathsUntilWaiting();

  // The active page, rows and columns from 1.
  std::string Row(int row) const;
  std::uint8_t AttributeAt(int row, int column) const;
  int Bells() const { return machine.terminal.Bells(); }
  // Names in C:\, sorted.
  std::vector<std::string> RootNames() const;
};

}  // namespace kelvor::testing
