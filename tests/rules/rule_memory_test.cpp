// The working memory (CRuleMemory): objects and their collections by type and
// status, the registers, the component lists, facts, executed rules, message
// items, compatible rows, connection records and option items, what Clear
// empties and keeps, and registers and lists that see a component destroyed.
// Faults covered: duplicates where a list holds each entry once, facts
// compared ignoring case, records listed oldest first, Clear emptying a list
// the owners rely on across runs (option items, RESULT, the sorted list) or
// keeping one it must empty, message items lost or deleted twice, and a
// destroyed component handed out again, also when a new one has taken its id.
#include "rules/rule_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/xml_exception.h"
#include "model/component_registry.h"
#include "model/connection_info.h"
#include "rules_fixture.h"

namespace {

// The memory only lists records, rows and items; any distinct addresses stand
// for them.
template <class T>
T* Fake(int& slot) {
  return reinterpret_cast<T*>(&slot);
}

TEST(RuleMemoryFacts, EachOnceComparedExactly) {
  CRuleMemory memory;
  memory.AddFact("ADDING");
  memory.AddFact("AUTO_CONNECT");
  memory.AddFact("ADDING");
  EXPECT_EQ(memory.GetFacts(), (std::vector<std::string>{"ADDING", "AUTO_CONNECT"}));
  EXPECT_TRUE(memory.HasFact("ADDING"));
  EXPECT_FALSE(memory.HasFact("adding"));
  memory.RemoveFact("ADDING");
  memory.RemoveFact("MISSING");
  EXPECT_EQ(memory.GetFacts(), std::vector<std::string>{"AUTO_CONNECT"});
}

TEST(RuleMemoryLists, CompatibleRowsAndRecords) {
  int slots[3] = {};
  CRuleMemory memory;
  const CTBase* a = Fake<CTBase>(slots[0]);
  const CTBase* b = Fake<CTBase>(slots[1]);
  memory.AddCompatible(a);
  memory.AddCompatible(b);
  memory.AddCompatible(a);
  EXPECT_EQ(memory.TakeCompatible(a), a);
  EXPECT_EQ(memory.GetCompatible(), (std::vector<const CTBase*>{b, a}));
  EXPECT_EQ(memory.TakeCompatible(Fake<CTBase>(slots[2])), nullptr);

  CConnectionInfo* r1 = Fake<CConnectionInfo>(slots[0]);
  CConnectionInfo* r2 = Fake<CConnectionInfo>(slots[1]);
  CConnectionInfo* r3 = Fake<CConnectionInfo>(slots[2]);
  memory.AddConnectionRecord(r1);
  memory.AddConnectionRecord(r2);
  memory.AddConnectionRecord(r3);
  EXPECT_EQ(memory.GetConnectionRecords(), (std::vector<CConnectionInfo*>{r3, r2, r1}));
  memory.RemoveConnectionRecord(r2);
  memory.RemoveConnectionRecord(r2);
  EXPECT_EQ(memory.GetConnectionRecords(), (std::vector<CConnectionInfo*>{r3, r1}));

  // In one step, the same order as one at a time.
  int more[3] = {};
  CConnectionInfo* r4 = Fake<CConnectionInfo>(more[0]);
  CConnectionInfo* r5 = Fake<CConnectionInfo>(more[1]);
  CConnectionInfo* r6 = Fake<CConnectionInfo>(more[2]);
  memory.AddConnectionRecords({r4, r5, r6});
  EXPECT_EQ(memory.GetConnectionRecords(), (std::vector<CConnectionInfo*>{r6, r5, r4, r3, r1}));
  memory.RemoveConnectionRecords({r1, r5, r6, r2});
  EXPECT_EQ(memory.GetConnectionRecords(), (std::vector<CConnectionInfo*>{r4, r3}));
}

TEST(RuleMemoryLists, OptionItemsAndTheNamedValue) {
  int slots[2] = {};
  CRuleMemory memory;
  memory.AddOptionItem(Fake<CSimpleData>(slots[0]));
  memory.AddOptionItem(Fake<CSimpleData>(slots[1]));
  EXPECT_EQ(memory.GetOptionItems().size(), 2u);
  EXPECT_EQ(memory.GetNamedValue("RESULT"), nullptr);
  memory.SetCurrentOptionItem(Fake<CSimpleData>(slots[1]));
  EXPECT_EQ(memory.GetNamedValue("RESULT"), Fake<CSimpleData>(slots[1]));
  EXPECT_EQ(memory.GetNamedValue("SERVER"), nullptr);
}

TEST(RuleMemoryMessages, OwnedUntilTaken) {
  CRuleMemory memory;
  memory.AddMessage(std::make_unique<CMessageItem>("CATEGORY", "Power"));
  memory.AddMessage(std::make_unique<CMessageItem>("WARNING", "No PDU"));
  memory.AddMessage(nullptr);
  ASSERT_EQ(memory.GetMessages().size(), 2u);
  const std::vector<std::unique_ptr<CMessageItem>> taken = memory.TakeMessages();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1]->GetKind(), "WARNING");
  EXPECT_EQ(taken[1]->GetText(), "No PDU");
  EXPECT_TRUE(memory.GetMessages().empty());
}

TEST(RuleMemoryClear, EmptiesTheRunStateAndKeepsTheOwnersLists) {
  int slots[2] = {};
  CRuleMemory memory;
  memory.AddFact("ADDING");
  memory.MarkRuleExecuted("3");
  memory.MarkRuleExecuted("-1");
  memory.AddMessage(std::make_unique<CMessageItem>("MESSAGE", "m"));
  memory.AddCompatible(Fake<CTBase>(slots[0]));
  memory.AddConnectionRecord(Fake<CConnectionInfo>(slots[0]));
  memory.AddOptionItem(Fake<CSimpleData>(slots[0]));
  memory.SetCurrentOptionItem(Fake<CSimpleData>(slots[1]));

  memory.Clear();
  EXPECT_TRUE(memory.GetFacts().empty());
  EXPECT_FALSE(memory.IsRuleExecuted("3"));
  EXPECT_FALSE(memory.IsRuleExecuted("-1"));
  EXPECT_TRUE(memory.GetMessages().empty());
  EXPECT_TRUE(memory.GetCompatible().empty());
  EXPECT_TRUE(memory.GetConnectionRecords().empty());
  // Kept: the owner hands option items in once for several runs.
  EXPECT_EQ(memory.GetOptionItems().size(), 1u);
  EXPECT_EQ(memory.GetCurrentOptionItem(), Fake<CSimpleData>(slots[1]));
}

using Objects = std::vector<CVisualObject*>;
using Components = std::vector<IComponent*>;

class RuleMemoryObjects : public rulestest::CRulesCatalog {
 protected:
  // The memory's list of a type, asked anew.
  Objects OfType(std::string_view type) const {
    Objects out;
    memory_.CollectByType(type, out);
    return out;
  }

  CRuleMemory memory_;
};

TEST_F(RuleMemoryObjects, EachOnceInOrder) {
  IComponent* rack = Place(*suite_, "RACK");
  IComponent* srv = Place(*rack, "SRV");
  memory_.AddObject(srv);
  memory_.AddObject(suite_.get());
  memory_.AddObject(srv);
  memory_.AddObject(rack);
  memory_.AddObject(nullptr);
  EXPECT_EQ(memory_.GetObjects(), (Objects{srv, suite_.get(), rack}));
  memory_.RemoveObject(suite_.get());
  memory_.RemoveObject(suite_.get());
  EXPECT_EQ(memory_.GetObjects(), (Objects{srv, rack}));
  memory_.AddObject(suite_.get());
  EXPECT_EQ(memory_.GetObjects(), (Objects{srv, rack, suite_.get()}));
}

TEST_F(RuleMemoryObjects, HundredsComeAndGoEachOnce) {
  // Enough objects for the table of listed objects to grow several times,
  // most taken out again in an order unlike the adding, then all offered
  // again: a listed one is found however many were taken out around it.
  Components parts;
  for (int i = 0; i < 300; ++i) parts.push_back(Place(*floor_, "SRV"));
  Objects expected;
  for (IComponent* p : parts) {
    memory_.AddObject(p);
    expected.push_back(p);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i % 3 == 0) continue;
    const std::size_t gone = (i * 7) % parts.size();  // spread over the table
    memory_.RemoveObject(parts[gone]);
    std::erase(expected, parts[gone]);
  }
  memory_.RemoveObject(suite_.get());  // never listed: nothing
  for (IComponent* p : parts) {
    const bool listed = std::find(expected.begin(), expected.end(), p) != expected.end();
    memory_.AddObject(p);
    if (!listed) expected.push_back(p);
  }
  EXPECT_EQ(memory_.GetObjects(), expected);
  memory_.Clear();
  memory_.AddObject(parts.back());
  memory_.AddObject(parts.back());
  EXPECT_EQ(memory_.GetObjects(), (Objects{parts.back()}));
}

TEST_F(RuleMemoryObjects, CollectionsByTypeAndStatus) {
  IComponent* rack = Place(*suite_, "RACK");
  IComponent* srv = Place(*rack, "SRV");
  IComponent* pdu = Place(*rack, "PDU");
  IComponent* shelf = Place(*rack, "SHELF");
  IComponent* mon = Place(*shelf, "MON");
  IComponent* floorSrv = Place(*floor_, "SRV");
  pdu->SetStatusExt(4);
  mon->SetStatusInt(2);
  for (CVisualObject* o : Objects{suite_.get(), rack, floorSrv, srv, pdu}) memory_.AddObject(o);

  Objects byType;
  memory_.CollectByType("SERVER", byType);
  memory_.CollectByType("SUITE", byType);
  EXPECT_EQ(byType, (Objects{floorSrv, srv, suite_.get()}));

  struct Case {
    const char* label;
    const char* type;
    int ext, in;
    Components direct, descendants;
  };
  const std::vector<Case> cases = {
      {"1.1 every component", "COMPONENT", -1, -1, {rack, floorSrv, srv, pdu},
       {srv, pdu, shelf, mon}},
      {"1.2 the external mask", "COMPONENT", 3, -1, {rack, floorSrv, srv}, {srv, shelf, mon}},
      {"1.3 the internal mask", "COMPONENT", -1, 1, {rack, floorSrv, srv, pdu}, {srv, pdu, shelf}},
      // An area is never a component, whatever its status.
      {"1.4 areas", "SUITE", -1, -1, {}, {}},
      {"1.5 a mask of 0 meets nothing", "COMPONENT", 0, -1, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Components direct;
    memory_.CollectByTypeAndStatus(c.type, direct, c.ext, c.in);
    EXPECT_EQ(direct, c.direct);
    Components descendants;
    memory_.CollectDescendantsByTypeAndStatus(c.type == std::string("COMPONENT") ? "RACK" : c.type,
                                              descendants, c.ext, c.in);
    EXPECT_EQ(descendants, c.descendants);
  }
  EXPECT_EQ(memory_.FindFirstComponentOfType("SERVER"), floorSrv);
  EXPECT_EQ(memory_.FindFirstComponentOfType("SUITE"), nullptr);
  EXPECT_EQ(memory_.FindObject("SUITE"), suite_.get());
  EXPECT_EQ(memory_.FindObject("POWER_DEVICE"), pdu);
  EXPECT_EQ(memory_.FindObject("SHELF"), nullptr);  // not in the memory itself
}

TEST_F(RuleMemoryObjects, EveryComponentByStatusFollowsRemovalsAndStatusChanges) {
  // Every component is selected from the whole list as it stands: with the
  // gaps removals left (no other reader closed them first), after more than
  // half of it has gone, with parts listed again behind an area, and with
  // the status words as they are at the asking.
  memory_.AddObject(floor_.get());
  Objects listed = {floor_.get()};
  const char* const kinds[] = {"SRV", "PDU", "SHELF", "SRV2"};
  Components parts;
  for (int i = 0; i < 16; ++i) {
    IComponent* part = Place(*floor_, kinds[i % 4]);
    if (i % 4 == 2) {
      IComponent* monitor = Place(*part, "MON");
      memory_.AddObject(monitor);
      listed.push_back(monitor);
    }
    if (i % 3 == 1) part->SetStatusExt(4);
    if (i % 5 == 3) part->SetStatusInt(2);
    memory_.AddObject(part);
    listed.push_back(part);
    parts.push_back(part);
    if (i == 7) {
      memory_.AddObject(suite_.get());
      listed.push_back(suite_.get());
    }
  }
  struct Masks {
    int ext, in;
  };
  const Masks masks[] = {{-1, -1}, {3, 1}, {4, -1}, {-1, 2}, {0, -1}};
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const Masks& m : masks) {
      SCOPED_TRACE(testing::Message() << m.ext << "/" << m.in);
      Components expected;
      for (CVisualObject* o : listed)
        if (o->IsA("COMPONENT", false) && o->MeetsMasks(m.ext, m.in)) expected.push_back(o->AsComponent());
      Components got;
      memory_.CollectByTypeAndStatus("COMPONENT", got, m.ext, m.in);
      EXPECT_EQ(got, expected);
    }
  };
  const auto take = [&](CVisualObject* o) {
    memory_.RemoveObject(o);
    std::erase(listed, o);
  };
  check("listed");
  for (std::size_t i : {0u, 5u, 6u, 13u}) take(parts[i]);
  check("a few gaps");
  parts[1]->SetStatusExt(1);
  parts[3]->SetStatusInt(2);
  check("status changed after listing");
  for (std::size_t i : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 10u, 14u}) take(parts[i]);
  take(floor_.get());
  check("more than half gone");
  for (std::size_t i : {5u, 0u}) {
    memory_.AddObject(parts[i]);
    listed.push_back(parts[i]);
  }
  memory_.AddObject(floor_.get());
  listed.push_back(floor_.get());
  check("listed again");
  take(parts[15]);
  take(parts[5]);
  check("out again");
  EXPECT_EQ(memory_.GetObjects(), listed);
}

TEST_F(RuleMemoryObjects, TypeListsFollowAddsAndRemovals) {
  // Each list is asked for first, so a list kept from before a change shows.
  IComponent* rack = Place(*suite_, "RACK");
  IComponent* a = Place(*rack, "SRV");
  IComponent* b = Place(*rack, "SRV");
  IComponent* c = Place(*floor_, "SRV");
  const auto servers = [this] { return OfType("SERVER"); };
  memory_.AddObject(a);
  memory_.AddObject(rack);
  EXPECT_EQ(servers(), (Objects{a}));
  memory_.AddObject(b);
  memory_.AddObject(c);
  EXPECT_EQ(servers(), (Objects{a, b, c}));
  memory_.RemoveObject(b);
  memory_.RemoveObject(a);
  EXPECT_EQ(servers(), (Objects{c}));
  EXPECT_EQ(memory_.FindFirstComponentOfType("SERVER"), c);
  memory_.AddObject(a);  // back at the end
  EXPECT_EQ(servers(), (Objects{c, a}));
  EXPECT_EQ(memory_.GetObjects(), (Objects{rack, c, a}));
  // Several types merged by the order of adding, each object once, for each
  // scope in turn.
  const std::string_view types[] = {"SERVER", "RACK", "COMPONENT"};
  const std::string_view scopes[] = {"COMPONENT", "SERVER", "RACK", "SUITE"};
  Objects merged;
  memory_.CollectByTypes(types, scopes, merged);
  EXPECT_EQ(merged, (Objects{rack, c, a, c, a, rack}));
  merged.clear();
  memory_.CollectByTypes(std::span(types, 1), std::span(scopes, 1), merged);
  EXPECT_EQ(merged, (Objects{c, a}));
  memory_.Clear();
  EXPECT_TRUE(servers().empty());
  memory_.AddObject(b);
  EXPECT_EQ(servers(), (Objects{b}));
}

TEST_F(RuleMemoryObjects, TheListOfEveryComponentTakesNoAreaListedAfterIt) {
  // An area carries every type bit but is no component: listed after the
  // list of every component is kept, it must stay out of it.
  IComponent* a = Place(*floor_, "SRV");
  IComponent* b = Place(*floor_, "PDU");
  const auto components = [this] { return OfType("COMPONENT"); };
  memory_.AddObject(a);
  EXPECT_EQ(components(), (Objects{a}));
  memory_.AddObject(floor_.get());
  memory_.AddObject(suite_.get());
  memory_.AddObject(b);
  EXPECT_EQ(components(), (Objects{a, b}));
  EXPECT_EQ(memory_.GetObjects(), (Objects{a, floor_.get(), suite_.get(), b}));
}

TEST_F(RuleMemoryObjects, SelectionsByTypesMatchTheListAfterRemovals) {
  // Forty parts on the floor, every third taken out after the lists by type
  // were made: the list of every component is read as a scope with its gaps,
  // and the searches step far along the numbers. Each selection is checked
  // against the whole list read object by object, the first find before any
  // other reading closes a list.
  Components parts;
  for (int i = 0; i < 40; ++i) parts.push_back(Place(*floor_, i % 4 == 0 ? "PDU" : "SRV"));
  memory_.AddObject(suite_.get());
  memory_.AddObject(floor_.get());
  for (IComponent* p : parts) memory_.AddObject(p);
  using Names = std::vector<std::string_view>;
  const auto reference = [this](const Names& types, const Names& within) {
    Objects out;
    for (std::string_view scope : within)
      for (CVisualObject* o : memory_.GetObjects())
        if (o->IsA(scope, false) &&
            std::any_of(types.begin(), types.end(), [o](std::string_view t) { return o->IsA(t, false); }))
          out.push_back(o);
    return out;
  };
  const auto past = [&parts](int index) {
    return [&parts, index](const CVisualObject& o) {
      return std::find(parts.begin() + index, parts.end(), &o) != parts.end();
    };
  };
  const auto any = [](const CVisualObject&) { return true; };
  const auto none = [](const CVisualObject&) { return false; };
  struct Case {
    const char* label;
    Names types, within;
    std::function<bool(const CVisualObject&)> pass;
  };
  const Case cases[] = {
      {"one type", {"SERVER"}, {"COMPONENT"}, any},
      {"two types merged", {"POWER_DEVICE", "SERVER"}, {"COMPONENT"}, past(7)},
      {"far along", {"POWER_DEVICE"}, {"COMPONENT"}, past(33)},
      {"areas first", {"SERVER", "FLOOR"}, {"SUITE", "FLOOR", "COMPONENT"}, any},
      {"an area left out", {"FLOOR", "POWER_DEVICE"}, {"COMPONENT"}, any},
      {"nothing passes", {"SERVER", "POWER_DEVICE"}, {"COMPONENT"}, none},
  };
  for (const Case& c : cases) {
    Objects made;
    memory_.CollectByTypes(c.types, c.within, made);
  }
  for (std::size_t i = 0; i < parts.size(); i += 3) memory_.RemoveObject(parts[i]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CVisualObject* found = memory_.FindFirstByTypes(c.types, c.within, c.pass);
    const Objects expected = reference(c.types, c.within);
    const auto first = std::find_if(expected.begin(), expected.end(), [&c](CVisualObject* o) { return c.pass(*o); });
    EXPECT_EQ(found, first == expected.end() ? nullptr : *first);
    Objects collected;
    memory_.CollectByTypes(c.types, c.within, collected);
    EXPECT_EQ(collected, expected);
  }
}

TEST_F(RuleMemoryObjects, RemovalsInAnyOrderLeaveEachListAsTheObjectsListedSay) {
  // Parts listed as a build lists them (what a part holds just before it),
  // then taken out in the orders placements and deletions take them: a part
  // and then what it holds, backwards, forwards by strides, scattered, and
  // ones already gone, with some lists read between the steps and others
  // not. Each list, and each selection of the components among them, is
  // checked against the objects that should be listed, in their order; a
  // list first asked for late is made from the whole list after its gaps
  // were closed, with an area behind them.
  memory_.AddObject(floor_.get());
  Objects listed = {floor_.get()};
  const char* const kinds[] = {"SRV", "SHELF", "PDU", "SRV2", "SHELF"};
  Components parts;
  for (int i = 0; i < 60; ++i) {
    IComponent* part = Place(*floor_, kinds[i % 5]);
    if (i % 5 == 1) {
      IComponent* monitor = Place(*part, "MON");
      memory_.AddObject(monitor);
      listed.push_back(monitor);
    }
    memory_.AddObject(part);
    listed.push_back(part);
    parts.push_back(part);
  }
  memory_.AddObject(suite_.get());
  listed.push_back(suite_.get());
  std::vector<std::string_view> types = {"SERVER", "POWER_DEVICE", "SHELF", "UNIT_COMPONENT", "COMPONENT", "FLOOR"};
  const auto firstOfTwo = [&](std::string_view a, std::string_view b) {
    const auto of = [&](const CVisualObject* o) {
      return o->IsA("COMPONENT", false) && (o->IsA(a, false) || o->IsA(b, false));
    };
    const auto first = std::find_if(listed.begin(), listed.end(), of);
    const std::string_view both[] = {a, b};
    static constexpr std::string_view kComponents[] = {"COMPONENT"};
    EXPECT_EQ(memory_.FindFirstByTypes(both, kComponents, [](const CVisualObject&) { return true; }),
              first == listed.end() ? nullptr : *first)
        << a << " || " << b;
  };
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    firstOfTwo("SHELF", "SERVER");
    firstOfTwo("POWER_DEVICE", "SHELF");
    EXPECT_EQ(memory_.GetObjects(), listed);
    for (std::string_view type : types) {
      SCOPED_TRACE(type);
      Objects ofType;
      Components components;
      for (CVisualObject* o : listed)
        if (o->IsA(type, false)) {
          ofType.push_back(o);
          if (o->IsA("COMPONENT", false)) components.push_back(o->AsComponent());
        }
      // The readers that take a list with its gaps first, then those that
      // close it.
      const std::string_view one[] = {type};
      static constexpr std::string_view kComponents[] = {"COMPONENT"};
      EXPECT_EQ(memory_.FindFirstByTypes(one, kComponents, [](const CVisualObject&) { return true; }),
                components.empty() ? nullptr : components.front());
      Components free;
      memory_.CollectByTypeAndStatus(type, free, -1, -1);
      EXPECT_EQ(free, components);
      Objects selected;
      memory_.CollectByTypes(one, kComponents, selected);
      EXPECT_EQ(selected, Objects(components.begin(), components.end()));
      Objects byType;
      memory_.CollectByType(type, byType);
      EXPECT_EQ(byType, ofType);
      EXPECT_EQ(memory_.FindFirstComponentOfType(type), components.empty() ? nullptr : components.front());
    }
  };
  const auto take = [&](CVisualObject* o) {
    memory_.RemoveObject(o);
    std::erase(listed, o);
  };
  const auto holding = [](IComponent* part) {
    Components held;
    part->CollectDescendants(held, -1, -1);
    return held;
  };
  check("listed");
  struct Step {
    const char* label;
    std::vector<std::size_t> parts;  // taken out in this order, each with what it holds after it
    bool readAfter;                  // else the next step goes on with the lists as they were left
  };
  const std::vector<Step> steps = {
      {"a part and then what it holds", {1, 6, 11, 16}, false},
      {"backwards", {59, 57, 50, 42, 41, 40, 33}, true},
      {"forwards by strides", {2, 3, 7, 12, 20, 29, 43}, false},
      {"scattered", {44, 8, 36, 13, 58, 0, 27, 21, 52}, true},
      {"already gone, then their neighbours", {41, 1, 58, 39, 59, 5, 4}, true},
  };
  for (const Step& step : steps) {
    for (std::size_t index : step.parts) {
      IComponent* part = parts[index];
      const Components held = holding(part);
      take(part);
      for (IComponent* h : held) take(h);
    }
    if (step.readAfter) check(step.label);
  }
  // Back at the end, in another order, and out again.
  for (std::size_t index : {50u, 0u, 16u}) {
    for (IComponent* h : holding(parts[index])) {
      memory_.AddObject(h);
      listed.push_back(h);
    }
    memory_.AddObject(parts[index]);
    listed.push_back(parts[index]);
  }
  types.push_back("SUITE");
  types.push_back("EIASPACE");
  check("back again");
  take(parts[16]);
  take(parts[50]);
  check("out again");
}

TEST_F(RuleMemoryObjects, HeightUnitSumsFollowAddsRemovalsAndClosedLists) {
  // The sums of a type are kept from their first asking on: each is checked
  // against the list read and summed after every change, some types asked
  // first only after gaps were closed. A removal not taken off, an addition
  // not counted or a closing that leaves the units behind their objects shows.
  IComponent* rack = Place(*suite_, "RACK");
  IComponent* shelf = Place(*rack, "SHELF");
  Components parts;
  const char* const kinds[] = {"SRV", "SRV2", "PDU", "SRV2"};
  for (int i = 0; i < 30; ++i) parts.push_back(Place(*floor_, kinds[i % 4]));
  memory_.AddObject(suite_.get());
  memory_.AddObject(floor_.get());
  memory_.AddObject(rack);
  memory_.AddObject(shelf);
  for (IComponent* p : parts) memory_.AddObject(p);
  const auto reference = [this](std::string_view type) {
    const std::string_view types[] = {type};
    static constexpr std::string_view kComponents[] = {"COMPONENT"};
    Objects listed;
    memory_.CollectByTypes(types, kComponents, listed);
    int units = 0;
    for (CVisualObject* o : listed)
      if (const IComponent* c = o->AsComponent()) units += c->GetHeightUnits();
    return units;
  };
  const auto check = [&](std::initializer_list<std::string_view> types) {
    for (std::string_view type : types) EXPECT_EQ(memory_.SumHeightUnits(type), reference(type)) << type;
  };
  check({"UNIT_COMPONENT", "SERVER", "SUITE"});
  ASSERT_EQ(memory_.SumHeightUnits("UNIT_COMPONENT"), 1 + 8 * 1 + 15 * 2 + 7 * 1);  // the shelf, SRV, SRV2, PDU
  for (std::size_t i = 0; i < parts.size(); i += 3) memory_.RemoveObject(parts[i]);
  memory_.RemoveObject(shelf);
  check({"UNIT_COMPONENT", "SERVER", "POWER_DEVICE"});
  memory_.GetObjects();  // closes the whole list, and the type lists as they are read
  Objects servers;
  memory_.CollectByType("SERVER", servers);
  check({"UNIT_COMPONENT", "SERVER", "RACK"});
  for (std::size_t i = 1; i < parts.size(); i += 3) memory_.RemoveObject(parts[i]);
  check({"UNIT_COMPONENT", "SERVER", "POWER_DEVICE", "COMPONENT"});
  for (std::size_t i = 0; i < parts.size(); i += 2) memory_.AddObject(parts[i]);  // some back, at the end
  memory_.AddObject(shelf);
  check({"UNIT_COMPONENT", "SERVER", "POWER_DEVICE", "COMPONENT", "FLOOR"});
  memory_.Clear();
  EXPECT_EQ(memory_.SumHeightUnits("UNIT_COMPONENT"), 0);
  memory_.AddObject(parts[1]);
  memory_.AddObject(floor_.get());
  check({"UNIT_COMPONENT", "SERVER", "FLOOR"});
}

TEST_F(RuleMemoryObjects, AHeightUnitSumThatCannotBeReadKeepsNothing) {
  // A part whose height units are no number makes its type's sum throw, each
  // time it is asked, as summing the list read did; listing and taking out
  // such a part never throws, also while the sum of its type is kept. A sum
  // kept half made, or a part listed without its units, shows as a sum that
  // answers instead of throwing, or a wrong one.
  IComponent* srv = Loose("SRV");
  IComponent* srv2 = Loose("SRV2");
  IComponent* odd = Loose("ODD");
  memory_.AddObject(srv);
  memory_.AddObject(odd);
  EXPECT_THROW(memory_.SumHeightUnits("SERVER"), CTXmlException);
  EXPECT_THROW(memory_.SumHeightUnits("SERVER"), CTXmlException);
  memory_.RemoveObject(odd);
  EXPECT_EQ(memory_.SumHeightUnits("SERVER"), 1);
  // Kept from here on.
  EXPECT_NO_THROW(memory_.AddObject(odd));
  memory_.AddObject(srv2);
  EXPECT_EQ(memory_.GetObjects(), (Objects{srv, odd, srv2}));
  EXPECT_THROW(memory_.SumHeightUnits("SERVER"), CTXmlException);
  EXPECT_NO_THROW(memory_.RemoveObject(odd));
  EXPECT_EQ(memory_.SumHeightUnits("SERVER"), 3);
  memory_.RemoveObject(srv);
  memory_.GetObjects();
  EXPECT_EQ(memory_.SumHeightUnits("SERVER"), 2);
}

TEST_F(RuleMemoryObjects, RegistersAndLists) {
  IComponent* a = Loose("SRV");
  IComponent* b = Loose("PDU");
  // RESULT is found by name even with no object listed.
  memory_.SetResult(a);
  EXPECT_EQ(memory_.FindObject("RESULT"), a);
  memory_.SetResult(suite_.get());
  EXPECT_EQ(memory_.FindObject("RESULT"), suite_.get());

  memory_.SetFirstComponent(a);
  memory_.SetSecondComponent(b);
  EXPECT_EQ(memory_.GetPairComponent(1), a);
  EXPECT_EQ(memory_.GetPairComponent(2), b);
  EXPECT_EQ(memory_.GetPairComponent(0), nullptr);
  EXPECT_EQ(memory_.GetPairComponent(3), nullptr);

  for (IComponent* c : Components{a, b, a}) {
    memory_.AddNewComponent(c);
    memory_.AddDeleted(c);
    memory_.AddSorted(c);
  }
  EXPECT_EQ(memory_.GetNewComponents(), (Components{a, b}));
  EXPECT_EQ(memory_.GetDeleted(), (Components{a, b}));
  EXPECT_EQ(memory_.GetSorted(), (Components{a, b}));
  EXPECT_EQ(memory_.FindNewComponent("POWER_DEVICE"), b);
  EXPECT_EQ(memory_.FindDeletedOfType("SERVER"), a);
  EXPECT_EQ(memory_.FindDeletedOfType("RACK"), nullptr);
}

TEST_F(RuleMemoryObjects, ClearKeepsWhatOwnersHandInOnce) {
  IComponent* a = Loose("SRV");
  memory_.AddObject(a);
  memory_.AddNewComponent(a);
  memory_.AddDeleted(a);
  memory_.AddSorted(a);
  memory_.SetResult(a);
  memory_.SetSelected(a);
  memory_.SetCreatedComponent(a);
  memory_.SetFirstComponent(a);
  memory_.SetSecondComponent(a);
  memory_.Clear();
  EXPECT_TRUE(memory_.GetObjects().empty());
  EXPECT_TRUE(memory_.GetNewComponents().empty());
  EXPECT_TRUE(memory_.GetDeleted().empty());
  EXPECT_EQ(memory_.GetSelected(), nullptr);
  EXPECT_EQ(memory_.GetCreatedComponent(), nullptr);
  EXPECT_EQ(memory_.GetPairComponent(1), nullptr);
  EXPECT_EQ(memory_.GetPairComponent(2), nullptr);
  // Kept: a run after Clear goes on with the same sorted list and RESULT.
  EXPECT_EQ(memory_.GetSorted(), Components{a});
  EXPECT_EQ(memory_.GetResult(), a);
  memory_.AddObject(a);  // the each-once test was emptied too
  EXPECT_EQ(memory_.GetObjects().size(), 1u);
}

TEST_F(RuleMemoryObjects, ConnectionKey) {
  IComponent* a = Loose("SRV");
  IComponent* b = Loose("PDU");
  CConnectionInfo record;
  record.SetEndComponent(1, a);
  record.SetEndComponent(2, b);
  memory_.SetKeyFromInfo(&record);
  EXPECT_EQ(memory_.GetConnectionKey().end1Component, a);
  EXPECT_EQ(memory_.GetConnectionKey().end2Component, b);
  memory_.SwapKeyEnds();
  EXPECT_EQ(memory_.GetConnectionKey().end1Component, b);
  // The key is the owners' across runs: Clear keeps it.
  memory_.Clear();
  EXPECT_EQ(memory_.GetConnectionKey().end2Component, a);
  memory_.SetKeyFromInfo(nullptr);
  EXPECT_EQ(memory_.GetConnectionKey(), SConnectionKey{});
}

TEST_F(RuleMemoryObjects, DestroyedComponentsAreNeverHandedOut) {
  IComponent* rack = Place(*suite_, "RACK");
  IComponent* srv = Place(*rack, "SRV");
  IComponent* keep = Place(*rack, "PDU");
  const int id = srv->GetRuntimeId();
  memory_.SetResult(srv);
  memory_.SetSelected(srv);
  memory_.SetCreatedComponent(srv);
  memory_.SetFirstComponent(srv);
  memory_.SetSecondComponent(keep);
  memory_.AddDeleted(srv);
  memory_.AddDeleted(keep);
  memory_.AddSorted(srv);
  memory_.AddSorted(keep);
  memory_.AddNewComponent(srv);
  memory_.AddNewComponent(keep);

  rack->RemoveChild(srv);
  delete srv;
  // A new component of the same row takes the freed id (and often the freed
  // memory); it is not the one the registers held.
  IComponent* successor = Place(*rack, "SRV");
  EXPECT_EQ(successor->GetRuntimeId(), id);

  EXPECT_EQ(memory_.GetResult(), nullptr);
  EXPECT_EQ(memory_.FindObject("RESULT"), nullptr);
  EXPECT_EQ(memory_.GetSelected(), nullptr);
  EXPECT_EQ(memory_.GetCreatedComponent(), nullptr);
  EXPECT_EQ(memory_.GetPairComponent(1), nullptr);
  EXPECT_EQ(memory_.GetPairComponent(2), keep);
  EXPECT_EQ(memory_.GetDeleted(), Components{keep});
  EXPECT_EQ(memory_.FindDeletedOfType("SERVER"), nullptr);
  EXPECT_EQ(memory_.GetSorted(), Components{keep});
  // A program may delete the component its event is about.
  EXPECT_EQ(memory_.GetNewComponents(), Components{keep});
  EXPECT_EQ(memory_.FindNewComponent("SERVER"), nullptr);
  // The identity of the destroyed one is still known to the deleted list.
  EXPECT_TRUE(memory_.WasDeleted(srv));
  EXPECT_TRUE(memory_.WasDeleted(keep));
  EXPECT_EQ(memory_.WasDeleted(successor), successor == srv);
  // The successor may be recorded in its own right.
  memory_.AddDeleted(successor);
  EXPECT_EQ(memory_.GetDeleted(), (Components{keep, successor}));
}

}  // namespace
