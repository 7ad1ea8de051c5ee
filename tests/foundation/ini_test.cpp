// The settings file: lookups (solution names ignoring case, element names
// exact), setters that never create, lists, menu settings, the lock, invalid
// files that are never rewritten, and saves that replace the file whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "platform/atomic_file.h"
#include "test_support.h"

namespace {

using testsupport::ReadFile;

// The tests lean on oddities placed here on purpose. Two solutions differ in letter case alone,
// and AUTOARRANGE stands just in the second of them. Menu item 1 has no LOCATION. Item 32920 is
// "true" for the solution but "false" for its country W_W, while 32921 and 32795 have no country
// entry at all. Changing a value or the order of elements changes what several tests expect.
const char* kSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<TOVRIN_INI>
  <SOLUTION_INFO V="general purpose"/>
  <LANGUAGE_INFO V="English"/>
  <TOVRIN_VERSION V="3.2.0.1"/>
  <APPLICATION_PATH V=""/>
  <LANGUAGE V="English"/>
  <LANGUAGE V="Deutsch"/>
  <CREATE_MENU_ITEM CREATE="true" DESC="&amp;Import..." MENU_ITEM_ID="32920">
    <LOCATION SUB_MENU="Save &amp;As..." TOP_MENU="&amp;File"/>
  </CREATE_MENU_ITEM>
  <CREATE_MENU_ITEM CREATE="true" DESC="Lost" MENU_ITEM_ID="1"/>
  <CREATE_MENU_ITEM CREATE="false" DESC="SEPARATOR" MENU_ITEM_ID="0">
    <LOCATION SUB_MENU="&amp;Import..." TOP_MENU="&amp;File"/>
  </CREATE_MENU_ITEM>
  <SOLUTION V="General Purpose" DESC="General purpose racks">
    <COUNTRY_INFO V="W_W"/>
    <SOLUTION_PATH V="GeneralPurpose\"/>
    <COUNTRY V="W_W" DESC="Worldwide">
      <MENU_SETTING__BY_COUNTRY MENU_ITEM_ID="32920" ENABLE="false"/>
    </COUNTRY>
    <COUNTRY V="US" DESC="United States"/>
    <MENU_ITEM_SETTING MENU_ITEM_ID="32920" ENABLE="true"/>
    <MENU_ITEM_SETTING MENU_ITEM_ID="32921" ENABLE="true"/>
    <MENU_ITEM_SETTING MENU_ITEM_ID="32795" ENABLE="false"/>
    <POWER_CONNECTION V="DO_POWER" DEFAULT="NO_POWER"/>
  </SOLUTION>
  <SOLUTION V="GENERAL PURPOSE" DESC="second">
    <AUTOARRANGE V="true"/>
  </SOLUTION>
  <SOLUTION V="Other" DESC="Other racks">
    <COUNTRY_INFO V="JP"/>
  </SOLUTION>
</TOVRIN_INI>
)";

// Members are built in the order they are declared, so tmp must stay first: file and log both need
// its folder. They are destroyed in reverse, which closes the log before the folder object goes.
struct IniFixture : ::testing::Test {
  testsupport::TempDir tmp;
  // A lock file of this test's own: tests run in parallel processes.
  IniFixture() { ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1); }
  std::string file = tmp.Write("Settings/dorvex_ini.xml", kSettings);
  CLogFile log{tmp.dir() + "test.log", false};
  // Reads the file while the log is still open, so the tests that use it rely on entries reaching
  // the disk without waiting for the log to close.
  std::string LogText() { return ReadFile(tmp.dir() + "test.log"); }
};

TEST_F(IniFixture, GlobalLookups) {
  // The folder comes with forward slashes and the rest with a backslash. The lookups below succeed
  // only if CIni takes both as separators.
  CIni ini(tmp.dir() + "Settings\\dorvex_ini.xml", &log);
  EXPECT_EQ(ini.GetSolutionInfo(), "general purpose");
  EXPECT_EQ(ini.GetLanguageInfo(), "English");
  EXPECT_EQ(ini.GetProductVersion(), "3.2.0.1");
  // Three SOLUTION elements exist; a plain lookup returns the V of the first one in document
  // order.
  EXPECT_EQ(ini.GetValue("SOLUTION"), "General Purpose");
  EXPECT_EQ(ini.GetValue("COUNTRY_INFO"), "W_W");  // first anywhere in the file
  EXPECT_EQ(ini.GetValue("solution_info"), "");   // element names are exact
  EXPECT_EQ(ini.GetValue("NO_SUCH_KEY"), "");
  // The old entry checks that the list is emptied before it is filled, not appended to. The second
  // call below reuses the same vector for the same reason.
  std::vector<std::string> list{"stale"};
  EXPECT_TRUE(ini.GetSolutions(list));
  // The two spellings stay separate entries: the list drops no duplicates by letter case, although
  // lookups treat these names as equal.
  EXPECT_EQ(list, (std::vector<std::string>{"General Purpose", "GENERAL PURPOSE", "Other"}));
  EXPECT_TRUE(ini.GetLanguages(list));
  EXPECT_EQ(list, (std::vector<std::string>{"English", "Deutsch"}));
}

TEST_F(IniFixture, SolutionLookupsIgnoreCaseOfTheName) {
  CIni ini(file, &log);
  // No solution is passed. SOLUTION_INFO says "general purpose" while the element says "General
  // Purpose", so the name has to be matched without regard to case.
  EXPECT_EQ(ini.GetCountryInfo(), "W_W");
  EXPECT_EQ(ini.GetSolutionPath(), "GeneralPurpose\\");
  // missing from the first matching solution element, found in the second
  EXPECT_EQ(ini.GetSolutionValue("AUTOARRANGE"), "true");
  EXPECT_EQ(ini.GetSolutionValue("COUNTRY_INFO", "OTHER"), "JP");
  EXPECT_EQ(ini.GetSolutionSetting("POWER_CONNECTION", "DEFAULT"), "NO_POWER");
  EXPECT_EQ(ini.GetSolutionSetting("POWER_CONNECTION", "V"), "DO_POWER");
  // Two solutions match the name; the description comes from the first, not "second" from the
  // other.
  EXPECT_EQ(ini.GetSolutionDescription("SOLUTION"), "General purpose racks");
  EXPECT_EQ(ini.GetSolutionValue("COUNTRY_INFO", "Nobody"), "");
}

TEST_F(IniFixture, SettersNeverCreate) {
  {
    CIni ini(file, &log);
    // A refused setter must also leave the modified flag alone, so the flag is checked before the
    // first setter that succeeds.
    EXPECT_FALSE(ini.SetValue("NO_SUCH_KEY", "x"));
    EXPECT_FALSE(ini.IsModified());
    EXPECT_FALSE(ini.SetSolutionValue("NO_SUCH_KEY", "x"));
    ini.SetSolutionSetting("NO_SUCH_KEY", "x");
    EXPECT_FALSE(ini.IsModified());
    EXPECT_TRUE(ini.SetCountryInfo("US"));
    EXPECT_TRUE(ini.IsModified());
    EXPECT_TRUE(ini.SetValue("APPLICATION_PATH", std::string(5000, 'p')));  // no length limit
    // ASSERT, because the checks after the block read the saved file and mean nothing if the save
    // failed.
    ASSERT_TRUE(ini.Save());
    EXPECT_FALSE(ini.IsModified());
  }
  const std::string saved = ReadFile(file);
  EXPECT_EQ(saved.find("NO_SUCH_KEY"), std::string::npos);
  // A new object reads the values from disk, so the checks cannot be met by what the first object
  // still held in memory.
  CIni again(file, &log);
  EXPECT_EQ(again.GetCountryInfo(), "US");
  EXPECT_EQ(again.GetValue("APPLICATION_PATH"), std::string(5000, 'p'));
}

TEST_F(IniFixture, CountriesAreCachedPerName) {
  CIni ini(file, &log);
  // Kept as a reference, not a copy, because its address is compared further down.
  const auto& first = ini.GetCountries("General Purpose");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], (CStringPair{"Worldwide", "W_W"}));
  EXPECT_EQ(first[1], (CStringPair{"United States", "US"}));
  ini.SetCountryInfo("US");
  // Comparing addresses proves that the same vector is handed out again, even after a setter
  // changed the document. A cache dropped on each change would fail here and leave callers with a
  // dangling reference.
  EXPECT_EQ(&ini.GetCountries("General Purpose"), &first);
  EXPECT_TRUE(ini.GetCountries("Other").empty());
  // "Other" has no COUNTRY elements. Its empty result is cached as well, so both calls give the
  // same object.
  EXPECT_EQ(&ini.GetCountries("Other"), &ini.GetCountries("Other"));
}

TEST_F(IniFixture, MenuItemsToCreateTakeTheirOwnLocation) {
  CIni ini(file, &log);
  std::vector<CMenuItemRecord> items;
  ini.GetMenuItemsToCreate(items);
  // The settings hold three CREATE_MENU_ITEM elements, and the middle one, without a LOCATION, is
  // left out. ASSERT protects the indexing below.
  ASSERT_EQ(items.size(), 2u);
  // The fields run DESC, CREATE, TOP_MENU, SUB_MENU, MENU_ITEM_ID. The "&amp;" of the file arrives
  // as a plain "&".
  EXPECT_EQ(items[0], (CMenuItemRecord{"&Import...", "true", "&File", "Save &As...", "32920"}));
  // the item without a location is skipped, not paired with the next one's
  EXPECT_EQ(items[1], (CMenuItemRecord{"SEPARATOR", "false", "&File", "&Import...", "0"}));
  EXPECT_NE(LogText().find("menu item 1 has no LOCATION"), std::string::npos);
}

TEST_F(IniFixture, MenuItemSettingsAskTheCountry) {
  CIni ini(file, &log);
  std::vector<CStringPair> pairs;
  // Both names are spelled in another case than in the file, so the solution and the country must
  // each be matched ignoring case.
  ini.GetMenuItemSettings(pairs, "general PURPOSE", "w_w");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], (CStringPair{"32920", "false"}));  // the country's value wins
  // The solution enables 32921 but country W_W has no entry for it, so the message itself becomes
  // the value, and it is logged too.
  EXPECT_EQ(pairs[1], (CStringPair{"32921", "32921 ID was not found in Database"}));
  // 32795 has no country entry either, yet gives no error: the solution's "false" stands.
  EXPECT_EQ(pairs[2], (CStringPair{"32795", "false"}));
  EXPECT_NE(LogText().find("Error: 32921 ID was not found in Database"), std::string::npos);
}

// Tries the lock through a descriptor of its own. flock locks belong to the open file description,
// so this conflicts with a lock held by a CIni in the same process. LOCK_NB makes it return at
// once instead of hanging the test, and closing the descriptor gives up a lock it did get.
bool LockIsFree() {
  const int fd = ::open(platform::LockFilePath(CIni::kMutexName).c_str(), O_RDWR | O_CREAT, 0600);
  // A lock file that cannot be opened counts as taken, so the caller's check fails instead of
  // passing without a test.
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST_F(IniFixture, InvalidFileIsUnreadableAndNeverRewritten) {
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"not well formed", "<TOVRIN_INI><SOLUTION_INFO V='x'></TOVRIN_INI>"},
      {"empty", ""},
      {"document type", "<!DOCTYPE TOVRIN_INI [<!ENTITY e 'x'>]><TOVRIN_INI><SOLUTION_INFO V='&e;'/></TOVRIN_INI>"},
      {"schema invalid",
       "<TOVRIN_INI xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
       "xsi:noNamespaceSchemaLocation='s.xsd'><WRONG/></TOVRIN_INI>"},
      // Once overflowed the stack while the blank text was dropped.
      {"nested past the limit", "<TOVRIN_INI>" + testsupport::NestedElements(200000, "SOLUTION") +
                                    "</TOVRIN_INI>"},
  };
  // Written beside the settings file, because the "schema invalid" case names it as plain "s.xsd".
  // It allows no element but SOLUTION_INFO inside the root, so WRONG is well formed yet invalid.
  tmp.Write("Settings/s.xsd",
            "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='TOVRIN_INI'>"
            "<xs:complexType><xs:sequence><xs:element name='SOLUTION_INFO' minOccurs='0'>"
            "<xs:complexType><xs:attribute name='V'/></xs:complexType></xs:element>"
            "</xs:sequence></xs:complexType></xs:element></xs:schema>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tmp.Write("Settings/dorvex_ini.xml", c.content);
    {
      CIni ini(file, &log);
      EXPECT_EQ(ini.GetSolutionInfo(), "");
      EXPECT_TRUE(ini.HasReadError());
      EXPECT_TRUE(LockIsFree()) << "the lock was kept after a failed parse";
      EXPECT_FALSE(ini.SetValue("SOLUTION_INFO", "x"));
      EXPECT_FALSE(ini.Save());
    }
    // Compared after the CIni is destroyed, so a write made by its destructor would be caught as
    // well as one made by Save.
    EXPECT_EQ(ReadFile(file), c.content);
  }
  // All cases write to the one log of the fixture, so these checks show that each message appeared
  // at some point, not which case caused it.
  const std::string text = LogText();
  EXPECT_NE(text.find("CIni "), std::string::npos);
  EXPECT_NE(text.find(", line="), std::string::npos);
  EXPECT_NE(text.find("Warning: CIni::GetNode cannot get node = SOLUTION_INFO"), std::string::npos);
  EXPECT_NE(text.find("Fatal Error: CIni element <SOLUTION> is nested deeper than 256 levels"),
            std::string::npos);
}

TEST_F(IniFixture, MissingFileIsUnreadable) {
  CIni ini(tmp.dir() + "Settings\\nothing.xml", &log);
  EXPECT_EQ(ini.GetValue("SOLUTION_INFO"), "");
  EXPECT_FALSE(ini.Save());
  // A save after a failed read must not leave a new file behind.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Settings/nothing.xml"));
  EXPECT_NE(LogText().find("Fatal Error: CIni "), std::string::npos);
}

TEST_F(IniFixture, FailedSaveLeavesTheOldFile) {
  // Taken before the CIni exists, so it is the text the failed save has to preserve.
  const std::string before = ReadFile(file);
  CIni ini(file, &log);
  ASSERT_TRUE(ini.SetCountryInfo("US"));
  platform::FailAtomicWritesAfterForTesting(10);
  EXPECT_FALSE(ini.Save());
  // Put back right after the save. The check above is an EXPECT, so a failure there cannot leave
  // the test early and let the setting reach later tests in this process.
  platform::FailAtomicWritesAfterForTesting(-1);
  // The change is still pending after the failure, so a later Save has something to write.
  EXPECT_TRUE(ini.IsModified());
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_NE(LogText().find("CIni::Save could not write"), std::string::npos);
}

TEST_F(IniFixture, SaveIsPrettyWithCrLf) {
  CIni ini(file, &log);
  ASSERT_EQ(ini.GetSolutionInfo(), "general purpose");
  // Nothing was changed, yet the file is written: the settings text above has bare line feeds, and
  // the checks below find CR LF.
  ASSERT_TRUE(ini.Save());
  const std::string saved = ReadFile(file);
  // Indentation is two blanks per level: two for a child of the root, four for COUNTRY_INFO inside
  // a SOLUTION.
  EXPECT_NE(saved.find("\r\n  <SOLUTION_INFO V=\"general purpose\"/>\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n    <COUNTRY_INFO V=\"W_W\"/>"), std::string::npos);
}

TEST_F(IniFixture, ShippedSettingsValidate) {
  // Works on a copy, so nothing here can alter the shipped files.
  testsupport::CopyTree(TOVRIN_DATA_DIR "/Settings", tmp.dir() + "Shipped");
  CIni ini(tmp.dir() + "Shipped\\dorvex_ini.xml", &log);
  EXPECT_EQ(ini.GetSolutionInfo(), "General Purpose");
  EXPECT_FALSE(ini.HasReadError()) << LogText();
  EXPECT_EQ(ini.GetCountryInfo(), "W_W");
  EXPECT_EQ(ini.GetLanguageInfo(), "English");
  EXPECT_EQ(ini.GetSolutionPath(), "GeneralPurpose\\");
  EXPECT_EQ(ini.GetSolutionValue("AUTOARRANGE"), "true");
  // every Auto Connect choice carries its factory default
  for (const char* key : {"POWER_CONNECTION", "CONSOLE_CONNECTION", "RIO_CONNECTION", "INCLUDE_CARDS",
                          "USER_EXISTING_POWER", "ADD_RACK_PDU", "ADD_FE_PDU", "ADD_C13_PDU",
                          "ADD_C19_PDU", "ADD_FE_30_60AMP", "ADD_UPS", "VOLTAGE", "REDUNDANCY",
                          "USE_EXISTING_CONSOLE", "ADD_QRL_KVM_SWITCH"}) {
    SCOPED_TRACE(key);
    // A missing element or attribute also reads as empty text, so a value that is not empty proves
    // that the setting is there.
    EXPECT_FALSE(ini.GetSolutionSetting(key, "DEFAULT").empty());
  }
  for (const char* key : {"TOVRIN_VERSION", "DATABASE_VERSION", "RULES_VERSION", "FILE_SYSTEM_VERSION",
                          "LINKAGE_VERSION", "DUMP", "MTF", "RACK", "POWER", "BCONSWITCH",
                          "EXTRA_COMPONENTS", "SHOW_DLG_BUILD", "VPOWER_CONNECTION"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(ini.GetValue(key).empty());
  }
  // Setters never create elements, so success means that the shipped file already has
  // APPLICATION_PATH.
  EXPECT_TRUE(ini.SetValue("APPLICATION_PATH", "/opt/x/"));
}

}  // namespace

namespace {

// The shipped file is in the form the program writes, so a start and exit
// without changes leaves it byte for byte as it was.
TEST(ShippedSettings, SaveRoundTripsByteForByte) {
  testsupport::TempDir tmp;
  testsupport::CopyTree(TOVRIN_DATA_DIR "/Settings", tmp.dir() + "Settings");
  const std::string file = tmp.dir() + "Settings/dorvex_ini.xml";
  const std::string before = testsupport::ReadFile(file);
  CLogFile log(tmp.dir() + "t.log", false);
  {
    CIni ini(file, &log);
    ASSERT_EQ(ini.GetSolutionInfo(), "General Purpose");
    ASSERT_TRUE(ini.Save());
  }
  // Read after the CIni is gone, so anything its destructor might write is included in the
  // comparison.
  EXPECT_EQ(testsupport::ReadFile(file), before);
}

}  // namespace
