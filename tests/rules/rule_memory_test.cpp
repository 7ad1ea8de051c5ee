// The working memory (CRuleMemory): facts, executed rules, message items,
// compatible rows, connection records and option items, and what Clear
// empties and keeps. Faults covered: duplicates where a list holds each entry
// once, facts compared ignoring case, records listed oldest first, Clear
// emptying a list the owners rely on across runs (option items, RESULT) or
// keeping one it must empty, and message items lost or deleted twice.
#include "rules/rule_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
