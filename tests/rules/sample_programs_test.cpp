// The placement, floor, naming and card programs of the shipped sample
// solution, run on the sample catalog with the working memory their entries
// give them: the result code, where each component ends up, the messages they
// show (none in a trial) and that none of them has a compile error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/tbase.h"
#include "configuration_fixture.h"
#include "model/rule_engines.h"
#include "placement_fixture.h"
#include "rules/rule_files.h"
#include "model/simple_component_record.h"
#include "model/simple_data.h"
#include "model/simple_data_manager.h"
#include "rules/rule_memory.h"

namespace {

using placementtest::CRuleRun;

constexpr float kUnit = 44.45f;

class SampleProgramTest : public modeltest::CConfigurationFixture {
 protected:
  void SetUp() override {
    CConfigurationFixture::SetUp();
    run_ = std::make_unique<CRuleRun>(configuration_.get(), log_.get());
  }
  void TearDown() override {
    run_.reset();
    CConfigurationFixture::TearDown();
    placementtest::DeleteOrphans();
  }

  /// The sample solution's rule file `name` ("AutoOn.txt"), run on a fresh
  /// memory holding `container` with what it holds, then `component` (if
  /// any) with its parts as the new component, and `facts`: what the rule
  /// manager gives a placement. A rack container becomes the current rack;
  /// `selected` the selected component.
  int Run(const std::string& name, CVisualObject& container, IComponent* component,
          const std::vector<std::string>& facts = {}, IComponent* selected = nullptr) {
    run_->In().ClearMemory();
    run_->In().SetSelected(selected);
    if (auto* rack = dynamic_cast<IComponent*>(&container); rack != nullptr && rack->IsA("RACK", false))
      configuration_->SetCurrentRack(rack);
    run_->AddWithDescendants(container);
    if (component != nullptr) {
      run_->AddWithDescendants(*component);
      run_->In().AddNewComponent(component);
    }
    run_->In().AddFacts(facts);
    const int result = run_->RunFile(rules::RuleFilePath(TOVRIN_DATA_DIR "/", "GeneralPurpose\\", "Rules\\" + name));
    EXPECT_EQ(run_->CompileErrors(), 0u) << name;
    return result;
  }
  /// A new component of the sample row placed by AutoOn into `rack`; fails
  /// the test unless the program accepts it.
  IComponent* Drop(std::string_view gid, IComponent& rack) {
    IComponent* c = New(gid);
    EXPECT_EQ(Run("AutoOn.txt", rack, c), 7) << gid;
    return c;
  }
  static bool In(const IComponent& c, const char* kind) {
    return c.GetParent() != nullptr && c.GetParent()->IsA(kind, false);
  }
  std::size_t Boxes() { return doc_.Prompt().shown().size(); }

  std::unique_ptr<CRuleRun> run_;
};

// ---- AutoOn --------------------------------------------------------------------------

TEST_F(SampleProgramTest, AutoOnPutsARackIntoTheSuite) {
  IComponent* rack = New("R42");
  EXPECT_EQ(Run("AutoOn.txt", Suite(), rack), 7);
  EXPECT_EQ(rack->GetParent(), &Suite());
  EXPECT_EQ(Suite().GetObjectCount(), 1u);
}

TEST_F(SampleProgramTest, AutoOnPlacesEachKindWhereItBelongs) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Drop("S2U", *rack);
  EXPECT_TRUE(In(*server, "EIASPACE"));
  EXPECT_FLOAT_EQ(server->GetOffsetH(), 0.0f);  // the lowest free units

  IComponent* drawer = Drop("LCD1U", *rack);
  EXPECT_TRUE(In(*drawer, "EIASPACE"));
  EXPECT_GE(drawer->GetOffsetH(), 17 * kUnit);  // at working height

  IComponent* pdu = Drop("PDU1U", *rack);
  EXPECT_TRUE(In(*pdu, "EIASPACE"));
  EXPECT_LT(pdu->GetOffsetH(), 10 * kUnit);

  IComponent* strip = Drop("PDUV", *rack);
  EXPECT_TRUE(In(*strip, "SIDE_COMP"));

  IComponent* card = Drop("NIC2", *rack);
  EXPECT_TRUE(In(*card, "BOARD_CONTAINER"));
  EXPECT_NE(card->FindAncestor("MOTHER_BOARD"), nullptr);

  IComponent* tape = Drop("TAPE1", *rack);  // a new shelf comes with it
  ASSERT_TRUE(In(*tape, "SHELF"));
  EXPECT_TRUE(In(*dynamic_cast<IComponent*>(tape->GetParent()), "EIASPACE"));

  IComponent* chassis = Drop("CH2U", *rack);
  IComponent* node = Drop("NODE1U", *rack);
  EXPECT_EQ(node->GetParent(), chassis);

  EXPECT_EQ(Boxes(), 0u);
  EXPECT_TRUE(Floor().IsEmpty());
}

TEST_F(SampleProgramTest, AutoOnSendsWhatTheRackCannotTakeToTheFloor) {
  IComponent* rack = AppendRack("R25");
  for (int u = 0; u < 25; ++u) ASSERT_NE(Mount(*rack, "S1U"), nullptr);
  // A trial (on copies) accepts it and leaves the real floor alone; the real
  // run puts it on the floor and tells the user.
  IComponent* trial = New("S1U");
  EXPECT_EQ(Run("AutoOn.txt", *rack, trial, {"IGNORE_MAKE_SELECTED"}), 7);
  EXPECT_EQ(trial->GetParent(), nullptr);
  EXPECT_TRUE(Floor().IsEmpty());
  EXPECT_EQ(Boxes(), 0u);

  IComponent* server = New("S1U");
  EXPECT_EQ(Run("AutoOn.txt", *rack, server), 7);
  EXPECT_EQ(server->GetParent(), &Floor());
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_NE(doc_.Prompt().shown()[0].text.find("has no room for"), std::string::npos);

  // A card finds no slot in a rack of 1U servers: refused, never on the
  // floor. The trial of a drop lets the real run say why; the trial of a
  // re-arrangement, which shows nothing, refuses at once.
  struct SCase {
    const char* label;
    std::vector<std::string> facts;
    int result;
    std::size_t boxes;
  };
  const SCase cases[] = {
      {"the trial of a drop", {"IGNORE_MAKE_SELECTED"}, 7, 1},
      {"the drop", {}, 8, 2},
      {"the trial of a re-arrangement", {"IGNORE_MESSAGE", "IGNORE_MAKE_SELECTED"}, 8, 2},
      {"a re-arrangement", {"IGNORE_MESSAGE"}, 8, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    IComponent* card = New("NIC2");
    EXPECT_EQ(Run("AutoOn.txt", *rack, card, c.facts), c.result);
    EXPECT_EQ(card->GetParent(), nullptr);
    EXPECT_EQ(Boxes(), c.boxes);
  }
  EXPECT_NE(doc_.Prompt().shown().back().text.find("No free slot"), std::string::npos);
}

TEST_F(SampleProgramTest, AutoOnOrdersARacksContentsWhenAutoArrangeComesOn) {
  IComponent* rack = AppendRack("R42");
  for (const char* gid : {"S2U", "UPS3K", "SW48"}) ASSERT_NE(Mount(*rack, gid), nullptr);
  // What the re-arrangement does first: every part of the rack free.
  std::vector<IComponent*> parts;
  rack->CollectDescendants(parts, 3, 1);
  for (IComponent* part : parts) part->Detach();
  run_->In().ClearMemory();
  for (IComponent* part : parts) run_->In().AddObject(part);
  run_->In().AddObject(rack);
  run_->In().AddFact("AUTO_ON");
  EXPECT_EQ(run_->RunFile(rules::RuleFilePath(TOVRIN_DATA_DIR "/", "GeneralPurpose\\", "Rules\\AutoOn.txt")), 7);
  EXPECT_EQ(run_->CompileErrors(), 0u);
  std::vector<std::string> order;
  for (const IComponent* c : run_->Memory().GetSorted()) order.push_back(c->GetCatalogGid());
  EXPECT_EQ(order, (std::vector<std::string>{"UPS3K", "S2U", "SW48"}));
  // Put back one by one, as the rule manager does.
  for (IComponent* c : run_->Memory().GetSorted()) EXPECT_EQ(Run("AutoOn.txt", *rack, c, {"IGNORE_MESSAGE"}), 7);
  for (IComponent* part : parts) {
    if (part->IsA("UNIT_COMPONENT", false)) {
      EXPECT_TRUE(In(*part, "EIASPACE")) << part->GetCatalogGid();
    }
  }
}

TEST_F(SampleProgramTest, AutoOnLeavesARackAsItIsWithoutANewComponent) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  EXPECT_EQ(Run("AutoOn.txt", *rack, nullptr), 7);
  EXPECT_TRUE(In(*server, "EIASPACE"));
}

// ---- AutoOnPlacement and AutoOff ------------------------------------------------------

TEST_F(SampleProgramTest, AutoOnPlacementPlacesOrRefusesWithoutTheFloor) {
  IComponent* rack = AppendRack("R25");
  IComponent* server = New("S4U");
  EXPECT_EQ(Run("AutoOnPlacement.txt", *rack, server), 7);
  EXPECT_TRUE(In(*server, "EIASPACE"));
  for (int u = 4; u < 25; ++u) ASSERT_NE(Mount(*rack, "S1U"), nullptr);
  IComponent* more = New("S1U");
  EXPECT_EQ(Run("AutoOnPlacement.txt", *rack, more), 8);
  EXPECT_EQ(more->GetParent(), nullptr);
  EXPECT_TRUE(Floor().IsEmpty());
}

TEST_F(SampleProgramTest, AutoOffTakesTheFirstFreePlaceOrRefusesWithAMessage) {
  IComponent* rack = AppendRack("R25");
  IComponent* server = New("S2U");
  EXPECT_EQ(Run("AutoOff.txt", *rack, server), 7);
  EXPECT_TRUE(In(*server, "EIASPACE"));
  IComponent* card = New("HBA2");
  EXPECT_EQ(Run("AutoOff.txt", *rack, card), 7);
  EXPECT_TRUE(In(*card, "BOARD_CONTAINER"));

  for (int u = 2; u < 25; ++u) ASSERT_NE(Mount(*rack, "S1U"), nullptr);
  IComponent* more = New("S1U");
  EXPECT_EQ(Run("AutoOff.txt", *rack, more), 8);
  EXPECT_EQ(more->GetParent(), nullptr);
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_NE(doc_.Prompt().shown()[0].text.find("does not fit into rack"), std::string::npos);

  IComponent* rackToo = New("R42");
  EXPECT_EQ(Run("AutoOff.txt", Suite(), rackToo), 7);
  EXPECT_EQ(rackToo->GetParent(), &Suite());
}

// ---- Floor -------------------------------------------------------------------------------

TEST_F(SampleProgramTest, FloorTakesLooseDevicesAndRefusesWhatBelongsInside) {
  struct SCase {
    const char* gid;
    int result;
  };
  const SCase cases[] = {{"S1U", 7}, {"UPS3K", 7}, {"NIC2", 8}, {"NODE1U", 8}, {"R42", 8}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.gid);
    const std::size_t boxes = Boxes();
    IComponent* component = New(c.gid);
    EXPECT_EQ(Run("Floor.txt", Floor(), component), c.result);
    EXPECT_EQ(component->GetParent() == &Floor(), c.result == 7);
    EXPECT_EQ(Boxes(), boxes + (c.result == 7 ? 0 : 1));
  }
  IComponent* quiet = New("NIC2");
  EXPECT_EQ(Run("Floor.txt", Floor(), quiet, {"IGNORE_MESSAGE"}), 8);
}

TEST_F(SampleProgramTest, FloorPutsTheComponentOnTheFloorOfItsMemory) {
  // The trial of a re-arrangement hands the program a copy of the floor: the
  // copy takes the component and the real floor stays as it was.
  std::unique_ptr<CVisualObject> copy = Floor().CreateSame();
  copy->CopyContentsFrom(Floor());
  IComponent* server = New("S1U");
  EXPECT_EQ(Run("Floor.txt", *copy, server, {"IGNORE_MESSAGE", "IGNORE_MAKE_SELECTED"}), 7);
  EXPECT_EQ(server->GetParent(), copy.get());
  EXPECT_TRUE(Floor().IsEmpty());
}

// ---- Naming and cards ------------------------------------------------------------------------

TEST_F(SampleProgramTest, NamingKeepsTheNamesOfComponentsOfTheCatalog) {
  // A server of the catalog, and one made for a part another tool exported:
  // both are rows of this catalog, whose names and descriptions the locations,
  // views and parts lists show.
  CSimpleComponentRecord record;
  record.partNumber = "TRS100";
  record.includedBy = "EXPORTER";
  const std::unique_ptr<CSimpleData> part = CSimpleData::OfRecord(configuration_->GetSimpleDataManager(), record, true);
  for (const bool imported : {false, true}) {
    SCOPED_TRACE(imported ? "imported" : "of the catalog");
    std::unique_ptr<IComponent> server = Make("S1U");
    if (imported) server->SetDataId(part->GetDataId());
    const std::string name = server->GetName();
    const std::string description = server->GetDescription();
    EXPECT_EQ(Run("Naming.txt", *server, server.get()), 7);
    EXPECT_EQ(server->GetCatalogName(), "TR-S100");
    EXPECT_EQ(server->GetDescription(), description);
    EXPECT_EQ(server->GetName(), name);
    run_->In().ClearMemory();
  }
}

TEST_F(SampleProgramTest, CardOffersTheCardsEachSlotTakes) {
  struct SCase {
    const char* server;
    int result;
    std::vector<std::string> cards;
  };
  const SCase cases[] = {
      {"S4U", 7, {"NIC2", "HBA2", "SCSI1", "GPU2"}},
      {"S2U", 7, {"NIC2", "HBA2", "SCSI1"}},  // low-profile slots
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.server);
    std::unique_ptr<IComponent> server = Make(c.server);
    std::vector<IComponent*> inside;
    server->CollectDescendants(inside, -1, -1);
    IComponent* slot = nullptr;
    for (IComponent* i : inside)
      if (i->IsA("BOARD_CONTAINER", false)) slot = i;
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Run("Card.txt", *slot, nullptr, {}, slot), c.result);
    std::vector<std::string> offered;
    for (const CTBase* row : run_->Memory().GetCompatible()) offered.push_back(row->GetGid());
    EXPECT_EQ(offered, c.cards);
  }
  // A selection that is no slot offers nothing.
  std::unique_ptr<IComponent> rack = Make("R42");
  EXPECT_EQ(Run("Card.txt", *rack, nullptr, {}, rack.get()), 8);
}

}  // namespace
