// The placement actions: which free components a placement takes, which
// targets it tries and in what order, the clauses of a target (space, range,
// set_status), turned placements, racks at the end or the front of the suite,
// the bay filter and the exclusion of side compartments, the floor, shelves,
// groups and taking components out of their containers; and the faults of
// bad arguments, which are logged or reported and never leave a dangling
// object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/group_component.h"
#include "model/rack_preferences.h"
#include "placement_fixture.h"

namespace {

using placementtest::CPlacementFixture;

/// A target standing in for a container: it records each placement it is
/// asked for and answers `answer`; for 0 (placed) or 7 (the floor's answer)
/// it takes the child.
class CRecordingTarget : public modeltest::CTestArea {
 public:
  struct SCall {
    IComponent* child;
    CNameList names;
    float low;
    float high;
    bool range;
    bool atFront;
  };
  CRecordingTarget(CModelServices* services, std::string kind, int answer)
      : CTestArea(services, std::move(kind)), answer_(answer) {}

  int AddChild(IComponent* child, const CNameList& names, float low, float high, bool range) override {
    calls.push_back({child, names, low, high, range, false});
    return Take(child);
  }
  int InsertChild(IComponent* child, const CNameList& names) override {
    calls.push_back({child, names, 0.0f, 0.0f, false, true});
    return Take(child);
  }

  std::vector<SCall> calls;

 private:
  int Take(IComponent* child) {
    if (answer_ != 0 && answer_ != 7) return answer_;
    CTestArea::AddChild(child);
    return answer_;
  }
  int answer_;
};

/// A recording target that takes the components of one row only and refuses
/// every other at once.
class CTakesOneRow : public CRecordingTarget {
 public:
  CTakesOneRow(CModelServices* services, std::string kind, std::string gid)
      : CRecordingTarget(services, std::move(kind), 0), gid_(std::move(gid)) {}
  int AddChild(IComponent* child, const CNameList& names, float low, float high, bool range) override {
    if (child->GetCatalogComponent()->GetGid() == gid_) return CRecordingTarget::AddChild(child, names, low, high, range);
    calls.push_back({child, names, low, high, range, false});
    return 0x10000001;
  }
  int InsertChild(IComponent* child, const CNameList& names) override {
    if (child->GetCatalogComponent()->GetGid() == gid_) return CRecordingTarget::InsertChild(child, names);
    calls.push_back({child, names, 0.0f, 0.0f, false, true});
    return 0x10000001;
  }

 private:
  std::string gid_;
};

class PlacementTest : public CPlacementFixture {
 protected:
  /// A recording target of the kind, added to the object list; the fixture
  /// owns it.
  CRecordingTarget& Target(const std::string& kind, int answer) {
    targets_.push_back(std::make_unique<CRecordingTarget>(&configuration_->GetServices(), kind, answer));
    R().In().AddObject(targets_.back().get());
    return *targets_.back();
  }
  void TearDown() override {
    R().Reset();
    targets_.clear();
    CPlacementFixture::TearDown();
  }

  std::vector<std::unique_ptr<CRecordingTarget>> targets_;
};

// ---- Sources and targets ------------------------------------------------------

TEST_F(PlacementTest, PlaceTakesOnlyTheFirstFreeComponentAndTriesTargetsInOrder) {
  CRecordingTarget& refusing = Target("TARGET", 0x10000001);
  CRecordingTarget& taking = Target("TARGET", 0);
  IComponent* first = Free("SRV");
  IComponent* second = Free("SRV");
  IComponent* third = Free("SRV");

  EXPECT_EQ(R().Run("Place(SERVER IN TARGET); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  ASSERT_EQ(refusing.calls.size(), 1u);
  ASSERT_EQ(taking.calls.size(), 1u);
  EXPECT_EQ(refusing.calls[0].child, first);
  EXPECT_EQ(taking.calls[0].child, first);
  EXPECT_FALSE(InMemory(first));
  EXPECT_TRUE(InMemory(second) && InMemory(third));

  // The next "Place" takes the next free server; a target that took one is
  // not asked again for it.
  EXPECT_EQ(R().Run("Place(SERVER IN TARGET); return EXIT;"), 7);
  EXPECT_EQ(taking.calls.size(), 2u);
  EXPECT_EQ(taking.calls[1].child, second);
  EXPECT_EQ(second->GetParent(), &taking);
  EXPECT_EQ(third->GetParent(), nullptr);
}

TEST_F(PlacementTest, APlacedComponentLeavesTheMemoryWithEverythingItHolds) {
  IComponent* rack = AppendRack();
  R().AddWithDescendants(*rack);
  IComponent* shelf = Free("SHELF");
  IComponent* monitor = Mount(*shelf, "MON");
  R().In().AddObject(monitor);

  EXPECT_EQ(R().Run("Place(SHELF IN RACK); return EXIT;"), 7);
  EXPECT_EQ(shelf->GetParent(), rack);
  EXPECT_FALSE(InMemory(shelf));
  EXPECT_FALSE(InMemory(monitor));
  EXPECT_TRUE(InMemory(rack));
}

TEST_F(PlacementTest, TheFloorKeepsAComponentInMemoryAndItIsNoLongerFree) {
  R().In().AddObject(&configuration_->GetFloorArea());
  IComponent* first = Free("SRV");
  IComponent* second = Free("SRV");

  EXPECT_EQ(R().Run("Place(SERVER IN FLOOR); Place(SERVER IN FLOOR); return EXIT;"), 7);
  EXPECT_EQ(first->GetParent(), &configuration_->GetFloorArea());
  EXPECT_EQ(second->GetParent(), &configuration_->GetFloorArea());
  EXPECT_TRUE(InMemory(first) && InMemory(second));
}

TEST_F(PlacementTest, PlacementsTryLaterTargetClausesForWhatEarlierOnesLeft) {
  CRecordingTarget& refusing = Target("FIRST", 0x10000001);
  CRecordingTarget& taking = Target("SECOND", 0);
  IComponent* a = Free("SRV");
  IComponent* b = Free("SRV");

  EXPECT_EQ(R().Run("PlaceAll(SERVER IN FIRST, SECOND); return EXIT;"), 7);
  EXPECT_EQ(refusing.calls.size(), 2u);
  EXPECT_EQ(a->GetParent(), &taking);
  EXPECT_EQ(b->GetParent(), &taking);
}

TEST_F(PlacementTest, EachTargetClauseTriesWhatTheClausesBeforeItLeftInOrder) {
  // The first clause takes every other source; the next is asked for the
  // rest, each once and in order, and only they stay free and listed.
  const char* const builtins[] = {"PlaceAll", "PlaceAllAlt", "PlaceAllRotate"};
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(builtins[b]);
    const std::string first = "FIRST" + std::to_string(b);
    const std::string second = "SECOND" + std::to_string(b);
    targets_.push_back(std::make_unique<CTakesOneRow>(&configuration_->GetServices(), first, "SRV2"));
    R().In().AddObject(targets_.back().get());
    CRecordingTarget& picky = *targets_.back();
    CRecordingTarget& refusing = Target(second, 0x10000001);
    std::vector<IComponent*> sources;
    for (int i = 0; i < 7; ++i) sources.push_back(Free(i % 2 == 1 ? "SRV2" : "SRV"));
    R().Run(std::string(builtins[b]) + "(SERVER IN " + first + ", " + second + "); return EXIT;");
    std::vector<IComponent*> tried;
    for (const CRecordingTarget::SCall& call : refusing.calls) tried.push_back(call.child);
    EXPECT_EQ(tried, (std::vector<IComponent*>{sources[0], sources[2], sources[4], sources[6]}));
    EXPECT_EQ(picky.calls.size(), 7u);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(sources[i]->GetParent() == &picky, i % 2 == 1);
      EXPECT_EQ(InMemory(sources[i]), i % 2 == 0);
      // PlaceAllRotate turns back only the ones left.
      EXPECT_EQ(sources[i]->GetBase(), b == 2 && i % 2 == 1 ? 2 : 0);
      // The ones left go out of the list, for the next built-in's sources;
      // the fixture deletes them.
      if (i % 2 == 0) R().Memory().RemoveObject(sources[i]);
    }
  }
}

// ---- Target clauses -----------------------------------------------------------

TEST_F(PlacementTest, TargetClausesPassTheirPositionNameAndRange) {
  struct SCase {
    const char* clause;
    CNameList names;
    float low;
    float high;
    bool range;
  };
  const SCase cases[] = {
      {"TARGET", {}, 0.0f, 0.0f, false},
      {"TARGET space(U10)", {"U10"}, 0.0f, 0.0f, false},
      {"TARGET range(2, 4.5)", {}, 2.0f, 4.5f, true},
      {"TARGET space(U3) range(1, 10)", {"U3"}, 1.0f, 10.0f, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.clause);
    CRecordingTarget& target = Target("TARGET", 0x10000001);
    Free("SRV");
    EXPECT_EQ(R().Run(std::string("Place(SERVER IN ") + c.clause + "); return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].names, c.names);
    EXPECT_EQ(target.calls[0].low, c.low);
    EXPECT_EQ(target.calls[0].high, c.high);
    EXPECT_EQ(target.calls[0].range, c.range);
    R().In().ClearMemory();
  }
}

TEST_F(PlacementTest, ASpaceClausePutsTheServerIntoThatUnitOfARealRack) {
  IComponent* rack = AppendRack();
  R().AddWithDescendants(*rack);
  IComponent* server = Free("SRV");
  EXPECT_EQ(R().Run("Place(SERVER IN RACK space(U10)); return EXIT;"), 7);
  EXPECT_EQ(server->GetParent(), rack);
  EXPECT_EQ(UnitOf(*server), 10);
}

TEST_F(PlacementTest, SetStatusNamesOnlyTheFirstSourceOfItsClause) {
  struct SCase {
    const char* clause;
    int internal;
    int external;
  };
  const SCase cases[] = {
      {"set_status(INTERN, 4)", 4, 1},
      {"set_status(EXTERN, 6)", 1, 6},  // an integer: no identifier can be a number
      {"set_status(EXTERN, LATER)", 1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.clause);
    Target("TARGET", 0x10000001);
    IComponent* first = Free("SRV");
    IComponent* second = Free("SRV");
    EXPECT_EQ(R().Run(std::string("PlaceAll(SERVER IN TARGET ") + c.clause + "); return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    EXPECT_EQ(first->GetStatusInt(), c.internal);
    EXPECT_EQ(first->GetStatusExt(), c.external);
    EXPECT_EQ(second->GetStatusInt(), 1);
    EXPECT_EQ(second->GetStatusExt(), 1);
    R().In().ClearMemory();
  }
}

TEST_F(PlacementTest, ASetStatusClauseWithoutAnyFreeComponentIsStillRead) {
  Target("TARGET", 0);
  EXPECT_EQ(R().Run("Place(SERVER IN TARGET set_status(INTERN, 4)); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
}

// ---- Turned placements ----------------------------------------------------------

TEST_F(PlacementTest, PlaceRotateKeepsAPlacedComponentTurnedAndTurnsBackOneNotPlaced) {
  Target("TAKES", 0);
  IComponent* placed = Free("SRV");
  EXPECT_EQ(R().Run("PlaceRotate(SERVER IN TAKES); return EXIT;"), 7);
  EXPECT_EQ(placed->GetBase(), 2);

  Target("REFUSES", 0x10000001);
  IComponent* refused = Free("SRV");
  EXPECT_EQ(R().Run("PlaceRotate(SERVER IN REFUSES); return EXIT;"), 7);
  EXPECT_EQ(refused->GetBase(), 0);
  EXPECT_EQ(refused->GetParent(), nullptr);
}

// ---- Racks into the suite -------------------------------------------------------

TEST_F(PlacementTest, PlaceAllAltPutsARackAtTheEndOrTheFrontByTheSequenceMode) {
  struct SCase {
    int mode;
    int racks;  // in the suite before
    bool front;
  };
  const SCase cases[] = {
      {CRackPreferences::kAlternateLeftRight, 0, false}, {CRackPreferences::kAlternateLeftRight, 1, false},
      {CRackPreferences::kAlternateLeftRight, 2, true},  {CRackPreferences::kAlternateLeftRight, 3, false},
      {CRackPreferences::kExpandLeft, 2, false},         {CRackPreferences::kExpandRight, 1, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.racks << " racks");
    CSuiteArea& suite = configuration_->GetSuiteArea();
    for (int i = 0; i < c.racks; ++i) AppendRack();
    doc_.rackPreferences.SetSequenceMode(c.mode);
    R().In().AddObject(&suite);
    IComponent* rack = Free("RACK");
    EXPECT_EQ(R().Run("PlaceAllAlt(RACK IN SUITE); return EXIT;"), 7);
    const std::vector<IComponent*> row = suite.GetObjectList();
    ASSERT_EQ(row.size(), static_cast<std::size_t>(c.racks + 1));
    EXPECT_EQ(c.front ? row.front() : row.back(), rack);
    EXPECT_FALSE(InMemory(rack));
    R().In().ClearMemory();
    for (IComponent* r : row) configuration_->DestroyComponent(r, true);
  }
}

// ---- Side compartments: bays and exclusions ------------------------------------

TEST_F(PlacementTest, TheBayFilterTakesEmptyCompartmentsAndThoseOfTheBayCount) {
  // Side compartments in the object list, each holding a power strip or
  // empty, with the bays it has; the strip goes to the first that passes.
  struct SSide {
    int bays;
    bool holds;
  };
  struct SCase {
    const char* label;
    std::vector<SSide> sides;
    std::size_t taker;
    int baysAfter;
  };
  const SCase cases[] = {
      {"holding, of another bay count, then holding with three bays", {{2, true}, {3, true}}, 1, 3},
      {"holding, of another bay count, then empty", {{2, true}, {3, false}}, 1, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<IComponent*> sides;
    for (const SSide& s : c.sides) {
      IComponent* side = Free("SIDE");
      side->SetBays(s.bays);
      if (s.holds) Mount(*side, "PDU");
      sides.push_back(side);
    }
    IComponent* strip = Free("PDU");
    EXPECT_EQ(R().Run("PlaceAllRotate(FilterByBay(THREE_BAYS, SET(TWO_BAYS)), POWER_DEVICE IN SIDE_COMP);"
                      " return EXIT;"),
              7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    // The compartment mounts it at its own base (upright here).
    EXPECT_EQ(strip->GetParent(), sides[c.taker]);
    EXPECT_EQ(sides[c.taker]->GetBays(), c.baysAfter);
    R().In().ClearMemory();
  }
}

TEST_F(PlacementTest, CheckNotPassesOverACompartmentThatHoldsSuchAComponent) {
  IComponent* holding = Free("SIDE");
  Mount(*holding, "PDU");
  IComponent* empty = Free("SIDE");
  IComponent* strip = Free("PDU");
  IComponent* unplaced = nullptr;

  EXPECT_EQ(R().Run("PlaceAllRotate(POWER_DEVICE CHECKNOT(POWER_DEVICE) IN SIDE_COMP); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  EXPECT_EQ(strip->GetParent(), empty);

  // With every compartment excluded the strip stays free and upright.
  unplaced = Free("PDU");
  EXPECT_EQ(R().Run("PlaceAllRotate(POWER_DEVICE CHECKNOT(POWER_DEVICE) IN SIDE_COMP); return EXIT;"), 7);
  EXPECT_EQ(unplaced->GetParent(), nullptr);
  EXPECT_EQ(unplaced->GetBase(), 0);
}

// ---- The floor -----------------------------------------------------------------

TEST_F(PlacementTest, SendToFloorTakesFreeComponentsAndLeavesHeldOnesWhereTheyAre) {
  IComponent* rack = AppendRack();
  IComponent* mounted = Mount(*rack, "SRV");
  R().AddWithDescendants(*rack);
  IComponent* loose = Free("SRV");

  EXPECT_EQ(R().Run("SendToFloor(SERVER); Place(SERVER IN RACK); return EXIT;"), 7);
  EXPECT_EQ(loose->GetParent(), &configuration_->GetFloorArea());
  EXPECT_EQ(mounted->GetParent(), rack);
  EXPECT_TRUE(InMemory(loose));
  EXPECT_EQ(configuration_->GetFloorArea().GetObjectCount(), 1u);
}

// ---- Shelves and groups ---------------------------------------------------------

TEST_F(PlacementTest, AddShelfMakesTheShelfANewComponentNames) {
  struct SCase {
    const char* device;
    std::size_t shelves;
  };
  const SCase cases[] = {{"MON", 1}, {"LAMP", 0}};  // LAMP names no auxiliary component
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.device);
    IComponent* device = Free(c.device);
    R().In().AddNewComponent(device);
    EXPECT_EQ(R().Run("AddShelf(STANDALONE); return EXIT;"), 7);
    std::vector<IComponent*> shelves;
    Memory().CollectByTypeAndStatus("SHELF", shelves, -1, -1);
    EXPECT_EQ(shelves.size(), c.shelves);
    R().In().ClearMemory();
  }
}

TEST_F(PlacementTest, AddGroupMovesAsManyComponentsAsItsMemberClauseCounts) {
  struct SCase {
    int count;
    std::size_t members;
  };
  for (const SCase& c : {SCase{0, 0}, SCase{2, 2}, SCase{5, 3}}) {
    SCOPED_TRACE(c.count);
    IComponent* rack = AppendRack();
    std::vector<IComponent*> servers;
    for (int i = 0; i < 3; ++i) servers.push_back(Mount(*rack, "SRV"));
    R().AddWithDescendants(*rack);
    EXPECT_EQ(R().Run("AddGroup(GID_GRP, [SERVER, " + std::to_string(c.count) + "]); return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    std::vector<IComponent*> groups;
    Memory().CollectByTypeAndStatus("GROUP", groups, -1, -1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetObjectList().size(), c.members);
    for (std::size_t i = 0; i < servers.size(); ++i) {
      const bool moved = i < c.members;
      EXPECT_EQ(servers[i]->GetParent(), moved ? static_cast<CVisualObject*>(groups[0]) : rack) << i;
      EXPECT_EQ(InMemory(servers[i]), !moved) << i;
    }
    R().In().ClearMemory();
    configuration_->DestroyComponent(rack, true);
  }
}

TEST_F(PlacementTest, AddGroupOfAnUnknownRowAddsNothingAndReadsOn) {
  Free("SRV");
  EXPECT_EQ(R().Run("AddGroup(GID_NOGROUP, [SERVER, 2]); Place(SERVER IN RACK); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  std::vector<IComponent*> groups;
  Memory().CollectByTypeAndStatus("GROUP", groups, -1, -1);
  EXPECT_TRUE(groups.empty());
  EXPECT_TRUE(LoggedPart(CLogFile::kWarning, "CRuleInterpreter::AddGroup"));
}

TEST_F(PlacementTest, AddToGroupFillsTheFirstGroupTheSearchFindsAtEitherEnd) {
  for (const char* end : {"AddTop", "AddBottom"}) {
    SCOPED_TRACE(end);
    EXPECT_EQ(R().Run("AddGroup(GID_GRP); return EXIT;"), 7);
    std::vector<IComponent*> groups;
    Memory().CollectByTypeAndStatus("GROUP", groups, -1, -1);
    ASSERT_EQ(groups.size(), 1u);
    auto* group = dynamic_cast<CGroupComponent*>(groups[0]);
    IComponent* old = New("SRV");
    group->AddMember(old, true);
    IComponent* added = Free("SRV");
    EXPECT_EQ(R().Run(std::string("AddToGroup(GROUP, SERVER == 1 ") + end + " [SERVER, 1]); return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    const std::vector<IComponent*> members = group->GetObjectList();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(std::string(end) == "AddTop" ? members.back() : members.front(), added);
    R().In().ClearMemory();
  }
}

TEST_F(PlacementTest, RemoveContainerFreesComponentsAndReadsItsFilterWithoutAny) {
  IComponent* rack = AppendRack();
  IComponent* server = Mount(*rack, "SRV");
  R().AddWithDescendants(*rack);
  EXPECT_EQ(R().Run("RemoveContainer(SERVER); Place(SERVER IN RACK space(U7)); return EXIT;"), 7);
  EXPECT_EQ(server->GetParent(), rack);
  EXPECT_EQ(UnitOf(*server), 7);

  R().In().ClearMemory();
  EXPECT_EQ(R().Run("RemoveContainer(SERVER || STORAGE); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
}

// ---- Bad arguments ----------------------------------------------------------------

TEST_F(PlacementTest, BadArgumentsAreReportedAndTheRunGoesOn) {
  // A token of the wrong kind is reported and used all the same, so the
  // tokens after a bad argument may be read as the wrong thing: the run goes
  // on, and ends failed when that swallows its return.
  struct SCase {
    const char* text;
    bool compileError;
  };
  const SCase cases[] = {
      {"Place(SERVER RACK); return EXIT;", true},          // "IN" missing
      {"Place(\"SERVER\" IN RACK); return EXIT;", true},   // a string for the type
      {"PlaceAllAlt(RACK IN); return EXIT;", true},        // no target
      {"SendToFloor(); return EXIT;", true},
      {"AddShelf(); return EXIT;", true},
      {"PlaceAllRotate(FilterByBay(THREE_BAYS), PDU IN SIDE_COMP); return EXIT;", true},
      {"Place(SERVER IN RACK range(low, 4)); return EXIT;", false},  // a word is the number 0
  };
  IComponent* rack = AppendRack();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    R().AddWithDescendants(*rack);
    Free("SRV");
    const int result = R().Run(c.text);
    EXPECT_TRUE(result == 7 || result == CRuleInterpreter::kRunFailed) << result;
    EXPECT_EQ(R().CompileErrors() > 0, c.compileError);
    R().In().ClearMemory();
  }
}

TEST_F(PlacementTest, APlacementIntoAFullRackLeavesTheComponentFreeInMemory) {
  IComponent* rack = AppendRack();
  for (int u = 0; u < 42; ++u) Mount(*rack, "SRV");
  R().AddWithDescendants(*rack);
  IComponent* server = Free("SRV");
  EXPECT_EQ(R().Run("Place(SERVER IN RACK); return EXIT;"), 7);
  EXPECT_EQ(server->GetParent(), nullptr);
  EXPECT_TRUE(InMemory(server));
}

TEST_F(PlacementTest, RacksThatFillDuringAClauseAreStillTriedWithWhatTheyMightTake) {
  // One rack full, the other with one free unit, then full after the first
  // server: the servers after it are refused without a try, but not one that
  // needs no space (it goes into the first rack) nor a turned one (the try
  // turns it back before it is refused).
  IComponent* full = AppendRack();
  for (int u = 0; u < 42; ++u) Mount(*full, "SRV");
  IComponent* last = AppendRack();
  for (int u = 0; u < 41; ++u) Mount(*last, "SRV");
  R().AddWithDescendants(*full);
  R().AddWithDescendants(*last);
  IComponent* fits = Free("SRV");
  IComponent* refused = Free("SRV");
  IComponent* spaceless = Free("SRV");
  spaceless->SetStatusInt(2);
  IComponent* turned = Free("SRV");
  turned->SetBase(2);
  IComponent* after = Free("SRV");
  EXPECT_EQ(R().Run("PlaceAll(SERVER IN RACK); return EXIT;"), 7);
  EXPECT_EQ(fits->GetParent(), last);
  EXPECT_EQ(refused->GetParent(), nullptr);
  EXPECT_EQ(spaceless->GetParent(), full);
  EXPECT_EQ(turned->GetParent(), nullptr);
  EXPECT_EQ(turned->GetBase(), 0);
  EXPECT_EQ(after->GetParent(), nullptr);
  EXPECT_TRUE(InMemory(refused) && InMemory(turned) && InMemory(after));
}

TEST_F(PlacementTest, ATargetThatATryTurnsStillTurnsThePartsTriedInItLaterInTheClause) {
  // Every shelf is full, so nothing is placed, but each try hands the part
  // the shelf's base. The first shelf (base 1) is itself a source: its own
  // try in the upright shelf turns it upright, and the upright shelf's try
  // in the turned one turns that to base 2. The server of base 1 tried last
  // is then turned upright by the first shelf and to base 2 by the second.
  IComponent* first = Free("SHELF");
  Mount(*first, "LAMP");
  first->SetBase(1);
  IComponent* rack = New("RACK");  // not in memory: the turned shelf is held, not free
  IComponent* turned = Mount(*rack, "SHELF");
  Mount(*turned, "LAMP");
  turned->SetBase(2);
  R().In().AddObject(turned);
  IComponent* upright = Free("SHELF");
  Mount(*upright, "LAMP");
  IComponent* server = Free("SRV");
  server->SetBase(1);

  EXPECT_EQ(R().Run("PlaceAll(UNIT_COMPONENT IN SHELF); return EXIT;"), 7);
  EXPECT_EQ(first->GetParent(), nullptr);
  EXPECT_EQ(upright->GetParent(), nullptr);
  EXPECT_EQ(server->GetParent(), nullptr);
  EXPECT_EQ(first->GetBase(), 0);
  EXPECT_EQ(upright->GetBase(), 2);
  EXPECT_EQ(server->GetBase(), 2);
}

TEST_F(PlacementTest, ATargetHeldByASourceTurnsWithItsTriesAndStillTurnsWhatIsTriedInIt) {
  // Upright and turned alone. Every shelf is full. The first shelf's tries
  // leave it turned; the turned outer shelf's try in the upright one turns
  // it and the shelf it holds upright. The last outer shelf, upright, holds
  // a turned shelf outside the memory: tried in the first shelf it turns,
  // then upright again in the second, and the shelf it holds with it.
  IComponent* first = Free("SHELF");
  Mount(*first, "LAMP");
  IComponent* outer = Free("SHELF");
  IComponent* inner = Mount(*outer, "SHELF");
  Mount(*inner, "LAMP");
  outer->SetBase(2);
  IComponent* last = Free("SHELF");
  IComponent* held = Mount(*last, "SHELF");
  Mount(*held, "LAMP");
  held->SetBase(2);
  R().In().AddObject(inner);

  EXPECT_EQ(R().Run("PlaceAll(SHELF IN SHELF); return EXIT;"), 7);
  EXPECT_EQ(first->GetBase(), 2);
  EXPECT_EQ(outer->GetBase(), 0);
  EXPECT_EQ(inner->GetBase(), 0);
  EXPECT_EQ(last->GetBase(), 0);
  EXPECT_EQ(held->GetBase(), 0);
}

TEST_F(PlacementTest, AComponentIsNeverPlacedIntoItselfOrItsOwnParts) {
  IComponent* shelf = Free("SHELF");
  EXPECT_EQ(R().Run("PlaceAll(SHELF IN SHELF); Place(SHELF IN UNIT_COMPONENT); return EXIT;"), 7);
  EXPECT_EQ(shelf->GetParent(), nullptr);
}

}  // namespace
