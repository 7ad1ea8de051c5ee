// The shipped English message file, as the program reads it: every key the
// program asks for is there, and each text has exactly as many "%s" words as
// its callers pass, every one at the start of a word (otherwise the caller gets
// the default text instead of the message). Also caught: a line-break marker
// mistyped so that backslashes stay in the text, texts that are shown joined
// without a separator running into each other, a report caption drifting from
// the program's own English default, and workspace paragraphs whose keys no
// longer match the shipped solution's description.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "foundation/status_codes.h"
#include "test_support.h"

namespace {

struct Expected {
  const char* key;
  int parameters;
  const char* exact;  // the text the program fixes, or null when it is free
};

// Parameters are what the callers pass: a file name, a component's
// description (three times in the connected-component questions), distances
// in inches then millimetres, or millimetres then inches.
const Expected kMessages[] = {
    // Start-up and catalog loading.
    {"ERR_MSG_UNABLE_TO_OPEN_DB_FILES", 0, nullptr},
    {"INF_MSG_LOADING_CONFIGURATION", 0, nullptr},
    // Files.
    {"EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND", 1, nullptr},
    {"EXC_MSG_ERROR_COMP_NOT_FOUND", 1, nullptr},
    {"EXC_MSG_ERROR_CONN_NOT_FOUND", 1, nullptr},
    {"EXC_MSG_ERROR_NO_DATA_RECOVERED", 1, nullptr},
    {"EXC_MSG_ERROR_TOVRIN_VERSION", 1, nullptr},
    {"EXC_MSG_EXPORT_SAVE", 1, nullptr},
    {"EXC_MSG_FILE_EXPORT", 1, nullptr},
    {"EXC_MSG_FILE_READ_ONLY", 1, nullptr},
    {"EXC_MSG_FILE_REPLACE", 1, nullptr},
    // Editing the configuration.
    {"ERR_MSG_AUTOARRANGE_ON", 0, nullptr},
    {"ERR_MSG_DIFFERENT_PASTE_SETTINGS", 0, nullptr},
    {"INF_MSG_AUTOARRANGE_OFF", 0, nullptr},
    {"QST_MSG_AUTOARRANGE_OFF_TO_ON", 0, nullptr},
    {"QST_MSG_DELETE", 1, nullptr},
    {"QST_MSG_DELETE_CONNECTED", 3, nullptr},
    {"QST_MSG_DISCONNECTION_ADDING", 0, nullptr},
    {"QST_MSG_MOVING_WILL_DISCONNECT", 3, nullptr},
    // Rack preferences.
    {"INF_MSG_INCHES", 0, nullptr},
    {"INF_MSG_MAX_DISTANCE_FLOOR", 2, nullptr},
    {"INF_MSG_MAX_DISTANCE_RACKS", 2, nullptr},
    {"INF_MSG_PREFERENCE_DFLOOR", 1, nullptr},
    {"INF_MSG_PREFERENCE_DRACK", 1, nullptr},
    {"INF_MSG_PREFERENCE_RSM", 1, nullptr},
    {"INF_MSG_RSM_LEFT", 0, nullptr},
    {"INF_MSG_RSM_LEFT_RIGHT", 0, nullptr},
    {"INF_MSG_RSM_RIGHT", 0, nullptr},
    {"QST_MSG_CHANGE_RACK_DISTANCES", 1, nullptr},
    // Validation.
    {"ERR_MSG_WARNING_TITLE", 0, nullptr},
    // Floor plan drawing.
    {"INF_MSG_DRAWING_NOT_TO_SCALE", 0, nullptr},
    {"INF_MSG_FRONT", 0, "FRONT"},
    {"INF_MSG_SPACE_BETWEEN_RACKS", 2, nullptr},
    // Views.
    {"INF_MSG_DRAG_COMPONENTS", 0, nullptr},
    {"INF_MSG_FINISHED_ADDING_COMPONENTS", 0, nullptr},
    {"INF_MSG_FLOORSPACE_NAME", 0, nullptr},
    {"INF_MSG_TODISCONNECT", 0, nullptr},
    {"INF_MSG_TOMAKE_CABLING", 0, nullptr},
    {"INF_MSG_WORKSPACE_NAME", 0, nullptr},
    // Reports: page header and footer.
    {"INF_MSG_COUNTRY", 0, "Country:"},
    {"INF_MSG_LANGUAGE", 0, "Language:"},
    {"INF_MSG_PAGE", 0, "Page"},
    {"INF_MSG_SUITE", 0, "Suite:"},
    // Reports: captions and notes.
    {"INF_MSG_BAN01CABLE", 0, "Cable list"},
    {"INF_MSG_BAN01ORDER", 0, "List per suite"},
    {"INF_MSG_BAN01POS", 0, "List sorted by position"},
    {"INF_MSG_BAN01REPORT", 0, "Validation Information"},
    {"INF_MSG_BAN02REPORT", 0, "Comments"},
    {"INF_MSG_CABLE", 0, "Cable"},
    {"INF_MSG_COMPONENT", 0, "Component"},
    {"INF_MSG_CONNECTION", 0, "Connection"},
    {"INF_MSG_DEFVALIDATION", 0, "Everything is OK or there is nothing to report"},
    {"INF_MSG_DESCRIPTION", 0, "Description"},
    {"INF_MSG_FROM", 0, "From"},
    {"INF_MSG_PARTSFLOOR", 0, "Parts on floor"},
    {"INF_MSG_POSITION", 0, "Position"},
    {"INF_MSG_PRODUCTNUMBER", 0, "Product Number"},
    {"INF_MSG_QTY", 0, "Qty."},
    {"INF_MSG_RACK", 0, "Rack"},
    {"INF_MSG_RACKPOS", 0, "Rack-U/C-Bay"},
    {"INF_MSG_STATUS", 0, "Status"},
    {"INF_MSG_SUITE_", 0, "Suite"},
    {"INF_MSG_SUMMARY", 0, "Configuration Resources"},
    {"INF_MSG_TEXT01FLOOR", 0,
     " There must be 305mmm (12 in.) of clearance on the top of a rack for proper air "
     "ventilation."},
    {"INF_MSG_TEXT02FLOOR", 0,
     "Be sure there is a minimum of 51mm (2 in.) clearance between the front of each component "
     "and the inside of the front door and the back of each component and the inside of the "
     "rear door"},
    {"INF_MSG_TEXT03FLOOR", 2, nullptr},
    {"INF_MSG_TEXT04FLOOR", 2, nullptr},
    {"INF_MSG_TEXT05FLOOR", 0, nullptr},
    {"INF_MSG_TITLECABLE", 0, "CABLE OVERVIEW"},
    {"INF_MSG_TITLEFLOOR", 0, "FLOOR PLAN"},
    {"INF_MSG_TITLEORDER", 0, "PARTS LIST TO ORDER"},
    {"INF_MSG_TITLEPOS", 0, "PARTS LIST"},
    {"INF_MSG_TITLERACK", 0, "RACK PICTURE"},
    {"INF_MSG_TITLEREPORT", 0, "VALIDATION REPORT"},
    {"INF_MSG_TITLESPEC", 0, "Planning Information"},
    {"INF_MSG_TITLEWRK", 0, "WORKSPACE"},
    {"INF_MSG_TO", 0, "To"},
};

/// Positions of "%s" that do not begin a blank-separated word.
std::vector<size_t> MisplacedMarkers(const std::string& text) {
  std::vector<size_t> misplaced;
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 1)) {
    if (at != 0 && text[at - 1] != ' ') misplaced.push_back(at);
  }
  return misplaced;
}

int CountMarkers(const std::string& text) {
  int count = 0;
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2)) ++count;
  return count;
}

bool StartsWithSpace(const std::string& text) {
  return !text.empty() && std::isspace(static_cast<unsigned char>(text.front()));
}
bool EndsWithSpace(const std::string& text) {
  return !text.empty() && std::isspace(static_cast<unsigned char>(text.back()));
}

struct ShippedMessages : ::testing::Test {
  testsupport::TempDir tmp;
  CLogFile log{tmp.dir() + "messages.log", false};
  CMessageList messages{&log, TOVRIN_DATA_DIR "/", nullptr, nullptr};

  void SetUp() override { ASSERT_EQ(messages.Load("English"), status::kLoaded); }

  std::string Text(const std::string& key) {
    std::string text;
    EXPECT_TRUE(messages.GetMessageText(key, text)) << key;
    return text;
  }
  /// The key's text filled as the program fills it, with "<1>", "<2>", ...
  std::string Filled(const std::string& key, int parameters) {
    std::vector<std::string> params;
    for (int i = 1; i <= parameters; ++i) params.push_back("<" + std::to_string(i) + ">");
    std::string text;
    EXPECT_TRUE(messages.GetFormattedText(key, params, text)) << key;
    return text;
  }
};

TEST_F(ShippedMessages, LoadsCleanly) {
  // A grammar or parser problem is logged even when some texts were read.
  EXPECT_EQ(testsupport::ReadFile(tmp.dir() + "messages.log").find("CMessageList"),
            std::string::npos);
}

TEST_F(ShippedMessages, EveryKeyTakesItsCallersParameters) {
  for (const auto& m : kMessages) {
    SCOPED_TRACE(m.key);
    std::string text;
    if (!messages.GetMessageText(m.key, text)) {
      ADD_FAILURE() << "missing";
      continue;
    }
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(CountMarkers(text), m.parameters) << text;
    EXPECT_TRUE(MisplacedMarkers(text).empty()) << text;
    // A marker typed without one of its backslashes stays in the text.
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
    if (m.exact != nullptr) {
      EXPECT_EQ(text, m.exact);
    }

    // Filling, as the callers do, must succeed and keep the order.
    const std::string filled = Filled(m.key, m.parameters);
    size_t from = 0;
    for (int i = 1; i <= m.parameters; ++i) {
      const size_t at = filled.find("<" + std::to_string(i) + ">", from);
      EXPECT_NE(at, std::string::npos) << filled;
      if (at == std::string::npos) break;
      from = at;
    }
  }
}

TEST_F(ShippedMessages, WorkspaceParagraphsFollowTheShippedSolution) {
  testsupport::CopyTree(TOVRIN_DATA_DIR "/Settings", tmp.dir() + "Settings");
  std::string description;
  {
    CIni ini(tmp.dir() + "Settings\\dorvex_ini.xml", &log);
    description = ini.GetSolutionDescription("SOLUTION");
  }
  ASSERT_FALSE(description.empty());
  std::string joined;
  for (int i = 1; i <= 3; ++i) {
    const std::string key = "INF_MSG_WORKSPACE_PARAGRAPH" + std::to_string(i) + "_" + description;
    SCOPED_TRACE(key);
    const std::string text = Text(key);
    EXPECT_EQ(CountMarkers(text), 0) << text;
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
    if (i > 1) {
      EXPECT_TRUE(EndsWithSpace(joined) || StartsWithSpace(text)) << text;
    }
    joined += text;
  }
}

TEST_F(ShippedMessages, TextsShownJoinedKeepTheirSeparation) {
  // The floor's "What is this?" and the rack preference summary append one
  // text to another with nothing in between.
  EXPECT_TRUE(EndsWithSpace(Text("INF_MSG_DRAG_COMPONENTS")) ||
              StartsWithSpace(Text("INF_MSG_FINISHED_ADDING_COMPONENTS")));
  // Filling drops leading and trailing blanks, so the separation must survive it.
  const std::string rsm = Filled("INF_MSG_PREFERENCE_RSM", 1);
  for (const char* key : {"INF_MSG_PREFERENCE_DRACK", "INF_MSG_PREFERENCE_DFLOOR"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(EndsWithSpace(rsm) || StartsWithSpace(Filled(key, 1)));
  }
}

}  // namespace
