// The shipped sample solution end to end, headless: components dropped on the
// floor, Build with the build choices, then Validate. Build puts every
// component into racks of the chosen kind with their power and a console
// switch, leaves nothing detached and no component on the floor, writes no
// compile error; Validate then finds no unstable or overloaded rack and no
// component on the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "rules/rule_program.h"

namespace {

class BuildEndToEnd : public enginetest::CEngineFixture {
 protected:
  std::map<std::string, int> CountInRacks(const char* kind) {
    std::map<std::string, int> perRack;
    std::vector<IComponent*> all;
    Suite().CollectDescendants(all, -1, -1);
    for (IComponent* c : all)
      if (c->IsA(kind, false)) ++perRack[c->FindAncestor("RACK")->GetName()];
    return perRack;
  }
  int Count(const char* kind) {
    int n = 0;
    for (const auto& [rack, count] : CountInRacks(kind)) n += count;
    return n;
  }
  std::vector<std::string> Texts(const std::vector<CMessageItem>& items, const char* kind) {
    std::vector<std::string> texts;
    for (const CMessageItem& item : items)
      if (item.GetKind() == kind) texts.push_back(item.GetText());
    return texts;
  }
};

TEST_F(BuildEndToEnd, StandardRacksWithPduAndConsoleSwitch) {
  DropTheSampleOnTheFloor(1);
  ChooseStandardBuild();
  EXPECT_EQ(configuration_->Build(), 0);
  EXPECT_EQ(dialogs_.buildRuns, 1);
  for (int p = 0; p < static_cast<int>(CRuleManager::kProgramCount); ++p)
    EXPECT_EQ(Manager().GetProgram(static_cast<CRuleManager::Program>(p)).GetCompileErrorCount(), 0u) << p;

  EXPECT_TRUE(Floor().IsEmpty()) << Floor().GetObjectCount();
  ASSERT_GE(Suite().GetObjectCount(), 1u);
  for (IComponent* rack : Suite().GetObjectList()) EXPECT_EQ(rack->GetCatalogGid(), "R42");
  EXPECT_EQ(Count("SERVER"), 12);
  EXPECT_EQ(Count("STORAGE"), 2);
  EXPECT_EQ(Count("SWITCH"), 2);
  EXPECT_EQ(Count("CONSOLE_SWITCH"), 1);
  // Every rack has its PDU.
  const auto pdus = CountInRacks("HV_RACKPDU");
  for (IComponent* rack : Suite().GetObjectList()) EXPECT_EQ(pdus.count(rack->GetName()), 1u) << rack->GetName();
  EXPECT_EQ(configuration_->GetDiscardedCount(), 0u);
  EXPECT_EQ(doc_.Prompt().shown().size(), 0u);

  EXPECT_EQ(configuration_->Validate(), 7);
  ASSERT_EQ(dialogs_.reports.size(), 1u);
  const auto& report = dialogs_.reports[0];
  for (const std::string& warning : Texts(report, "WARNING")) {
    EXPECT_EQ(warning.find("tip over"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("weight capacity"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("on the floor"), std::string::npos) << warning;
  }
  EXPECT_EQ(Texts(report, "CATEGORY"), std::vector<std::string>{"Racks"});
}

}  // namespace
