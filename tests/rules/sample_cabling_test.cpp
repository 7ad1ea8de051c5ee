// The sample solution's cabling programs on the sample catalog: they compile
// without errors; "Connect.txt" keeps Y cords out and prefers the cords a
// device brings; Auto Connect with the shipped choices feeds every supply of
// a rack (the two supplies of a device from two PDUs, vertical PDUs added in
// the side pockets where the rack's own do not reach), cables every server's
// console through an adapter into a switch port, one network port of every
// server and storage unit, the storage's fibre-channel host ports; a console
// switch the program adds but cannot place is neither cabled nor kept; "only
// existing power devices" adds nothing, and no power choice lays no power.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cabling_fixture.h"
#include "catalog/tplug_element.h"
#include "model/component_registry.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/plug_element.h"
#include "rules/rule_files.h"
#include "rules/rule_program.h"

namespace {

class SampleCabling : public cablingtest::CCablingFixture {
 protected:
  void SetUp() override {
    CCablingFixture::SetUp();
    rack_ = AppendRack();
    pdu_ = Mount(*rack_, "PDU1U");
    for (int i = 0; i < 4; ++i) servers_.push_back(Mount(*rack_, "S1U"));
    storage_ = Mount(*rack_, "ST2U");
    ethernet_ = Mount(*rack_, "SW48");
    fibre_ = Mount(*rack_, "FC24");
    console_ = Mount(*rack_, "KVM16");
    ASSERT_NE(console_, nullptr);
  }
  /// The devices of the rack that take power, and their free inputs.
  std::vector<std::string> UnfedSupplies() const {
    std::vector<std::string> unfed;
    std::vector<IComponent*> inside;
    rack_->CollectDescendants(inside, -1, -1);
    for (const IComponent* c : inside) {
      if (c->IsA("POWER_DEVICE", false)) continue;
      std::vector<CDeviceConnector*> free;
      c->GetFreeConnectorsOfType(free, "POWER_IN", false);
      for (const CDeviceConnector* k : free) unfed.push_back(c->GetCatalogGid() + ":" + k->GetGid());
    }
    return unfed;
  }
  std::vector<const IComponent*> Partners(const IComponent* c, const std::string& type) const {
    return enginetest::Partners(*configuration_, c, type);
  }
  int PowerDevices() const {
    std::vector<IComponent*> inside;
    rack_->CollectDescendants(inside, -1, -1);
    return static_cast<int>(std::count_if(inside.begin(), inside.end(),
                                          [](const IComponent* c) { return c->IsA("POWER_DEVICE", false); }));
  }

  IComponent* rack_ = nullptr;
  IComponent* pdu_ = nullptr;
  std::vector<IComponent*> servers_;
  IComponent* storage_ = nullptr;
  IComponent* ethernet_ = nullptr;
  IComponent* fibre_ = nullptr;
  IComponent* console_ = nullptr;
};

TEST_F(SampleCabling, EveryProgramCompiles) {
  for (rules::RuleOwner owner : {rules::RuleOwner::kAutoConnector, rules::RuleOwner::kRuleManager}) {
    for (const auto& program : rules::LoadRulePrograms(owner, app_.GetAppDirectory(), "GeneralPurpose\\",
                                                       &app_.Prompt(), &app_.GetLog())) {
      SCOPED_TRACE(program->GetFileName());
      EXPECT_EQ(program->GetCompileErrorCount(), 0u);
      EXPECT_GT(program->GetTokenCount(), 1u);
    }
  }
  EXPECT_TRUE(app_.Prompt().shown().empty());
}

TEST_F(SampleCabling, TheConnectProgramPrefersTheIncludedCordsAndNoYCords) {
  const auto records = Candidates(servers_.front(), "POWER_IN", pdu_, "POWER_OUT");
  ASSERT_FALSE(records.empty());
  for (const auto& r : records) {
    for (const auto& item : r->GetMiddle()) {
      EXPECT_NE(item->GetCable()->GetGid(), "ADP_PWR_SPLIT");
      EXPECT_NE(item->GetCable()->GetGid(), "CBL_PWR_C13_2M");  // the server brings two of these
    }
  }
}

TEST_F(SampleCabling, AutoConnectWithTheShippedChoicesCablesTheRack) {
  ASSERT_EQ(configuration_->AutoConnect(false, false), 7);
  EXPECT_TRUE(UnfedSupplies().empty()) << ::testing::PrintToString(UnfedSupplies());
  EXPECT_GT(PowerDevices(), 1);  // the rack's own PDU cannot take two supplies of a device
  EXPECT_EQ(Partners(console_, "POWER_CONNECTION").size(), 1u);  // it has one supply
  for (IComponent* device : {servers_[0], servers_[1], servers_[2], servers_[3], storage_, fibre_}) {
    SCOPED_TRACE(device->GetCatalogGid());
    const auto feeds = Partners(device, "POWER_CONNECTION");
    ASSERT_EQ(feeds.size(), 2u);
    EXPECT_NE(feeds[0], feeds[1]);  // redundant: two PDUs
  }
  for (IComponent* server : servers_) {
    SCOPED_TRACE(server->GetRuntimeId());
    EXPECT_EQ(Partners(server, "CONSOLE_CONNECTION"), (std::vector<const IComponent*>{console_, console_}));
    EXPECT_EQ(Partners(server, "NETWORK_CONNECTION"), std::vector<const IComponent*>{ethernet_});
  }
  EXPECT_EQ(Partners(storage_, "NETWORK_CONNECTION"), std::vector<const IComponent*>{ethernet_});
  EXPECT_EQ(Partners(storage_, "FC_CONNECTION"), (std::vector<const IComponent*>{fibre_, fibre_}));
  EXPECT_EQ(engines_.log, (modeltest::CCallLog{"ShowValidationReport"}));
  EXPECT_TRUE(app_.Prompt().shown().empty()) << app_.Prompt().shown().front().text;  // no compile error on the way
}

TEST_F(SampleCabling, OnlyExistingPowerDevicesAddsNone) {
  app_.GetIni().SetSolutionSetting("USER_EXISTING_POWER", "USE_EXISTING_PD");
  configuration_->ResetRuleEngines();
  ASSERT_EQ(configuration_->AutoConnect(false, false), 7);
  EXPECT_EQ(PowerDevices(), 1);
  // One PDU: one supply of each redundant device stays unfed.
  EXPECT_EQ(UnfedSupplies().size(), 6u) << ::testing::PrintToString(UnfedSupplies());
}

TEST_F(SampleCabling, ASwitchThatFindsNoPlaceIsNeitherCabledNorKept) {
  // The rule manager's stand-in places nothing: the switch the program adds
  // stays without a place, and goes when the run is over.
  configuration_->DestroyComponent(console_, true);
  const std::size_t before = ComponentRegistry::Size();
  ASSERT_EQ(configuration_->AutoConnect(false, false), 7);
  for (IComponent* server : servers_) EXPECT_TRUE(Partners(server, "CONSOLE_CONNECTION").empty());
  EXPECT_EQ(configuration_->GetDiscardedCount(), 1u);
  configuration_->DeleteDiscardedComponents();
  EXPECT_EQ(ComponentRegistry::Size(), before + 2);  // the two vertical PDUs added for the second supplies
}

TEST_F(SampleCabling, NoPowerChoiceLaysNoPower) {
  app_.GetIni().SetSolutionSetting("POWER_CONNECTION", "NO_POWER");
  app_.GetIni().SetSolutionSetting("REDUNDANCY", "NO_REDUNDANT");
  configuration_->ResetRuleEngines();
  ASSERT_EQ(configuration_->AutoConnect(false, false), 7);
  for (IComponent* server : servers_) EXPECT_TRUE(Partners(server, "POWER_CONNECTION").empty());
  EXPECT_FALSE(Partners(servers_[0], "NETWORK_CONNECTION").empty());
}

}  // namespace
