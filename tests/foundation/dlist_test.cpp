// The list templates NODE, DLIST, DLISTITER and BITS: links and their range,
// records found by index from either end, appends that copy, removal that
// destroys every record exactly once, deep copies, allocation failure turned
// into ERR -3 without a leak, iteration to the end and over an empty list, and
// the 32-bit view that rejects bit 32.
#include "foundation/bits.h"
#include "foundation/dlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace {

// A record that counts the live copies and can be told to fail allocation.
struct Counted {
  static inline int live = 0;
  static inline bool failNext = false;

  Counted() : Counted(0) {}
  explicit Counted(int v) : value(v) {
    if (failNext) throw std::bad_alloc();
    ++live;
  }
  Counted(const Counted& other) : value(other.value) {
    if (failNext) throw std::bad_alloc();
    ++live;
  }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  int value;
};

class CountedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counted::live = 0;
    Counted::failNext = false;
  }
  void TearDown() override {
    Counted::failNext = false;
    EXPECT_EQ(Counted::live, 0) << "a record leaked or was destroyed twice";
  }
};

DLIST<int> ListOf(std::initializer_list<int> values) {
  DLIST<int> list;
  for (int v : values) list.Add(v);
  return list;
}

template <class E, class F>
int ThrownErr(F&& f) {
  try {
    f();
  } catch (E e) {
    return static_cast<int>(e);
  }
  return 0;
}

TEST(Node, LinksStartNullAndStayInRange) {
  NODE node(3);
  NODE other(1);
  EXPECT_EQ(node.GetLinkCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(node.GetLink(i), nullptr);
  node.SetLink(2, &other);
  EXPECT_EQ(node.GetLink(2), &other);
  EXPECT_EQ(ThrownErr<NODE::ERR>([&] { node.SetLink(3, &other); }), -2);
  EXPECT_EQ(ThrownErr<NODE::ERR>([&] { node.GetLink(-1); }), -2);
  EXPECT_EQ(ThrownErr<NODE::ERR>([] { NODE bad(-1); }), -2);
}

TEST(Node, CloneHasAsManyEmptyLinks) {
  NODE node(2);
  node.SetLink(0, &node);
  const auto clone = node.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetLinkCount(), 2);
  EXPECT_EQ(clone->GetLink(0), nullptr);
}

TEST(DList, GetAtFindsEveryIndexOfFiveAndRejectsTheRest) {
  DLIST<int> list = ListOf({10, 11, 12, 13, 14});
  ASSERT_EQ(list.GetCount(), 5u);
  // Indices past the middle are reached backwards from the head, the others
  // forwards; both must land on the same records as a plain walk.
  for (std::uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.GetAt(i), static_cast<int>(10 + i));
  }
  EXPECT_EQ(list.GetTail(), 14);
  for (std::uint32_t bad : {5u, 6u, std::numeric_limits<std::uint32_t>::max()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ThrownErr<DLIST<int>::ERR>([&] { list.GetAt(bad); }), -2);
  }
}

TEST(DList, EmptyListRejectsEveryAccess) {
  DLIST<int> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(ThrownErr<DLIST<int>::ERR>([&] { list.GetAt(0); }), -2);
  EXPECT_EQ(ThrownErr<DLIST<int>::ERR>([&] { list.GetTail(); }), -2);
  list.RemoveAll();  // nothing to do, nothing thrown
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST(DList, AddStoresACopyAtTheEnd) {
  DLIST<std::string> list;
  std::string text = "first";
  list.Add(text);
  text = "changed";
  list.AddNew();
  list.GetTail() = "second";
  list.Add("third");
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetAt(0), "first");
  EXPECT_EQ(list.GetAt(1), "second");
  EXPECT_EQ(list.GetAt(2), "third");
}

TEST_F(CountedTest, ConstructorWithCountMakesDefaultRecordsThatRemoveAllDestroys) {
  DLIST<Counted> list(3);
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Counted::live, 3);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(list.GetAt(i).value, 0);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(ThrownErr<DLIST<Counted>::ERR>([&] { list.GetAt(0); }), -2);
  list.Add(Counted(7));  // a list emptied is usable again
  EXPECT_EQ(list.GetTail().value, 7);
}

TEST_F(CountedTest, DestructorDestroysEveryRecord) {
  {
    DLIST<Counted> list;
    for (int i = 0; i < 4; ++i) list.Add(Counted(i));
    EXPECT_EQ(Counted::live, 4);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST_F(CountedTest, CopiesAreDeepAndMovesLeaveTheSourceEmpty) {
  DLIST<Counted> original;
  for (int i = 0; i < 3; ++i) original.Add(Counted(i));

  DLIST<Counted> copy(original);
  copy.GetAt(1).value = 100;
  EXPECT_EQ(original.GetAt(1).value, 1);
  EXPECT_EQ(Counted::live, 6);

  DLIST<Counted> assigned;
  assigned.Add(Counted(9));
  assigned = original;
  EXPECT_EQ(assigned.GetCount(), 3u);
  EXPECT_EQ(assigned.GetTail().value, 2);
  assigned = assigned;  // self-assignment keeps the records
  EXPECT_EQ(assigned.GetCount(), 3u);

  DLIST<Counted> moved(std::move(copy));
  EXPECT_EQ(moved.GetAt(1).value, 100);
  EXPECT_TRUE(copy.IsEmpty());  // NOLINT: checking the moved-from state on purpose
  moved = std::move(assigned);
  EXPECT_EQ(moved.GetAt(1).value, 1);
  EXPECT_EQ(Counted::live, 6);
  copy.Add(Counted(5));  // a moved-from list is a usable empty list
  EXPECT_EQ(copy.GetCount(), 1u);
}

TEST_F(CountedTest, AllocationFailureThrowsMinus3AndKeepsTheList) {
  DLIST<Counted> list;
  list.Add(Counted(1));
  Counted::failNext = true;
  EXPECT_EQ(ThrownErr<DLIST<Counted>::ERR>([&] { list.AddNew(); }), -3);
  Counted::failNext = false;
  const Counted two(2);
  Counted::failNext = true;
  EXPECT_EQ(ThrownErr<DLIST<Counted>::ERR>([&] { list.Add(two); }), -3);
  Counted::failNext = false;
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetTail().value, 1);
  list.Add(two);
  EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(CountedTest, FailedCopyOrCountedConstructionLeaksNothing) {
  DLIST<Counted> source;
  for (int i = 0; i < 3; ++i) source.Add(Counted(i));
  DLIST<Counted> target;
  target.Add(Counted(42));
  Counted::failNext = true;
  EXPECT_EQ(ThrownErr<DLIST<Counted>::ERR>([&] { target = source; }), -3);
  EXPECT_EQ(ThrownErr<DLIST<Counted>::ERR>([&] { DLIST<Counted> made(4); }), -3);
  Counted::failNext = false;
  ASSERT_EQ(target.GetCount(), 1u);  // the failed assignment left it as it was
  EXPECT_EQ(target.GetTail().value, 42);
}

TEST(DListIter, WalksEveryRecordAndStopsOnTheLast) {
  DLIST<int> list = ListOf({1, 2, 3});
  DLISTITER<int> it(list);
  EXPECT_FALSE(it.IsEnd());
  std::string seen;
  for (it.First(); !it.IsEnd(); it.Next()) seen += std::to_string(it.Current());
  EXPECT_EQ(seen, "123");
  // Past the end the position stays on the last record.
  EXPECT_EQ(it.Current(), 3);
  it.Next();
  EXPECT_TRUE(it.IsEnd());
  EXPECT_EQ(it.Current(), 3);
  EXPECT_EQ(it.First(), 1);
  EXPECT_FALSE(it.IsEnd());
  it.Current() = 10;  // the iterator hands out the list's own record
  EXPECT_EQ(list.GetAt(0), 10);
}

TEST(DListIter, EmptyListIsAtTheEndAndHandsOutNoRecord) {
  DLIST<int> list;
  DLISTITER<int> it(list);
  EXPECT_TRUE(it.IsEnd());
  EXPECT_EQ(ThrownErr<DLISTITER<int>::ERR>([&] { it.Current(); }), -2);
  // First only sets the end flag, so the usual loop visits nothing.
  int visited = 0;
  EXPECT_NO_THROW(for (it.First(); !it.IsEnd(); it.Next()) ++visited);
  EXPECT_EQ(visited, 0);
  EXPECT_TRUE(it.IsEnd());
  EXPECT_EQ(ThrownErr<DLISTITER<int>::ERR>([&] { it.Current(); }), -2);
  it.Next();
  EXPECT_TRUE(it.IsEnd());
}

TEST(DListIter, ListEmptiedUnderTheIteratorThrowsInsteadOfReadingFreedRecords) {
  DLIST<int> list = ListOf({1, 2});
  DLISTITER<int> it(list);
  it.Next();
  list.RemoveAll();
  EXPECT_EQ(ThrownErr<DLISTITER<int>::ERR>([&] { it.Current(); }), -2);
  EXPECT_NO_THROW(it.First());  // a new walk over the emptied list ends at once
  EXPECT_TRUE(it.IsEnd());
}

TEST(Bits, SetClearAndTestEachEndOfTheWord) {
  struct Case {
    int bit;
    std::uint32_t mask;
  };
  for (const Case& c : {Case{0, 0x1u}, Case{5, 0x20u}, Case{31, 0x80000000u}}) {
    SCOPED_TRACE(c.bit);
    std::uint32_t word = 0;
    BITS<> bits(&word);
    EXPECT_EQ(bits.Test(c.bit), 0);
    bits.Set(c.bit);
    EXPECT_EQ(word, c.mask);
    EXPECT_EQ(bits.Test(c.bit), 1);
    word = 0xFFFFFFFFu;
    bits.Clear(c.bit);
    EXPECT_EQ(word, ~c.mask);
    EXPECT_EQ(bits.Test(c.bit), 0);
  }
}

TEST(Bits, SetAndClearChainOnTheView) {
  std::uint32_t word = 0;
  BITS<std::uint32_t>(&word).Set(1).Set(3).Clear(1).Set(9);
  EXPECT_EQ(word, 0x208u);
}

TEST(Bits, BitOutsideTheWordThrowsAndLeavesItUnchanged) {
  for (int bad : {32, 33, -1, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(bad);
    std::uint32_t word = 0x12345678u;
    BITS<> bits(&word);
    EXPECT_EQ(ThrownErr<BITS<>::ERR>([&] { bits.Set(bad); }), -2);
    EXPECT_EQ(ThrownErr<BITS<>::ERR>([&] { bits.Clear(bad); }), -2);
    EXPECT_EQ(ThrownErr<BITS<>::ERR>([&] { bits.Test(bad); }), -2);
    EXPECT_EQ(word, 0x12345678u);
  }
}

}  // namespace
