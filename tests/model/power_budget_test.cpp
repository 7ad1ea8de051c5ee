// The power budget: the load through a power device with each fed component
// counted once, what a device can still deliver given the devices upstream
// of it, whether it can take one more consumer (a power device's own load
// added only when it is not yet in the chain), and power connections made
// only when the pairing test passes: independent feeds for redundancy type 4
// on both sides, enough inputs for every component of the supplier's chain
// otherwise. Faults caught: a consumer counted once per connection, a load
// counted twice, the auto-connector asked about a pair that cannot be fed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "search_fixture.h"

namespace {

class PowerBudget : public searchtest::CSearchCatalog {
 protected:
  modeltest::CStubAutoConnector& Finder() {
    return dynamic_cast<modeltest::CStubAutoConnector&>(*configuration_->GetAutoConnector());
  }
  int AskedToConnect() const {
    int asked = 0;
    for (const std::string& entry : engines_.log) asked += entry == "ConnectComponents" ? 1 : 0;
    return asked;
  }
  CConfiguration& Config() { return *configuration_; }
};

TEST_F(PowerBudget, LoadsAndWhatADeviceCanStillDeliver) {
  IComponent* ups = Keep("UPS");
  IComponent* pdu = Keep("PDU");
  // Nothing connected: no load, the full capacity.
  EXPECT_FLOAT_EQ(Config().GetPowerLoad(pdu), 0.0f);
  EXPECT_FLOAT_EQ(Config().GetAvailablePower(pdu), 4000.0f);
  EXPECT_FLOAT_EQ(Config().GetAvailableCurrent(pdu, 200), 16.0f);

  // The PDU carries 1,000 W: a server on both its supplies and two single
  // ones. The UPS carries the PDU and two servers of 1,750 W: 4,500 W.
  IComponent* dual = Keep("SRV2");
  ASSERT_TRUE(Link(*ups, "UPS_O1", *pdu, "PDU_IN"));
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *dual, "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O2", *dual, "SRV_IN2"));
  EXPECT_FLOAT_EQ(Config().GetPowerLoad(pdu), 500.0f) << "a consumer reached twice counts once";
  ASSERT_TRUE(Link(*pdu, "PDU_O3", *Keep("SRV"), "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O4", *Keep("SRV"), "SRV_IN1"));
  ASSERT_TRUE(Link(*ups, "UPS_O2", *Keep("BIG"), "SRV_IN1"));
  ASSERT_TRUE(Link(*ups, "UPS_O3", *Keep("BIG"), "SRV_IN1"));
  EXPECT_FLOAT_EQ(Config().GetPowerLoad(pdu), 1000.0f);
  EXPECT_FLOAT_EQ(Config().GetPowerLoad(ups), 4500.0f);
  // min(4,000, 5,000 - 4,500 + 1,000)
  EXPECT_FLOAT_EQ(Config().GetAvailablePower(pdu), 1500.0f);
  EXPECT_FLOAT_EQ(Config().GetAvailablePower(ups), 5000.0f);
  // Currents at 200 V: 2 + 1 + 1 A through the PDU, 14 A through the UPS,
  // which has nothing left to give.
  EXPECT_FLOAT_EQ(Config().GetCurrentLoad(pdu, 200), 4.0f);
  EXPECT_FLOAT_EQ(Config().GetCurrentLoad(ups, 200), 18.0f);
  EXPECT_FLOAT_EQ(Config().GetAvailableCurrent(pdu, 200), 14.0f - 18.0f + 4.0f);
  // A component's own values.
  EXPECT_FLOAT_EQ(Config().GetComponentPower(dual), 500.0f);
  EXPECT_EQ(Config().GetComponentVoltageType(dual), 200);
  EXPECT_FLOAT_EQ(Config().GetComponentPowerLoad(dual), 500.0f);
  EXPECT_FLOAT_EQ(Config().GetComponentCurrent(dual, 200), 2.0f);
  EXPECT_FLOAT_EQ(Config().GetComponentCurrentLoad(dual, 100), 0.0f);
  EXPECT_FLOAT_EQ(Config().GetPowerLoad(nullptr), 0.0f);
  EXPECT_FLOAT_EQ(Config().GetAvailablePower(nullptr), 0.0f);
}

TEST_F(PowerBudget, APowerDeviceAddsWhatItFeedsOnlyWhenNotYetInTheChain) {
  IComponent* ups = Keep("UPS");  // 14 A
  IComponent* pdu = Keep("PDU");
  IComponent* single = Keep("SRV");
  // The PDU feeds 3 A: a server on both supplies and a single one.
  IComponent* dual = Keep("SRV2");
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *dual, "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O2", *dual, "SRV_IN2"));
  ASSERT_TRUE(Link(*pdu, "PDU_O3", *single, "SRV_IN1"));
  // The UPS carries 7 + 4 A directly.
  ASSERT_TRUE(Link(*ups, "UPS_O2", *Keep("BIG"), "SRV_IN1"));
  ASSERT_TRUE(Link(*ups, "UPS_O3", *Keep("MID"), "SRV_IN1"));
  IComponent* extra = Keep("SRV");
  ASSERT_TRUE(Link(*ups, "UPS_O4", *extra, "SRV_IN1"));
  // 12 A and the PDU's 3 A are more than 14 A.
  EXPECT_FALSE(Config().CanSupplyCurrent(200, ups, pdu));
  configuration_->DisconnectConnectors(extra, "POWER_IN");
  // 11 + 3 A fit; once the PDU is in the chain its 3 A are not added twice.
  EXPECT_TRUE(Config().CanSupplyCurrent(200, ups, pdu));
  ASSERT_TRUE(Link(*ups, "UPS_O1", *pdu, "PDU_IN"));
  EXPECT_FLOAT_EQ(Config().GetCurrentLoad(ups, 200), 14.0f);
  EXPECT_TRUE(Config().CanSupplyCurrent(200, ups, pdu));
  // A server that wants 1 A more does not fit; one already fed there does.
  EXPECT_FALSE(Config().CanSupplyCurrent(200, ups, extra));
  EXPECT_TRUE(Config().CanSupplyCurrent(200, pdu, single));
  EXPECT_FALSE(Config().CanSupplyCurrent(200, nullptr, single));
  // A device of no capacity cannot supply anything that draws.
  EXPECT_FALSE(Config().CanSupplyCurrent(200, Keep("SW"), extra));
}

TEST_F(PowerBudget, PowerConnectionsPassThePairingTestFirst) {
  IComponent* ups = Keep("UPS");
  IComponent* pdu = Keep("PDU");
  IComponent* single = Keep("SRV");  // type 0, one input
  IComponent* dual = Keep("SRV2");   // type 1: one input may come from a chain
  ASSERT_TRUE(Link(*ups, "UPS_O1", *pdu, "PDU_IN"));
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *single, "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O2", *dual, "SRV_IN1"));
  engines_.log.clear();
  const struct {
    const char* label;
    IComponent* first;
    const char* firstType;
    IComponent* second;
    const char* secondType;
  } refused[] = {
      {"no supplying side", pdu, "POWER_IN", single, "POWER_IN"},
      {"type 0 fed once already", pdu, "POWER_OUT", single, "POWER_IN"},
      {"the same, supplier second", single, "POWER_IN", pdu, "POWER_OUT"},
      {"type 1 fed by this chain already", pdu, "POWER_OUT", dual, "POWER_IN"},
      {"fed through the PDU below the UPS", ups, "POWER_OUT", dual, "POWER_IN"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(Config().ConnectPower({}, r.first, r.firstType, r.second, r.secondType, true),
              status::kNoConnectionCandidate);
  }
  EXPECT_EQ(AskedToConnect(), 0);

  // A server not yet fed passes, and the auto-connector's candidate is made.
  IComponent* fresh = Keep("SRV");
  Finder().prepared.push_back(Record(*pdu, "PDU_O3", *fresh, "SRV_IN1", "CORD2"));
  EXPECT_EQ(Config().ConnectPower({}, fresh, "POWER_IN", pdu, "POWER_OUT", false), 0);
  EXPECT_EQ(AskedToConnect(), 1);
  EXPECT_EQ(Config().GetPowerLoad(pdu), 250.0f + 500.0f / 2 + 250.0f);
}

TEST_F(PowerBudget, IndependentFeedsMustNotShareAComponent) {
  IComponent* ups = Keep("UPS");    // type 4
  IComponent* pdu = Keep("PDU4");   // type 4
  IComponent* server = Keep("SRV4");
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *server, "SRV_IN1"));
  // The UPS feeds nothing the PDU feeds: the pair passes.
  Finder().prepared.push_back(Record(*ups, "UPS_O1", *pdu, "PDU_IN", "CORD2"));
  EXPECT_EQ(Config().ConnectPower({}, ups, "POWER_OUT", pdu, "POWER_IN", true), 0);
  configuration_->DisconnectConnectors(pdu, "POWER_IN");
  // Once the UPS feeds the server's other supply, the two feeds meet.
  ASSERT_TRUE(Link(*ups, "UPS_O2", *server, "SRV_IN2"));
  engines_.log.clear();
  EXPECT_EQ(Config().ConnectPower({}, ups, "POWER_OUT", pdu, "POWER_IN", true), status::kNoConnectionCandidate);
  EXPECT_EQ(AskedToConnect(), 0);
}

}  // namespace
