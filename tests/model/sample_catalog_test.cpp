// The shipped sample catalog as placed components: every row makes a usable
// component, containers carry a weight capacity, drawn rows have readable
// pictures, racks put their compartments into their own columns (the roof
// compartment with its built-in fan), servers fill their slots, and a rack
// built from the sample shows the location texts the reports print. Faults
// caught: compartments that land in the wrong column or are dropped, a
// container that refuses everything for want of a capacity, paths with the
// names of compartments in them.
#include <gtest/gtest.h>

#include "catalog/tcontainer.h"
#include "catalog/xml_db.h"
#include "model/component_registry.h"
#include "model/space_list.h"
#include "model_fixture.h"

namespace {

using modeltest::Held;
using modeltest::Mount;

class SampleCatalog : public modeltest::CSampleCatalog {
 protected:
  /// Every component row of the catalog.
  std::vector<const CTComponent*> ComponentRows() const {
    std::vector<const CTComponent*> rows;
    for (const CTXmlDb* table : db_->GetTablesInLoadOrder()) {
      if (table->GetRows() == nullptr) continue;
      for (const CTXmlBase* row : *table->GetRows()) {
        if (const auto* c = dynamic_cast<const CTComponent*>(row)) rows.push_back(c);
      }
    }
    return rows;
  }
};

TEST_F(SampleCatalog, EveryRowMakesAUsableComponent) {
  const std::vector<const CTComponent*> rows = ComponentRows();
  ASSERT_GT(rows.size(), 30u);
  for (const CTComponent* row : rows) {
    SCOPED_TRACE(row->GetGid());
    std::unique_ptr<IComponent> c = modeltest::Make(row);
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->GetRuntimeId(), 0);
    EXPECT_NE(c->GetStatusExt(), 0);
    EXPECT_NE(c->GetStatusInt(), 0);
    EXPECT_GT(c->GetHeight(), 0.0f);
    if (dynamic_cast<const CTContainer*>(row) != nullptr) {
      EXPECT_GT(c->ReadWeightCapacity(), 0.0f) << "a container without capacity refuses every child";
    }
    if (row->GetValue("isdrwbl") == "true") {
      EXPECT_NE(document_.LoadBitmapFile(row->GetBitmapName(CTComponent::kUpright)), nullptr);
    }
    const CTEmptySpace* space = row->GetEmptySpace();
    EXPECT_EQ(c->GetSpaceList() != nullptr, space != nullptr);
  }
  EXPECT_EQ(ComponentRegistry::Size(), 0u);
}

TEST_F(SampleCatalog, EveryRowCarriesItsOrderData) {
  for (const CTComponent* row : ComponentRows()) {
    SCOPED_TRACE(row->GetGid());
    const std::string wwpn = row->GetValue("wwpn");
    EXPECT_FALSE(wwpn.empty());
    if (row->IsOfType("COMPARTMENT")) {
      EXPECT_EQ(wwpn, "NOORDER") << "sold with its holder";
    }
    EXPECT_FALSE(row->GetValue("cmptyp").empty());
    EXPECT_TRUE(row->GetValue("mnt") == "true" || row->GetValue("mnt") == "false");
    // Each attribute says something or says so: a missing one would make a
    // part of an empty value.
    for (const char* field : {"pwrsup", "proc", "sltqty", "ndor", "pwrlvl"}) EXPECT_TRUE(row->HasField(field)) << field;
  }
}

TEST_F(SampleCatalog, RacksPutTheirCompartmentsIntoTheirColumns) {
  struct Case {
    const char* rack;
    std::vector<std::pair<const char*, float>> compartments;  // gid, offset W
  };
  const Case cases[] = {
      {"R42", {{"R42_SIDE_L", 0.0f}, {"R42_EIA", 58.0f}, {"R42_SIDE_R", 540.6f}}},
      {"R42E", {{"R42_SIDE_L", 0.0f}, {"R42_EIA", 58.0f}, {"R42_SIDE_R", 540.6f}, {"R42E_ROOF", 0.0f}}},
      {"R25", {{"R25_EIA", 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rack);
    auto rack = Make(c.rack);
    const std::vector<IComponent*> held = rack->GetObjectList();
    ASSERT_EQ(held.size(), c.compartments.size());
    for (const auto& [gid, offsetW] : c.compartments) {
      const IComponent* compartment = Held(*rack, std::string("GID_") + gid);
      ASSERT_NE(compartment, nullptr) << gid;
      EXPECT_NEAR(compartment->GetOffsetW(), offsetW, 1e-3f) << gid;
      EXPECT_EQ(compartment->GetParent(), rack.get());
    }
  }
  // The roof compartment sits above the 19-inch space and holds its fan.
  auto enterprise = Make("R42E");
  const IComponent* roof = Held(*enterprise, "GID_R42E_ROOF");
  ASSERT_NE(roof, nullptr);
  EXPECT_FLOAT_EQ(roof->GetOffsetH(), 1866.9f);
  ASSERT_EQ(roof->GetObjectList().size(), 1u);
  EXPECT_TRUE(roof->GetObjectList().front()->IsA("ROOF_UNIT", false));
  EXPECT_FLOAT_EQ(roof->GetObjectList().front()->GetOffsetW(), 159.0f);  // centred in the roof
  // A rack made without contents has no compartments, hence no fan.
  const auto* row = dynamic_cast<const CTContainer*>(db_->GetTBase("R42E"));
  ASSERT_NE(row, nullptr);
  auto empty = std::unique_ptr<IComponent>(row->CreateEmptyComponent());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->GetObjectList().empty());
}

TEST_F(SampleCatalog, ServersHoldTheirSlotsInOrder) {
  auto server = Make("S4U");
  std::vector<IComponent*> slots;
  server->GetBoardContainers(slots);
  ASSERT_EQ(slots.size(), 8u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slots[i]->GetDescription(), "Slot " + std::to_string(i + 1));
    EXPECT_NEAR(slots[i]->GetOffsetW(), 20.32f * static_cast<float>(i), 1e-3f);
  }
  EXPECT_FLOAT_EQ(server->GetHeight(), 175.0f);  // the slots stay inside the server
  EXPECT_TRUE(Make("S1U")->GetObjectList().empty());
}

class SampleRack : public SampleCatalog {
 protected:
  void SetUp() override {
    SampleCatalog::SetUp();
    auto a = Make("R42");
    ASSERT_EQ(suite_.AddChild(a.get()), 0);
    rackA_ = a.release();
    auto b = Make("R42E");
    ASSERT_EQ(suite_.AddChild(b.get()), 0);
    rackB_ = b.release();
    eia_ = Held(*rackA_, "EIASPACE");
    ASSERT_NE(eia_, nullptr);
  }
  IComponent* Mounted(CVisualObject& holder, std::string_view gid) {
    const auto [result, c] = Mount(*this, holder, gid);
    EXPECT_EQ(result, 0) << gid;
    return c;
  }

  modeltest::CTestArea suite_{&services_};
  IComponent* rackA_ = nullptr;
  IComponent* rackB_ = nullptr;
  IComponent* eia_ = nullptr;
};

TEST_F(SampleRack, LocationsNameTheRackTheUnitsAndTheSlot) {
  IComponent* s2u = Mounted(*eia_, "S2U");
  IComponent* chassis = Mounted(*eia_, "CH2U");
  IComponent* shelf = Mounted(*eia_, "SHELF1U");
  IComponent* s4u = Mounted(*eia_, "S4U");
  ASSERT_TRUE(s2u && chassis && shelf && s4u);
  IComponent* node = Mounted(*chassis, "NODE1U");
  IComponent* tape = Mounted(*shelf, "TAPE1");
  std::vector<IComponent*> slots;
  s4u->GetBoardContainers(slots);
  ASSERT_EQ(slots.size(), 8u);
  IComponent* gpu = Mounted(*slots[0], "GPU2");
  IComponent* nic = Mounted(*slots[7], "NIC2");
  IComponent* left = Mounted(*Held(*rackA_, "GID_R42_SIDE_L"), "PDUV");
  IComponent* right = Mounted(*Held(*rackA_, "GID_R42_SIDE_R"), "PDUV");
  const IComponent* fan = Held(*Held(*rackB_, "GID_R42E_ROOF"), "ROOF_UNIT");
  ASSERT_TRUE(node && tape && gpu && nic && left && right && fan);

  struct Case {
    const char* label;
    const CVisualObject* object;
    const char* location;
  };
  const Case cases[] = {
      {"a rack of the suite", rackA_, ""},
      {"its EIA compartment", eia_, "A"},
      {"a 2U server from the bottom", s2u, "A\\U1-2"},
      {"the chassis above it", chassis, "A\\U3-4"},
      {"a node in the chassis", node, "A\\U3-4\\Bay 1 front"},
      {"a device on the shelf", tape, "A\\U5\\Shelf"},
      {"a card over two slots", gpu, "A\\U6-9\\Slot 1-Slot 2"},
      {"a card in the last slot", nic, "A\\U6-9\\Slot 8"},
      {"a power strip in the left pocket", left, "A\\P1\\Side L"},
      {"a power strip in the right pocket", right, "A\\P1\\Side R"},
      {"the built-in fan of rack B", fan, "B\\Roof"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.object->GetLocation(), c.location);
  }
}

}  // namespace
