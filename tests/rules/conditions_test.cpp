// The conditions on the context, the working memory and the configuration:
// the settings and preferences they read, the question they ask, the
// registers and lists they test, the searches of "Find", "FindIn" and
// "FindInSelected" with their counts and scopes, the group search, the
// neighbour test with and without a gap, and the stability of a rack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ini.h"
#include "foundation/services.h"
#include "model/group_component.h"
#include "placement_fixture.h"
#include "test_support.h"

namespace {

using placementtest::CPlacementFixture;
using placementtest::CRuleRun;

class ConditionTest : public CPlacementFixture {
 protected:
  /// The value of `condition`, evaluated in a run: 5 when it holds, 6 not.
  bool Holds(const std::string& condition) {
    const int result = R().Run("if (" + condition + ") { return 5; } return 6;");
    EXPECT_TRUE(result == 5 || result == 6) << condition << ": " << result;
    EXPECT_EQ(R().CompileErrors(), 0u) << condition;
    return result == 5;
  }
};

// ---- Context --------------------------------------------------------------------

// Settings of the application as a configuration of the document reads them.
class CSettingsApp : public IAppServices {
 public:
  explicit CSettingsApp(const std::string& dir)
      : log_(dir + "app.log", false), ini_(dir + "Settings\\dorvex_ini.xml", &log_) {}
  CIni& GetIni() override { return ini_; }
  CLogFile& GetLog() override { return log_; }
  std::string GetAppDirectory() const override { return {}; }
  platform::IPrompt& GetPrompt() override { return prompt_; }
  bool IsHighContrast() const override { return false; }
  void WriteInfoText(const std::string&) override {}
  void WriteInfoNewLine() override {}

 private:
  CLogFile log_;
  CIni ini_;
  testsupport::CScriptedPrompt prompt_;
};

TEST_F(ConditionTest, CountryAndSolutionCompareWithTheSettingsExactly) {
  testsupport::TempDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  dir.Write("Settings/dorvex_ini.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<TOVRIN_INI>
  <SOLUTION_INFO V="General Purpose"/>
  <SOLUTION V="General Purpose" DESC="General purpose racks"><COUNTRY_INFO V="W_W"/></SOLUTION>
</TOVRIN_INI>
)");
  CSettingsApp app(dir.dir());
  CConfiguration configuration(&doc_, &app, nullptr);
  CRuleRun run(&configuration, log_.get());
  struct SCase {
    const char* condition;
    bool holds;
  };
  const SCase cases[] = {
      {"CurrentCountry(W_W)", true},
      {"CurrentCountry(w_w)", false},
      {"CurrentCountry(US)", false},
      {"CurrentSolution(\"General Purpose\")", true},
      {"CurrentSolution(\"general purpose\")", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(run.Run(std::string("if (") + c.condition + ") { return 5; } return 6;"), c.holds ? 5 : 6);
    EXPECT_EQ(run.CompileErrors(), 0u);
  }
  // Without an application there are no settings: nothing matches.
  EXPECT_FALSE(Holds("CurrentCountry(W_W)"));
}

TEST_F(ConditionTest, PreferenceAsksTheRackPreferencesOfTheDocument) {
  doc_.rackPreferences.SetBays(3);
  doc_.rackPreferences.SetSequenceMode(CRackPreferences::kExpandRight);
  EXPECT_TRUE(Holds("Preference(THREE_BAYS)"));
  EXPECT_FALSE(Holds("Preference(TWO_BAYS)"));
  EXPECT_TRUE(Holds("Preference(RSM_RIGHT)"));
  EXPECT_FALSE(Holds("Preference(RSM_LEFT)"));
}

TEST_F(ConditionTest, AskUserAsksAtEveryEvaluationWithTheFinishedText) {
  IComponent* rack = AppendRack();
  R().AddWithDescendants(*rack);
  doc_.Answer(true);
  doc_.Answer(false);
  // Both terms are evaluated, so both questions are asked.
  EXPECT_FALSE(Holds("AskUser(QST_MSG_DELETE, NAME(SHORT_NAME, RACK)) && AskUser(QST_MSG_DELETE, Other)"));
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0], "Do you want to delete Test rack?");
  EXPECT_EQ(Shown()[1], "Do you want to delete Other?");
}

TEST_F(ConditionTest, AddByRunsTheNestedPlacementOverTheSortedComponents) {
  // A group in the sorted list is placed member by member: it is dissolved,
  // and its members take its place in the list and the memory.
  auto* group = dynamic_cast<CGroupComponent*>(db_->GetTBase("GRP")->CreateComponent());
  ASSERT_NE(group, nullptr);
  IComponent* a = New("SRV");
  IComponent* b = New("SRV");
  group->AddMember(a, true);
  group->AddMember(b, true);
  R().In().AddObject(group);
  IComponent* disk = Free("DISK");
  EXPECT_EQ(R().Run("SortBy(FAMILY, [GROUP, STORAGE]); return EXIT;"), 7);
  EXPECT_TRUE(Holds("AddBy(AUTO_ON_PLACEMENT)"));
  EXPECT_EQ(Rules().lastList, (std::vector<IComponent*>{a, b, disk}));
  EXPECT_EQ(a->GetParent(), nullptr);
  std::vector<IComponent*> groups;
  Memory().CollectByTypeAndStatus("GROUP", groups, -1, -1);
  EXPECT_TRUE(groups.empty());

  Rules().answer = 8;
  EXPECT_FALSE(Holds("AddBy(AUTO_CONNECT_PLACEMENT)"));
  Rules().answer.reset();
  EXPECT_TRUE(Holds("RackAutoConnect()"));
  EXPECT_FALSE(Holds("AddBy(AUTO_OFF_PLACEMENT)"));  // a keyword of no nested run
}

TEST_F(ConditionTest, AddByUpgradeAddsTheNewComponentToTheNotedContainerFirst) {
  IComponent* rack = AppendRack();
  Rules().SetNotedAutoAddedParent(rack);
  // Without a new component there is nothing to upgrade with: only the
  // cabling placement runs.
  EXPECT_TRUE(Holds("AddBy(UPGRADE_COMPONENT)"));
  IComponent* server = Free("SRV");
  R().In().AddNewComponent(server);
  EXPECT_TRUE(Holds("AddBy(UPGRADE_COMPONENT)"));
  EXPECT_EQ(server->GetParent(), rack);
  EXPECT_EQ(std::count(engines_.log.begin(), engines_.log.end(), "RunAutoConnectPlacement"), 2);
}

// ---- Registers and lists ----------------------------------------------------------

TEST_F(ConditionTest, TheRegistersAndListsOfTheEventAnswerTheirFilters) {
  IComponent* rack = AppendRack();
  IComponent* mounted = Mount(*rack, "SRV");
  IComponent* loose = New("SRV2");
  R().AddWithDescendants(*rack);
  R().In().AddObject(loose);
  R().In().AddNewComponent(mounted);
  R().In().AddNewComponent(loose);
  R().In().SetSelected(mounted);
  Rules().dragTarget = CObjectRef(rack);
  struct SCase {
    const char* condition;
    bool holds;
  };
  const SCase cases[] = {
      {"ComponentSelected(SERVER)", true},
      {"ComponentSelected(RACK)", false},
      {"SlotContainer(SERVER)", true},  // a server is its own host
      {"CurrentContainer(RACK)", true},
      {"CurrentContainer(SERVER)", false},
      {"ComponentAdded(SERVER && !UNIT_COMPONENT)", false},
      {"ComponentAdded(SERVER)", true},
      {"NotPlacedComponentAdded(SERVER)", true},  // the 2U server has no parent
      {"NotPlaced(STORAGE)", false},
      {"NotPlaced(SERVER)", true},
      {"CountUsUsed(SERVER == 3)", true},  // 1U in the rack, 2U loose
      {"CountUsUsed(UNIT_COMPONENT > 3)", false},
      {"IsImported(SERVER)", false},  // nothing came with an imported option part
  };
  for (const SCase& c : cases) EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;
}

TEST_F(ConditionTest, MissingRegistersAndEmptyListsAnswerFalseAndReadOn) {
  for (const char* condition : {"ComponentSelected(SERVER)", "!ComponentSelected(!SERVER)", "SlotContainer(SERVER)",
                                "CurrentContainer(RACK)", "ComponentAdded(SERVER || RACK)", "NotPlaced(SERVER)",
                                "NotPlacedComponentAdded(SERVER)", "ComponentToDelete(SERVER, check_above(SERVER))"}) {
    const bool negated = condition[0] == '!';
    EXPECT_EQ(Holds(condition), negated) << condition;
  }
}

// ---- Searches -----------------------------------------------------------------------

TEST_F(ConditionTest, FindCountsWhatTheSelectionPicks) {
  struct SCase {
    const char* condition;
    bool holds;
  };
  const SCase onEmpty[] = {
      {"Find(SERVER)", false}, {"Find(SERVER == 0)", true}, {"Find(!SERVER)", false},
      {"Find(SIMPLE_DATA == 0)", true}, {"Find(RESERVED_SPACES)", false}, {"Find(FREE_SPACES)", false},
  };
  for (const SCase& c : onEmpty) EXPECT_EQ(Holds(c.condition), c.holds) << c.condition << " (empty memory)";

  Free("SRV");
  Free("SRV");
  Free("DISK");
  const SCase onThree[] = {
      {"Find(SERVER)", true},      {"Find(SERVER == 2)", true}, {"Find(SERVER > 2)", false},
      {"Find(!SERVER == 1)", true}, {"Find(SERVER != 5)", true},  // "!=" is no comparison: non-zero
  };
  for (const SCase& c : onThree) {
    const int result = R().Run(std::string("if (") + c.condition + ") { return 5; } return 6;");
    EXPECT_EQ(result == 5, c.holds) << c.condition;
  }
}

TEST_F(ConditionTest, FindWithoutAComparisonOnlyAsksWhetherAnyIsSelected) {
  // Type names joined by "||" are answered by the first object found; what
  // follows the call is read on as after a count, and a count compared, a
  // qualifier list or a removed part still count every object.
  R().In().AddObject(&configuration_->GetFloorArea());
  Free("DISK");
  Free("SRV");
  IComponent* gone = Free("PDU");
  R().Memory().RemoveObject(gone);
  struct SCase {
    const char* condition;
    bool holds;
  };
  const SCase cases[] = {
      {"Find(STORAGE || POWER_DEVICE)", true},
      {"Find(RACK || POWER_DEVICE)", false},
      {"Find(FLOOR || RACK)", true},
      {"Find(RACK) || Find(STORAGE)", true},
      {"Find(STORAGE) && Find(RACK == 0) && Find(UNIT_COMPONENT)", true},
      {"Find(STORAGE || UNIT_COMPONENT == 2)", true},
      {"Find(STORAGE || UNIT_COMPONENT == 1)", false},
      {"Find(UNIT_COMPONENT [USEDCON(POWER == 0)] == 2)", true},
  };
  for (const SCase& c : cases) EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;
}

TEST_F(ConditionTest, FindOfAutoAddedComponentsNotesTheFirstForDeleteAutoAdded) {
  IComponent* rack = AppendRack();
  IComponent* byUser = Mount(*rack, "SRV");
  IComponent* byRules = Mount(*rack, "SRV");
  byRules->SetAddedBy(CVisualObject::kAddedByRules);
  R().AddWithDescendants(*rack);

  EXPECT_TRUE(Holds("Find(AUTO_ADDED(SERVER) == 1)"));
  EXPECT_EQ(Rules().GetNotedAutoAdded(), byRules);
  EXPECT_EQ(Rules().GetNotedAutoAddedParent(), rack);

  // "DeleteAutoAdded" deletes it through the rules; one of another type is kept.
  EXPECT_EQ(R().Run("DeleteAutoAdded(STORAGE); return EXIT;"), 7);
  EXPECT_EQ(Rules().GetNotedAutoAdded(), byRules);
  EXPECT_EQ(R().Run("DeleteAutoAdded(SERVER); return EXIT;"), 7);
  EXPECT_EQ(Rules().GetNotedAutoAdded(), nullptr);
  EXPECT_EQ(rack->GetObjectList(), std::vector<IComponent*>{byUser});
  // Nothing noted any more: nothing happens.
  EXPECT_EQ(R().Run("DeleteAutoAdded(SERVER); return EXIT;"), 7);
}

TEST_F(ConditionTest, FindInSearchesItsScopeAloneAndRestoresTheMemory) {
  IComponent* rack = AppendRack();
  for (int i = 0; i < 3; ++i) Mount(*rack, "SRV");
  configuration_->GetFloorArea().AddChild(New("DISK"));
  configuration_->SetCurrentRack(rack);
  Free("SRV");
  Free("SRV");
  R().In().AddFact("F");
  R().In().AddObject(rack);
  struct SCase {
    const char* condition;
    bool holds;
  };
  const SCase cases[] = {
      {"FindIn(SUITE, SERVER == 3)", true},
      {"FindIn(FLOOR, STORAGE == 1)", true},
      {"FindIn(FLOOR, SERVER)", false},
      {"FindIn(CURRENT_RACK, SERVER == 3)", true},
      {"FindIn(RACK, SERVER == 3)", true},  // inside the memory's racks
      {"FindIn(NOTHING, SERVER == 0)", true},
      // The scope's memory has no facts, and the real memory is back after it.
      {"FindIn(SUITE, SERVER == 3) && Mode(F) && Find(SERVER == 2)", true},
  };
  for (const SCase& c : cases) EXPECT_EQ(Holds(c.condition), c.holds) << c.condition;
}

TEST_F(ConditionTest, FindInSelectedCountsInsideTheSelectedHost) {
  IComponent* shelf = New("SHELF");
  Mount(*shelf, "MON");
  R().In().AddObject(shelf);
  EXPECT_FALSE(Holds("FindInSelected(STANDALONE)"));
  R().In().SetSelected(shelf);
  EXPECT_TRUE(Holds("FindInSelected(STANDALONE == 1)"));
  EXPECT_FALSE(Holds("FindInSelected(SERVER)"));
}

TEST_F(ConditionTest, FindGroupLooksForAGroupHoldingAsManyOfTheFilter) {
  EXPECT_FALSE(Holds("FindGroup(GROUP, SERVER == 0)"));  // no group: false, the filter unread
  const CTBase* row = db_->GetTBase("GRP");
  auto* group = dynamic_cast<CGroupComponent*>(row->CreateComponent());
  ASSERT_NE(group, nullptr);
  group->AddMember(New("SRV"), true);
  group->AddMember(New("SRV"), true);
  R().In().AddObject(group);
  EXPECT_TRUE(Holds("FindGroup(GROUP, SERVER == 2)"));
  EXPECT_FALSE(Holds("FindGroup(GROUP, SERVER == 3)"));
  EXPECT_TRUE(Holds("FindGroup(GROUP, STORAGE == 0)"));
}

// ---- The neighbour test ---------------------------------------------------------------

TEST_F(ConditionTest, TheNeighbourTestAsksForAdjacentUnitsOrAGap) {
  // Servers in units 1, 2 and 4; the component to delete is the one in `unit`.
  IComponent* rack = AppendRack();
  std::vector<IComponent*> byUnit(5, nullptr);
  for (int unit : {1, 2, 4}) byUnit[unit] = Mount(*rack, "SRV", "U" + std::to_string(unit));
  struct SCase {
    int unit;
    const char* test;
    bool holds;
  };
  const SCase cases[] = {
      {1, "check_above(SERVER)", true},          {2, "check_above(SERVER)", false},
      {2, "check_above(SERVER, U_GAP[1])", true}, {2, "!check_above(SERVER)", true},
      {2, "check_below(SERVER)", true},          {4, "check_below(SERVER, U_GAP[1])", true},
      {4, "check_above(SERVER)", false},          {1, "check_above(STORAGE)", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << ": " << c.test);
    R().AddWithDescendants(*rack);
    R().In().AddDeleted(byUnit[c.unit]);
    EXPECT_EQ(Holds(std::string("ComponentToDelete(SERVER, ") + c.test + ")"), c.holds);
    R().In().ClearMemory();
  }
  // The same test over every server "FindIn" selects: the one in unit 2 has
  // a free unit above it, the one in unit 4 nothing.
  R().In().AddObject(rack);
  EXPECT_FALSE(Holds("FindIn(RACK, SERVER == 3, check_above(SERVER, U_GAP[0]))"));
  EXPECT_TRUE(Holds("FindIn(RACK, SERVER == 3, !check_above(SERVER))"));
}

// ---- Stability -------------------------------------------------------------------------

TEST_F(ConditionTest, CheckStabilityWeighsPushesAndExtendsTheLoad) {
  struct SCase {
    const char* label;
    const char* rack;
    std::vector<const char*> load;
    const char* check;
    bool unsafe;
  };
  const SCase cases[] = {
      {"a load of exactly the dynamic capacity", "WRACK", {"W60", "W40"}, "WEIGHT", false},
      {"a load of one kilogram more", "WRACK", {"W60", "W41"}, "WEIGHT", true},
      // The push of 20 % of the load tips the rack at 100 kg; at 200 kg the
      // push is capped at 25.493 kg and the rack stands.
      {"100 kg pushed with 20 kg", "SRACK", {"LOAD100"}, "TILT", true},
      {"200 kg pushed with the capped force", "SRACK", {"LOAD200"}, "TILT", false},
      {"200 kg in place", "SRACK", {"LOAD200"}, "FORWARD_EXTENSION", false},
      {"200 kg extended 400 mm forward", "SRACK", {"LOAD200X"}, "FORWARD_EXTENSION", true},
      {"200 kg extended, weighed only", "SRACK", {"LOAD200X"}, "WEIGHT", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    Free(c.rack);
    for (const char* gid : c.load) Free(gid);
    EXPECT_EQ(Holds(std::string("CheckStability(") + c.check + ")"), c.unsafe);
    R().In().ClearMemory();
  }
}

TEST_F(ConditionTest, CheckStabilityWithoutARackAnswersSafeAndSaysSo) {
  Free("W60");
  EXPECT_FALSE(Holds("CheckStability(WEIGHT)"));
  EXPECT_TRUE(LoggedPart(CLogFile::kWarning, "CRuleInterpreter::CheckStability"));
}

TEST_F(ConditionTest, ComponentsInsideAContainerCountOnceInTheLoad) {
  // A shelf of 3 kg carrying a monitor of 6 kg: the shelf's weight includes
  // the monitor's, and both are in the memory. 60 + 28 + 3 + 6 = 97 kg stays
  // within the 100 kg; counting the monitor twice would make it 103.
  Free("WRACK");
  IComponent* shelf = Free("SHELF");
  R().In().AddObject(Mount(*shelf, "MON"));
  Free("W60");
  Free("W28");
  EXPECT_FALSE(Holds("CheckStability(WEIGHT)"));
  Free("W40");
  EXPECT_TRUE(Holds("CheckStability(WEIGHT)"));
}

}  // namespace
