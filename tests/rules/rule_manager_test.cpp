// The rule manager's entries with programs written for each test: what each
// entry puts into the working memory and which program it runs, Build
// (cancelled, freed units, leftovers kept), paste validation with and without
// a shell, the placement runs that stop at the first refusal, the rack
// auto-connect runs on cleared memories, and the broken or refusing programs
// that leave the configuration as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "model/icomponent.h"
#include "rules/rule_program.h"

namespace {

constexpr const char* kRefuse = "return HALT;";

class RuleManagerTest : public enginetest::CEngineFixture {
 protected:
  // A rack holding a 2U server with a card in a slot, a 1U server and a PDU.
  IComponent* FilledRack() {
    IComponent* rack = AppendRack("R42");
    server_ = Mount(*rack, "S2U");
    card_ = Mount(*server_, "NIC2");
    Mount(*rack, "S1U");
    Mount(*rack, "PDU1U");
    return rack;
  }
  static int Children(const IComponent& c) { return static_cast<int>(c.GetObjectList().size()); }

  IComponent* server_ = nullptr;
  IComponent* card_ = nullptr;
};

// ---- Build ----------------------------------------------------------------------------

TEST_F(RuleManagerTest, BuildCancelledAnswersZeroAndChangesNothing) {
  IComponent* rack = FilledRack();
  OnFloor("ST2U");
  Rules({{"Build.txt", "SendToFloor(COMPONENT); return 9;"}});
  dialogs_.accept = false;
  EXPECT_EQ(configuration_->Build(), 0);
  EXPECT_EQ(dialogs_.buildRuns, 1);
  EXPECT_EQ(server_->FindAncestor("RACK"), rack);
  EXPECT_EQ(Floor().GetObjectCount(), 1u);
}

TEST_F(RuleManagerTest, BuildFreesTheUnitsOfTheRacksAndGivesTheChoices) {
  IComponent* rack = FilledRack();
  const int compartments = Children(*rack);
  // The program checks what it was given, then places nothing.
  Rules({{"Build.txt", R"(
    if (!Mode(BUILD) || !Mode(ADD_STD_RACK) || !Mode(ADD_HV_RACKPDU) || !Mode(ADD_CS) || !Mode(EXTRA_FLOOR)) {
      return 11;
    }
    if (!Find(SUITE) || !Find(FLOOR)) { return 12; }
    if (NotPlaced(SERVER == 2) && NotPlaced(POWER_DEVICE == 1)) { return EXIT; }
    return 13;)"}});
  EXPECT_EQ(configuration_->Build(), 0) << app_.LogText();
  // The compartments stay in the rack and the card in its server; the units
  // the program left without a place stand on the floor, and it is logged.
  EXPECT_EQ(Children(*rack), compartments);
  EXPECT_EQ(card_->FindAncestor("MOTHER_BOARD"), server_);
  EXPECT_EQ(server_->GetParent(), &Floor());
  EXPECT_EQ(Floor().GetObjectCount(), 3u);
  EXPECT_NE(app_.LogText().find("was left without a place and stands on the floor"), std::string::npos);
}

TEST_F(RuleManagerTest, BuildPutsTheFreedUnitsBack) {
  IComponent* rack = FilledRack();
  Rules({{"Build.txt", "PlaceAll(UNIT_COMPONENT IN EIASPACE); return EXIT;"}});
  EXPECT_EQ(configuration_->Build(), 0);
  EXPECT_TRUE(Floor().IsEmpty());
  EXPECT_EQ(server_->FindAncestor("RACK"), rack);
  EXPECT_EQ(card_->FindAncestor("MOTHER_BOARD"), server_);
}

// A build program that refuses, or one that could not be read, leaves every
// rack as it was: the units it freed return to the spaces they held.
TEST_F(RuleManagerTest, ARefusedBuildLeavesTheRacksAsTheyWere) {
  const auto places = [](const IComponent& rack) {
    std::vector<IComponent*> inside;
    rack.CollectDescendants(inside, -1, -1);
    std::vector<std::string> out;
    for (const IComponent* c : inside) out.push_back(c->GetCatalogGid() + " " + c->GetLocation());
    return out;
  };
  for (const char* program : std::initializer_list<const char*>{"return HALT;", "return 14;", nullptr}) {
    SCOPED_TRACE(program != nullptr ? program : "no Build.txt");
    IComponent* rack = FilledRack();
    IComponent* loose = OnFloor("ST2U");
    const std::vector<std::string> before = places(*rack);
    if (program != nullptr) {
      Rules({{"Build.txt", program}});
    } else {
      app_.RemoveRule("Build.txt");
      configuration_->ResetRuleEngines();
    }
    EXPECT_NE(configuration_->Build(), 0);
    EXPECT_EQ(places(*rack), before);
    EXPECT_EQ(card_->FindAncestor("MOTHER_BOARD"), server_);
    EXPECT_EQ(Floor().GetObjectCount(), 1u);
    EXPECT_EQ(loose->GetParent(), &Floor());
    configuration_->DeleteComponent(rack, true);
    configuration_->DeleteComponent(loose, true);
  }
}

TEST_F(RuleManagerTest, BuildOnAnEmptyConfigurationRefusesWithTheShippedProgram) {
  EXPECT_EQ(configuration_->Build(), 8);
  EXPECT_TRUE(configuration_->IsEmpty());
  EXPECT_EQ(doc_.Prompt().shown().size(), 1u);  // "nothing to build"
  EXPECT_NE(app_.LogText().find("CRuleManager::RunBuild: the build rules answered 8"), std::string::npos);
}

TEST_F(RuleManagerTest, RulesAddedComponentsWithoutAPlaceAreDiscarded) {
  Rules({{"Build.txt", "AddToMemory(GID_S1U); AddToMemory(GID_R42); return EXIT;"}});
  OnFloor("S1U");
  EXPECT_EQ(configuration_->Build(), 0);
  EXPECT_EQ(Floor().GetObjectCount(), 1u);  // the user's server stays
  EXPECT_EQ(configuration_->GetDiscardedCount(), 2u);
}

TEST_F(RuleManagerTest, WithoutDialogsBuildDoesNothing) {
  CRuleManager manager(*configuration_, nullptr);
  OnFloor("S1U");
  EXPECT_EQ(manager.RunBuild(), 0);
  EXPECT_EQ(Floor().GetObjectCount(), 1u);
}

// ---- Broken programs -----------------------------------------------------------------

TEST_F(RuleManagerTest, AMissingProgramHoldsItsErrorTextAndRefusesEverything) {
  app_.RemoveRule("AutoOn.txt");
  configuration_->ResetRuleEngines();
  EXPECT_EQ(Manager().GetProgram(CRuleManager::Program::kAutoOn).GetTokens()[0].GetText(), "ERROR");
  IComponent* rack = AppendRack("R42");
  IComponent* server = New("S1U");
  EXPECT_NE(Manager().MoveComponentAutoArrange(*server, *rack, true), 7);
  EXPECT_EQ(server->GetParent(), nullptr);
  EXPECT_EQ(Children(*rack), 3);
  delete server;
}

// ---- Paste and copy ------------------------------------------------------------------

TEST_F(RuleManagerTest, PasteValidationAnswersTheShellOrTheComponentOrNone) {
  struct Case {
    const char* program;
    const char* gid;
    const char* answer;  // the answer's catalog identifier; null for none
  };
  const Case cases[] = {
      {"if (Mode(DO_RACK_VALIDATION)) { CreateComponentShell(GID_R42E); return EXIT; } return 9;", "R42", "R42E"},
      {"if (Mode(DO_RACK_VALIDATION) && ComponentAdded(RACK)) { return EXIT; } return 9;", "R42", "R42"},
      {kRefuse, "R42", nullptr},
      // A refused paste takes the shell with it.
      {"CreateComponentShell(GID_R42E); return HALT;", "R42", nullptr},
      {"return EXIT;", "NO_SUCH_ROW", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Rules({{"PasteValidation.txt", c.program}});
    std::unique_ptr<IComponent> made = Manager().CreateValidatedComponent(c.gid);
    if (c.answer == nullptr) {
      EXPECT_EQ(made, nullptr);
    } else {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->GetCatalogGid(), c.answer);
    }
  }
}

TEST_F(RuleManagerTest, PastedConnectionsAndCopiesFollowTheirPrograms) {
  Rules({{"PasteValidation.txt", "if (Mode(DO_CONN_VALIDATION) && !Mode(AUTO_ON)) { return EXIT; } return HALT;"},
         {"CopyValidation.txt", "if (ComponentAdded(SERVER)) { return EXIT; } return HALT;"}});
  std::unique_ptr<IComponent> server = Make("S1U");
  EXPECT_TRUE(Manager().ValidatePastedConnections(*server));
  doc_.autoArrange = true;
  EXPECT_FALSE(Manager().ValidatePastedConnections(*server));
  EXPECT_EQ(Manager().ValidateCopy(*server), 7);
  std::unique_ptr<IComponent> rack = Make("R42");
  EXPECT_EQ(Manager().ValidateCopy(*rack), 8);
  configuration_->SetCurrentRack(nullptr);
}

// ---- Placement runs ------------------------------------------------------------------

TEST_F(RuleManagerTest, AutoOnPlacementStopsAtTheFirstRefusal) {
  EXPECT_EQ(Manager().RunAutoOnPlacement({}), 7);
  IComponent* rack = AppendRack("R42");
  configuration_->SetCurrentRack(rack);
  Rules({{"AutoOnPlacement.txt", "if (ComponentAdded(STORAGE)) { return HALT; } PlaceAll(SERVER IN EIASPACE); return EXIT;"}});
  std::unique_ptr<IComponent> first = Make("S1U");
  std::unique_ptr<IComponent> storage = Make("ST2U");
  std::unique_ptr<IComponent> third = Make("S1U");
  EXPECT_EQ(Manager().RunAutoOnPlacement({first.get(), storage.get(), third.get()}), 8);
  EXPECT_EQ(first->FindAncestor("RACK"), rack);
  first.release();
  EXPECT_EQ(third->GetParent(), nullptr);  // never run
}

TEST_F(RuleManagerTest, RackAutoConnectRunsOnAClearedMemoryForEachRack) {
  EXPECT_EQ(Manager().RunRackAutoConnect(), 7);
  AppendRack("R42");
  AppendRack("R25");
  // A rule marked in the first run would still be marked in the second, and
  // the first rack would still be in memory, if the memory were not cleared.
  Rules({{"RackAutoConnect.txt", R"(
    if (!Mode(AUTO_CONNECT) || !Mode(DO_POWER) || !Mode(USE_HV) || !Find(RACK == 1)) { return 9; }
    if (CanExecuteRule(1)) { DeleteRule(1); SetNames(RACK, SEEN); return EXIT; }
    return 10;)"}});
  EXPECT_EQ(Manager().RunRackAutoConnect(), 7);
  for (IComponent* rack : Suite().GetObjectList()) EXPECT_EQ(rack->GetName(), "SEEN");
  EXPECT_EQ(configuration_->GetCurrentRack(), Suite().GetObjectList().back());
}

TEST_F(RuleManagerTest, EntriesGiveTheirProgramsTheirObjects) {
  IComponent* rack = FilledRack();
  // Each program names what it was given.
  Rules({{"Naming.txt", "SetNames(COMPONENT, NAMED); return EXIT;"},
         {"ImportDeletion.txt", "if (ComponentAdded(SERVER) && Find(BOARD_ITEM == 1)) { return EXIT; } return 9;"},
         {"Import.txt", "if (ComponentAdded(BOARD_ITEM) && Find(RACK == 1)) { return EXIT; } return 9;"},
         {"Card.txt", R"(if (ComponentSelected(BOARD_ITEM) && SlotContainer(SERVER)) {
                           AddCompatible("Cards", BOARD_ITEM); return EXIT; } return 9;)"}});
  EXPECT_EQ(Manager().RunNaming(*server_), 7);
  EXPECT_EQ(server_->GetName(), "NAMED");
  EXPECT_NE(card_->GetName(), "NAMED");  // the server alone, without what it holds
  EXPECT_EQ(Manager().RunImportDeletion(*server_), 7);
  std::unique_ptr<IComponent> card = Make("HBA2");
  EXPECT_EQ(Manager().RunImport(*card, *rack), 7);
  std::vector<const CTBase*> cards;
  EXPECT_EQ(Manager().RunCardRules(*card_, cards), 7);
  EXPECT_EQ(cards.size(), 4u);  // the four cards of the sample catalog
}

}  // namespace
