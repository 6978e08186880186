// The command line and the user's environment in the real program: --help
// and --version, a UTF-8 name, a locale that writes numbers with a decimal
// comma.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/support/board_text.h"
#include "e2e/support/config_labels.h"
#include "e2e/support/menu_steps.h"
#include "e2e/support/pty_session.h"
#include "e2e/support/temporary_drive.h"
#include "support/case_names.h"

namespace kelvor::e2e {
namespace {

// --- --help and --version --------------------------------------------------

struct AnswerCase {
  std::string name;
  std::vector<std::string> args;
  std::string first_row;  // what stdout starts with, on the terminal's first row
};

class AnsweredBeforeTheTerminal : public ::testing::TestWithParam<AnswerCase> {};

// The answer is printed on the terminal as plain text: the program never
// takes the terminal over (no escape sequence at all) and ends with 0.
TEST_P(AnsweredBeforeTheTerminal, PrintsAndEndsWithZero) {
  TemporaryDrive drive;
  PtySession session(drive.Options(GetParam().args));
  EXPECT_EQ(session.WaitForExit(), 0) << session.ScreenDump();
  EXPECT_EQ(session.RowText(1).substr(0, GetParam().first_row.size()), GetParam().first_row)
      << session.ScreenDump();
  EXPECT_EQ(session.Received().find('\x1b'), std::string::npos);
  EXPECT_TRUE(drive.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsweredBeforeTheTerminal,
    ::testing::Values(AnswerCase{"help", {"--help"}, "Usage: kelvor [--] [NAME]"},
                      AnswerCase{"short help", {"-h"}, "Usage: kelvor [--] [NAME]"},
                      AnswerCase{"help and a name", {"--help", "x"}, "Usage: "},
                      AnswerCase{"version", {"--version"}, "kelvor 1.0.0  "},
                      AnswerCase{"version first", {"--version", "--help"}, "kelvor 1.0.0  "}),
    LabelledCaseName());

TEST(CommandLineEndToEnd, UsageGoesToStdout) {
  TemporaryDrive drive;
  RunOptions options = drive.Options({"--help"});
  options.stdout_to_pipe = true;
  PtySession session(options);
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string usage = session.StdoutText();
  EXPECT_EQ(usage.rfind("Usage: kelvor [--] [NAME]\n", 0), 0u) << usage;
  EXPECT_NE(usage.find("See kelvor(1) for more."), std::string::npos) << usage;
}

// --- Names in UTF-8 ----------------------------------------------------------

// A character code page 437 has: shown as its glyph in the confirmation, and
// the file made under the name in UTF-8 on the host.
TEST(CommandLineEndToEnd, Utf8NameIsShownAndCreated) {
  TemporaryDrive drive;
  PtySession session(drive.Options({"café.cfg"}));
  ASSERT_TRUE(PassTheTitleTo(session, "1")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("This will destroy CAFé.CFG if it already exists, continue? "))
      << session.ScreenDump();
  session.Type("y\r");
  for (const std::string& label : kLabels) {
    ASSERT_TRUE(session.WaitForText(label + "? ")) << session.ScreenDump();
    session.Type("\r");
  }
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(drive.Names(), std::vector<std::string>{"CAFé.CFG"});
}

// "--" ends the options: a name that starts with "-" is taken as a name,
// and a lone "--" leaves the default.
struct DoubleDashCase {
  std::string name;
  std::vector<std::string> args;
  std::string shown;  // the name in the confirmation of key 1
};

class DoubleDash : public ::testing::TestWithParam<DoubleDashCase> {};

TEST_P(DoubleDash, EndsTheOptions) {
  TemporaryDrive drive;
  PtySession session(drive.Options(GetParam().args));
  ASSERT_TRUE(PassTheTitleTo(session, "1")) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("This will destroy " + GetParam().shown +
                                  " if it already exists, continue? "))
      << session.ScreenDump();
  session.Type("n\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleDash,
    ::testing::Values(DoubleDashCase{"dash name", {"--", "-name.cfg"}, "-NAME.CFG"},
                      DoubleDashCase{"alone", {"--"}, "CATLOG.CFG"}),
    LabelledCaseName());

struct RefusedCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

class RefusedName : public ::testing::TestWithParam<RefusedCase> {};

// Refused with a message on stderr and status 2, before the terminal is
// taken and before any file is touched.
TEST_P(RefusedName, SaysWhyOnStderr) {
  TemporaryDrive drive;
  RunOptions options = drive.Options(GetParam().args);
  options.stderr_to_pipe = true;
  PtySession session(options);
  EXPECT_EQ(session.WaitForExit(), 2);
  EXPECT_EQ(session.StderrText(), "kelvor: " + GetParam().message + "\n");
  EXPECT_EQ(session.Received(), "");
  EXPECT_TRUE(drive.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedName,
    ::testing::Values(
        RefusedCase{"euro sign",
                    {"price€.cfg"},
                    "argument 1: \"price€.cfg\" holds \"€\", which is not in code page 437, "
                    "the character set of DOS file names"},
        RefusedCase{"latin-1 byte",
                    {"my", "caf\xE9.cfg"},
                    "argument 2: byte E9h at position 4 is not UTF-8"},
        RefusedCase{"unknown option", {"--foo"}, "unknown option --foo; see kelvor --help"},
        RefusedCase{"short unknown option", {"-x"}, "unknown option -x; see kelvor --help"},
        RefusedCase{"lone dash", {"-"}, "unknown option -; see kelvor --help"},
        RefusedCase{"unknown option after a name",
                    {"my.cfg", "-v"},
                    "unknown option -v; see kelvor --help"}),
    LabelledCaseName());

// --- The error report on stderr ----------------------------------------------

struct Step {
  std::string wait_for;  // a text on the screen
  std::string keys;      // typed once it is there
};

struct ReportCase {
  std::string name;
  std::vector<std::string> args;
  std::vector<Step> steps;
  std::string message;  // the report line begins with it
  std::string cause;    // the second line, with <DRIVE> for drive C:'s host directory
};

class ReportOnStderr : public ::testing::TestWithParam<ReportCase> {};

// The report line is repeated on stderr, followed by the file that failed,
// the operation and a hint; the screen keeps the report line alone.
TEST_P(ReportOnStderr, NamesTheFileAndGivesAHint) {
  const ReportCase& c = GetParam();
  TemporaryDrive drive;
  drive.Write("CATLOG.CFG", FreshConfigurationBytes());
  RunOptions options = drive.Options(c.args);
  options.stderr_to_pipe = true;
  PtySession session(options);
  for (const Step& step : c.steps) {
    ASSERT_TRUE(session.WaitForText(step.wait_for)) << step.wait_for << session.ScreenDump();
    session.Type(step.keys);
  }
  ASSERT_TRUE(session.WaitForText(c.message + " in line 0 of module KELVOR   at address "))
      << session.ScreenDump();
  EXPECT_EQ(session.ScreenDump().find("kelvor:"), std::string::npos) << session.ScreenDump();
  EXPECT_EQ(HitAnyKeyAndWaitForExit(session), 1);
  std::string cause = c.cause;
  if (const std::size_t at = cause.find("<DRIVE>"); at != std::string::npos)
    cause.replace(at, 7, drive.Path().string());
  const std::string stderr_text = session.StderrText();
  const std::size_t first_end = stderr_text.find('\n');
  ASSERT_NE(first_end, std::string::npos) << stderr_text;
  EXPECT_EQ(stderr_text.rfind(c.message + " in line 0 of module KELVOR   at address ", 0), 0u)
      << stderr_text;
  EXPECT_EQ(stderr_text.substr(first_end + 1), cause + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOnStderr,
    ::testing::Values(
        ReportCase{
            "add paths without KELVOR.DAT",
            {},
            {{"Torvi Software Design", " "}, {"Enter Selection:", "3"}, {"CATLOG.CFG", "\r"}},
            "File not found",
            "kelvor: <DRIVE>/KELVOR.DAT: not found (open for reading); run \"kelvor "
            "INIT\" in this directory first"},
        ReportCase{
            "a device as the configuration",
            {"con"},
            {{"Torvi Software Design", " "}, {"Enter Selection:", "1"}, {"continue? ", "y\r"}},
            "File not found",
            "kelvor: CON: not found (delete); CON, NUL, AUX, PRN, LPT1-LPT3 and COM1-COM4 "
            "are DOS devices, not files: choose another name"},
        ReportCase{
            "a directory on the way missing",
            {"nodir/new.cfg"},
            {{"Torvi Software Design", " "}, {"Enter Selection:", "1"}, {"continue? ", "\r"}},
            "Path not found",
            "kelvor: <DRIVE>/NODIR/NEW.CFG: a directory on the way does not exist (open for "
            "writing); check the path, and the drive settings (KELVOR_DRIVE_<L>) that DOS "
            "paths go through"}),
    LabelledCaseName());

// --- A locale with a decimal comma ------------------------------------------

// A German locale of our own, made with localedef into a directory the
// program is pointed at with LOCPATH.
class CommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    locales_ = new TemporaryDrive;
    const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                locales_->Path("de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    made_ = std::system(command.c_str()) == 0 && locales_->Exists("de_DE.UTF-8");
  }
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }
  void SetUp() override {
    if (made_) return;
    // CI installs the locales package, so there the locale must be made: a
    // skip would pass without checking anything.
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string_view(ci) == "true") {
      FAIL() << "localedef (Debian's locales package) cannot make de_DE.UTF-8";
    }
    GTEST_SKIP() << "localedef (Debian's locales package) cannot make de_DE.UTF-8";
  }
  RunOptions Options(const TemporaryDrive& drive) const {
    RunOptions options = drive.Options();
    options.env["LOCPATH"] = locales_->Path().string();
    options.env["LC_ALL"] = "de_DE.UTF-8";
    options.env["LANG"] = "de_DE.UTF-8";
    return options;
  }

  static inline TemporaryDrive* locales_ = nullptr;
  static inline bool made_ = false;
};

// Three conferences of two directories each, KELVOR.DAT naming their
// CNAMES, and a fresh CATLOG.CFG.
void MakeBoard(const TemporaryDrive& drive) {
  std::string cnames;
  for (int n = 1; n <= 3; ++n) {
    cnames += CnamesBlock("Conference " + std::to_string(n), "C:\\PCB\\DIR" + std::to_string(n));
    std::string list;
    for (int i = 1; i <= 2; ++i)
      list += ListRecord("C:\\FILES\\D" + std::to_string(n) + std::to_string(i), "",
                         "Area " + std::to_string(i));
    drive.Write("PCB/DIR" + std::to_string(n), list);
  }
  drive.Write("PCB/CNAMES", cnames);
  drive.Write("KELVOR.DAT", "C:\\PCB\\CNAMES\r\n");
  std::vector<std::string> lines(20, "setting");
  lines.insert(lines.end(), {"1", " Torvi Software Design", "VORNTAB"});
  drive.Write("CATLOG.CFG", CrLf(lines));
}

// 2.6 is rounded to conference 3, and 1.6 to the second directory: the
// numbers are read with a point in every locale.
TEST_F(CommaLocale, PointNumbersChooseByTheirRoundedValue) {
  TemporaryDrive drive;
  MakeBoard(drive);
  PtySession session(Options(drive));
  ASSERT_TRUE(ChooseCatlogCfgWithKeyThree(session)) << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Choose Conference (or Y = more)? ")) << session.ScreenDump();
  session.Type("2.6\r");
  ASSERT_TRUE(session.WaitForTextAt(3, 1, "       Conference 3 - C:\\PCB\\DIR3"))
      << session.ScreenDump();
  ASSERT_TRUE(session.WaitForText("Directory to Add? ")) << session.ScreenDump();
  const int row = session.CursorRow();
  session.Type("1.6\r");
  ASSERT_TRUE(session.WaitForTextAt(row + 1, 1, "Directory to Add? ")) << session.ScreenDump();
  // The prompt at the end of the list offers one conference: the picking
  // ends after it.
  session.Type("0\r");
  ASSERT_TRUE(session.WaitForText("Enter Selection:")) << session.ScreenDump();
  session.Type("4");
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string config = drive.Read("CATLOG.CFG");
  EXPECT_NE(config.find(Padded("C:\\FILES\\D32", 30) + "\r\n"), std::string::npos) << config;
  EXPECT_EQ(config.find("C:\\FILES\\D31"), std::string::npos) << config;
  EXPECT_EQ(config.find("C:\\FILES\\D2"), std::string::npos) << config;
}

}  // namespace
}  // namespace kelvor::e2e
