// The drop, removal and re-arrangement entries: trials on copies that leave
// the real configuration exactly as it was when they fail (children, space
// nodes, connections, selection, current rack), the drop back where it came
// from, the SMP question, removals from the floor and during a move between
// views, the component put back when its rack cannot do without it, the four
// fixed drop rules, drops at a point with auto-arrange off, and auto-arrange
// switched on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "catalog/connection_chain.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "engine_fixture.h"
#include "model/basic_device.h"
#include "model/component.h"
#include "model/connection_info.h"
#include "model/device_connector.h"
#include "model/object_ref.h"
#include "model/space_list.h"
#include "model/space_node.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace {

// HALT reaches the tests as answer 8. The last test installs this as Floor.txt, so that the floor
// refuses as well as the rack.
constexpr const char* kRefuse = "return HALT;";

// A program that wrecks what it is given when it runs on copies, then
// refuses; for real it changes nothing and accepts.
constexpr const char* kWreckingTrial = R"(
  if (Mode(IGNORE_MAKE_SELECTED) || Mode(DRAG_ACTIVE)) {
    PlaceAll(COMPONENT IN EIASPACE);
    Delete(SERVER);
    RemoveContainer(UNIT_COMPONENT);
    SendToFloor(COMPONENT);
    AddToMemory(GID_R42);
    return HALT;
  }
  return EXIT;)";

// Throughout these tests 7 is the answer of an accepted run (EXIT), 8 that of a refused one
// (HALT), and 0 means the entry stopped before doing anything. Programs that return 9 are
// tripwires: no expectation here accepts 9, so running one by mistake fails the test.
class RuleManagerArrange : public enginetest::CEngineFixture {
 protected:
  // Everything a trial must not change, as text.
  std::string Snapshot() const {
    std::ostringstream out;
    // The walker calls itself, which is why it is a named std::function captured by reference and
    // not a plain auto lambda. It must stay alive while the areas are walked.
    std::function<void(const CVisualObject&, int)> walk = [&](const CVisualObject& holder, int depth) {
      for (const IComponent* c : holder.GetObjectList()) {
        // The indent is two blanks for each level, so a component that moves into another holder
        // can change the text even when its own fields stay equal. For example, a card inside a
        // server of a rack is written deeper than the server itself.
        out << std::string(depth * 2, ' ') << c->GetCatalogGid() << " " << c->GetLocation() << " "
            << c->GetOffsetH() << " " << c->GetBays() << " " << c->HasConnections() << "\n";
        // One character for each innermost space item, '.' when available and 'x' when not. This
        // catches a trial that leaves units blocked or freed although the components look
        // untouched.
        if (const CSpaceList* spaces = c->GetSpaceList()) {
          out << std::string(depth * 2, ' ');
          for (const auto& height : spaces->GetSpaces())
            for (const auto& width : height->GetChildren())
              for (const auto& item : width->GetChildren()) out << (item->IsAvailable() ? '.' : 'x');
          out << "\n";
        }
        walk(*c, depth + 1);
      }
    };
    const CConfiguration& c = *configuration_;
    walk(c.GetSuiteArea(), 0);
    walk(c.GetFloorArea(), 0);
    // Current objects are recorded by identity, not by content, so a copy left behind as the
    // current rack shows up as a difference. Such text can be compared only with another snapshot
    // of the same test run.
    out << "rack " << c.GetCurrentRack() << " area " << c.GetCurrentArea() << " suite "
        << c.GetSuiteArea().GetCurrentObject() << " floor " << c.GetFloorArea().GetCurrentObject() << " connections "
        << c.GetConnections().size();
    return out.str();
  }
  // Two servers of the rack joined by an SMP cable.
  void SmpConnect(IComponent& a, IComponent& b) {
    // The casts give null both for a row that is missing and for one of another type, so the one
    // assertion below covers both cases.
    const auto* cable = dynamic_cast<const CTPlugElement*>(db_->GetByGlobalId("CBL_ETH_3M"));
    const auto* endA = dynamic_cast<const CTConnector*>(db_->GetByGlobalId("CN_CBL_ETH_3M_A0"));
    const auto* endB = dynamic_cast<const CTConnector*>(db_->GetByGlobalId("CN_CBL_ETH_3M_B0"));
    // A failed ASSERT leaves this helper only. The calling test goes on, and its later
    // expectations then fail as well because there is no connection.
    ASSERT_TRUE(cable != nullptr && endA != nullptr && endB != nullptr);
    CConnectionInfo record;
    record.SetConnectionType("SMP_CONNECTION");
    record.SetEndComponent(1, &a);
    // The connector name is derived from the catalog identifier: an S1U is searched for
    // CN_S1U_ETH1. Both ends therefore need a device whose catalog data has an ETH1 connector
    // named this way.
    record.SetEndConnector(1, a.GetDevice()->FindConnector("CN_" + a.GetCatalogGid() + "_ETH1"));
    record.SetEndComponent(2, &b);
    record.SetEndConnector(2, b.GetDevice()->FindConnector("CN_" + b.GetCatalogGid() + "_ETH1"));
    record.SetCableRow(cable);
    record.SetCableConnectorRow(1, endA);
    record.SetCableConnectorRow(2, endB);
    // The middle part names the same cable row and end connectors as the record itself. Keep the
    // two in step when another cable is used.
    record.AddMiddle(std::make_unique<CTPartialMatch>(SPartialMatch{cable, endA, endB}));
    ASSERT_EQ(configuration_->GetConnectionList().AddConnection(record, false), 0);
    // Expects exactly one connection in the whole configuration, so the helper can be used once in
    // a test and only before other cables are added.
    ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  }
  // Looks at the direct children only and returns the first compartment found, or null. The
  // callers dereference the result at once, so the rack used must have an EIASPACE.
  static IComponent* Eia(IComponent& rack) {
    for (IComponent* c : rack.GetObjectList())
      if (c->IsA("EIASPACE", false)) return c;
    return nullptr;
  }
};

// A component of a row that also answers "OPTIONSUITE", as option suites do.
class COptionSuite : public CComponent {
 public:
  using CComponent::CComponent;
  // Adds one type name to whatever the row already answers, so an object built from a server row
  // still counts as a server too. The fixed drop rules are tested with it, without needing an
  // option suite row in the catalog.
  bool IsA(std::string_view type, bool searchChildren) const override {
    return type == "OPTIONSUITE" || CComponent::IsA(type, searchChildren);
  }
};

// ---- Drops and moves with auto-arrange on ---------------------------------------------

TEST_F(RuleManagerArrange, AFailedTrialLeavesTheRealConfigurationAsItWas) {
  IComponent* rack = AppendRack("R42");
  IComponent* a = Mount(*rack, "S1U");
  IComponent* b = Mount(*rack, "S1U");
  Mount(*rack, "PDUV");
  SmpConnect(*a, *b);
  OnFloor("ST2U");
  // A selection is set before the snapshot so that a trial which moves or clears it is noticed.
  a->Select();
  // The snapshot is taken with no current rack. The entry makes the real rack current, so the same
  // reset is needed before comparing, or the rack line would differ.
  configuration_->SetCurrentRack(nullptr);
  // Without this answer the question is declined and the drop stops with 0, so the wrecking
  // program would not run and the test would show nothing.
  doc_.Answer(true);  // the SMP question
  Rules({{"AutoOn.txt", kWreckingTrial}});
  const std::string before = Snapshot();
  std::unique_ptr<IComponent> dropped = Make("S2U");
  EXPECT_EQ(Manager().DropComponentAutoArrange(*dropped, *rack), 8);
  configuration_->SetCurrentRack(nullptr);  // the entry leaves the real rack current
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(dropped->GetParent(), nullptr);  // the caller keeps it
  // The wrecked copies are only set aside by the entry. They are destroyed below, and the snapshot
  // is compared once more because destroying a copy could still reach back into real holders or
  // connections.
  EXPECT_GT(configuration_->GetDiscardedCount(), 0u);
  configuration_->DeleteDiscardedComponents();
  EXPECT_EQ(Snapshot(), before);
}

// A clone points up to the suite as its parent while the suite does not list it. Code that finds
// its area through the parent works on the copy, yet the suite's count stays at 1, both while the
// copy exists and after it is destroyed.
TEST_F(RuleManagerArrange, CopiesShareNothingWithTheRealObjects) {
  IComponent* rack = AppendRack("R42");
  IComponent* a = Mount(*rack, "S1U");
  IComponent* b = Mount(*rack, "S1U");
  SmpConnect(*a, *b);
  std::unique_ptr<IComponent> copy = CRuleManager::CloneComponent(*rack);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParent(), &Suite());
  EXPECT_EQ(Suite().GetObjectCount(), 1u);  // the suite does not hold the copy
  EXPECT_FALSE(copy->HasConnections());
  EXPECT_EQ(copy->GetObjectList().size(), rack->GetObjectList().size());
  // release() hands the copy to the configuration. Keeping it in the unique_ptr as well would
  // destroy it twice.
  configuration_->DiscardComponent(copy.release());  // detaching it leaves the suite alone
  configuration_->DeleteDiscardedComponents();
  EXPECT_EQ(Suite().GetObjectCount(), 1u);
  EXPECT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_TRUE(a->HasConnections());
}

TEST_F(RuleManagerArrange, OnlyCopiesAndWhatTheRulesMadeAreDiscarded) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  IComponent* loose = OnFloor("ST2U");
  CRuleInterpreter in(configuration_.get());
  // The memory now holds four kinds of object: a real rack with its contents, a real component on
  // the floor, the floor itself and, further down, a copy. Only the last may be discarded when the
  // memory is emptied.
  CRuleManager::AddWithDescendants(rack, in);
  in.AddObject(loose);
  in.AddObject(&Floor());
  std::unique_ptr<IComponent> copy = CRuleManager::CloneComponent(*rack);
  IComponent* copied = copy.release();
  in.AddObject(copied);
  Manager().DiscardMemoryObjects(in);
  EXPECT_EQ(server->FindAncestor("RACK"), rack);
  EXPECT_EQ(rack->GetParent(), &Suite());
  EXPECT_EQ(loose->GetParent(), &Floor());
  EXPECT_EQ(configuration_->GetDiscardedCount(), 1u);  // the copy alone
  EXPECT_TRUE(in.GetMemory().GetObjects().empty());
}

TEST_F(RuleManagerArrange, ASuccessfulTrialIsFollowedByTheRealPlacement) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = New("S1U");
  // The target is the compartment, not the rack, so the entry has to find the rack around it. The
  // trial runs first on copies, and the server itself is placed only afterwards.
  EXPECT_EQ(Manager().DropComponentAutoArrange(*server, *Eia(*rack)), 7);
  EXPECT_EQ(server->FindAncestor("RACK"), rack);
  EXPECT_EQ(configuration_->GetCurrentRack(), rack);
  EXPECT_GT(configuration_->GetDiscardedCount(), 0u);  // the copies
  EXPECT_EQ(doc_.Prompt().shown().size(), 0u);
}

TEST_F(RuleManagerArrange, ADropBackWhereItCameFromRunsNothing) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  // Marks the mounted server as the origin of the drag. Dropping onto that server or onto the rack
  // that holds it then counts as a drop back, and the 0 shows that the program returning 9 was not
  // run.
  configuration_->SetDragComponent(server);
  Rules({{"AutoOn.txt", "return 9;"}});
  std::unique_ptr<IComponent> dropped = Make("S1U");
  EXPECT_EQ(Manager().DropComponentAutoArrange(*dropped, *server), 0);
  EXPECT_EQ(Manager().DropComponentAutoArrange(*dropped, *rack), 0);
  EXPECT_EQ(configuration_->GetDiscardedCount(), 0u);
  // Onto the floor the floor's program decides, with no trial.
  configuration_->ClearDragComponent();
  // AutoOn.txt still returns 9 here, so the answer 7 shows that the floor is served by another
  // program. Nothing was discarded up to this point, since the drop back made no copies.
  EXPECT_EQ(Manager().MoveComponentAutoArrange(*dropped, Floor(), false), 7);
  // After an accepted move the floor holds the component, so the unique_ptr must give it up.
  EXPECT_EQ(dropped.release()->GetParent(), &Floor());
  // A target in neither a rack nor the floor takes nothing.
  std::unique_ptr<IComponent> loose = Make("S2U");
  std::unique_ptr<IComponent> other = Make("S1U");
  EXPECT_EQ(Manager().DropComponentAutoArrange(*other, *loose), 0);
  EXPECT_EQ(Manager().MoveComponentAutoArrange(*other, *loose, true), 0);
}

TEST_F(RuleManagerArrange, TheSmpQuestionDeclinedChangesNothing) {
  IComponent* rack = AppendRack("R42");
  IComponent* a = Mount(*rack, "S1U");
  IComponent* b = Mount(*rack, "S1U");
  SmpConnect(*a, *b);
  const std::string before = Snapshot();
  std::unique_ptr<IComponent> dropped = Make("S1U");
  EXPECT_EQ(Manager().DropComponentAutoArrange(*dropped, *rack), 0);  // the script answers Cancel
  // Declining is reported differently by the two entries: the drop answers 0, the removal 8. A
  // caller that treats only 8 as "not done" would misread a declined drop.
  EXPECT_EQ(Manager().RemoveComponentAutoArrange(*a), 8);
  EXPECT_EQ(Snapshot(), before);
  // One question for each entry, two in all. A second question within one entry would raise the
  // count.
  ASSERT_EQ(doc_.Prompt().shown().size(), 2u);
  EXPECT_EQ(doc_.Prompt().shown()[0].text, doc_.Text("QST_MSG_DISCONNECTION_ADDING"));
}

// ---- Removal ---------------------------------------------------------------------------

TEST_F(RuleManagerArrange, RemovalDuringAMoveBetweenViewsAsksNothing) {
  IComponent* rack = AppendRack("R42");
  IComponent* a = Mount(*rack, "S1U");
  IComponent* b = Mount(*rack, "S1U");
  SmpConnect(*a, *b);
  // With a move between views under way the SMP question is skipped, although the server is still
  // cabled. Otherwise the declined answer would make the removal return 8, as in the test before.
  configuration_->SetMoveDrag(1);
  EXPECT_EQ(Manager().RemoveComponentAutoArrange(*a), 7);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_TRUE(doc_.Prompt().shown().empty());
  // A removed component has no parent and belongs to the caller, so the test has to delete it.
  delete a;
}

TEST_F(RuleManagerArrange, RemovalFromTheFloorRunsNoProgram) {
  IComponent* server = OnFloor("S1U");
  // Both programs are tripwires, so the 7 below shows that neither the deletion rules nor the
  // re-arrangement ran for a component on the floor.
  Rules({{"AutoOnDelete.txt", "return 9;"}, {"AutoOn.txt", "return 9;"}});
  EXPECT_EQ(Manager().RemoveComponentAutoArrange(*server), 7);
  EXPECT_EQ(server->GetParent(), nullptr);
  delete server;
  // A component that was never placed is accepted in the same way: there is nothing to detach and
  // the answer is still 7.
  std::unique_ptr<IComponent> loose = Make("S1U");
  EXPECT_EQ(Manager().RemoveComponentAutoArrange(*loose), 7);
}

TEST_F(RuleManagerArrange, RemovalRefusedByTheDeletionRulesKeepsTheComponent) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  Rules({{"AutoOnDelete.txt", "if (ComponentToDelete(SERVER) && Find(RACK == 1)) { return HALT; } return EXIT;"}});
  // With the flag on, the configuration's own DeleteComponent goes through the deletion program,
  // and a refusal comes back to its caller as 8.
  doc_.autoArrange = true;
  EXPECT_EQ(configuration_->DeleteComponent(server, true), 8);
  EXPECT_EQ(server->FindAncestor("RACK"), rack);
}

TEST_F(RuleManagerArrange, ADeletionProgramMayDeleteTheComponentItself) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  IComponent* pdu = Mount(*rack, "PDU1U");
  // The reference reads as null once its object is destroyed. The raw pointer must not be touched
  // after the deletion, so the check goes through the reference.
  const CObjectRef going(server);
  Rules({{"AutoOnDelete.txt", "if (ComponentToDelete(SERVER)) { Delete(SERVER); } return EXIT;"},
         {"AutoOn.txt", "return EXIT;"}});
  doc_.autoArrange = true;
  EXPECT_EQ(configuration_->DeleteComponent(server, true), 7);
  EXPECT_EQ(going.GetComponent(), nullptr);
  EXPECT_EQ(pdu->FindAncestor("RACK"), rack);
}

TEST_F(RuleManagerArrange, AFailingRearrangementPutsTheComponentBackAndSelectsIt) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  Mount(*rack, "S2U");
  // The rack refuses to be arranged without a new component; with one it
  // places it.
  Rules({{"AutoOn.txt", "if (!ComponentAdded(COMPONENT)) { return HALT; } PlaceAll(SERVER IN EIASPACE); return EXIT;"}});
  // AutoOn.txt runs twice. After the removal no component is added, so it halts; then the server
  // is offered as a new component and PlaceAll mounts it again. The answer stays 8 because the
  // removal itself failed, even though the second run was accepted.
  EXPECT_EQ(Manager().RemoveComponentAutoArrange(*server), 8);
  EXPECT_EQ(server->FindAncestor("RACK"), rack);
  EXPECT_EQ(configuration_->GetCurrentObject(), server);
}

// ---- Drag-over tests -------------------------------------------------------------------

TEST_F(RuleManagerArrange, TheFourFixedDropRules) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  IComponent* floorRack = OnFloor("R25");
  IComponent* onFloor = OnFloor("ST2U");
  std::unique_ptr<IComponent> newRack = Make("R42");
  std::unique_ptr<IComponent> newServer = Make("S2U");
  const auto* row = dynamic_cast<const CTComponent*>(db_->GetTBase("S1U"));
  // Both option suites live on the stack and are only asked about, never placed, so no holder may
  // take ownership of them.
  COptionSuite optionSuite(*row);
  COptionSuite optionTarget(*row);
  struct Case {
    const char* what;
    IComponent* dragged;
    CVisualObject* target;
    bool allowed;
  };
  const Case cases[] = {
      {"rack onto the suite", newRack.get(), &Suite(), true},
      {"rack onto the floor", newRack.get(), &Floor(), false},
      {"rack onto a rack", newRack.get(), rack, false},
      {"server onto the suite", newServer.get(), &Suite(), false},
      {"server onto an option suite", newServer.get(), &optionTarget, false},
      {"server onto a rack", newServer.get(), rack, true},
      {"server onto a server", newServer.get(), server, true},
      {"server onto the floor", newServer.get(), &Floor(), true},
      {"option suite onto the suite", &optionSuite, &Suite(), true},
      {"option suite onto the floor", &optionSuite, &Floor(), true},
      {"option suite onto a rack", &optionSuite, rack, false},
      {"server onto a rack on the floor", newServer.get(), floorRack, false},
      {"server onto storage on the floor", newServer.get(), onFloor, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Manager().CanDropAutoArrange(*c.dragged, *c.target), c.allowed) << c.what;
}

TEST_F(RuleManagerArrange, CanDropTriesOnCopiesAndLeavesTheRealSpacesAlone) {
  IComponent* rack = AppendRack("R42");
  Mount(*rack, "S2U");
  IComponent* eia = Eia(*rack);
  const CSpaceNode* u10 = eia->GetSpaceList()->FindByName("U10");
  ASSERT_NE(u10, nullptr);
  const model::CRect at = u10->GetRect();
  const std::string before = Snapshot();
  std::unique_ptr<IComponent> server = Make("S1U");
  // The point lies one step inside the lower left corner of U10. A point exactly on the edge could
  // belong to the neighbouring unit.
  EXPECT_TRUE(Manager().CanDrop(*server, *eia, at.left + 1, at.bottom - 1));
  // The trial works on a copy of the compartment, so the drag target must be set back to the real
  // one. A target left pointing at a copy would dangle once the discarded copies are deleted.
  EXPECT_EQ(Manager().GetDragTarget(), eia);  // the real target once the entry returns
  EXPECT_EQ(server->GetParent(), nullptr);
  Rules({{"AutoOffDrag.txt", kWreckingTrial}});
  // The program wrecks its copies before it halts, so this call covers the refused path, while the
  // one above covers the accepted path.
  EXPECT_FALSE(Manager().CanDrop(*server, *eia, at.left + 1, at.bottom - 1));
  configuration_->SetCurrentRack(nullptr);
  EXPECT_EQ(Snapshot(), before);
}

// ---- Drops with auto-arrange off --------------------------------------------------------

TEST_F(RuleManagerArrange, ADropAtAPointGoesToTheUnitsThere) {
  IComponent* rack = AppendRack("R42");
  IComponent* eia = Eia(*rack);
  const model::CRect at = eia->GetSpaceList()->FindByName("U10")->GetRect();
  IComponent* server = New("S1U");
  EXPECT_EQ(Manager().DropComponent(*server, *eia, at.left + 1, at.bottom - 1), 7);
  EXPECT_EQ(server->GetParent(), eia);
  EXPECT_EQ(server->GetLocation(), "A\\U10");
  // The blocked units are free again.
  IComponent* next = New("S4U");
  // The bottom edge of the compartment is the lowest unit, so a 4U server dropped there takes
  // units 1 to 4, written U1-4.
  EXPECT_EQ(Manager().DropComponent(*next, *eia, at.left + 1, eia->GetRect().bottom - 1), 7);
  EXPECT_EQ(next->GetLocation(), "A\\U1-4");
  EXPECT_EQ(configuration_->GetCurrentRack(), rack);
  // A vertical strip dropped onto a side pocket.
  IComponent* strip = New("PDUV");
  // The loop has no break, so the last side pocket of the rack is the one used.
  IComponent* pocket = nullptr;
  for (IComponent* c : rack->GetObjectList())
    if (c->IsA("SIDE_COMP", false)) pocket = c;
  ASSERT_NE(pocket, nullptr);
  EXPECT_EQ(Manager().DropComponent(*strip, *pocket, 0, 0), 7);
  EXPECT_EQ(strip->GetParent(), pocket);
}

// ---- Placements for the cabling ---------------------------------------------------------

TEST_F(RuleManagerArrange, CablingPlacementsAreTriedOnCopiesFirst) {
  IComponent* rack = AppendRack("R42");
  configuration_->SetCurrentRack(rack);
  // The program answers 9 unless the AUTO_CONNECT mode is set, so the 7 below also proves that the
  // mode was passed.
  Rules({{"AutoConnectPlacement.txt", "if (!Mode(AUTO_CONNECT)) { return 9; } PlaceAll(UNIT_COMPONENT IN EIASPACE); return EXIT;"}});
  IComponent* pdu = New("PDU1U");
  EXPECT_EQ(configuration_->RunComponentAutoConnect({pdu}), 7);
  EXPECT_EQ(pdu->FindAncestor("RACK"), rack);
  EXPECT_GT(configuration_->GetDiscardedCount(), 0u);  // the copies of the trial

  Rules({{"AutoConnectPlacement.txt", "if (Mode(AUTO_CONNECT) && ComponentAdded(STORAGE)) { return HALT; } return EXIT;"}});
  std::unique_ptr<IComponent> storage = Make("ST2U");
  const std::string before = Snapshot();
  // The refusal comes from the trial, so the real storage was never mounted and still belongs to
  // the unique_ptr.
  EXPECT_EQ(configuration_->RunComponentAutoConnect({storage.get()}), 8);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(storage->GetParent(), nullptr);
}

// ---- Auto-arrange switched on ------------------------------------------------------------

TEST_F(RuleManagerArrange, AutoArrangeOnWithoutRacks) { EXPECT_EQ(Manager().OnAutoArrangeOn(), 7); }

TEST_F(RuleManagerArrange, AutoArrangeOnSendsWhatARackCannotTakeBackToTheFloor) {
  IComponent* rack = AppendRack("R42");
  IComponent* storage = Mount(*rack, "ST2U");
  IComponent* server = Mount(*rack, "S1U");
  // Storage no longer goes into a rack under these rules.
  Rules({{"AutoOn.txt", R"(
    if (Mode(AUTO_ON)) { SortBy(FAMILY, [UNIT_COMPONENT]); return EXIT; }
    if (ComponentAdded(STORAGE)) { return HALT; }
    PlaceAll(UNIT_COMPONENT IN EIASPACE);
    return EXIT;)"}});
  // The first run only sorts the units. The storage must then be offered in a run of its own: if
  // the server were added in the same run, the HALT for storage would keep the server out too. A
  // unit that ends on the floor does not spoil the overall 7.
  EXPECT_EQ(Manager().OnAutoArrangeOn(), 7);
  EXPECT_EQ(server->FindAncestor("RACK"), rack);
  EXPECT_EQ(storage->GetParent(), &Floor());
  EXPECT_EQ(configuration_->GetCurrentRack(), rack);
}

// Programs that delete what the entry hands them: the entry goes on with
// what is left and touches nothing destroyed.
TEST_F(RuleManagerArrange, ProgramsThatDeleteWhatTheyAreGiven) {
  IComponent* rack = AppendRack("R42");
  IComponent* storage = Mount(*rack, "ST2U");
  IComponent* server = Mount(*rack, "S1U");
  // Taken before the run, because the rules destroy the storage while the entry still has it on
  // its list.
  const CObjectRef gone(storage);
  // Storage that cannot be put back is deleted by the rules that refuse it.
  Rules({{"AutoOn.txt", R"(
    if (Mode(AUTO_ON)) { SortBy(FAMILY, [UNIT_COMPONENT]); return EXIT; }
    if (ComponentAdded(STORAGE)) { Delete(STORAGE); return HALT; }
    PlaceAll(UNIT_COMPONENT IN EIASPACE);
    return EXIT;)"}});
  EXPECT_EQ(Manager().OnAutoArrangeOn(), 7);
  EXPECT_EQ(gone.GetComponent(), nullptr);
  EXPECT_EQ(server->FindAncestor("RACK"), rack);

  // A removal whose rack refuses to be arranged, and whose putting back
  // deletes the component.
  const CObjectRef removed(server);
  // The deletion program accepts, the re-arrangement without a new component halts, and the
  // attempt to put the server back deletes it and halts again. The entry must then neither select
  // nor return the server it started with.
  Rules({{"AutoOnDelete.txt", "return EXIT;"},
         {"AutoOn.txt", "if (!ComponentAdded(COMPONENT)) { return HALT; } Delete(SERVER); return HALT;"}});
  EXPECT_EQ(Manager().RemoveComponentAutoArrange(*server), 8);
  EXPECT_EQ(removed.GetComponent(), nullptr);

  // A drop at a point whose program deletes the compartment it was dropped on.
  IComponent* eia = Eia(*rack);
  const CObjectRef target(eia);
  // The rectangle is copied into a local, so the point stays valid whatever the program does to
  // the compartment.
  const model::CRect at = eia->GetSpaceList()->FindByName("U10")->GetRect();
  std::unique_ptr<IComponent> dropped = Make("S1U");
  Rules({{"AutoOffDrag.txt", "Delete(EIASPACE); return HALT;"}});
  // The drop is refused, so the unique_ptr still owns the component although its target is gone.
  EXPECT_EQ(Manager().DropComponent(*dropped, *eia, at.left + 1, at.bottom - 1), 8);
  EXPECT_EQ(target.GetComponent(), nullptr);
}

TEST_F(RuleManagerArrange, AutoArrangeOnThatFailsOnCopiesChangesNothing) {
  IComponent* rack = AppendRack("R42");
  Mount(*rack, "ST2U");
  Mount(*rack, "S1U");
  // The sorting run succeeds, then each rack placement halts and the floor refuses as well. A unit
  // with no place at all fails the whole trial, unlike the tests above where the floor took what
  // the rack refused.
  Rules({{"AutoOn.txt", "if (Mode(AUTO_ON)) { SortBy(FAMILY, [UNIT_COMPONENT]); return EXIT; } return HALT;"},
         {"Floor.txt", kRefuse}});
  const std::string before = Snapshot();
  EXPECT_EQ(Manager().OnAutoArrangeOn(), 8);
  // The snapshot was taken with no current rack, so the current rack is cleared before the
  // comparison.
  configuration_->SetCurrentRack(nullptr);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
