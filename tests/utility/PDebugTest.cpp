// Debug reports: what the sink sees, the result bits, the destinations each
// log mode selects and the text of a report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/ReportCapture.h"
#include "UtilityLib/PDebug.h"
#include "support/TestEnvironment.h"
#include "win32/Win32.h"

namespace {

// The expectations below show that the log-mode bits select destinations: kStderr writes to
// standard error, kLogFile appends to the file named by PDebug::LogFile(), and kLocation adds the
// "[source:line function]" suffix.
const unsigned kStderr = 0x0001;
const unsigned kLogFile = 0x0080;
const unsigned kLocation = 0x1000;

// XDG_STATE_HOME must be set when this runs. TearDown and DefaultLogFileLiesInTheStateDirectory
// both compare against this path.
std::string DefaultLogFile() {
  return std::string(std::getenv("XDG_STATE_HOME")) + "/Korrin/Korrin.log";
}

class PDebugTest : public ::testing::Test {
 protected:
  // Every test leaves the log file at its default path.
  void TearDown() override { PDebug::SetLogFile(DefaultLogFile()); }
};

// The third report passes null for the message, source and function, which shows how PDebug fills
// in absent text: a null message arrives as "(null)" and a null source as an empty string.
TEST_F(PDebugTest, SinkSeesEveryPartOfTheReport) {
  korrin_test::ReportCapture capture;
  PDebug::Warning("Record ((Fan):F-200) not found!", "Bl\\ComboListData", 314, "Load");
  PDebug::Error(std::string("disk full"), "Dialogs\\DlgVar", 9, "Save");
  PDebug::Error(static_cast<const char*>(nullptr), nullptr, 0, nullptr);

  auto reports = capture.reports();
  // ASSERT stops the test before any indexing if the sink saw a different number of reports.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].kind, PDebugReport::kWarning);
  EXPECT_EQ(reports[0].message, "Record ((Fan):F-200) not found!");
  EXPECT_EQ(reports[0].source, "Bl\\ComboListData");
  EXPECT_EQ(reports[0].line, 314);
  EXPECT_EQ(reports[0].function, "Load");
  EXPECT_EQ(reports[1].kind, PDebugReport::kError);
  EXPECT_EQ(reports[1].message, "disk full");
  EXPECT_EQ(reports[2].message, "(null)");
  EXPECT_EQ(reports[2].source, "");
}

// With both modes switched off and no sink installed, the report goes nowhere and its result is 0.
// With a sink installed, the result is whatever the sink returns.
TEST_F(PDebugTest, ResultIsTheSinkAnswerOrZero) {
  PDebug::SetLogMode(0, 0, 0, 0);
  EXPECT_EQ(PDebug::Error("no sink", "s", 1, "f"), 0);
  {
    korrin_test::ReportCapture capture(PDebug::kBreakBit);
    EXPECT_EQ(PDebug::Warning("asks for a break", "s", 2, "f"), PDebug::kBreakBit);
  }
  // The capture's destructor has put back the earlier sink and the default modes. So this warning
  // goes to stderr, and its result is 0 again.
  EXPECT_EQ(PDebug::Warning("sink removed again", "s", 3, "f"), 0);
  PDebug::SetLogMode(korrin_test::ReportCapture::kDefaultMode,
                     korrin_test::ReportCapture::kDefaultMode, 0, 0);
}

// The calling pattern of the library: a report whose result carries the
// break bit is followed by DebugBreak, which only the hook observes.
int g_breaks = 0;
void CountBreak() { ++g_breaks; }

// DebugBreak only calls the installed hook. SetDebugBreakHook returns the hook it replaces, and
// the test restores that hook at once so that later tests see no hook.
TEST_F(PDebugTest, BreakBitLeadsToTheDebugBreakHook) {
  DebugBreak();  // no hook: nothing happens
  DebugBreakHook previous = SetDebugBreakHook(&CountBreak);
  g_breaks = 0;
  DebugBreak();
  EXPECT_EQ(g_breaks, 1);
  EXPECT_EQ(SetDebugBreakHook(previous), &CountBreak);
  // Answer 1 shows that other bits of the result are ignored: only an answer equal to kBreakBit
  // leads the caller to DebugBreak.
  for (int answer : {0, PDebug::kBreakBit, 1}) {
    korrin_test::ReportCapture capture(answer);
    if (PDebug::Error("check", "s", 1, "f") & PDebug::kBreakBit) DebugBreak();
    EXPECT_EQ(capture.DebugBreaks(), answer == PDebug::kBreakBit ? 1 : 0) << answer;
  }
}

// The default mode is stderr plus location, so each report becomes "Korrin <kind>: <message>
// [<source>:<line> <function>]" followed by a newline.
TEST_F(PDebugTest, DefaultModeWritesErrorsAndWarningsToStderrWithLocation) {
  testing::internal::CaptureStderr();
  PDebug::Warning("fan curve incomplete", "Bl\\FanCurve", 12, "Check");
  PDebug::Error("no database", "Bl\\Database", 7, "Open");
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text,
            "Korrin warning: fan curve incomplete [Bl\\FanCurve:12 Check]\n"
            "Korrin error: no database [Bl\\Database:7 Open]\n");
}

TEST_F(PDebugTest, LogModesSelectTheDestinations) {
  struct Case {
    unsigned errorMode;
    unsigned warningMode;
    bool errorInFile;
    bool warningInFile;
    bool withLocation;
    bool onStderr;
  };
  // Fields: the error mode, the warning mode, then whether each report's text should be in the
  // file, whether the location should appear there, and whether anything should reach stderr. For
  // example, case 2 sends only the warning, with its location, to both the file and stderr.
  const Case cases[] = {
      {kLogFile, kLogFile, true, true, false, false},
      {kLogFile | kLocation, 0, true, false, true, false},
      {0, kLogFile | kLocation | kStderr, false, true, true, true},
      {kStderr, kStderr, false, false, false, true},
      {0, 0, false, false, false, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(index));
    // A directory that does not exist yet: the first write creates it.
    std::string path = korrin_test::MakeTempDir("log") + "/nested/Korrin.log";
    PDebug::SetLogFile(path);
    EXPECT_EQ(PDebug::LogFile(), path);
    PDebug::SetLogMode(c.errorMode, c.warningMode, 0, 0);
    testing::internal::CaptureStderr();
    PDebug::Error("error text " + std::to_string(index), "Bl\\Src", 21, "Fn");
    PDebug::Warning("warning text " + std::to_string(index), "Bl\\Src", 22, "Fn");
    std::string err = testing::internal::GetCapturedStderr();
    std::string log = korrin_test::ReadFile(path);

    EXPECT_EQ(log.find("Korrin error: error text") != std::string::npos, c.errorInFile) << log;
    EXPECT_EQ(log.find("Korrin warning: warning text") != std::string::npos, c.warningInFile);
    if (c.errorInFile || c.warningInFile) {
      EXPECT_EQ(log.find("[Bl\\Src:2") != std::string::npos, c.withLocation) << log;
      EXPECT_EQ(log.back(), '\n');
    } else {
      // The log file and its missing directory are created only on the first write, so a case that
      // writes nothing leaves no file behind.
      EXPECT_FALSE(korrin_test::PathExists(path));
    }
    EXPECT_EQ(!err.empty(), c.onStderr) << err;
    ++index;
  }
  PDebug::SetLogMode(korrin_test::ReportCapture::kDefaultMode,
                     korrin_test::ReportCapture::kDefaultMode, 0, 0);
}

// This relies on TearDown having reset the log file after any earlier test that moved it.
TEST_F(PDebugTest, DefaultLogFileLiesInTheStateDirectory) {
  EXPECT_EQ(PDebug::LogFile(), DefaultLogFile());
  PDebug::SetLogMode(kLogFile, 0, 0, 0);
  PDebug::Error("goes to the default log", "s", 1, "f");
  PDebug::SetLogMode(korrin_test::ReportCapture::kDefaultMode,
                     korrin_test::ReportCapture::kDefaultMode, 0, 0);
  EXPECT_NE(korrin_test::ReadFile(DefaultLogFile()).find("goes to the default log"),
            std::string::npos);
}

TEST_F(PDebugTest, UnwritableOrSwitchedOffLogIsSilent) {
  std::string blocker = korrin_test::MakeTempDir("blocker") + "/file";
  korrin_test::WriteFile(blocker, "not a directory");
  // The first path cannot be created because its parent is a regular file; the empty path switches
  // the file off. In both cases the report still reaches the sink and returns the sink's answer,
  // 5.
  for (const std::string& path : {blocker + "/Korrin.log", std::string()}) {
    korrin_test::ReportCapture capture(5);
    PDebug::SetLogFile(path);
    PDebug::SetLogMode(kLogFile, kLogFile, 0, 0);
    EXPECT_EQ(PDebug::Error("still reported", "s", 1, "f"), 5);
    EXPECT_EQ(capture.reports().size(), 1u);
  }
  EXPECT_EQ(korrin_test::ReadFile(blocker), "not a directory");
}

TEST_F(PDebugTest, SinkMayReportInTurn) {
  korrin_test::ReportCapture inner;
  // SetSink returns the sink it replaces, here the capture's own. The wrapper then forwards to it
  // after reporting "inner" from inside the sink.
  PDebug::Sink capturing = PDebug::SetSink(nullptr);
  PDebug::SetSink([&capturing](const PDebugReport& report) {
    if (report.message == "outer") PDebug::Warning("inner", "s", 2, "f");
    return capturing(report);
  });
  PDebug::Error("outer", "s", 1, "f");
  PDebug::SetSink(capturing);
  auto reports = inner.reports();
  // "inner" comes first because it is reported and recorded while "outer" is still inside the
  // wrapper, before being forwarded.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].message, "inner");
  EXPECT_EQ(reports[1].message, "outer");
}

TEST_F(PDebugTest, FormatOutputStringHasNoLengthLimit) {
  // 100000 characters is far longer than a fixed buffer would hold. The 'y' in the middle checks
  // that the whole argument is copied, not only its start or end.
  std::string longText(100000, 'x');
  longText[50000] = 'y';
  std::string text = PDebug::FormatOutputString("Record ((%s):%s) not found! %d %.2f", "Fan",
                                                longText.c_str(), -17, 2.5);
  EXPECT_EQ(text, "Record ((Fan):" + longText + ") not found! -17 2.50");
  EXPECT_EQ(PDebug::FormatOutputString("%s", ""), "");
  EXPECT_FALSE(PDebug::DoInDefine());
}

}  // namespace
