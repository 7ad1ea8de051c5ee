// The configuration: its engines made, remade and deleted in order, the count
// of live configurations and their generation, the area a new catalog row
// goes to, deletion through the rules and its questions (the climb from a
// card to its holder), immediate and idle-time deletion, moves with the
// disconnection question, selections near a component that goes, and the
// forwarders to the engines.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/connection_chain.h"
#include "catalog/menu_entry.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "catalog/tcomponent.h"
#include "configuration_fixture.h"
#include "foundation/status_codes.h"
#include "model/basic_device.h"
#include "model/component_registry.h"
#include "model/connection.h"
#include "model/connection_info.h"
#include "rules/message_item.h"  // only to hold what the validator would hand back

namespace modeltest {
namespace {

// The log is compared as one whole list, so a changed order, a missing call or an extra one fails.
// The engines are made and deleted in the same order: rule manager, auto-connector, validator.
TEST(ConfigurationLifecycle, EnginesInOrderAndAnewOnReset) {
  CModelDocument doc;
  CStubEngines engines;
  auto configuration = std::make_unique<CConfiguration>(&doc, nullptr, &engines);
  EXPECT_EQ(engines.log, (CCallLog{"make rule manager", "make auto-connector", "make validator"}));
  // The services must hand out the same rule manager as the configuration. It is checked again
  // after the reset, because a pointer remembered there from before would refer to a deleted
  // engine.
  EXPECT_EQ(configuration->GetServices().GetRuleManager(), configuration->GetRuleManager());
  EXPECT_NE(configuration->GetHelper(), nullptr);
  EXPECT_NE(configuration->GetCableLengthCalc(), nullptr);
  EXPECT_EQ(configuration->GetCurrentArea(), &configuration->GetSuiteArea());
  EXPECT_EQ(configuration->GetSuiteArea().GetLayoutOrigin(), (model::CPoint{1360, 360}));
  EXPECT_EQ(configuration->GetFloorArea().GetLayoutOrigin(), (model::CPoint{30, 10}));
  EXPECT_TRUE(configuration->IsEmpty());
  EXPECT_EQ(configuration->IsMoveDrag(), 0);
  EXPECT_FALSE(configuration->IsAutoConnecting());

  // Cleared so that the next comparison covers the reset alone, not the three entries of the
  // construction.
  engines.log.clear();
  IRuleManager* before = configuration->GetRuleManager();
  configuration->ResetRuleEngines();
  // All three old engines are deleted before the first new one is made, so no new engine ever
  // lives beside an old one.
  EXPECT_EQ(engines.log, (CCallLog{"delete rule manager", "delete auto-connector", "delete validator",
                                   "make rule manager", "make auto-connector", "make validator"}));
  EXPECT_EQ(configuration->GetServices().GetRuleManager(), configuration->GetRuleManager());
  EXPECT_NE(configuration->GetRuleManager(), nullptr);
  (void)before;

  // Destruction must delete the engines made by the reset and make none, hence three entries and
  // not six.
  engines.log.clear();
  configuration.reset();
  EXPECT_EQ(engines.log, (CCallLog{"delete rule manager", "delete auto-connector", "delete validator"}));
}

// A configuration built without arguments has neither document nor engines, so each entry point
// has to cope with a missing engine before it forwards. The numeric ones answer 0, meaning nothing
// was done, and the two lookups answer null.
TEST(ConfigurationLifecycle, WithoutEnginesEveryRuleEntryAnswersZero) {
  auto configuration = std::make_unique<CConfiguration>();
  EXPECT_EQ(configuration->GetDocument(), nullptr);
  EXPECT_EQ(configuration->GetRuleManager(), nullptr);
  EXPECT_EQ(configuration->Build(), 0);
  EXPECT_EQ(configuration->Validate(), 0);
  EXPECT_EQ(configuration->AutoConnect(true, false), 0);
  EXPECT_EQ(configuration->AddComponent(nullptr), 0);
  EXPECT_EQ(configuration->DeleteSelection(), 0);
  EXPECT_EQ(configuration->GetCatalogItem("R42"), nullptr);
  EXPECT_EQ(configuration->GetPartialMatch(0, "C13"), nullptr);
}

TEST(ConfigurationLifecycle, LiveConfigurationsShareAGeneration) {
  // The count is shared by the whole process, so a configuration still alive from an earlier test
  // would spoil every number below. The fatal assertion stops the test here in that case.
  ASSERT_EQ(CConfiguration::GetLiveCount(), 0);
  auto first = std::make_unique<CConfiguration>();
  // Read while the first configuration is alive and used as a base for the comparisons, since
  // other tests in the same process raise the generation too.
  const int generation = CConfiguration::GetGeneration();
  auto second = std::make_unique<CConfiguration>();
  EXPECT_EQ(CConfiguration::GetLiveCount(), 2);
  EXPECT_EQ(CConfiguration::GetGeneration(), generation);
  first.reset();
  EXPECT_EQ(CConfiguration::GetLiveCount(), 1);
  EXPECT_EQ(CConfiguration::GetGeneration(), generation);
  second.reset();  // the last one ends the generation
  EXPECT_EQ(CConfiguration::GetLiveCount(), 0);
  auto third = std::make_unique<CConfiguration>();
  // The generation is read again only once a third configuration exists, so the test does not care
  // whether the number rises when the last one dies or when the next one is born. Two
  // configurations that overlap add nothing to it.
  EXPECT_EQ(CConfiguration::GetGeneration(), generation + 1);
  third.reset();
  // Deleting a null pointer runs no destructor, so the count cannot fall from 0 to -1.
  CConfiguration* none = nullptr;
  delete none;  // changes nothing
  EXPECT_EQ(CConfiguration::GetLiveCount(), 0);
}

using CAdding = CConfigurationFixture;

// A rack always leads to the suite. Any other row goes to the floor, unless the suite already
// holds racks and is the current area, in which case it stays there.
TEST_F(CAdding, AreaFollowsTheKindOfRow) {
  struct Case {
    const char* label;
    bool suiteHoldsRacks;
    bool floorCurrent;
    const char* gid;
    // True when the suite must be current after the call, false when the floor must be.
    bool suiteAfter;
  };
  const Case cases[] = {
      {"a rack while the floor is current", false, true, "R42", true},
      {"a server into an empty suite", false, false, "S1U", false},
      {"a server while the suite holds racks, suite current", true, false, "S1U", true},
      {"a server while the suite holds racks, floor current", true, true, "S1U", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own configuration, because a rack left by an earlier case would turn an
    // "empty suite" into one that holds racks.
    auto configuration = std::make_unique<CConfiguration>(&doc_, nullptr, &engines_);
    doc_.configuration = configuration.get();
    // The rack goes in directly instead of through AddComponent, so the call under test is the
    // only one that chooses an area.
    if (c.suiteHoldsRacks) configuration->GetSuiteArea().AppendRack(New("R42"));
    if (c.floorCurrent) configuration->SetCurrentArea(&configuration->GetFloorArea());
    // Preparing the areas may already have marked the document. Clearing the flag here lets it
    // show just what AddComponent did.
    doc_.ClearModified();
    const int result = configuration->AddComponent(db_->GetTBase(c.gid));
    // The suite and floor areas are different classes, so the conditional needs one branch cast to
    // the common base before it has a type.
    CConfigArea* expected = c.suiteAfter ? static_cast<CConfigArea*>(&configuration->GetSuiteArea())
                                         : &configuration->GetFloorArea();
    EXPECT_EQ(configuration->GetCurrentArea(), expected);
    // The area is checked whatever the rules answered, since it is chosen before the outcome
    // matters. The modified flag and the selected object are checked only when the component
    // really was added.
    if (result == status::kDone) {
      EXPECT_TRUE(doc_.IsModified());
      ASSERT_NE(configuration->GetCurrentObject(), nullptr);
      EXPECT_EQ(configuration->GetCurrentObject()->GetCatalogGid(), c.gid);
    }
    // The configuration of this case dies at the end of the loop body, so the document is pointed
    // back at the fixture's own one first.
    doc_.configuration = configuration_.get();
  }
}

// Without a row, AddComponent falls back on the entry selected in the database. When that is
// missing too, it answers 0 before any rule program runs, which the empty log proves.
TEST_F(CAdding, TheSelectedCatalogEntryOrNothing) {
  EXPECT_EQ(configuration_->AddComponent(nullptr), 0);  // no row, no selection
  EXPECT_TRUE(configuration_->IsEmpty());
  EXPECT_TRUE(engines_.log.empty());

  // The lookup returns the base row class, while the menu entry is built from a component row. The
  // cast gives null for a missing row or one of another class.
  const auto* row = dynamic_cast<const CTComponent*>(db_->GetTBase("R42"));
  ASSERT_NE(row, nullptr);
  CComponentEntry entry(row);
  db_->SetSelectedEntry(&entry);
  EXPECT_EQ(configuration_->AddComponent(nullptr), status::kDone);
  // The entry is a local of this test, so the database must let go of it before the test ends.
  db_->SetSelectedEntry(nullptr);
  ASSERT_EQ(Suite().GetObjectCount(), 1u);
  EXPECT_EQ(Suite().GetObjectList()[0]->GetCatalogGid(), "R42");
}

// The refusal code of the floor rules comes back to the caller unchanged. The same answer stays
// set for the removal program that follows, so that one refuses as well, and the component must
// still not be left behind.
TEST_F(CAdding, ARefusedComponentIsDeletedAgain) {
  Rules().answer = status::kDoesNotFit;
  EXPECT_EQ(configuration_->AddComponent(db_->GetTBase("S1U")), status::kDoesNotFit);
  EXPECT_TRUE(configuration_->IsEmpty());
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(ComponentRegistry::Size(), 0u);  // deleted even though the removal rules refused
  EXPECT_EQ(engines_.log, (CCallLog{"RunFloorRules", "RemoveComponent"}));
}

using CDeleting = CConfigurationFixture;

// Auto-arrange picks the removal program, except while Auto Connect is running, when the plain one
// is used. An answer of 0 counts as consent and is turned into 7, whereas 8 is handed back as it
// is and the component stays.
TEST_F(CDeleting, DeleteComponentAnswersSevenWhenDeleted) {
  struct Case {
    const char* label;
    bool autoArrange;
    bool autoConnecting;
    // Empty leaves the stub rules at their own default answer.
    std::optional<int> answer;
    const char* entry;
    int result;
    bool deleted;
  };
  const Case cases[] = {
      {"off", false, false, std::nullopt, "RemoveComponent", 7, true},
      {"on", true, false, std::nullopt, "RemoveComponentAutoArrange", 7, true},
      {"on, during Auto Connect", true, true, std::nullopt, "RemoveComponent", 7, true},
      {"rules answer 0", false, false, 0, "RemoveComponent", 7, true},
      {"rules refuse", true, false, 8, "RemoveComponentAutoArrange", 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    doc_.autoArrange = c.autoArrange;
    configuration_->SetAutoConnecting(c.autoConnecting);
    IComponent* server = New("S1U");
    ASSERT_EQ(Floor().AddChild(server), status::kDone);
    // The reference turns null when its component goes, so the checks below can tell whether the
    // server is gone without touching freed memory.
    const CObjectRef ref(server);
    Rules().answer = c.answer;
    engines_.log.clear();
    EXPECT_EQ(configuration_->DeleteComponent(server, true), c.result);
    // A log of exactly one entry also shows that the other removal program did not run.
    EXPECT_EQ(engines_.log, CCallLog{c.entry});
    EXPECT_EQ(ref.GetComponent() == nullptr, c.deleted);
    EXPECT_EQ(Floor().IsEmpty(), c.deleted);
    Rules().answer.reset();
    // A refused server is still on the floor. It has to go before the next case, which expects an
    // empty floor after its own deletion.
    if (!c.deleted) configuration_->DestroyComponent(server, true);
  }
}

// The first question is asked for each selected component. The second follows only for a connected
// one, and only with auto-arrange off. Cancelling either ends with 0 and leaves component and
// document as they were.
TEST_F(CDeleting, SelectionAsksFirst) {
  struct Case {
    const char* label;
    bool autoArrange;
    bool connected;
    std::vector<bool> answers;  // OK or Cancel, question by question
    // The message keys in the order they must appear. Their number is compared as well, so one
    // question too many fails.
    std::vector<const char*> asked;
    int result;
  };
  const Case cases[] = {
      {"cancelled", false, false, {false}, {"QST_MSG_DELETE"}, 0},
      {"not connected", false, false, {true}, {"QST_MSG_DELETE"}, 7},
      {"connected, OK twice", false, true, {true, true}, {"QST_MSG_DELETE", "QST_MSG_DELETE_CONNECTED"}, 7},
      {"connected, then Cancel", false, true, {true, false}, {"QST_MSG_DELETE", "QST_MSG_DELETE_CONNECTED"}, 0},
      {"connected, auto-arranged", true, true, {true}, {"QST_MSG_DELETE"}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    doc_.autoArrange = c.autoArrange;
    doc_.Prompt().Clear();
    doc_.ClearModified();
    IComponent* server = c.connected ? NewConnected("S1U") : New("S1U");
    ASSERT_EQ(Floor().AddChild(server), status::kDone);
    server->Select();
    // The answers are queued beforehand, because the questions are put and answered inside
    // DeleteSelection.
    for (const bool ok : c.answers) doc_.Answer(ok);
    const CObjectRef ref(server);
    EXPECT_EQ(configuration_->DeleteSelection(), c.result);
    const auto& shown = doc_.Prompt().shown();
    ASSERT_EQ(shown.size(), c.asked.size());
    // The two pointers are compared before the server is used, since it may be gone by now. After
    // a deletion the text stays empty and the wording is not compared, so the wording is checked
    // in the two cancelled cases only.
    const std::string d = server == ref.GetComponent() ? server->GetDescription() : "";
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].style, platform::PromptStyle::OkCancel);
      const bool connectedQuestion = std::string(c.asked[i]) == "QST_MSG_DELETE_CONNECTED";
      if (!d.empty()) {
        // The first question names the component once. The one about connections takes the same
        // description three times.
        EXPECT_EQ(shown[i].text, connectedQuestion ? doc_.Text(c.asked[i], {d, d, d}) : doc_.Text(c.asked[i], {d}));
      }
    }
    EXPECT_EQ(ref.GetComponent() == nullptr, c.result == 7);
    EXPECT_EQ(doc_.IsModified(), c.result == 7);
    if (ref.GetComponent() != nullptr) configuration_->DestroyComponent(server, true);
  }
}

// The stub rules run a callback on the component they are called for, which stands in for a
// program with such an action. The configuration therefore must not use its own pointer to the
// component once the program has returned.
TEST_F(CDeleting, ComponentsTheProgramsDeleteThemselvesAreNotFreedAgain) {
  // A program may delete the very component it runs for (its "Delete"
  // action) and still end with 7: nothing is freed twice, and nothing that is
  // gone is selected.
  enum Entry { kAdd, kDelete, kMove };
  struct Case {
    const char* label;
    Entry entry;
    bool discard;  // queued for idle time rather than deleted at once
    bool inSuite;  // adds a second rack to the suite (through the suite's rules)
  };
  const Case cases[] = {
      {"adding to the floor, deleted", kAdd, false, false},
      {"adding to the suite, deleted", kAdd, false, true},
      {"deleting, deleted", kDelete, false, false},
      {"deleting, discarded", kDelete, true, false},
      {"moving, deleted", kMove, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // In the suite case a rack is there and selected beforehand, so there is something for the
    // selection to stay on. In the floor cases this is null, which is also the current object
    // expected at the end.
    IComponent* rack = c.inSuite ? AppendRack("R42") : nullptr;
    if (rack != nullptr) rack->Select();
    CObjectRef gone;
    const auto programDeletes = [&](IComponent& component) {
      // The reference is taken while the component still exists. Taken after the deletion, it
      // would have nothing to watch.
      gone = CObjectRef(&component);
      if (c.discard) {
        configuration_->DiscardComponent(&component);
      } else {
        configuration_->DestroyComponent(&component, true);
      }
    };
    int result = 0;
    if (c.entry == kAdd) {
      Rules().alsoDo = programDeletes;
      result = configuration_->AddComponent(db_->GetTBase(c.inSuite ? "R42" : "S1U"));
    } else {
      IComponent* server = New("S1U");
      ASSERT_EQ(Floor().AddChild(server), status::kDone);
      // Installed only once the server is on the floor, so the callback is run by the call under
      // test.
      Rules().alsoDo = programDeletes;
      result = c.entry == kDelete ? configuration_->DeleteComponent(server, false)
                                  : configuration_->MoveComponent(server, &Floor(), 0, 0);
    }
    // The callback refers to locals of this loop pass, so it is removed before they go out of
    // scope.
    Rules().alsoDo = nullptr;
    EXPECT_EQ(result, status::kDone);
    // Not empty means the callback did run and the reference was given a component. The null on
    // the next line then means that component is gone. Without the first check, a program that
    // never ran would pass as a deletion.
    EXPECT_FALSE(gone.IsEmpty());
    EXPECT_EQ(gone.GetComponent(), nullptr);
    EXPECT_EQ(configuration_->GetCurrentObject(), rack);
    // The discarded case expects 0 here without any idle-time call in between, so DeleteComponent
    // itself finishes off a component its program has queued.
    EXPECT_EQ(configuration_->GetDiscardedCount(), 0u);
    if (rack != nullptr) configuration_->DestroyComponent(rack, true);
    EXPECT_EQ(ComponentRegistry::Size(), 0u);
  }
}

TEST_F(CDeleting, NothingSelectedNothingAsked) {
  EXPECT_EQ(configuration_->DeleteSelection(), 0);
  EXPECT_TRUE(doc_.Prompt().shown().empty());
}

// With compartment status 4 and server status 1, the climb passes the card and the compartment and
// asks about the server. With 4 and 8 the server counts as a part too, the climb ends at the
// floor, and nothing is asked.
TEST_F(CDeleting, ClimbsPastBoardItemsAndPartsOfTheirHolder) {
  // A card in a slot compartment of a server on the floor: the card is a board
  // item; a compartment of internal status 2, 4 or 8 is part of its holder.
  enum Asked { kNobody, kCompartment, kServer };
  struct Case {
    const char* label;
    int compartmentStatus;
    int serverStatus;
    Asked asked;
  };
  const Case cases[] = {
      {"status 4", 4, 1, kServer},       {"status 2", 2, 1, kServer},
      {"status 8", 8, 1, kServer},       {"status 1", 1, 1, kCompartment},
      {"up to the floor", 4, 8, kNobody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    doc_.Prompt().Clear();
    IComponent* server = New("S2U");
    ASSERT_EQ(Floor().AddChild(server), status::kDone);
    IComponent* card = Mount(*server, "NIC2");
    ASSERT_NE(card, nullptr);
    // A parent may be an area as well as a component, so the cast has to prove that it is a
    // component.
    auto* compartment = dynamic_cast<IComponent*>(card->GetParent());
    ASSERT_NE(compartment, nullptr);
    // The statuses are changed after mounting, so they steer only the climb and not where the card
    // was placed.
    compartment->SetStatusInt(c.compartmentStatus);
    server->SetStatusInt(c.serverStatus);
    card->Select();
    // Cancel makes the result 0 in each case and keeps the server. The description in the question
    // is then what tells where the climb stopped.
    doc_.Answer(false);
    EXPECT_EQ(configuration_->DeleteSelection(), 0);
    const auto& shown = doc_.Prompt().shown();
    if (c.asked == kNobody) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      const IComponent* asked = c.asked == kServer ? server : compartment;
      EXPECT_EQ(shown[0].text, doc_.Text("QST_MSG_DELETE", {asked->GetDescription()}));
    }
    configuration_->DestroyComponent(server, true);
  }
}

// The second rack is selected and then destroyed, so the selection has to move. It lands on the
// first rack, which also keeps its place and its name.
TEST_F(CDeleting, DestroyDeletesAtOnceAndSelectsNear) {
  IComponent* a = AppendRack("R42");
  IComponent* b = AppendRack("R42");
  b->Select();
  const CObjectRef ref(b);
  EXPECT_EQ(configuration_->DestroyComponent(b, false), 7);
  EXPECT_EQ(ref.GetComponent(), nullptr);
  EXPECT_TRUE(engines_.log.empty());  // no rules
  EXPECT_EQ(configuration_->GetCurrentObject(), a);  // the suite's first object
  EXPECT_EQ(Suite().GetObjectList(), std::vector<IComponent*>{a});
  EXPECT_EQ(a->GetName(), "A");
}

TEST_F(CDeleting, DiscardedComponentsGoWhenIdle) {
  IComponent* server = New("S1U");
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  const CObjectRef ref(server);
  configuration_->DiscardComponent(server);
  // A second entry for the same component would free it twice at idle time.
  configuration_->DiscardComponent(server);  // queued once
  EXPECT_EQ(configuration_->GetDiscardedCount(), 1u);
  EXPECT_TRUE(Floor().IsEmpty());            // detached at once
  EXPECT_EQ(ref.GetComponent(), server);              // still valid until idle time
  configuration_->DeleteDiscardedComponents();
  EXPECT_EQ(ref.GetComponent(), nullptr);
  EXPECT_EQ(configuration_->GetDiscardedCount(), 0u);
  configuration_->DeleteDiscardedComponents();  // an empty queue

  // A queued component deleted at once leaves the queue.
  IComponent* twice = New("S1U");
  configuration_->DiscardComponent(twice);
  // The component is in the queue when it is destroyed. If its entry stayed there, the idle-time
  // call below would free it again.
  configuration_->DestroyComponent(twice, true);
  EXPECT_EQ(configuration_->GetDiscardedCount(), 0u);
  configuration_->DeleteDiscardedComponents();

  // Whatever is still queued goes with the configuration.
  configuration_->DiscardComponent(New("S1U"));
  // No idle-time call is made here, so the empty registry shows that the destructor empties the
  // queue itself.
  configuration_.reset();
  EXPECT_EQ(ComponentRegistry::Size(), 0u);
}

TEST_F(CDeleting, AConfigurationGoesWithItsConnections) {
  // A PDU feeding a server in a rack: the configuration goes with its
  // connection, every component and cable freed once.
  IComponent* rack = AppendRack("R42");
  IComponent* pdu = Mount(*rack, "PDU1U");
  IComponent* server = Mount(*rack, "S2U");
  ASSERT_TRUE(pdu != nullptr && server != nullptr);
  const auto* cord = dynamic_cast<const CTPlugElement*>(db_->GetByGlobalId("CBL_PWR_C13_2M"));
  const auto* plug = dynamic_cast<const CTConnector*>(db_->GetByGlobalId("CN_CBL_PWR_C13_2M_A0"));
  const auto* socket = dynamic_cast<const CTConnector*>(db_->GetByGlobalId("CN_CBL_PWR_C13_2M_B0"));
  ASSERT_TRUE(cord != nullptr && plug != nullptr && socket != nullptr);
  CConnectionInfo record;
  record.SetConnectionType("POWER_CONNECTION");
  // End 1 is the outlet of the power distribution unit and end 2 the inlet of the server. The
  // connectors set for each number must belong to the component of that number.
  record.SetEndComponent(1, pdu);
  record.SetEndConnector(1, pdu->GetDevice()->FindConnector("CN_PDU1U_C13_01"));
  record.SetEndComponent(2, server);
  record.SetEndConnector(2, server->GetDevice()->FindConnector("CN_S2U_PSU1"));
  record.SetCableRow(cord);
  // The middle part names the cable row, then its connector toward end 1, then the one toward end
  // 2. Swapping the last two would turn the cord round, with its socket at the outlet.
  record.AddMiddle(std::make_unique<CTPartialMatch>(SPartialMatch{cord, plug, socket}));
  // Here 0 means the connection was accepted, unlike the 7 of the rule programs.
  ASSERT_EQ(configuration_->GetConnectionList().AddConnection(record, true), 0);
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_TRUE(server->HasConnections());
  // Components and connection are still joined at this point, so the destructor must undo the
  // connection without reaching into a component it has already freed.
  configuration_.reset();
  EXPECT_EQ(ComponentRegistry::Size(), 0u);
}

using CMoving = CConfigurationFixture;

// The question needs four things at once: auto-arrange off, a connected component, a move-drag
// under way and a dragged component. The last four cases each drop one of them and expect the move
// to go ahead unasked.
TEST_F(CMoving, DisconnectionQuestionComesBeforeTheRules) {
  struct Case {
    const char* label;
    bool autoArrange;
    bool connected;
    int moveDrag;
    bool dragSet;
    std::vector<bool> answers;
    bool asked;
    int result;
  };
  const Case cases[] = {
      {"connected, Cancel", false, true, 1, true, {false}, true, status::kMoveDeclined},
      {"connected, OK", false, true, 1, true, {true}, true, 7},
      {"not connected", false, false, 1, true, {}, false, 7},
      {"not a move-drag", false, true, 0, true, {}, false, 7},
      {"no dragged component", false, true, 1, false, {}, false, 7},
      {"auto-arranged", true, true, 1, true, {}, false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    doc_.autoArrange = c.autoArrange;
    doc_.Prompt().Clear();
    doc_.ClearModified();
    Floor().SetLayoutRect(0, 0, 1000, 500);
    IComponent* server = c.connected ? NewConnected("S1U") : New("S1U");
    ASSERT_EQ(Floor().AddChild(server), status::kDone);
    // Taken once the server has its place on the floor, so a declined move can be shown to have
    // left it exactly there.
    const model::CRect before = server->GetRect();
    configuration_->SetMoveDrag(c.moveDrag);
    if (c.dragSet) configuration_->SetDragComponent(server);
    for (const bool ok : c.answers) doc_.Answer(ok);
    engines_.log.clear();
    EXPECT_EQ(configuration_->MoveComponent(server, &Floor(), 5, 5), c.result);
    EXPECT_EQ(doc_.Prompt().shown().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      const std::string d = server->GetDescription();
      EXPECT_EQ(doc_.Prompt().shown()[0].text, doc_.Text("QST_MSG_MOVING_WILL_DISCONNECT", {d, d, d}));
    }
    if (c.result == status::kMoveDeclined) {
      EXPECT_TRUE(engines_.log.empty());  // the rules never ran
      EXPECT_EQ(server->GetParent(), &Floor());
      EXPECT_EQ(server->GetRect(), before);
      EXPECT_FALSE(doc_.IsModified());
    } else {
      EXPECT_EQ(engines_.log, CCallLog{c.autoArrange ? "DropComponentAutoArrange" : "DropComponent"});
      EXPECT_TRUE(doc_.IsModified());
      EXPECT_EQ(configuration_->GetCurrentObject(), server);
    }
    configuration_->ClearDragComponent();
    // Both drag settings are put back so that a case without a dragged component, or without a
    // move-drag, does not inherit one.
    configuration_->SetMoveDrag(0);
    configuration_->DestroyComponent(server, true);
  }
}

// In the suite, auto-arrange decides which check is asked; on the floor it is the same drag check
// even with auto-arrange on. A null component is turned down without asking, so four calls leave
// three entries.
TEST_F(CMoving, DragOverTestsAskTheRules) {
  // The server is never placed, so the test keeps ownership and hands out a plain pointer.
  std::unique_ptr<IComponent> server = Make("S1U");
  EXPECT_TRUE(configuration_->DropComponent(server.get(), &Suite(), 1, 2));
  doc_.autoArrange = true;
  Rules().allow = false;
  EXPECT_FALSE(configuration_->DropComponent(server.get(), &Suite(), 1, 2));
  EXPECT_FALSE(configuration_->DropComponentOnFloor(server.get(), &Floor(), 1, 2));
  EXPECT_FALSE(configuration_->DropComponent(nullptr, &Suite(), 1, 2));
  EXPECT_EQ(engines_.log, (CCallLog{"CanDrop", "CanDropAutoArrange", "CheckDrag"}));
}

using CSelecting = CConfigurationFixture;

TEST_F(CSelecting, NearAComponentThatGoes) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  ASSERT_NE(server, nullptr);
  // An area: its first descendant, or the area itself.
  Floor().Select();
  configuration_->SelectNear(&Suite());
  EXPECT_EQ(configuration_->GetCurrentObject(), rack);
  // The floor is empty, so it becomes the current area with nothing selected in it.
  configuration_->SelectNear(&Floor());
  EXPECT_EQ(configuration_->GetCurrentArea(), &Floor());
  EXPECT_EQ(configuration_->GetCurrentObject(), nullptr);
  // A component without descendants: the first unit component of its rack.
  CVisualObject* compartment = server->GetParent();
  rack->Select();
  configuration_->SelectNear(compartment);
  // The expected object is worked out from the compartment's real contents instead of being
  // assumed: its first descendant if it has one, otherwise the server.
  std::vector<IComponent*> inCompartment;
  compartment->CollectDescendants(inCompartment, -1, -1);
  EXPECT_EQ(configuration_->GetCurrentObject(), inCompartment.empty() ? server : inCompartment.front());
  configuration_->SelectNear(server);
  EXPECT_EQ(configuration_->GetCurrentObject(), server);
  // A rack without unit components: the rack.
  configuration_->DestroyComponent(server, true);
  configuration_->SelectNear(compartment);
  EXPECT_EQ(configuration_->GetCurrentObject(), rack);
  configuration_->SelectNear(nullptr);  // nothing
  EXPECT_EQ(configuration_->GetCurrentObject(), rack);
}

using CQueries = CConfigurationFixture;

// The suite's objects come before the floor's in both lists. The full list also holds what is
// nested inside the two, so only its ends and a minimum size are checked.
TEST_F(CQueries, TopLevelObjectsAndComponents) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = New("S1U");
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  std::vector<IComponent*> top;
  configuration_->GetTopLevelObjects(top);
  EXPECT_EQ(top, (std::vector<IComponent*>{rack, server}));
  std::vector<IComponent*> all;
  configuration_->CollectComponents(all, -1, -1);
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.front(), rack);
  EXPECT_EQ(all.back(), server);
  EXPECT_FALSE(configuration_->IsEmpty());
  EXPECT_EQ(configuration_->GetCatalogItem("R42"), db_->GetTBase("R42"));
  configuration_->SetSuiteName("Data hall 2");
  EXPECT_EQ(configuration_->GetSuiteName(), "Data hall 2");
}

// The configuration holds the rack in two more places besides the suite. Both must read null
// afterwards, or a later drag or rack action would use a freed component.
TEST_F(CQueries, CurrentRackAndDragComponentForgetDestroyedOnes) {
  IComponent* rack = AppendRack("R42");
  configuration_->SetCurrentRack(rack);
  configuration_->SetDragComponent(rack);
  EXPECT_EQ(configuration_->GetCurrentRack(), rack);
  EXPECT_EQ(configuration_->GetDragComponent(), rack);
  configuration_->DestroyComponent(rack, true);
  EXPECT_EQ(configuration_->GetCurrentRack(), nullptr);
  EXPECT_EQ(configuration_->GetDragComponent(), nullptr);
}

// Some entries carry another name in the engine: component auto-connect arrives as
// RunAutoConnectPlacement, Validate as ShowValidationReport and ValidateRack as ValidateRacks.
// Each answer of 7 comes back through the forwarder unchanged.
TEST_F(CQueries, ForwardersReachTheEngines) {
  IComponent* rack = AppendRack("R42");
  std::vector<const CTBase*> cards;
  std::vector<std::unique_ptr<CMessageItem>> messages;
  const std::vector<IComponent*> list{rack};
  EXPECT_EQ(configuration_->RunCardRules(*rack, cards), 7);
  EXPECT_EQ(configuration_->RunRackAutoConnect(), 7);
  EXPECT_EQ(configuration_->RunComponentAutoConnect(list), 7);
  EXPECT_EQ(configuration_->RunAutoOnPlacement(list), 7);
  EXPECT_EQ(configuration_->RunNaming(*rack), 7);
  EXPECT_EQ(configuration_->RunImport(*rack, *rack), 7);
  EXPECT_EQ(configuration_->RunImportDeletion(*rack), 7);
  EXPECT_EQ(configuration_->AutoConnect(true, false), 7);
  EXPECT_EQ(configuration_->RunRackConnect({"POWER"}, true), 7);
  EXPECT_EQ(configuration_->Validate(), 7);
  EXPECT_EQ(configuration_->ValidateRack({}, messages), 7);
  EXPECT_EQ(engines_.log,
            (CCallLog{"RunCardRules", "RunRackAutoConnect", "RunAutoConnectPlacement", "RunAutoOnPlacement",
                      "RunNaming", "RunImport", "RunImportDeletion", "RunAutoConnect", "RackConnect",
                      "ShowValidationReport", "ValidateRacks"}));
}

TEST_F(CQueries, BuildMakesTheFloorCurrentKeepingTheSuiteSelection) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = New("S1U");
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  // Both areas are given a selection, the rack's last. Build must then clear the floor's and leave
  // the suite's alone.
  server->Select();
  rack->Select();
  EXPECT_EQ(configuration_->Build(), 7);
  EXPECT_EQ(engines_.log, CCallLog{"RunBuild"});
  EXPECT_EQ(configuration_->GetCurrentArea(), &Floor());
  EXPECT_EQ(Floor().GetCurrentObject(), nullptr);
  EXPECT_EQ(Suite().GetCurrentObject(), rack);
}

}  // namespace
}  // namespace modeltest
