// Keys (CTKey) and the global index: unique keys keep the first row of a value,
// non-unique keys keep every row in insertion order, FindAll runs through
// values equal ignoring case from the exact one, FindAllOf concatenates,
// locked inserts need their lock, the empty value is a value like any other,
// and every row of a unique key stays found while others are taken out and
// their places are taken again.
// Faults caught: a duplicate replacing the first row, lost insertion order, a
// run that starts at a case variant, inserts without the lock, a row lost
// behind the place of one taken out, a freed place still marked taken (or a
// taken one marked free) after a removal or a growth.
#include <gtest/gtest.h>

#include <thread>

#include "catalog/xml_base.h"
#include "catalog_test_util.h"

namespace {

class KeyTest : public ::testing::Test {
 protected:
  CTXmlBase* Row(std::string_view pn, std::string_view gid = "") {
    auto row = std::make_unique<CTXmlBase>();
    row->SetDdl(&ddl_);
    if (!pn.empty()) row->SetValue("pn", pn);
    if (!gid.empty()) row->SetValue("gid", gid);
    rows_.push_back(std::move(row));
    return rows_.back().get();
  }
  static void OnPartNumber(CTKey& key, bool unique) {
    key.SetKeyField("pn");
    key.SetUnique(unique);
  }

  CTDdl ddl_{nullptr};
  std::vector<std::unique_ptr<CTXmlBase>> rows_;
};

TEST_F(KeyTest, UniqueKeyKeepsTheFirstRow) {
  CTKey key;
  OnPartNumber(key, true);
  CTXmlBase* first = Row("P1");
  EXPECT_TRUE(key.Insert(first));
  EXPECT_FALSE(key.Insert(Row("P1")));
  EXPECT_FALSE(key.Insert(nullptr));
  EXPECT_EQ(key.Find("P1"), first);
  EXPECT_EQ(key.Find("p1"), nullptr);
  EXPECT_EQ(key.GetCount(), 1);
  CRowList out{first};
  EXPECT_EQ(key.FindAll("P1", out), 1);
  EXPECT_EQ(out, CRowList{first});
  EXPECT_EQ(key.FindAll("nothing", out), 0);
  EXPECT_TRUE(out.empty());
}

TEST_F(KeyTest, EmptyValueIsAValue) {
  CTKey key;
  OnPartNumber(key, true);
  CTXmlBase* blank = Row("");
  EXPECT_TRUE(key.Insert(blank));
  EXPECT_FALSE(key.Insert(Row("")));
  EXPECT_EQ(key.Find(""), blank);
}

TEST_F(KeyTest, NonUniqueKeyKeepsInsertionOrderAndRunsIgnoringCase) {
  CTKey key;
  OnPartNumber(key, false);
  CTXmlBase* a1 = Row("ABC");
  CTXmlBase* other = Row("ABD");
  CTXmlBase* a2 = Row("ABC");
  CTXmlBase* lower = Row("ABc");
  CTXmlBase* a3 = Row("ABC");
  for (CTXmlBase* r : {a1, other, a2, lower, a3}) EXPECT_TRUE(key.Insert(r));
  EXPECT_EQ(key.GetCount(), 5);
  EXPECT_EQ(key.Find("ABC"), a1);
  CRowList out;
  // In byte order "ABC" < "ABD" < "ABc": the run from the exact value stops at
  // "ABD" before it reaches the case variant.
  EXPECT_EQ(key.FindAll("ABC", out), 3);
  EXPECT_EQ(out, (CRowList{a1, a2, a3}));
  // Without an entry in between, the case variant joins the run.
  CTKey adjacent;
  OnPartNumber(adjacent, false);
  for (CTXmlBase* r : {lower, a1, a2}) adjacent.Insert(r);
  EXPECT_EQ(adjacent.FindAll("ABC", out), 3);
  EXPECT_EQ(out, (CRowList{a1, a2, lower}));
  // A value that only matches ignoring case starts no run.
  EXPECT_EQ(key.FindAll("abc", out), 0);
  (void)other;
  EXPECT_EQ(key.FindAll("zzz", out), 0);
}

TEST_F(KeyTest, FindAllOfConcatenatesInListOrder) {
  CTKey key;
  OnPartNumber(key, false);
  CTXmlBase* x1 = Row("X");
  CTXmlBase* y = Row("Y");
  CTXmlBase* x2 = Row("X");
  for (CTXmlBase* r : {x1, y, x2}) key.Insert(r);
  CRowList out{y};
  EXPECT_EQ(key.FindAllOf({"X", "Y", "none"}, out), 3);
  EXPECT_EQ(out, (CRowList{x1, x2, y}));
  EXPECT_EQ(key.GetAllRows(out), 3);
  EXPECT_EQ(out, (CRowList{x1, x2, y}));
}

TEST_F(KeyTest, LockedInsertNeedsTheLock) {
  CTKey index;
  index.SetName("GlobalIndex");
  index.SetKeyField("gid");
  index.SetPrimary(true);
  EXPECT_FALSE(index.InsertLocked(Row("P", "G1"), "gid"));
  EXPECT_EQ(index.GetCount(), 0);
  ASSERT_TRUE(index.CreateLock());
  CTXmlBase* row = Row("P", "G1");
  EXPECT_TRUE(index.InsertLocked(row, "gid"));
  EXPECT_FALSE(index.InsertLocked(Row("Q", "G1"), "gid"));
  EXPECT_FALSE(index.InsertLocked(nullptr, "gid"));
  EXPECT_EQ(index.Find("G1"), row);
}

TEST_F(KeyTest, LockedInsertsFromSeveralThreads) {
  CTKey index;
  ASSERT_TRUE(index.CreateLock());
  std::vector<CTXmlBase*> rows;
  for (int i = 0; i < 400; ++i) {
    std::string gid = "G";
    gid += std::to_string(i);
    rows.push_back(Row("P", gid));
  }
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      for (int i = t; i < 400; i += 4) index.InsertLocked(rows[static_cast<size_t>(i)], "gid");
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(index.GetCount(), 400);
}

TEST_F(KeyTest, UniqueKeyFindsEveryRowWhileOthersAreTakenOut) {
  CTKey key;
  OnPartNumber(key, true);
  std::vector<CTXmlBase*> rows;
  for (int i = 0; i < 3000; ++i) {
    rows.push_back(Row("P" + std::to_string(i)));
    ASSERT_TRUE(key.Insert(rows.back()));
  }
  // Every third row out, in a scattered order; the others must stay found.
  for (int i = 2999; i >= 0; --i) {
    if (i % 3 == 0) {
      EXPECT_TRUE(key.RemoveRow(rows[static_cast<size_t>(i)], "pn"));
    }
  }
  EXPECT_FALSE(key.RemoveRow(rows[0], "pn"));  // already out
  EXPECT_FALSE(key.RemoveRow(Row("P1"), "pn"));  // the value, but another row
  EXPECT_EQ(key.GetCount(), 2000);
  for (int i = 0; i < 3000; ++i) {
    EXPECT_EQ(key.Find("P" + std::to_string(i)), i % 3 == 0 ? nullptr : rows[static_cast<size_t>(i)]) << i;
  }
  CRowList all;
  EXPECT_EQ(key.GetAllRows(all), 2000);
  EXPECT_EQ(all.front(), rows[1]);  // "P1" first in value order
}

// Sizes on both sides of the index's growths; every other row out, then new
// values and the removed ones again into the freed places.
TEST_F(KeyTest, UniqueKeyTakesFreedPlacesAgain) {
  for (const int count : {1, 14, 15, 16, 113, 1000}) {
    SCOPED_TRACE(count);
    CTKey key;
    OnPartNumber(key, true);
    std::vector<CTXmlBase*> rows;
    for (int i = 0; i < count; ++i) {
      rows.push_back(Row("V" + std::to_string(i)));
      ASSERT_TRUE(key.Insert(rows.back()));
    }
    for (int i = 0; i < count; i += 2) ASSERT_TRUE(key.RemoveRow(rows[static_cast<size_t>(i)], "pn"));
    for (int i = 0; i < count; i += 2) EXPECT_EQ(key.Find("V" + std::to_string(i)), nullptr) << i;
    std::vector<CTXmlBase*> added;
    for (int i = 0; i < count; ++i) {
      added.push_back(Row("W" + std::to_string(i)));
      ASSERT_TRUE(key.Insert(added.back()));
    }
    for (int i = 0; i < count; i += 4) {
      CTXmlBase* again = Row("V" + std::to_string(i));
      ASSERT_TRUE(key.Insert(again));
      rows[static_cast<size_t>(i)] = again;
    }
    int expected = count;
    for (int i = 0; i < count; ++i) {
      const bool in = i % 2 != 0 || i % 4 == 0;
      expected += in ? 1 : 0;
      EXPECT_EQ(key.Find("V" + std::to_string(i)), in ? rows[static_cast<size_t>(i)] : nullptr) << i;
      EXPECT_EQ(key.Find("W" + std::to_string(i)), added[static_cast<size_t>(i)]) << i;
      EXPECT_FALSE(key.Insert(Row("W" + std::to_string(i)))) << i;  // taken: the first row stays
    }
    EXPECT_EQ(key.GetCount(), expected);
    CRowList all;
    EXPECT_EQ(key.GetAllRows(all), expected);
  }
}

TEST_F(KeyTest, NonUniqueKeyTakesOutOneRowOfAValue) {
  CTKey key;
  OnPartNumber(key, false);
  CTXmlBase* a = Row("P");
  CTXmlBase* b = Row("P");
  CTXmlBase* c = Row("P");
  CTXmlBase* other = Row("Q");
  for (CTXmlBase* row : {a, b, c, other}) ASSERT_TRUE(key.Insert(row));
  CRowList out;
  EXPECT_TRUE(key.RemoveRow(b, "pn"));   // one in the middle
  EXPECT_EQ(key.FindAll("P", out), 2);
  EXPECT_EQ(out, (CRowList{a, c}));
  EXPECT_TRUE(key.RemoveRow(a, "pn"));   // the first: the next one takes its place
  EXPECT_EQ(key.Find("P"), c);
  EXPECT_FALSE(key.RemoveRow(a, "pn"));
  EXPECT_TRUE(key.RemoveRow(c, "pn"));   // the last row of the value
  EXPECT_EQ(key.Find("P"), nullptr);
  EXPECT_EQ(key.GetCount(), 1);
  EXPECT_EQ(key.GetAllRows(out), 1);
  EXPECT_EQ(out.front(), other);
}

}  // namespace
