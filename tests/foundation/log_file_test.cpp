// The log: entries begin with their line break, carry a time stamp and a level
// prefix, are dropped below the threshold without being formatted, fall back to
// the numbered names, and a log that cannot open stays silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundation/log_file.h"
#include "test_support.h"

namespace {

using testsupport::ReadFile;
using testsupport::SplitLines;

// Counts how often it is turned into text: formatting below the threshold is a fault.
struct CountingValue {
  // Static, so that copies of the value made on the way to the formatter add to the same count. It
  // outlives a test and has to be set to zero before use.
  static inline int conversions = 0;
  operator std::string() const {  // NOLINT
    ++conversions;
    return "value";
  }
};

// The stamp is 19 characters of digits, dots and colons plus one blank, which makes 20. That is
// why the tests cut lines with substr(20) to reach the prefix.
const std::regex kStamp(R"(\d{4}\.\d{2}\.\d{2}\.\d{2}:\d{2}:\d{2} )");

TEST(LogFile, LayoutOfAWholeRun) {
  testsupport::TempDir tmp;
  const std::string path = tmp.dir() + "Dorvex.log";
  {
    CLogFile log(path, false);
    log.SetLevel(2);
    log.Log(2, "CIni::GetNode cannot get node = %s", std::string("RACK"));
  }
  const auto lines = SplitLines(ReadFile(path));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d{4}\.\d{2}\.\d{2}\.\d{2}:\d{2}:\d{2} \*{9}Log Starting\*{9})")))
      << lines[1];
  EXPECT_EQ(lines[2], "");
  EXPECT_TRUE(std::regex_search(lines[3], kStamp));
  EXPECT_EQ(lines[3].substr(20), "Info: CIni::GetNode cannot get node = RACK");
  EXPECT_EQ(lines[4].substr(20), "*********Log Closing*********");
  EXPECT_EQ(lines[5], "");  // the file ends with the closing line's break
}

TEST(LogFile, ThresholdDropsWithoutFormatting) {
  testsupport::TempDir tmp;
  const std::string path = tmp.dir() + "t.log";
  CLogFile log(path, false);
  log.SetLevel(2);
  CountingValue::conversions = 0;
  // Level 1 is below the threshold of 2, so the value must not be turned into text. The entry at
  // level 2 equals the threshold and passes, with exactly one conversion.
  log.Log(1, "debug %s", CountingValue{});
  EXPECT_EQ(CountingValue::conversions, 0);
  log.Log(2, "info %s", CountingValue{});
  EXPECT_EQ(CountingValue::conversions, 1);
  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("debug"), std::string::npos);
  EXPECT_NE(text.find("Info: info value"), std::string::npos);
}

TEST(LogFile, PrefixPerLevel) {
  const struct {
    int level;
    const char* prefix;
  } cases[] = {{0, ""}, {1, "Debug: "}, {2, "Info: "}, {3, "Warning: "},
               {4, "Error: "}, {5, "Fatal Error: "}, {6, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    testsupport::TempDir tmp;
    const std::string path = tmp.dir() + "t.log";
    {
      CLogFile log(path, false);
      // With a threshold of 0 even the level 0 entry is written, so each row of the table can be
      // checked. Levels 0 and 6 lie outside the named range and get no prefix.
      log.SetLevel(0);
      log.Log(c.level, "text");
    }
    const auto lines = SplitLines(ReadFile(path));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(20), std::string(c.prefix) + "text");
  }
}

TEST(LogFile, CallerTextIsNeverAFormat) {
  testsupport::TempDir tmp;
  const std::string path = tmp.dir() + "t.log";
  {
    CLogFile log(path, false);
    // Without further arguments the text is written as it stands, with its "%s" and "%d". In the
    // next call "50%d" is a value, and a value put in for "%s" is not searched for directives
    // again.
    log.Log(4, "100%s done %d");
    log.Log(4, "%s", std::string("50%d"));
  }
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("Error: 100%s done %d"), std::string::npos);
  EXPECT_NE(text.find("Error: 50%d"), std::string::npos);
}

TEST(LogFile, FallsBackToNumberedNames) {
  testsupport::TempDir tmp;
  const std::string path = tmp.dir() + "Dorvex.log";
  std::filesystem::create_directory(path);  // a folder cannot be opened as the log
  {
    CLogFile log(path, false);
    EXPECT_TRUE(log.IsOpen());
    // The first name tried after the plain one ends in "_1", and OpenedName gives the name that
    // really opened.
    EXPECT_EQ(log.OpenedName(), path + "_1");
    log.Log(4, "here");
  }
  EXPECT_NE(ReadFile(path + "_1").find("Error: here"), std::string::npos);
}

TEST(LogFile, SilentWhenNoNameOpens) {
  testsupport::TempDir tmp;
  const std::string path = tmp.dir() + "Dorvex.log";
  std::filesystem::create_directory(path);
  // Blocks the nine numbered names as well. The check for "_10" at the end shows that the search
  // stops at nine.
  for (int i = 1; i <= 9; ++i) std::filesystem::create_directory(path + "_" + std::to_string(i));
  CLogFile log(path, false);
  EXPECT_FALSE(log.IsOpen());
  log.Log(5, "dropped %d", 1);  // must neither throw nor write
  EXPECT_FALSE(std::filesystem::exists(path + "_10"));
}

TEST(LogFile, AppendKeepsAndPlainWriteEmpties) {
  testsupport::TempDir tmp;
  const std::string path = tmp.Write("t.log", "previous run\n");
  { CLogFile log(path, true); }
  // rfind with position 0 can match just at the start, so this means that the file begins with the
  // old text.
  EXPECT_EQ(ReadFile(path).rfind("previous run\n", 0), 0u);
  { CLogFile log(path, false); }
  EXPECT_EQ(ReadFile(path).find("previous run"), std::string::npos);
}

TEST(LogFile, OpeningLineSurvivesARaisedThreshold) {
  testsupport::TempDir tmp;
  const std::string path = tmp.dir() + "t.log";
  {
    CLogFile log(path, false);
    // The opening line was written by the constructor, before this call could hold it back. The
    // closing line still appears at the end, so it does not obey the threshold, while an entry at
    // level 5 does.
    log.SetLevel(100);
    log.Log(5, "dropped");
  }
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("Log Starting"), std::string::npos);
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_NE(text.find("Log Closing*********\n"), std::string::npos);
}

}  // namespace
