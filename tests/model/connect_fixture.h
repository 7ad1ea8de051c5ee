// The catalog of the connection tests and helpers to make connections from
// it. Servers of every power redundancy type, a power distribution unit, a
// switch, plain cords of 2 and 3 m (one without a cable type), a Y cord (one
// plug, two sockets), a splitter with three sockets, a cord with two
// connectors per side, a cable row without connectors, and a cord that comes
// with a server. Connector types are physical: an inlet "C14" mates with a
// cord's "C13" socket, an outlet "C13" with a cord's "C14" plug; the
// connector families carry the kinds the model tests by name ("POWER",
// "POWER_IN", "POWER_OUT", the primary and redundant inputs, "NETWORK",
// "SMP").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/connection_chain.h"
#include "catalog/database.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "model/basic_device.h"
#include "model/cable_segment.h"
#include "model/connection.h"
#include "model/connection_info.h"
#include "model/connection_list.h"
#include "model/device_connector.h"
#include "model/iauto_connector.h"
#include "model/icomponent.h"
#include "model/plug_element.h"
#include "model/plug_element_registry.h"
#include "model_fixture.h"

namespace connecttest {

// A field's short name is the tag its value has in a row. "matchcnt" holds the "cnttyp" a
// connector mates with, not the gid of another row, so "C14" names "C13" and not "CT_C13".
inline constexpr std::string_view kConnectorTypeDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Type" shortName="cnttyp" type="varchar"/>
    <FIELD name="Match" shortName="matchcnt" type="varchar" optional="true"/>
    <FIELD name="Name" shortName="cntn" type="varchar" optional="true"/>
    <FIELD name="Short" shortName="shortnm" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

// A list field wraps repeated inner elements, and its foreign key names the inner one by a dotted
// path such as "tps.tpsk". The partner is an ordinary text field holding a gid, with no foreign
// key declared for it.
inline constexpr std::string_view kConnectorDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Label" shortName="cntl" type="varchar" optional="true"/>
    <FIELD name="W" shortName="posw" type="int" optional="true"/>
    <FIELD name="H" shortName="posh" type="int" optional="true"/>
    <FIELD name="D" shortName="posd" type="int" optional="true"/>
    <FIELD name="Partner" shortName="rcntgid" type="varchar" optional="true"/>
    <FIELD name="Types" shortName="tps" type="list" optional="true">
      <FIELD name="Type" shortName="tpsk" type="varchar"/>
    </FIELD>
    <FIELD name="Families" shortName="fam" type="list" optional="true">
      <FIELD name="Family" shortName="famk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="tps.tpsk" foreignFile="ConnectorTypes" foreignKey="pk" name="connectortypes"/>
    <FOREIGNKEY keyField="fam.famk" foreignFile="ConnectorFamily" foreignKey="pk" name="Family"/>
  </DDL>)";

// The two ends of a cable are separate lists that both point into the connector table, told apart
// by the names of their foreign keys. This definition serves the Cables and the CablesAssociated
// table alike.
inline constexpr std::string_view kCableDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Name" shortName="nm" type="varchar" optional="true"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <FIELD name="Kind" shortName="cbltyp" type="int" optional="true"/>
    <FIELD name="Route" shortName="cblrtyp" type="int" optional="true"/>
    <FIELD name="Length" shortName="cbllen" type="float" optional="true"/>
    <FIELD name="Part" shortName="cblpn" type="varchar" optional="true"/>
    <FIELD name="Option" shortName="optpn" type="varchar" optional="true"/>
    <FIELD name="Main" shortName="mainadpt" type="varchar" optional="true"/>
    <FIELD name="Auto" shortName="autcon" type="varchar" optional="true"/>
    <FIELD name="Active" shortName="active" type="varchar" optional="true"/>
    <FIELD name="From" shortName="cfrom" type="list" optional="true">
      <FIELD name="Connector" shortName="cfromk" type="varchar"/>
    </FIELD>
    <FIELD name="To" shortName="cto" type="list" optional="true">
      <FIELD name="Connector" shortName="ctok" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="cfrom.cfromk" foreignFile="Connectors" foreignKey="pk" name="connectorfrom"/>
    <FOREIGNKEY keyField="cto.ctok" foreignFile="Connectors" foreignKey="pk" name="connectorto"/>
  </DDL>)";

// The items refer to the CablesAssociated table and not to Cables, so a cable that comes with a
// device needs its row there.
inline constexpr std::string_view kQuantityDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Quantity" shortName="qty" type="int"/>
    <FIELD name="Items" shortName="items" type="list" optional="true">
      <FIELD name="Item" shortName="itemsk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="items.itemsk" foreignFile="CablesAssociated" foreignKey="pk" name="CablesQuantity"/>
  </DDL>)";

// Both status fields default to 1, and the rows built below leave them out. The cable sets are
// optional and reached by way of the quantity table, so a device names a set and the set names the
// cables.
inline constexpr std::string_view kDeviceDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Part" shortName="pn" type="varchar" optional="true"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <FIELD name="External status" shortName="statusext" type="int" optional="true" default="1"/>
    <FIELD name="Internal status" shortName="statusint" type="int" optional="true" default="1"/>
    <FIELD name="Height" shortName="h" type="float" optional="true"/>
    <FIELD name="Width" shortName="w" type="float" optional="true"/>
    <FIELD name="Depth" shortName="d" type="float" optional="true"/>
    <FIELD name="Power" shortName="pwr" type="float" optional="true"/>
    <FIELD name="Power capacity" shortName="pwrcap" type="float" optional="true"/>
    <FIELD name="Current capacity" shortName="curcap" type="float" optional="true"/>
    <FIELD name="Voltage" shortName="volttyp" type="varchar" optional="true"/>
    <FIELD name="High current" shortName="hivolcur" type="float" optional="true"/>
    <FIELD name="Low current" shortName="lovolcur" type="float" optional="true"/>
    <FIELD name="Supplies" shortName="n" type="int" optional="true"/>
    <FIELD name="Redundancy" shortName="pwrrdtyp" type="int" optional="true"/>
    <FIELD name="Families" shortName="fam" type="list" optional="true">
      <FIELD name="Family" shortName="famk" type="varchar"/>
    </FIELD>
    <FIELD name="Connectors" shortName="cnts" type="list" optional="true">
      <FIELD name="Connector" shortName="cntsk" type="varchar"/>
    </FIELD>
    <FIELD name="Cables" shortName="cblas" type="list" optional="true">
      <FIELD name="Set" shortName="cblask" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="fam.famk" foreignFile="ComponentFamily" foreignKey="pk" name="Family"/>
    <FOREIGNKEY keyField="cnts.cntsk" foreignFile="Connectors" foreignKey="pk" name="Connector"/>
    <FOREIGNKEY keyField="cblas.cblask" foreignFile="CableQuantities" foreignKey="pk" name="CablesAssociated"/>
  </DDL>)";

/// One connector row: gid, label, type row, position codes (w, h, d), the
/// families and the redundant partner's gid.
struct SConnectorRow {
  // The defaults let most rows be written as a gid, a type and the families. The position codes
  // are spelled out only where a test needs a connector somewhere other than 3, 3, 5.
  SConnectorRow(std::string g, std::string t, std::vector<std::string> f, int w = 3, int h = 3, int d = 5,
                std::string p = {})
      : gid(std::move(g)), type(std::move(t)), families(std::move(f)), posw(w), posh(h), posd(d),
        partner(std::move(p)) {}
  std::string gid;
  std::string type;  // CT_C14, CT_C13, CT_RJ45
  // Empty for cable ends, which are told apart by their connector type alone.
  std::vector<std::string> families;
  int posw;
  int posh;
  int posd;
  // The gid of the redundant connector, or empty. Only the primary inlet S3_P1 sets it; its
  // partner S3_R1 does not point back.
  std::string partner;
};

// The gid doubles as the label. Values go into the XML without escaping, so gids and family names
// must not contain characters such as "&" or "<".
inline std::string ConnectorXml(const SConnectorRow& c) {
  std::string xml = "<ROW><gid>" + c.gid + "</gid><cntl>" + c.gid + "</cntl><posw>" + std::to_string(c.posw) +
                    "</posw><posh>" + std::to_string(c.posh) + "</posh><posd>" + std::to_string(c.posd) + "</posd>";
  // Partner and families are left out altogether when empty, instead of being written as empty
  // elements.
  if (!c.partner.empty()) xml += "<rcntgid>" + c.partner + "</rcntgid>";
  xml += "<tps><tpsk>" + c.type + "</tpsk></tps>";
  if (!c.families.empty()) {
    xml += "<fam>";
    for (const std::string& f : c.families) xml += "<famk>" + f + "</famk>";
    xml += "</fam>";
  }
  return xml + "</ROW>";
}

/// A record joining two device connectors with one new cable of the
/// catalog's row `cable`, its connector `aCableEnd` toward `a` and
/// `bCableEnd` toward `b`; connectors the components lack fail the test.
inline std::unique_ptr<CConnectionInfo> DirectRecord(const CDatabase& db, IComponent& a, std::string_view aConnector,
                                                     IComponent& b, std::string_view bConnector,
                                                     std::string_view cable, std::string_view aCableEnd,
                                                     std::string_view bCableEnd,
                                                     const std::string& type = "POWER_CONNECTION") {
  // The cast gives null both for a gid the catalog lacks and for a row of another class, so one
  // null check below covers both mistakes.
  const auto* row = dynamic_cast<const CTPlugElement*>(db.GetByGlobalId(cable));
  const auto* aEnd = dynamic_cast<const CTConnector*>(db.GetByGlobalId(aCableEnd));
  const auto* bEnd = dynamic_cast<const CTConnector*>(db.GetByGlobalId(bCableEnd));
  CDeviceConnector* from = a.GetDevice()->FindConnector(aConnector);
  CDeviceConnector* to = b.GetDevice()->FindConnector(bConnector);
  // These are non-fatal checks because the fatal kind returns without a value, which a function
  // returning a record cannot do. The cable gid or the connector names are printed to show which
  // lookup failed.
  EXPECT_TRUE(row != nullptr && aEnd != nullptr && bEnd != nullptr) << cable;
  EXPECT_TRUE(from != nullptr && to != nullptr) << aConnector << " " << bConnector;
  auto record = std::make_unique<CConnectionInfo>();
  record->SetConnectionType(type);
  record->SetEndComponent(1, &a);
  // End 1 belongs to the first component and end 2 to the second, throughout the record. Callers
  // rely on this order when they pass the outlet side first.
  record->SetEndConnector(1, from);
  record->SetEndComponent(2, &b);
  record->SetEndConnector(2, to);
  record->SetCableRow(row);
  record->SetCableConnectorRow(1, aEnd);
  record->SetCableConnectorRow(2, bEnd);
  // The cable is described twice, once by the row and connector rows set above and once as this
  // middle part. Both must name the same connector toward the same end.
  record->AddMiddle(std::make_unique<CTPartialMatch>(SPartialMatch{row, aEnd, bEnd}));
  return record;
}

/// The rows of a family table.
inline std::string Families(const std::vector<std::string>& keys) {
  std::string rows;
  // A family row consists of its key alone, so this key is what the connector and device rows
  // refer to.
  for (const std::string& k : keys) rows += "<ROW><famk>" + k + "</famk></ROW>";
  return rows;
}

/// A cable row; `route` is its "cblrtyp" (1 runs straight inside one
/// mounting space).
inline std::string Cable(const std::string& gid, int kind, float metres, const std::string& autcon,
                         const std::vector<std::string>& from, const std::vector<std::string>& to, int route = 0) {
  // Name, description and part number are all made from the gid: "CORD2" gives "CORD2 cord", "Cord
  // CORD2" and "PNCORD2". A test can thus work out the texts it expects.
  std::string xml = "<ROW><gid>" + gid + "</gid><nm>" + gid + " cord</nm><desc>Cord " + gid + "</desc><cbltyp>" +
                    std::to_string(kind) + "</cbltyp><cblrtyp>" + std::to_string(route) + "</cblrtyp><cbllen>" +
                    modeltest::Num(metres) + "</cbllen><cblpn>PN" + gid + "</cblpn><autcon>" + autcon +
                    "</autcon><active>true</active>";
  // The inner tag is the field name with a "k" added, so "cfrom" wraps "cfromk" elements, matching
  // the paths in the foreign keys. No keys means no element at all, which is how BARE becomes a
  // cable without connectors.
  const auto list = [&](const char* field, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    xml += std::string("<") + field + ">";
    for (const std::string& k : keys) xml += std::string("<") + field + "k>" + k + "</" + field + "k>";
    xml += std::string("</") + field + ">";
  };
  list("cfrom", from);
  list("cto", to);
  return xml + "</ROW>\n";
}

/// The kinds of the power connectors.
inline const std::vector<std::string> kInlet = {"POWER", "POWER_IN"};
// Inlets and outlets share "POWER" and differ in the second family, so a test for "POWER" alone
// finds both.
inline const std::vector<std::string> kOutlet = {"POWER", "POWER_OUT"};

/// The connection tests' catalog, written and loaded for each test.
class CConnectCatalog : public modeltest::CModelCatalog<catalogtest::CMiniCatalog> {
 protected:
  // Tables, table list and menu are written to files first, and the catalog is loaded at the end.
  // A row added after the load would not be seen by the test.
  void SetUp() override {
    CMiniCatalog::SetUp();
    std::vector<SConnectorRow> connectors = {
        // Servers: one inlet and a port (type 1), five inlets (type 2), a
        // primary and its redundant partner (type 3), no inlet (type 1),
        // two inlets (type 4), a server whose "n" is 0.
        {"S1_IN", "CT_C14", kInlet, 1, 2, 3},
        {"S1_ETH", "CT_RJ45", {"NETWORK"}},
        {"S1_SMP", "CT_RJ45", {"SMP"}},
        {"S2_IN1", "CT_C14", kInlet}, {"S2_IN2", "CT_C14", kInlet}, {"S2_IN3", "CT_C14", kInlet},
        {"S2_IN4", "CT_C14", kInlet}, {"S2_IN5", "CT_C14", kInlet},
        {"S3_P1", "CT_C14", {"POWER", "POWER_IN", "PRIMARY_POWER_CONNECTOR"}, 2, 3, 5, "S3_R1"},
        {"S3_R1", "CT_C14", {"POWER", "POWER_IN", "REDUNDANT_POWER_CONNECTOR"}, 4, 3, 5},
        {"S4_IN1", "CT_C14", kInlet, 2, 3, 5}, {"S4_IN2", "CT_C14", kInlet, 2, 3, 5},
        {"SN_IN", "CT_C14", kInlet},
        {"SW_ETH1", "CT_RJ45", {"NETWORK"}}, {"SW_ETH2", "CT_RJ45", {"NETWORK"}},
        {"SW_SMP", "CT_RJ45", {"SMP"}},
    };
    // Makes PDU_O1 to PDU_O6, the same six gids that the PDU row lists further down. Changing the
    // number here means changing that list too.
    for (int i = 1; i <= 6; ++i) connectors.push_back({"PDU_O" + std::to_string(i), "CT_C13", kOutlet});
    // Cable ends: "A" plugs into an outlet, "B" takes an inlet.
    const auto plug = [&](const std::string& gid) { connectors.push_back({gid, "CT_C14", {}}); };
    // A socket is the mirror of a plug: of type CT_C13, it mates with an inlet of type CT_C14.
    // Neither gets a family, since both are ends of a cable and not connectors of a device.
    const auto socket = [&](const std::string& gid) { connectors.push_back({gid, "CT_C13", {}}); };
    // The "_A" and "_B" endings are not free to change, as the Cord helper builds them from the
    // cable's gid. INC is included because its row, though in another table, takes its connectors
    // from this one.
    for (const char* cord : {"CORD2", "CORD3", "CORDX", "INC"}) {
      plug(std::string(cord) + "_A");
      socket(std::string(cord) + "_B");
    }
    // The Y cord has one plug and two sockets, and Y3 has one plug and three. One outlet can then
    // feed two or three inlets through a single cable.
    plug("Y_A");
    socket("Y_B1");
    socket("Y_B2");
    plug("Y3_A");
    socket("Y3_B1");
    socket("Y3_B2");
    socket("Y3_B3");
    // Two plugs and two sockets on the same cord, for the case where each side of a cable has more
    // than one connector.
    plug("DUAL_A1");
    plug("DUAL_A2");
    socket("DUAL_B1");
    socket("DUAL_B2");
    // Both ends are of the same type, because an RJ45 connector mates with its own kind.
    connectors.push_back({"ETH_A", "CT_RJ45", {}});
    connectors.push_back({"ETH_B", "CT_RJ45", {}});

    std::string connectorRows;
    for (const SConnectorRow& c : connectors) connectorRows += ConnectorXml(c) + "\n";
    // Each family key used by a connector above has to be listed here, since the connector rows
    // refer to these rows by key.
    Table("family/ConnectorFamily.xml", "ConnectorFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, Families({"POWER", "POWER_IN", "POWER_OUT", "PRIMARY_POWER_CONNECTOR",
                                                             "REDUNDANT_POWER_CONNECTOR", "NETWORK", "SMP"})));
    Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, Families({"SERVER", "POWER_DEVICE", "SWITCH"})));
    // The C14 and C13 rows name each other as mates, and RJ45 names itself. RJ45 also has no short
    // name, so one row covers the optional field left out.
    Table("common/ConnectorTypes.xml", "ConnectorTypes", "CTConnectorType",
          catalogtest::Ddl(kConnectorTypeDdl,
                           "<ROW><gid>CT_C14</gid><cnttyp>C14</cnttyp><matchcnt>C13</matchcnt><shortnm>C14</shortnm></ROW>"
                           "<ROW><gid>CT_C13</gid><cnttyp>C13</cnttyp><matchcnt>C14</matchcnt><shortnm>C13</shortnm></ROW>"
                           "<ROW><gid>CT_RJ45</gid><cnttyp>RJ45</cnttyp><matchcnt>RJ45</matchcnt></ROW>"));
    Table("common/Connectors.xml", "Connectors", "CTConnector", catalogtest::Ddl(kConnectorDdl, connectorRows));
    // CORD2 and CORD3 differ in length and in what is named after the gid, which lets a test see
    // which one was chosen. CORDX has kind 0, the cord without a cable type. The rows with several
    // connectors on a side are the ones whose "autcon" is true.
    Table("common/Cables.xml", "Cables", "CTPlugElement",
          catalogtest::Ddl(kCableDdl, Cable("CORD2", 1, 2.0f, "false", {"CORD2_A"}, {"CORD2_B"}) +
                                          Cable("CORD3", 1, 3.0f, "false", {"CORD3_A"}, {"CORD3_B"}) +
                                          Cable("CORDX", 0, 2.0f, "false", {"CORDX_A"}, {"CORDX_B"}) +
                                          Cable("Y", 1, 1.0f, "true", {"Y_A"}, {"Y_B1", "Y_B2"}) +
                                          Cable("Y3", 1, 1.0f, "true", {"Y3_A"}, {"Y3_B1", "Y3_B2", "Y3_B3"}) +
                                          Cable("DUAL", 1, 2.0f, "true", {"DUAL_A1", "DUAL_A2"},
                                                {"DUAL_B1", "DUAL_B2"}) +
                                          Cable("BARE", 1, 2.0f, "false", {}, {}) +
                                          Cable("ETH", 3, 3.0f, "false", {"ETH_A"}, {"ETH_B"})));
    // INC has its own table but the same columns and row class as the other cables, so it can be
    // handled by the same code.
    Table("common/CablesAssociated.xml", "CablesAssociated", "CTPlugElement",
          catalogtest::Ddl(kCableDdl, Cable("INC", 1, 2.0f, "false", {"INC_A"}, {"INC_B"})));
    // One set holding INC with a quantity of 2. Device S1 refers to it, so S1 comes with two of
    // these cords.
    Table("common/CableQuantities.xml", "CableQuantities", "",
          catalogtest::Ddl(kQuantityDdl, "<ROW><gid>CQ_INC</gid><qty>2</qty><items><itemsk>INC</itemsk></items></ROW>"));
    // The arguments after the connectors are the power, the number of supplies and the redundancy
    // type. S0 borrows the network port of S1 and has no inlet although its number of supplies is
    // 1. For SN it is the reverse: an inlet, but a number of 0.
    Table("common/Devices.xml", "Devices", "CTComponent",
          catalogtest::Ddl(kDeviceDdl,
                           Device("S1", {"S1_IN", "S1_ETH", "S1_SMP"}, 300.0f, 1, 1, "<cblas><cblask>CQ_INC</cblask></cblas>") +
                               Device("S2", {"S2_IN1", "S2_IN2", "S2_IN3", "S2_IN4", "S2_IN5"}, 500.0f, 5, 2) +
                               Device("S3", {"S3_P1", "S3_R1"}, 600.0f, 2, 3) +
                               Device("S0", {"S1_ETH"}, 100.0f, 1, 1) +
                               Device("S4", {"S4_IN1", "S4_IN2"}, 400.0f, 2, 4) +
                               Device("SN", {"SN_IN"}, 250.0f, 0, 1) +
                               Device("SW", {"SW_ETH1", "SW_ETH2", "SW_SMP"}, 0.0f, 1, 0, "", "SWITCH") +
                               Device("PDU", {"PDU_O1", "PDU_O2", "PDU_O3", "PDU_O4", "PDU_O5", "PDU_O6"}, 0.0f,
                                      0, 0, "", "POWER_DEVICE")));
    // Each table stands after the ones its foreign keys point to. The global index field is what
    // makes rows available to GetByGlobalId; the quantity table is listed without one, and its
    // rows are referred to from the devices.
    TableList(R"(
      <Table name="ComponentFamily.xml" type="family"/>
      <Table name="ConnectorFamily.xml" type="family"/>
      <Table name="ConnectorTypes.xml" globalIndexField="gid"/>
      <Table name="Connectors.xml" globalIndexField="gid"/>
      <Table name="Cables.xml" globalIndexField="gid"/>
      <Table name="CablesAssociated.xml" globalIndexField="gid"/>
      <Table name="CableQuantities.xml"/>
      <Table name="Devices.xml" globalIndexField="gid"/>)");
    Menu(R"(<MENU displayText="All" description="All" iconIdx="1"></MENU>)");
    // A fatal failure here ends the set-up before the connection list exists, so the pointer stays
    // null. The log text is printed with it to show why loading failed.
    ASSERT_TRUE(LoadCatalog(Base())) << LogText();
    list_ = std::make_unique<CConnectionList>(log_.get());
  }
  void TearDown() override {
    // The connections go first, while the components whose connectors they join still exist. Next
    // come the components, then the list, and last the catalog whose rows all of them refer to.
    // The null check is for a set-up that failed, because the tear-down runs even then.
    if (list_ != nullptr) list_->DeleteAll();
    kept_.clear();
    list_.reset();
    CMiniCatalog::TearDown();
  }

  // Size and capacities are the same for each device, and the capacity 3680 is 16 times 230. The
  // high-voltage current follows from the power: S1 with 300 gets 300 / 230, about 1.3. The extra
  // text must be finished XML, because it is inserted unchanged after the connectors.
  static std::string Device(const std::string& gid, const std::vector<std::string>& connectors, float power, int n,
                            int redundancy, const std::string& extra = "", const std::string& family = "SERVER") {
    std::string xml = "<ROW><gid>" + gid + "</gid><pn>PN-" + gid + "</pn><desc>Device " + gid +
                      "</desc><h>43.2</h><w>480</w><d>700</d><pwr>" + modeltest::Num(power) +
                      "</pwr><pwrcap>3680</pwrcap><curcap>16</curcap><volttyp>hv</volttyp><hivolcur>" +
                      modeltest::Num(power / 230.0f) + "</hivolcur><n>" + std::to_string(n) + "</n><pwrrdtyp>" +
                      std::to_string(redundancy) + "</pwrrdtyp><fam><famk>" + family + "</famk></fam><cnts>";
    for (const std::string& c : connectors) xml += "<cntsk>" + c + "</cntsk>";
    return xml + "</cnts>" + extra + "</ROW>\n";
  }

  /// A new component of the row that the fixture keeps to the end of the
  /// test; fails the test when there is none.
  IComponent* Keep(std::string_view gid) {
    // The vector owns the component, and the caller gets a plain pointer. It stays valid when the
    // vector grows, as only the owning pointers are moved, and it ends with the tear-down.
    kept_.push_back(Make(gid));
    return kept_.back().get();
  }
  const CTPlugElement* CableRow(std::string_view gid) const {
    // Null when the gid is unknown or belongs to a row that is not a cable. Rows of both cable
    // tables are found this way.
    return dynamic_cast<const CTPlugElement*>(db_->GetByGlobalId(gid));
  }
  const CTConnector* ConnectorRow(std::string_view gid) const {
    return dynamic_cast<const CTConnector*>(db_->GetByGlobalId(gid));
  }
  static CDeviceConnector* Connector(const IComponent& component, std::string_view gid) {
    CDeviceConnector* c = component.GetDevice()->FindConnector(gid);
    // The failure is recorded but the test goes on, so a caller that would use a missing connector
    // still receives null.
    EXPECT_NE(c, nullptr) << gid;
    return c;
  }

  /// A record joining two device connectors with one new cable of the row,
  /// its plug ("A") toward the outlet end and its socket toward the inlet.
  std::unique_ptr<CConnectionInfo> Direct(IComponent& a, std::string_view aConnector, IComponent& b,
                                          std::string_view bConnector, std::string_view cable,
                                          std::string_view aCableEnd, std::string_view bCableEnd,
                                          const std::string& type = "POWER_CONNECTION") {
    // Adds only the fixture's database. The work is in the free function, which tests with another
    // fixture can call with their own database.
    return DirectRecord(*db_, a, aConnector, b, bConnector, cable, aCableEnd, bCableEnd, type);
  }
  /// A power cord of the row from a PDU outlet (end 1) to a server inlet.
  std::unique_ptr<CConnectionInfo> Cord(IComponent& pdu, std::string_view outlet, IComponent& server,
                                        std::string_view inlet, const std::string& cable = "CORD2") {
    // The cable ends are derived from the gid: "CORD3" puts "CORD3_A" at the outlet and "CORD3_B"
    // at the inlet. A cable whose ends are numbered, such as Y with Y_B1 and Y_B2, has no such
    // names and must go through Direct.
    return Direct(pdu, outlet, server, inlet, cable, cable + "_A", cable + "_B");
  }
  /// Adds the record; the connection made, or null (with a test failure)
  /// when it was refused.
  CConnection* Add(std::unique_ptr<CConnectionInfo> record, bool merge = true) {
    // The count before the call doubles as the position of the first new connection, provided new
    // ones are put at the end of the list.
    const std::size_t before = list_->GetCount();
    EXPECT_EQ(list_->AddConnection(*record, merge), 0) << LogText();
    // A list that has not grown gives null, whatever AddConnection answered. This also keeps the
    // step below from running past the end.
    if (list_->GetCount() == before) return nullptr;
    auto it = list_->GetConnections().begin();
    // With two connections already there, this steps to index 2, the third. If one record made
    // several connections, the first of them is returned.
    std::advance(it, before);
    return it->get();
  }

  std::unique_ptr<CConnectionList> list_;
  std::vector<std::unique_ptr<IComponent>> kept_;
};

/// An auto-connector that hands over prepared records and remembers what it
/// was asked.
class CPreparedFinder : public IAutoConnector {
 public:
  // Nothing is searched for. The arguments are stored for the test to inspect, and the records
  // prepared by the test are handed over as if they had been found.
  int ConnectComponents(const std::vector<std::string>& facts, IComponent* first, const std::string& firstType,
                        IComponent* second, const std::string& secondType,
                        std::vector<std::unique_ptr<CConnectionInfo>>& out, bool force) override {
    facts_ = facts;
    first_ = first;
    second_ = second;
    // Both types are kept in one string with a bar between them, so a test can check the pair and
    // its order in one comparison.
    types_ = firstType + "|" + secondType;
    force_ = force;
    // Ownership of each record passes to the caller, appended after whatever the output already
    // holds. The moves leave null pointers behind, so the vector is cleared, and a second call
    // hands over nothing unless the test prepares new records.
    for (auto& record : prepared_) out.push_back(std::move(record));
    prepared_.clear();
    // The answer is 0 with or without records, so a caller learns what was found from the output
    // list and not from the return value.
    return 0;
  }
  // Hands over the same prepared records as the other entry, so a test fills one list for either.
  // Only the kind and the component are stored; the second component, facts, types and force flag
  // keep their values from an earlier call.
  void ConnectByViewKind(int kind, IComponent* component, std::vector<std::unique_ptr<CConnectionInfo>>& out) override {
    kind_ = kind;
    first_ = component;
    for (auto& record : prepared_) out.push_back(std::move(record));
    prepared_.clear();
  }
  // The two whole-configuration entries must exist for the class to be usable, but they store
  // nothing and hand over nothing.
  int RunAutoConnect(bool, bool) override { return 0; }
  int RackConnect(const std::vector<std::string>&, bool) override { return 0; }

  // Filled by the test before the call and empty after it.
  std::vector<std::unique_ptr<CConnectionInfo>> prepared_;
  std::vector<std::string> facts_;
  IComponent* first_ = nullptr;
  IComponent* second_ = nullptr;
  std::string types_;
  bool force_ = false;
  int kind_ = 0;
};

}  // namespace connecttest
