// The process-wide registry of run-time identifiers: components get the lowest
// free id from 0, a freed id is the next one handed out, a restored id keeps
// its object and moves the one that held it to a fresh id, looking up or
// giving back an unknown id changes nothing, a component that fails to build
// leaves nothing registered, and registration holds under threads. Faults
// caught: look-ups that insert empty entries (which then count as taken), two
// live components sharing an id, leaks of a half-built component.
#include "model/component_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "catalog/xml_exception.h"
#include "model_fixture.h"

namespace {

using modeltest::Row;

class RegistryTest : public modeltest::CSmallCatalog {
 protected:
  void SetUp() override {
    CSmallCatalog::SetUp();
    STables t;
    t.components = {Row({{"gid", "P"}, {"h", "44.45"}, {"w", "482.6"}}),
                    // "posw" is declared as text: reading it as a number throws.
                    Row({{"gid", "BROKEN"}, {"w", "10"}, {"posw", "5"}})};
    Load(t);
  }
};

TEST_F(RegistryTest, LowestFreeIdsAreHandedOutAndReused) {
  auto a = Make("P");
  auto b = Make("P");
  auto c = Make("P");
  EXPECT_EQ(a->GetRuntimeId(), 0);
  EXPECT_EQ(b->GetRuntimeId(), 1);
  EXPECT_EQ(c->GetRuntimeId(), 2);
  EXPECT_EQ(ComponentRegistry::Find(1), b.get());
  b.reset();
  EXPECT_EQ(ComponentRegistry::Find(1), nullptr);
  auto d = Make("P");
  EXPECT_EQ(d->GetRuntimeId(), 1);
  auto e = Make("P");
  EXPECT_EQ(e->GetRuntimeId(), 3);
  EXPECT_EQ(ComponentRegistry::Ids(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RegistryTest, UnknownIdsAreNeitherFoundNorAdded) {
  auto a = Make("P");
  EXPECT_EQ(ComponentRegistry::Find(7), nullptr);
  EXPECT_FALSE(UnregisterComponentRuntimeId(a.get(), 7));
  EXPECT_FALSE(UnregisterComponentRuntimeId(nullptr, 0));  // not the holder of 0
  EXPECT_EQ(ComponentRegistry::Size(), 1u);
  auto b = Make("P");
  EXPECT_EQ(b->GetRuntimeId(), 1);  // 7 was never taken, 1 is the lowest free
}

TEST_F(RegistryTest, ARestoredIdKeepsItsObjectAndMovesTheHolder) {
  auto a = Make("P");  // 0
  auto b = Make("P");  // 1
  auto c = Make("P");  // 2
  // A file restores c under the id that a holds.
  c->SetRuntimeId(0);
  EXPECT_EQ(c->GetRuntimeId(), 0);
  EXPECT_EQ(ComponentRegistry::Find(0), c.get());
  EXPECT_EQ(a->GetRuntimeId(), 2);  // the lowest id free once c gave 2 back
  EXPECT_EQ(ComponentRegistry::Find(2), a.get());
  EXPECT_EQ(ComponentRegistry::Size(), 3u);
  // An id far beyond the others, then renumbering from the registry.
  b->SetRuntimeId(1000);
  EXPECT_EQ(ComponentRegistry::Find(1000), b.get());
  auto d = Make("P");
  EXPECT_EQ(d->GetRuntimeId(), 1);
  EXPECT_TRUE(RegisterComponentRuntimeId(b.get()));
  EXPECT_EQ(b->GetRuntimeId(), 3);
  EXPECT_EQ(ComponentRegistry::Find(1000), nullptr);
  // Setting the own id again keeps everything as it is.
  d->SetRuntimeId(1);
  EXPECT_EQ(ComponentRegistry::Ids(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RegistryTest, IdsFarBeyondAndIdsClimbingPastThemStayFound) {
  // Ids restored beyond the handed-out ones, one near and one far, then
  // enough new components that the ids handed out climb past the near one:
  // each keeps its component and registration, and the count and the ids in
  // ascending order hold throughout.
  std::vector<std::unique_ptr<IComponent>> made;
  for (int i = 0; i < 3; ++i) made.push_back(Make("P"));
  constexpr int kNear = 100;
  constexpr int kFar = 1 << 28;
  made[1]->SetRuntimeId(kNear);
  made[2]->SetRuntimeId(kFar);
  const std::uint64_t nearSerial = ComponentRegistry::SerialOf(kNear);
  const std::uint64_t farSerial = ComponentRegistry::SerialOf(kFar);
  EXPECT_NE(nearSerial, 0u);
  EXPECT_NE(farSerial, 0u);
  EXPECT_EQ(ComponentRegistry::Ids(), (std::vector<int>{0, kNear, kFar}));
  for (int i = 0; i < 150; ++i) made.push_back(Make("P"));
  std::vector<int> expected;
  for (int id = 0; id <= 151; ++id) expected.push_back(id);
  expected.push_back(kFar);
  EXPECT_EQ(ComponentRegistry::Ids(), expected);
  EXPECT_EQ(ComponentRegistry::Size(), expected.size());
  EXPECT_EQ(ComponentRegistry::Find(kNear), made[1].get());
  EXPECT_EQ(ComponentRegistry::Find(kNear, nearSerial), made[1].get());
  EXPECT_EQ(ComponentRegistry::Find(kFar, farSerial), made[2].get());
  EXPECT_EQ(made.back()->GetRuntimeId(), 151);
  made[2].reset();
  made[1].reset();
  EXPECT_EQ(ComponentRegistry::Find(kFar), nullptr);
  EXPECT_EQ(ComponentRegistry::Find(kNear, nearSerial), nullptr);
  EXPECT_EQ(ComponentRegistry::SerialOf(kNear), 0u);
  EXPECT_EQ(ComponentRegistry::Size(), expected.size() - 2);
  made.push_back(Make("P"));
  EXPECT_EQ(made.back()->GetRuntimeId(), kNear);  // the lowest free again
  EXPECT_NE(ComponentRegistry::SerialOf(kNear), nearSerial);
}

TEST_F(RegistryTest, AComponentThatFailsToBuildLeavesNothingRegistered) {
  auto a = Make("P");
  const CTBase* broken = db_->GetTBase("BROKEN");
  ASSERT_NE(broken, nullptr);
  EXPECT_THROW(modeltest::Make(broken), CTXmlException);
  EXPECT_EQ(ComponentRegistry::Ids(), (std::vector<int>{0}));
  EXPECT_EQ(Make("P")->GetRuntimeId(), 1);
}

TEST_F(RegistryTest, ThreadsRegisterDistinctIds) {
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::vector<std::unique_ptr<IComponent>>> made(kThreads);
  std::vector<std::thread> threads;
  const CTBase* row = db_->GetTBase("P");
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, row, t] {
      for (int i = 0; i < kEach; ++i) {
        made[t].push_back(modeltest::Make(row));
        if (i % 3 == 0) made[t].erase(made[t].begin());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<int> ids;
  for (const auto& list : made) {
    for (const auto& c : list) {
      ids.push_back(c->GetRuntimeId());
      EXPECT_EQ(ComponentRegistry::Find(c->GetRuntimeId()), c.get());
    }
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(ComponentRegistry::Size(), ids.size());
}

}  // namespace
