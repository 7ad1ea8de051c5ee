// The name tables of catalog definitions (catalog::CTextTable, CNamedMap): a
// look-up finds exactly what was stored under a name, before and after the
// table starts its index of positions and each time that index grows; a taken
// name is refused and keeps its value; the order is the order of insertion;
// a table emptied by taking its entries starts over. Faults caught: an index
// that loses or misplaces an entry when it is built or grows, a stale index
// after the table is emptied, a value replaced by a refused insertion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/named_map.h"

namespace {

using catalog::CNamedMap;
using catalog::CTextTable;

std::string NameOf(int i) { return "field" + std::to_string(i); }

// Every stored name finds its own value, no other name is found, and the
// entries come in insertion order.
void ExpectHolds(const CTextTable<int>& table, int count) {
  ASSERT_EQ(table.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int* value = table.Find(NameOf(i));
    ASSERT_NE(value, nullptr) << NameOf(i);
    EXPECT_EQ(*value, i) << NameOf(i);
    EXPECT_EQ(table[static_cast<size_t>(i)].key, NameOf(i));
  }
  for (const std::string& absent : {NameOf(count), NameOf(-1), std::string("FIELD0"), std::string()})
    EXPECT_EQ(table.Find(absent), nullptr) << absent;
}

TEST(NamedMapTest, EveryNameIsFoundAsTheTableGrows) {
  // Sizes around where the index starts and where it grows.
  for (const int count : {0, 1, 8, 9, 16, 17, 33, 64, 65, 300}) {
    SCOPED_TRACE(count);
    CTextTable<int> table;
    for (int i = 0; i < count; ++i) {
      const auto [value, added] = table.TryAdd(NameOf(i), i);
      ASSERT_TRUE(added);
      EXPECT_EQ(*value, i);
      // Everything stored so far is still found after each insertion.
      if (i % 7 == 0) ExpectHolds(table, i + 1);
    }
    ExpectHolds(table, count);
  }
}

TEST(NamedMapTest, ATakenNameIsRefusedAndKeepsItsValue) {
  for (const int count : {3, 12, 100}) {
    SCOPED_TRACE(count);
    CTextTable<int> table;
    for (int i = 0; i < count; ++i) table.TryAdd(NameOf(i), i);
    for (int i = 0; i < count; ++i) {
      const auto [value, added] = table.TryAdd(NameOf(i), -1);
      EXPECT_FALSE(added);
      EXPECT_EQ(*value, i);
    }
    ExpectHolds(table, count);
  }
}

TEST(NamedMapTest, AnEmptiedTableStartsOver) {
  CNamedMap<std::string> map;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(map.Insert(NameOf(i), std::make_unique<std::string>(NameOf(i))));
  EXPECT_FALSE(map.Insert(NameOf(5), std::make_unique<std::string>("other")));
  EXPECT_EQ(*map.Find(NameOf(5)), NameOf(5));
  const std::vector<std::unique_ptr<std::string>> values = map.TakeValues();
  ASSERT_EQ(values.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(*values[static_cast<size_t>(i)], NameOf(i));
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.Find(NameOf(5)), nullptr);
  // New names, some of them old ones, are stored and found afresh.
  for (int i = 30; i < 50; ++i) ASSERT_TRUE(map.Insert(NameOf(i), std::make_unique<std::string>("new" + NameOf(i))));
  EXPECT_EQ(map.size(), 20u);
  for (int i = 0; i < 50; ++i) {
    const std::string* found = map.Find(NameOf(i));
    if (i < 30) {
      EXPECT_EQ(found, nullptr) << NameOf(i);
    } else {
      ASSERT_NE(found, nullptr) << NameOf(i);
      EXPECT_EQ(*found, "new" + NameOf(i));
    }
  }
  std::vector<std::string> order;
  for (const auto& entry : map) order.push_back(entry.key);
  EXPECT_EQ(order.front(), NameOf(30));
  EXPECT_EQ(order.back(), NameOf(49));
}

}  // namespace
