// Connections on the shipped sample catalog: its device connectors carry the
// kinds the model tests by name while their types stay the physical plugs,
// cable lengths are metres, the splitter and the twin cord have the sides the
// chaining and sharing cases need; in a rack built from the sample a server is
// cabled to a PDU from the catalog's own routes, its type-3 supplies share
// the load as they are fed, a card's connection belongs to its server, a
// server's board count follows its cards, each port names the partner its
// connection names and a walk meets a card's server, the port graph's nodes
// say what the objects say after every change, a part out of its rack cuts
// its connections however its ports came about, and a cable's usage text
// names the locations of its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "catalog/tcomponent.h"
#include "catalog/tplug_element.h"
#include "model/basic_device.h"
#include "model/cable_segment.h"
#include "model/connection.h"
#include "model/connection_info.h"
#include "model/connection_list.h"
#include "model/configuration_helper.h"
#include "model/device_connector.h"
#include "model/plug_element.h"
#include "model/plug_element_registry.h"
#include "model/component.h"
#include "model/port_graph.h"
#include "model_fixture.h"
#include "sample_routes.h"

namespace {

using modeltest::Held;
using modeltest::Mount;

// A switch that also answers a kind its type names do not carry, as a kind
// that overrides IsA does.
class CTaggedSwitch : public CComponent {
 public:
  using CComponent::CComponent;
  bool IsA(std::string_view type, bool searchChildren) const override {
    return type == "TAGGED" || CComponent::IsA(type, searchChildren);
  }
};

// WalkConnections as the objects say it, recursively: every connector of the
// type of the component and of its boards' devices, every connection there,
// the partner's host listed when it is of the target kind and entered when
// it is of the pass kind, each once.
void WalkAsTheObjectsSay(IComponent* c, std::string_view type, std::string_view pass, std::string_view target,
                         std::set<const IComponent*>& visited, std::set<const IComponent*>& listed,
                         std::vector<IComponent*>& out) {
  std::vector<const CBasicDevice*> devices;
  c->GetDevices(devices, true);
  for (const CBasicDevice* device : devices) {
    for (const auto& connector : device->GetConnectors()) {
      if (!connector->IsOfType(type)) continue;
      for (const CConnection* connection : connector->GetConnections()) {
        const int end = connection->GetEndOf(connector.get());
        IComponent* partner = CConfigurationHelper::GetHostComponent(
            end != 0 ? connection->GetComponent(3 - end) : connection->GetPartner(c));
        if (partner == nullptr || visited.count(partner) != 0) continue;
        if (partner->IsA(target, false) && listed.insert(partner).second) out.push_back(partner);
        if (!partner->IsA(pass, false)) continue;
        visited.insert(partner);
        WalkAsTheObjectsSay(partner, type, pass, target, visited, listed, out);
      }
    }
  }
}

class SampleConnections : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    auto rack = Make("R42");
    ASSERT_EQ(suite_.AddChild(rack.get()), 0);
    rack_ = rack.release();
    eia_ = Held(*rack_, "EIASPACE");
    ASSERT_NE(eia_, nullptr);
    list_ = std::make_unique<CConnectionList>(log_.get());
  }
  void TearDown() override {
    list_.reset();
    CSampleCatalog::TearDown();
  }
  IComponent* Mounted(CVisualObject& holder, std::string_view gid) {
    const auto [result, c] = Mount(*this, holder, gid);
    EXPECT_EQ(result, 0) << gid;
    return c;
  }
  // The server's first card slot; null when it has none.
  static IComponent* FirstSlot(const IComponent& server) {
    std::vector<IComponent*> slots;
    server.GetBoardContainers(slots);
    EXPECT_FALSE(slots.empty());
    return slots.empty() ? nullptr : slots[0];
  }
  static CDeviceConnector* Connector(const IComponent& c, std::string_view gid) {
    CDeviceConnector* connector = c.GetDevice()->FindConnector(gid);
    EXPECT_NE(connector, nullptr) << gid;
    return connector;
  }
  const CTPlugElement* Plug(std::string_view gid) const {
    return dynamic_cast<const CTPlugElement*>(db_->GetByGlobalId(gid));
  }

  /// Connects the two free device connectors over the catalog's route of the
  /// cable.
  int Connect(IComponent& a, std::string_view aGid, IComponent& b, std::string_view bGid, std::string_view cable) {
    auto record = modeltest::SampleRoute(*db_, a, aGid, b, bGid, cable);
    return record != nullptr ? list_->AddConnection(*record, true) : -1;
  }

  modeltest::CTestArea suite_{&services_};
  IComponent* rack_ = nullptr;
  IComponent* eia_ = nullptr;
  std::unique_ptr<CConnectionList> list_;
};

TEST_F(SampleConnections, DeviceConnectorsCarryTheKindsTheirTypesStayPhysical) {
  struct SCase {
    const char* device;
    const char* connector;
    std::vector<std::string> kinds;
    const char* type;
  };
  const SCase cases[] = {
      {"S2U", "CN_S2U_PSU1", {"POWER", "POWER_IN"}, "C14"},
      {"S2U", "CN_S2U_ETH1", {"NETWORK"}, "RJ45"},
      {"S2U", "CN_S2U_VGA", {"CONSOLE"}, "VGA"},
      {"S2U", "CN_S2U_RIO", {"RIO"}, "RIO"},
      {"S4U", "CN_S4U_PSU1", {"POWER", "POWER_IN", "PRIMARY_POWER_CONNECTOR"}, "C20"},
      {"S4U", "CN_S4U_PSU2", {"POWER", "POWER_IN", "REDUNDANT_POWER_CONNECTOR"}, "C20"},
      {"ST2U", "CN_ST2U_FC1", {"FC"}, "LC"},
      {"ST2U", "CN_ST2U_SCSI", {"STORAGE"}, "VHDCI"},
      {"PDU1U", "CN_PDU1U_IN", {"POWER", "POWER_IN"}, "IEC309"},
      {"PDU1U", "CN_PDU1U_C13_01", {"POWER", "POWER_OUT"}, "C13"},
      {"UPS3K", "CN_UPS3K_C19_1", {"POWER", "POWER_OUT"}, "C19"},
      {"KVM16", "CN_KVM16_P01", {"CONSOLE"}, "CONSOLE"},
      {"SW48", "CN_SW48_P01", {"NETWORK"}, "RJ45"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.connector);
    auto device = Make(c.device);
    const CDeviceConnector* connector = Connector(*device, c.connector);
    std::vector<std::string> expected{"CONNECTOR"};
    expected.insert(expected.end(), c.kinds.begin(), c.kinds.end());
    expected.push_back(c.type);
    EXPECT_EQ(connector->GetTypeList(), expected);
  }
  auto paired = Make("S4U");
  EXPECT_EQ(paired->GetDevice()->GetPowerRedundancyType(), 3);
  EXPECT_EQ(Connector(*paired, "CN_S4U_PSU1")->GetCatalogConnector()->GetValue("rcntgid"), "CN_S4U_PSU2");
  EXPECT_EQ(paired->GetDevice()->GetPrimaryInputCount(), 1);
  EXPECT_EQ(paired->GetDevice()->GetRedundantInputCount(), 1);
  EXPECT_EQ(Make("S2U")->GetDevice()->GetPrimaryInputCount(), 1);
}

TEST_F(SampleConnections, CablesAreMeasuredInMetresAndHaveTheSidesOfTheirKind) {
  EXPECT_FLOAT_EQ(Plug("CBL_PWR_C13_2M")->GetCableLength(), 2.0f);
  EXPECT_FLOAT_EQ(Plug("CBL_FC_25M")->GetCableLength(), 25.0f);
  EXPECT_FLOAT_EQ(Plug("ADP_PWR_SPLIT")->GetCableLength(), 0.3f);
  std::unique_ptr<IPlugElement> y(Plug("ADP_PWR_SPLIT")->CreatePlugElement());
  EXPECT_TRUE(y->IsChaining());
  EXPECT_EQ(y->GetFromConnectors().size(), 1u);
  EXPECT_EQ(y->GetToConnectors().size(), 2u);
  const SCableSides sides = SplitCableConnectors(*y);
  EXPECT_EQ(sides.single.size(), 1u);
  EXPECT_EQ(sides.multi.size(), 2u);
  std::unique_ptr<IPlugElement> twin(Plug("CBL_PWR_TWIN_2M")->CreatePlugElement());
  EXPECT_EQ(twin->GetFromConnectors().size(), 2u);
  EXPECT_EQ(twin->GetToConnectors().size(), 2u);
  // Cable ends are plugs and sockets of no kind.
  EXPECT_EQ(twin->GetFromConnectors()[0]->GetTypeList(), (std::vector<std::string>{"CONNECTOR", "C14"}));
}

TEST_F(SampleConnections, AServerIsCabledToAPduOverTheCatalogsRoute) {
  IComponent* server = Mounted(*eia_, "S2U");
  IComponent* pdu = Mounted(*eia_, "PDU1U");
  ASSERT_TRUE(server && pdu);
  ASSERT_EQ(Connect(*pdu, "CN_PDU1U_C13_01", *server, "CN_S2U_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  ASSERT_EQ(list_->GetCount(), 1u);
  CConnection* made = list_->GetConnections().front().get();
  EXPECT_EQ(made->GetCable()->GetGid(), "CBL_PWR_C13_2M");
  EXPECT_EQ(made->GetCableConnector(1)->GetConnectorType(), "C14");  // the plug goes into the outlet
  EXPECT_EQ(made->GetCableConnector(2)->GetConnectorType(), "C13");
  EXPECT_TRUE(server->HasConnections());
  EXPECT_TRUE(rack_->HasConnections());
  // The rack's descendants hold both ends.
  std::vector<CConnection*> of;
  list_->GetConnectionsOfComponent(rack_, 2, of);
  EXPECT_EQ(of, (std::vector<CConnection*>{made}));
  EXPECT_EQ(made->GetCable()->GetUsageText(*list_),
            "From " + pdu->GetLocation() + " To " + server->GetLocation());
  EXPECT_EQ(made->GetCable()->GetUsageText(*list_), "From A\\U3 To A\\U1-2");
}

TEST_F(SampleConnections, ATypeThreeServerSharesItsLoadAsItsSuppliesAreFed) {
  IComponent* server = Mounted(*eia_, "S4U");  // 1,100 W over two supplies
  IComponent* pdu1 = Mounted(*eia_, "PDU1U");
  IComponent* pdu2 = Mounted(*eia_, "PDU1U");
  ASSERT_TRUE(server && pdu1 && pdu2);
  std::vector<CDeviceConnector*> inputs = {Connector(*server, "CN_S4U_PSU1"), Connector(*server, "CN_S4U_PSU2")};
  const auto load = [&] { return server->GetDevice()->GetLoad(CBasicDevice::kPowerMode, inputs, 200); };
  ASSERT_EQ(Connect(*pdu1, "CN_PDU1U_C19_1", *server, "CN_S4U_PSU1", "CBL_PWR_C19_2M"), 0) << LogText();
  EXPECT_FLOAT_EQ(load(), 550.0f);  // the redundant supply is not fed
  ASSERT_EQ(Connect(*pdu1, "CN_PDU1U_C19_2", *server, "CN_S4U_PSU2", "CBL_PWR_C19_2M"), 0) << LogText();
  EXPECT_FLOAT_EQ(load(), 550.0f);  // both from one PDU
  list_->DisconnectConnectors(server, "REDUNDANT_POWER_CONNECTOR");
  ASSERT_EQ(Connect(*pdu2, "CN_PDU1U_C19_1", *server, "CN_S4U_PSU2", "CBL_PWR_C19_2M"), 0) << LogText();
  EXPECT_FLOAT_EQ(load(), 1100.0f);  // each PDU carries a share
}

TEST_F(SampleConnections, ComponentsDrawTheirLoadAndLendTheirCables) {
  IComponent* server = Mounted(*eia_, "S1U");  // 350 W over two supplies, two cords with it
  IComponent* pdu = Mounted(*eia_, "PDU1U");
  ASSERT_TRUE(server && pdu);
  const CTPlugElement* cord = server->FindCable("INC_PWR_C13_2M");
  ASSERT_NE(cord, nullptr);
  std::vector<std::unique_ptr<CConnectionChain>> lent;
  server->GetPartialMatches(1, "C13<->C14", lent);
  ASSERT_FALSE(lent.empty());
  for (const auto& route : lent) EXPECT_EQ(route->GetCableSourceId(), server->GetRuntimeId());
  EXPECT_EQ(lent.front()->GetCableRow(), cord);

  EXPECT_FLOAT_EQ(server->GetPowerLoad(), 0.0f);
  ASSERT_EQ(Connect(*pdu, "CN_PDU1U_C13_01", *server, "CN_S1U_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  EXPECT_FLOAT_EQ(server->GetPowerLoad(), 175.0f);
  EXPECT_FLOAT_EQ(server->GetCurrentLoad(200), 0.8f);
  ASSERT_EQ(Connect(*pdu, "CN_PDU1U_C13_02", *server, "CN_S1U_PSU2", "CBL_PWR_C13_2M"), 0) << LogText();
  EXPECT_FLOAT_EQ(server->GetPowerLoad(), 350.0f);
  EXPECT_EQ(server->GetVoltageType(), 200);
  EXPECT_FLOAT_EQ(pdu->GetPowerCapacity(), 7360.0f);

  // Once both cords that come with it are taken, it lends none.
  server->AdjustAssociatedQuantity(CBasicDevice::kTakeOne, cord);
  server->AdjustAssociatedQuantity(CBasicDevice::kTakeOne, cord);
  lent.clear();
  server->GetPartialMatches(1, "C13<->C14", lent);
  EXPECT_TRUE(lent.empty());
}

TEST_F(SampleConnections, ACardsConnectionBelongsToItsServer) {
  IComponent* server = Mounted(*eia_, "S2U");
  IComponent* sw = Mounted(*eia_, "SW48");
  ASSERT_TRUE(server && sw);
  IComponent* slot = FirstSlot(*server);
  ASSERT_NE(slot, nullptr);
  IComponent* card = Mounted(*slot, "NIC2");
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(Connect(*card, "CN_NIC2_P1", *sw, "CN_SW48_P01", "CBL_ETH_3M"), 0) << LogText();
  const CConnection* made = list_->GetConnections().front().get();
  EXPECT_EQ(made->GetPartner(server), sw);
  EXPECT_EQ(made->GetPartner(sw), card);
  std::vector<CConnection*> between;
  list_->GetConnectionsBetween(server, sw, between, false);
  EXPECT_TRUE(between.empty());
  list_->GetConnectionsBetween(server, sw, between, true);
  EXPECT_EQ(between.size(), 1u);
  std::vector<CConnection*> of;
  list_->GetConnectionsOfComponent(server, 1, of);
  EXPECT_EQ(of.size(), 1u);
  EXPECT_TRUE(server->HasConnections());
  // The server's counts with boards include its card's ports.
  EXPECT_EQ(server->CountConnectors("NETWORK", false), 2);
  EXPECT_EQ(server->CountConnectors("NETWORK", true), 4);
  EXPECT_EQ(server->CountUsedConnectors("NETWORK", true), 1);
  EXPECT_EQ(server->CountFreeConnectors("NETWORK", true), 3);
  std::vector<CDeviceConnector*> used;
  server->GetConnectedConnectorsOfType(used, "NETWORK", true);
  EXPECT_EQ(used, (std::vector<CDeviceConnector*>{Connector(*card, "CN_NIC2_P1")}));
  used.clear();
  server->GetConnectedConnectorsOfType(used, "NETWORK", false);
  EXPECT_TRUE(used.empty());
  // Taking the server out of the rack cuts the connection of its card.
  server->Detach();
  EXPECT_EQ(list_->GetCount(), 0u);
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
  delete server;
}

TEST_F(SampleConnections, BoardCountsFollowEveryCardMountedAndTakenOut) {
  // The board queries stop at once where the kept count is 0, so the count
  // of every holder up the chain must follow each card that comes or goes.
  IComponent* server = Mounted(*eia_, "S2U");
  ASSERT_NE(server, nullptr);
  std::vector<IComponent*> slots;
  server->GetBoardContainers(slots);
  ASSERT_EQ(slots.size(), 4u);
  const auto expectCounted = [&](const char* step, const std::vector<IComponent*>& cards) {
    SCOPED_TRACE(step);
    for (const IComponent* holder : {rack_, eia_, server, slots[0], slots[1], slots[2]}) {
      std::vector<IComponent*> below;
      holder->CollectDescendants(below, -1, -1);
      const auto boards = std::count_if(below.begin(), below.end(),
                                        [](const IComponent* c) { return c->IsA("BOARD_COMPONENT", false); });
      EXPECT_EQ(holder->GetBoardComponentCount(), boards) << holder->GetCatalogGid();
    }
    std::vector<IComponent*> found;
    server->GetBoardComponents(found);
    EXPECT_EQ(found, cards);
    // Each of the cards has two ports.
    EXPECT_EQ(server->CountConnectors("CONNECTOR", true),
              server->CountConnectors("CONNECTOR", false) + 2 * static_cast<int>(cards.size()));
  };
  expectCounted("empty slots", {});
  IComponent* nic = Mounted(*slots[0], "NIC2");
  IComponent* hba = Mounted(*slots[1], "HBA2");
  ASSERT_TRUE(nic && hba);
  expectCounted("two cards", {nic, hba});
  nic->Detach();
  std::unique_ptr<IComponent> taken(nic);
  expectCounted("a card taken out", {hba});
  ASSERT_EQ(slots[2]->AddChild(taken.get()), 0);
  taken.release();
  expectCounted("the card in another slot", {hba, nic});
  delete hba;
  expectCounted("a card deleted in its slot", {nic});
  // The server leaves the rack with its card; the rack counts none.
  server->Detach();
  std::unique_ptr<IComponent> out(server);
  EXPECT_EQ(rack_->GetBoardComponentCount(), 0);
  EXPECT_EQ(eia_->GetBoardComponentCount(), 0);
  EXPECT_EQ(server->GetBoardComponentCount(), 1);
  std::vector<IComponent*> found;
  server->GetBoardComponents(found);
  EXPECT_EQ(found, (std::vector<IComponent*>{nic}));
}

TEST_F(SampleConnections, APartOutOfItsRackCutsItsConnectionsHoweverItsPortsCameAbout) {
  // Deleting the connections of a part and all it holds passes over the
  // components whose devices never entered the port graph, and over what a
  // part holds where none of it did; each case makes the ports of the server
  // or of its card come about in another way.
  struct SCase {
    const char* name;
    bool walkFirst;   // a walk reaches the server and its card before any connection
    bool reconnect;   // connected, the connection deleted, then connected again
    bool onTheCard;   // the card's port, not the server's, is connected
    bool nodedLoose;  // the card's device took its node before the card was mounted
  };
  const SCase cases[] = {
      {"the server connected", false, false, false, false},
      {"the card connected", false, false, true, false},
      {"walked, then the server connected", true, false, false, false},
      {"walked, then the card connected", true, false, true, false},
      {"the server connected again", false, true, false, false},
      {"the card connected again", false, true, true, false},
      {"the card given its node out of the server, then connected", false, false, true, true},
      {"the card given its node out of the server, connected again", false, true, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    IComponent* server = Mounted(*eia_, "S2U");
    IComponent* sw = Mounted(*eia_, "SW48");
    ASSERT_TRUE(server && sw);
    IComponent* slot = FirstSlot(*server);
    ASSERT_NE(slot, nullptr);
    std::unique_ptr<IComponent> loose = Make("NIC2");
    ASSERT_NE(loose, nullptr);
    // As a walk that reaches a card lying on its own gives it its node.
    if (c.nodedLoose) loose->GetDevice()->GetPortNode();
    IComponent* card = loose.get();
    ASSERT_EQ(slot->AddChild(loose.release(), {}), 0);
    IComponent& end = c.onTheCard ? *card : *server;
    const char* port = c.onTheCard ? "CN_NIC2_P1" : "CN_S2U_ETH1";
    if (c.walkFirst) {
      ASSERT_EQ(Connect(*sw, "CN_SW48_P02", *card, "CN_NIC2_P2", "CBL_ETH_3M"), 0) << LogText();
      std::vector<IComponent*> out;
      CConfigurationHelper::WalkConnectionsFrom(sw, "CONNECTOR", "COMPONENT", "COMPONENT", out);
      EXPECT_EQ(out, (std::vector<IComponent*>{sw, server}));
      list_->DeleteConnection(Connector(*card, "CN_NIC2_P2")->GetConnections().front());
    }
    ASSERT_EQ(Connect(*sw, "CN_SW48_P01", end, port, "CBL_ETH_3M"), 0) << LogText();
    if (c.reconnect) {
      list_->DeleteConnection(Connector(end, port)->GetConnections().front());
      ASSERT_EQ(Connect(*sw, "CN_SW48_P01", end, port, "CBL_ETH_3M"), 0) << LogText();
    }
    ASSERT_EQ(list_->GetCount(), 1u);
    server->Detach();
    std::unique_ptr<IComponent> out(server);
    EXPECT_EQ(list_->GetCount(), 0u);
    EXPECT_FALSE(Connector(*sw, "CN_SW48_P01")->IsConnected());
    EXPECT_FALSE(Connector(end, port)->IsConnected());
    EXPECT_EQ(PlugElementRegistry::Size(), 0u);
    sw->Detach();
    delete sw;
  }
}

TEST_F(SampleConnections, EachPortNamesItsPartnerAndAWalkMeetsACardsServer) {
  // A device's ports keep the component at the other end of each connection
  // where it is its own host, so that the walks read neither the connection
  // nor a partner they have visited. After every change each port must name
  // what its connection names, and a walk must meet the server that holds a
  // card, not the card.
  IComponent* server = Mounted(*eia_, "S2U");
  IComponent* sw = Mounted(*eia_, "SW48");
  IComponent* pdu = Mounted(*eia_, "PDU1U");
  ASSERT_TRUE(server && sw && pdu);
  IComponent* slot = FirstSlot(*server);
  ASSERT_NE(slot, nullptr);
  IComponent* card = Mounted(*slot, "NIC2");
  ASSERT_NE(card, nullptr);
  const auto expectAsConnected = [&](const char* step, const std::vector<IComponent*>& reached) {
    SCOPED_TRACE(step);
    for (const IComponent* c : {server, sw, pdu, card}) {
      for (const SConnectionPort& p : c->GetDevice()->GetConnectionPorts()) {
        const int end = p.connection->GetEndOf(p.connector);
        IComponent* partner = end != 0 ? p.connection->GetComponent(3 - end) : nullptr;
        const bool ownHost = partner != nullptr && partner->GetHostComponent() == partner;
        EXPECT_EQ(p.partner, ownHost ? partner : nullptr) << p.connector->GetGid();
      }
    }
    std::vector<IComponent*> out;
    CConfigurationHelper::WalkConnectionsFrom(sw, "CONNECTOR", "COMPONENT", "COMPONENT", out);
    EXPECT_EQ(out, reached);
  };
  expectAsConnected("nothing connected", {sw});
  ASSERT_EQ(Connect(*sw, "CN_SW48_P01", *card, "CN_NIC2_P1", "CBL_ETH_3M"), 0) << LogText();
  expectAsConnected("the card on the switch", {sw, server});
  ASSERT_EQ(Connect(*pdu, "CN_PDU1U_C13_01", *server, "CN_S2U_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  expectAsConnected("the server on the PDU", {sw, server, pdu});
  // A loop from one port of the switch to another names the switch at both.
  ASSERT_EQ(Connect(*sw, "CN_SW48_P02", *sw, "CN_SW48_P03", "CBL_ETH_3M"), 0) << LogText();
  expectAsConnected("a loop on the switch", {sw, server, pdu});
  // A connection without ends at a port has no partner of its own.
  CConnection bare(*list_);
  Connector(*sw, "CN_SW48_P04")->AddConnection(&bare);
  expectAsConnected("a bare connection", {sw, server, pdu});
  Connector(*sw, "CN_SW48_P04")->RemoveConnection(&bare);
  list_->DeleteConnection(Connector(*card, "CN_NIC2_P1")->GetConnections().front());
  expectAsConnected("the card's connection deleted", {sw});
  ASSERT_EQ(Connect(*sw, "CN_SW48_P05", *server, "CN_S2U_ETH1", "CBL_ETH_3M"), 0) << LogText();
  ASSERT_EQ(Connect(*sw, "CN_SW48_P06", *card, "CN_NIC2_P2", "CBL_ETH_3M"), 0) << LogText();
  expectAsConnected("the server and its card on the switch", {sw, server, pdu});
  // Out of the rack, the server's connections and its card's are cut.
  server->Detach();
  std::unique_ptr<IComponent> out(server);
  expectAsConnected("the server out of the rack", {sw});
}

TEST_F(SampleConnections, ABreadthFirstCollectionByHostPassesAServerByTheCardItHolds) {
  // By host, a partner passes when it or anything it holds is of the kind:
  // the server passes as a holder of its card, so its PDU is reached; a
  // component's own kinds alone do not let it pass.
  IComponent* sw = Mounted(*eia_, "SW48");
  IComponent* server = Mounted(*eia_, "S2U");
  IComponent* pdu = Mounted(*eia_, "PDU1U");
  ASSERT_TRUE(sw && server && pdu);
  IComponent* slot = FirstSlot(*server);
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(Mounted(*slot, "NIC2"), nullptr);
  ASSERT_EQ(Connect(*sw, "CN_SW48_P01", *server, "CN_S2U_ETH1", "CBL_ETH_3M"), 0) << LogText();
  ASSERT_EQ(Connect(*pdu, "CN_PDU1U_C13_01", *server, "CN_S2U_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  const struct {
    bool byHost;
    std::vector<IComponent*> expected;
  } cases[] = {{true, {server, pdu}}, {false, {server}}};
  for (const auto& c : cases) {
    std::vector<IComponent*> out;
    CConfigurationHelper::CollectConnectedBreadthFirst(sw, "CONNECTOR", "GID_NIC2", "COMPONENT", out, c.byHost);
    EXPECT_EQ(out, c.expected) << c.byHost;
  }
}

TEST_F(SampleConnections, ThePortGraphSaysWhatTheObjectsSayAfterEveryChange) {
  // The walks and searches read each device's node instead of the objects:
  // its ports, the partner's node, whether its component holds boards and the
  // kinds its component answered once. After every change each node must say
  // what the objects say, and every walk and search must give what one over
  // the objects gives.
  IComponent* ups = Mounted(*eia_, "UPS3K");
  IComponent* pdu = Mounted(*eia_, "PDU1U");
  IComponent* server = Mounted(*eia_, "S2U");
  const auto* switchRow = dynamic_cast<const CTComponent*>(db_->GetTBase("SW48"));
  ASSERT_TRUE(ups && pdu && server && switchRow);
  auto tagged = std::make_unique<CTaggedSwitch>(*switchRow);
  ASSERT_EQ(eia_->AddChild(tagged.get()), 0);
  IComponent* sw = tagged.release();
  std::vector<IComponent*> slots;
  server->GetBoardContainers(slots);
  ASSERT_GE(slots.size(), 2u);
  std::vector<IComponent*> live{ups, pdu, server, sw};
  CPortGraph& graph = CPortGraph::Instance();
  std::vector<std::tuple<const char*, const char*, const char*>> walks{
      {"CONNECTOR", "COMPONENT", "COMPONENT"},
      {"CONNECTOR", "POWER_DEVICE", "COMPONENT"},
      {"CONNECTOR", "COMPONENT", "POWER_DEVICE"},
      {"POWER_IN", "POWER_DEVICE", "POWER_DEVICE"},
      {"CONNECTOR", "TAGGED", "MOTHER_BOARD"},
      {"CONNECTOR", "MOTHER_BOARD", "TAGGED"}};
  const auto expectAsTheObjectsSay = [&](const char* step) {
    SCOPED_TRACE(step);
    for (IComponent* c : live) {
      const std::uint32_t node = c->GetDevice()->GetPortNode();
      EXPECT_EQ(graph.Node(node).component, c) << c->GetCatalogGid();
      EXPECT_EQ(graph.Node(node).holdsBoards, c->GetBoardComponentCount() != 0) << c->GetCatalogGid();
      std::vector<std::tuple<CDeviceConnector*, const CTConnector*, CConnection*, IComponent*>> scanned;
      for (const auto& k : c->GetDevice()->GetConnectors()) {
        for (CConnection* connection : k->GetConnections())
          scanned.emplace_back(k.get(), k->GetCatalogConnector(), connection, nullptr);
      }
      std::vector<std::tuple<CDeviceConnector*, const CTConnector*, CConnection*, IComponent*>> kept;
      const std::span<const SConnectionPort> ports = c->GetDevice()->GetConnectionPorts();
      const std::span<const SPortLink> links = graph.Links(node);
      ASSERT_EQ(links.size(), ports.size());
      for (std::size_t i = 0; i < ports.size(); ++i) {
        const SConnectionPort& p = ports[i];
        kept.emplace_back(p.connector, p.row, p.connection, nullptr);
        for (const char* type : {"CONNECTOR", "POWER_IN", "NETWORK", "ETHERNET"})
          EXPECT_EQ(graph.IsOfType(links[i].row, graph.Type(type)), p.row->IsOfType(type)) << type;
        if (p.partner == nullptr) {
          EXPECT_EQ(links[i].partnerNode, CPortGraph::kNoNode);
          continue;
        }
        ASSERT_NE(links[i].partnerNode, CPortGraph::kNoNode);
        EXPECT_EQ(graph.Node(links[i].partnerNode).component, p.partner) << p.connector->GetGid();
        EXPECT_EQ(links[i].partnerNode, p.partner->GetDevice()->GetPortNode()) << p.connector->GetGid();
      }
      EXPECT_EQ(kept, scanned) << c->GetCatalogGid();
    }
    // The searches of a component's partners and of its connectors linked
    // to some read the same ports.
    for (IComponent* c : live) {
      std::vector<const CBasicDevice*> devices;
      c->GetDevices(devices, true);
      for (const char* type : {"CONNECTOR", "POWER_IN", "POWER_OUT"}) {
        for (const char* kind : {"COMPONENT", "POWER_DEVICE"}) {
          for (const bool byHost : {false, true}) {
            std::vector<IComponent*> expected;
            for (const CBasicDevice* device : devices) {
              for (const auto& k : device->GetConnectors()) {
                if (!k->IsOfType(type)) continue;
                for (const CConnection* connection : k->GetConnections()) {
                  const int end = connection->GetEndOf(k.get());
                  IComponent* partner = end != 0 ? connection->GetComponent(3 - end) : connection->GetPartner(c);
                  if (byHost) partner = CConfigurationHelper::GetHostComponent(partner);
                  if (partner != nullptr && partner->IsA(kind, false)) expected.push_back(partner);
                }
              }
            }
            std::vector<IComponent*> out;
            CConfigurationHelper::GetConnectedComponents(c, false, type, kind, nullptr, out, byHost);
            EXPECT_EQ(out, expected) << c->GetCatalogGid() << " " << type << " " << kind << " " << byHost;
          }
        }
        std::vector<CDeviceConnector*> expected;
        for (const auto& k : c->GetDevice()->GetConnectors()) {
          const std::vector<CConnection*>& connections = k->GetConnections();
          if (k->IsOfType(type) && std::any_of(connections.begin(), connections.end(), [&](const CConnection* x) {
                const int end = x->GetEndOf(k.get());
                const IComponent* partner = end != 0 ? x->GetComponent(3 - end) : x->GetPartner(c);
                return std::find(live.begin(), live.end(), partner) != live.end();
              }))
            expected.push_back(k.get());
        }
        std::vector<CDeviceConnector*> linked;
        CConfigurationHelper::GetConnectorsLinkedToAny(c, type, live, linked);
        EXPECT_EQ(linked, expected) << c->GetCatalogGid() << " " << type;
      }
    }
    for (const auto& [type, pass, target] : walks) {
      for (IComponent* start : live) {
        std::vector<IComponent*> expected;
        std::set<const IComponent*> visited{start};
        std::set<const IComponent*> listed;
        if (start->IsA(target, false)) {
          listed.insert(start);
          expected.push_back(start);
        }
        WalkAsTheObjectsSay(start, type, pass, target, visited, listed, expected);
        std::vector<IComponent*> out;
        CConfigurationHelper::WalkConnectionsFrom(start, type, pass, target, out);
        EXPECT_EQ(out, expected) << type << " " << pass << " " << target << " from " << start->GetCatalogGid();
      }
    }
  };
  expectAsTheObjectsSay("nothing connected");
  ASSERT_EQ(Connect(*pdu, "CN_PDU1U_C13_01", *server, "CN_S2U_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  ASSERT_EQ(Connect(*ups, "CN_UPS3K_C13_1", *server, "CN_S2U_PSU2", "CBL_PWR_C13_2M"), 0) << LogText();
  ASSERT_EQ(Connect(*ups, "CN_UPS3K_C13_2", *sw, "CN_SW48_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  expectAsTheObjectsSay("power to the server and the switch");
  // A card comes into a server that is cabled already: the server's walk
  // frame must now read the card's ports too.
  IComponent* card = Mounted(*slots[0], "NIC2");
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(Connect(*sw, "CN_SW48_P01", *card, "CN_NIC2_P1", "CBL_ETH_3M"), 0) << LogText();
  expectAsTheObjectsSay("a card in the server on the switch");
  ASSERT_EQ(Connect(*sw, "CN_SW48_P02", *sw, "CN_SW48_P03", "CBL_ETH_3M"), 0) << LogText();
  ASSERT_EQ(Connect(*sw, "CN_SW48_P04", *server, "CN_S2U_ETH1", "CBL_ETH_3M"), 0) << LogText();
  expectAsTheObjectsSay("a loop on the switch and a double link to the server");
  list_->DeleteConnection(Connector(*sw, "CN_SW48_P04")->GetConnections().front());
  expectAsTheObjectsSay("one of the double links deleted");
  // The card leaves its slot (its connection is cut) and comes into another.
  card->Detach();
  std::unique_ptr<IComponent> taken(card);
  expectAsTheObjectsSay("the card taken out");
  ASSERT_EQ(slots[1]->AddChild(taken.get()), 0);
  taken.release();
  ASSERT_EQ(Connect(*sw, "CN_SW48_P05", *card, "CN_NIC2_P2", "CBL_ETH_3M"), 0) << LogText();
  expectAsTheObjectsSay("the card in another slot on the switch");
  // The PDU, asked about as a power device, goes; a server that is none
  // takes its node and must not pass as one.
  const std::uint32_t pduNode = pdu->GetDevice()->GetPortNode();
  pdu->Detach();
  delete pdu;
  live.erase(std::find(live.begin(), live.end(), pdu));
  const std::vector<int> nodes = graph.LiveNodes();
  EXPECT_EQ(std::count(nodes.begin(), nodes.end(), static_cast<int>(pduNode)), 0);
  expectAsTheObjectsSay("the PDU destroyed");
  IComponent* second = Mounted(*eia_, "S2U");
  ASSERT_NE(second, nullptr);
  live.push_back(second);
  ASSERT_EQ(Connect(*ups, "CN_UPS3K_C13_3", *second, "CN_S2U_PSU1", "CBL_PWR_C13_2M"), 0) << LogText();
  ASSERT_EQ(Connect(*sw, "CN_SW48_P06", *second, "CN_S2U_ETH1", "CBL_ETH_3M"), 0) << LogText();
  EXPECT_EQ(second->GetDevice()->GetPortNode(), pduNode);
  // A node made once the walks' kinds are known takes its component's
  // answers at once, through the component's own IsA.
  auto tagged2 = std::make_unique<CTaggedSwitch>(*switchRow);
  ASSERT_EQ(eia_->AddChild(tagged2.get()), 0);
  IComponent* sw2 = tagged2.release();
  live.push_back(sw2);
  ASSERT_EQ(Connect(*sw, "CN_SW48_P07", *sw2, "CN_SW48_P01", "CBL_ETH_3M"), 0) << LogText();
  expectAsTheObjectsSay("a server in the PDU's node, a second tagged switch");
  // Past the kinds the nodes keep answers for, the components are asked.
  for (int i = 0; i < 40; ++i) {
    std::vector<IComponent*> out;
    CConfigurationHelper::WalkConnectionsFrom(ups, "CONNECTOR", "KIND_" + std::to_string(i), "COMPONENT", out);
  }
  walks.push_back({"CONNECTOR", "NOT_KEPT_KIND", "MOTHER_BOARD"});
  expectAsTheObjectsSay("more kinds than the nodes keep");
}

}  // namespace
