// The shipped sample solution end to end, headless, with the real engines:
// servers, storage and switches dropped on the floor, Build with standard
// racks, high-voltage rack PDUs and a console switch, then Auto Connect with
// the shipped choices confirmed in its dialog, then Validate. Every power
// input of every server, storage unit and switch is fed within the capacity
// of its power device, the two inputs of a redundant device from two, every
// server's console reaches the console switch on a port of its own, every
// server and storage unit has a network port on a switch; no program reports
// a compile error, and the Validation Report, which named the unfed inputs
// after Build, names none.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "rules/auto_connect_preferences.h"

namespace {

class CablingEndToEnd : public enginetest::CEngineFixture {
 protected:
  // The sample with two Ethernet switches, built into standard racks with
  // their PDUs and a console switch.
  void BuildTheSample() {
    DropTheSampleOnTheFloor(2);
    ChooseStandardBuild();
    ASSERT_EQ(configuration_->Build(), 0);
    ASSERT_TRUE(Floor().IsEmpty());
  }
  std::vector<IComponent*> InSuite(const char* kind) {
    std::vector<IComponent*> all;
    Suite().CollectDescendants(all, -1, -1);
    std::vector<IComponent*> out;
    for (IComponent* c : all)
      if (c->IsA(kind, false)) out.push_back(c);
    return out;
  }
  std::vector<const IComponent*> Partners(const IComponent* c, const std::string& type) {
    return enginetest::Partners(*configuration_, c, type);
  }
  // The texts of the last report shown, of one kind.
  std::vector<std::string> LastReport(const char* kind) {
    std::vector<std::string> texts;
    if (dialogs_.reports.empty()) return texts;
    for (const CMessageItem& item : dialogs_.reports.back())
      if (item.GetKind() == kind) texts.push_back(item.GetText());
    return texts;
  }
  bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(CablingEndToEnd, BuildThenAutoConnectThenValidate) {
  BuildTheSample();
  std::string unfed;
  doc_.GetMessageText("INF_MSG_VAL_UNUSED_POWER_TITLE", unfed);
  configuration_->Validate();
  ASSERT_TRUE(Contains(LastReport("MESSAGE_TITLE"), unfed));  // Build lays no cable
  const std::vector<std::string> choices = configuration_->GetAutoConnector()->GetPreferencesDlg()->GetFacts();
  for (const char* choice : {"DO_POWER", "REDUNDANT", "DO_CONSOLE"})
    ASSERT_NE(std::find(choices.begin(), choices.end(), choice), choices.end()) << choice;
  const std::size_t reports = dialogs_.reports.size();

  EXPECT_EQ(configuration_->AutoConnect(true, false), 7);
  EXPECT_EQ(dialogs_.cablingRuns, 1);
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(dialogs_.reports.size(), reports + 1);  // Auto Connect validates at its end
  EXPECT_TRUE(doc_.Prompt().shown().empty());
  EXPECT_TRUE(app_.Prompt().shown().empty()) << app_.Prompt().shown().front().text;  // no compile error
  EXPECT_EQ(configuration_->GetDiscardedCount(), 0u);

  // Power: every input fed, the two of a redundant device from two devices.
  int fed = 0;
  for (IComponent* device : InSuite("COMPONENT")) {
    if (device->IsA("POWER_DEVICE", false)) continue;
    std::vector<CDeviceConnector*> inputs;
    device->GetConnectorsOfType(inputs, "POWER_IN", false);
    if (inputs.empty()) continue;
    SCOPED_TRACE(device->GetDescription());
    EXPECT_EQ(device->CountFreeConnectors("POWER_IN", false), 0);
    const auto feeds = Partners(device, "POWER_CONNECTION");
    ASSERT_EQ(feeds.size(), inputs.size());
    for (const IComponent* feed : feeds) EXPECT_TRUE(feed->IsA("POWER_DEVICE", false));
    if (device->GetPowerRedundancyType() != 0) {
      EXPECT_EQ(std::set<const IComponent*>(feeds.begin(), feeds.end()).size(), 2u);
    }
    fed += static_cast<int>(feeds.size());
  }
  EXPECT_GE(fed, 2 * 12 + 2 * 2);  // the servers' and storage units' two supplies at least
  // ... within what each power device can carry.
  for (IComponent* pdu : InSuite("POWER_DEVICE")) {
    SCOPED_TRACE(pdu->GetDescription());
    EXPECT_LE(configuration_->GetCurrentLoad(pdu, configuration_->GetComponentVoltageType(pdu)),
              pdu->GetCurrentCapacity());
  }

  // Console: both console connectors of every server on the switch, through
  // one adapter into one port per server.
  const std::vector<IComponent*> consoleSwitches = InSuite("CONSOLE_SWITCH");
  ASSERT_EQ(consoleSwitches.size(), 1u);
  IComponent* consoleSwitch = consoleSwitches.front();
  const std::vector<IComponent*> servers = InSuite("SERVER");
  ASSERT_EQ(servers.size(), 12u);
  for (IComponent* server : servers) {
    SCOPED_TRACE(server->GetDescription());
    EXPECT_EQ(server->CountFreeConnectors("CONSOLE", false), 0);
    EXPECT_EQ(Partners(server, "CONSOLE_CONNECTION"),
              (std::vector<const IComponent*>{consoleSwitch, consoleSwitch}));
  }
  std::vector<CDeviceConnector*> ports;
  consoleSwitch->GetConnectedConnectorsOfType(ports, "CONSOLE", false);
  EXPECT_EQ(ports.size(), servers.size());

  // Network: one port of every server and storage unit on an Ethernet switch.
  for (const char* kind : {"SERVER", "STORAGE"}) {
    for (IComponent* device : InSuite(kind)) {
      SCOPED_TRACE(device->GetDescription());
      const auto partners = Partners(device, "NETWORK_CONNECTION");
      ASSERT_EQ(partners.size(), 1u);
      EXPECT_TRUE(partners.front()->IsA("SWITCH", false));
    }
  }

  // Validate: no input left unfed, and every rack fine.
  configuration_->Validate();
  EXPECT_FALSE(Contains(LastReport("MESSAGE_TITLE"), unfed));
  EXPECT_TRUE(LastReport("MESSAGE_ARROW").empty());
  EXPECT_TRUE(Contains(LastReport("MESSAGE"), doc_.Text("INF_MSG_VAL_RACK_OK")));
}

TEST_F(CablingEndToEnd, ACancelledDialogCablesNothing) {
  BuildTheSample();
  const std::size_t connections = configuration_->GetConnections().size();
  const std::size_t reports = dialogs_.reports.size();
  doc_.ClearModified();
  dialogs_.acceptCabling = false;
  EXPECT_EQ(configuration_->AutoConnect(true, false), 0);
  EXPECT_EQ(configuration_->GetConnections().size(), connections);
  EXPECT_EQ(dialogs_.reports.size(), reports);
  EXPECT_FALSE(doc_.IsModified());
}

}  // namespace
