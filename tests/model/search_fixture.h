// The catalog of the search, position, cable-length and power tests, with a
// configuration of the stand-in engines on it. Racks of ten rack units with
// an EIA space and a side pocket; 1U servers of power redundancy types 0, 1
// and 4 with a rear inlet or two, a rear and a front network port; a vertical
// PDU of 4,000 W with one inlet and six outlets (also in a variant of
// redundancy type 4) and a UPS of 5,000 W with four outlets, both power
// devices; a switch with four front ports; power cords of 2 and 4 m, a patch
// cable of 3 m, a 0.5 m jumper that runs straight ("cblrtyp" 1) and a cord
// of no length; a port without position codes; a server whose arm type
// cannot be read. Sizes, offsets and connector codes are chosen so that every
// length a test expects can be worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configuration_fixture.h"
#include "connect_fixture.h"
#include "model/configuration.h"
#include "model/connection_info.h"
#include "model/icomponent.h"

namespace searchtest {

/// A definition with more fields, put before its key, and more foreign
/// keys, put at its end.
inline std::string ExtendDdl(std::string_view ddl, std::string_view fields, std::string_view foreignKeys) {
  std::string extended(ddl);
  extended.insert(extended.find("<KEY "), std::string(fields) + "\n    ");
  extended.insert(extended.rfind("</DDL>"), std::string(foreignKeys) + "\n  ");
  return extended;
}

/// The fields of a device beside those of a component.
inline constexpr std::string_view kDeviceFields = R"(
    <FIELD name="Power" shortName="pwr" type="float" optional="true"/>
    <FIELD name="Power capacity" shortName="pwrcap" type="float" optional="true"/>
    <FIELD name="Current capacity" shortName="curcap" type="float" optional="true"/>
    <FIELD name="Voltage" shortName="volttyp" type="varchar" optional="true"/>
    <FIELD name="High current" shortName="hivolcur" type="float" optional="true"/>
    <FIELD name="Low current" shortName="lovolcur" type="float" optional="true"/>
    <FIELD name="Supplies" shortName="n" type="int" optional="true"/>
    <FIELD name="Redundancy" shortName="pwrrdtyp" type="int" optional="true"/>
    <FIELD name="Extension" shortName="fwrext" type="float" optional="true"/>
    <FIELD name="Arm" shortName="armtyp" type="varchar" optional="true"/>
    <FIELD name="Connectors" shortName="cnts" type="list" optional="true">
      <FIELD name="Connector" shortName="cntsk" type="varchar"/>
    </FIELD>)";
inline constexpr std::string_view kDeviceKeys =
    R"(<FOREIGNKEY keyField="cnts.cntsk" foreignFile="Connectors" foreignKey="pk" name="Connector"/>)";

/// One device row.
struct SDevice {
  std::string gid;
  std::vector<std::string> families;
  std::vector<std::string> connectors;
  float h = 44.45f;
  float w = 440.0f;
  float d = 700.0f;
  float power = 0.0f;
  float current = 0.0f;  // amperes at 200 V
  float powerCapacity = 0.0f;
  float currentCapacity = 0.0f;
  int supplies = 1;
  int redundancy = 0;
  float forwardExtension = 0.0f;
};

inline std::string DeviceXml(const SDevice& d) {
  using modeltest::Num;
  return modeltest::Row({{"gid", d.gid},
                         {"pn", "PN-" + d.gid},
                         {"desc", "Device " + d.gid},
                         {"h", Num(d.h)},
                         {"w", Num(d.w)},
                         {"d", Num(d.d)},
                         {"wght", "10"},
                         {"pwr", Num(d.power)},
                         {"pwrcap", Num(d.powerCapacity)},
                         {"curcap", Num(d.currentCapacity)},
                         {"volttyp", "hv"},
                         {"hivolcur", Num(d.current)},
                         {"n", std::to_string(d.supplies)},
                         {"pwrrdtyp", std::to_string(d.redundancy)},
                         {"fwrext", Num(d.forwardExtension)}},
                        {{"fam", d.families}, {"cnts", d.connectors}});
}

/// The search tests' catalog and a configuration of the stand-in engines on
/// it, with the document's rack preferences.
class CSearchCatalog : public modeltest::CModelCatalog<catalogtest::CMiniCatalog> {
 protected:
  void SetUp() override {
    CMiniCatalog::SetUp();
    using connecttest::ConnectorXml;
    using connecttest::kInlet;
    using connecttest::kOutlet;
    using modeltest::Row;
    using modeltest::SpaceRow;
    const std::vector<std::string> kNetwork = {"NETWORK"};
    std::vector<connecttest::SConnectorRow> connectors = {
        // Inlets and ports at the rear (depth code 5), one port at the front.
        {"SRV_IN1", "CT_C14", kInlet, 1, 3, 5},
        {"SRV_IN2", "CT_C14", kInlet, 5, 3, 5},
        {"SRV_ETH", "CT_RJ45", kNetwork, 3, 3, 5},
        {"SRV_FRONT", "CT_RJ45", kNetwork, 3, 3, 1},
        {"BARE_ETH", "CT_RJ45", kNetwork, 0, 0, 0},  // no position codes
        {"PDU_IN", "CT_C14", kInlet, 3, 1, 5},
        {"SW_P1", "CT_RJ45", kNetwork, 1, 3, 1},
        {"SW_P2", "CT_RJ45", kNetwork, 2, 3, 1},
        {"SW_P3", "CT_RJ45", kNetwork, 4, 3, 1},
        {"SW_P4", "CT_RJ45", kNetwork, 5, 3, 1},
    };
    for (int i = 1; i <= 6; ++i) connectors.push_back({"PDU_O" + std::to_string(i), "CT_C13", kOutlet, 3, i, 5});
    for (int i = 1; i <= 4; ++i) connectors.push_back({"UPS_O" + std::to_string(i), "CT_C13", kOutlet, i, 3, 5});
    for (const char* cable : {"CORD2", "CORD4", "CORD0"}) {
      connectors.push_back({std::string(cable) + "_A", "CT_C14", {}});
      connectors.push_back({std::string(cable) + "_B", "CT_C13", {}});
    }
    for (const char* cable : {"ETH3", "JMP"}) {
      connectors.push_back({std::string(cable) + "_A", "CT_RJ45", {}});
      connectors.push_back({std::string(cable) + "_B", "CT_RJ45", {}});
    }
    std::string connectorRows;
    for (const auto& c : connectors) connectorRows += ConnectorXml(c) + "\n";
    const auto families = connecttest::Families;
    const auto cable = connecttest::Cable;
    Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, families({"RACK", "EIASPACE", "SIDE_COMP", "COMPARTMENT", "SERVER",
                                                            "POWER_DEVICE", "SWITCH"})));
    Table("family/SpaceFamily.xml", "SpaceFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, families({"RACK_BAY", "EIA_SPACE", "POCKET"})));
    Table("family/ConnectorFamily.xml", "ConnectorFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, families({"POWER", "POWER_IN", "POWER_OUT", "NETWORK"})));
    Table("common/ConnectorTypes.xml", "ConnectorTypes", "CTConnectorType",
          catalogtest::Ddl(connecttest::kConnectorTypeDdl,
                           "<ROW><gid>CT_C14</gid><cnttyp>C14</cnttyp><matchcnt>C13</matchcnt></ROW>"
                           "<ROW><gid>CT_C13</gid><cnttyp>C13</cnttyp><matchcnt>C14</matchcnt></ROW>"
                           "<ROW><gid>CT_RJ45</gid><cnttyp>RJ45</cnttyp><matchcnt>RJ45</matchcnt></ROW>"));
    Table("common/Connectors.xml", "Connectors", "CTConnector",
          catalogtest::Ddl(connecttest::kConnectorDdl, connectorRows));
    Table("common/Cables.xml", "Cables", "CTPlugElement",
          catalogtest::Ddl(connecttest::kCableDdl,
                           cable("CORD2", 1, 2.0f, "false", {"CORD2_A"}, {"CORD2_B"}, 0) +
                               cable("CORD4", 1, 4.0f, "false", {"CORD4_A"}, {"CORD4_B"}, 0) +
                               cable("CORD0", 1, 0.0f, "false", {"CORD0_A"}, {"CORD0_B"}, 0) +
                               cable("ETH3", 3, 3.0f, "false", {"ETH3_A"}, {"ETH3_B"}, 0) +
                               cable("JMP", 3, 0.5f, "false", {"JMP_A"}, {"JMP_B"}, 1)));
    // A rack: a side pocket 58 mm wide and ten rack units of 19-inch space.
    std::vector<modeltest::SHeight> units;
    for (int u = 1; u <= 10; ++u) units.push_back({44.45f, {{482.6f, {{1000.0f, "U" + std::to_string(u), "EIA_SPACE", std::to_string(u)}}}}});
    Table("common/EmptySpaces.xml", "EmptySpaces", "CTEmptySpace",
          catalogtest::Ddl(modeltest::kEmptySpaceDdl,
                           SpaceRow("ES_RACK", {{444.5f,
                                                 {{58.0f, {{150.0f, "BAY_L", "RACK_BAY", ""}}},
                                                  {482.6f, {{1000.0f, "BAY_EIA", "RACK_BAY", ""}}}}}}) +
                               SpaceRow("ES_EIA", units) +
                               SpaceRow("ES_SIDE", {{444.5f, {{58.0f, {{150.0f, "POCKET", "POCKET", "P"}}}}}})));
    const std::string ddl = ExtendDdl(modeltest::kComponentDdl, kDeviceFields, kDeviceKeys);
    Table("common/Compartments.xml", "Compartments", "CTCompartment",
          catalogtest::Ddl(ddl, Row({{"gid", "SIDE"}, {"nm", "Side pocket"}, {"h", "444.5"}, {"w", "58"},
                                     {"d", "150"}, {"wghtcap", "100"}, {"statusint", "4"}, {"ptyp", "1"}},
                                    {{"fam", {"COMPARTMENT", "SIDE_COMP"}}, {"espcs", {"ES_SIDE"}}}) +
                                    Row({{"gid", "EIA"}, {"nm", "EIA space"}, {"h", "444.5"}, {"w", "482.6"},
                                         {"d", "1000"}, {"wghtcap", "1000"}, {"statusint", "4"}, {"ptyp", "1"}},
                                        {{"fam", {"COMPARTMENT", "EIASPACE"}}, {"espcs", {"ES_EIA"}}})));
    Table("common/Containers.xml", "Containers", "CTContainer",
          catalogtest::Ddl(ddl, Row({{"gid", "RACK"}, {"pn", "PN-RACK"}, {"desc", "10U rack"}, {"h", "444.5"},
                                     {"w", "600"}, {"d", "1000"}, {"wght", "50"}, {"wghtcap", "1000"}},
                                    {{"fam", {"RACK"}}, {"espcs", {"ES_RACK"}}, {"cmpts", {"SIDE", "EIA"}}})));
    std::string devices;
    for (const SDevice& d : std::vector<SDevice>{
             {"SRV", {"SERVER"}, {"SRV_IN1", "SRV_ETH", "SRV_FRONT"}, 44.45f, 440.0f, 700.0f, 250.0f, 1.0f, 0, 0, 1, 0,
              30.0f},
             {"SRV2", {"SERVER"}, {"SRV_IN1", "SRV_IN2", "SRV_ETH"}, 44.45f, 440.0f, 700.0f, 500.0f, 2.0f, 0, 0, 2, 1,
              30.0f},
             {"SRV4", {"SERVER"}, {"SRV_IN1", "SRV_IN2"}, 44.45f, 440.0f, 700.0f, 500.0f, 2.0f, 0, 0, 2, 4},
             {"MID", {"SERVER"}, {"SRV_IN1", "BARE_ETH"}, 88.9f, 440.0f, 700.0f, 1000.0f, 4.0f, 0, 0, 1, 0},
             {"BIG", {"SERVER"}, {"SRV_IN1"}, 177.8f, 440.0f, 800.0f, 1750.0f, 7.0f, 0, 0, 1, 0},
             {"PDU", {"POWER_DEVICE"}, {"PDU_IN", "PDU_O1", "PDU_O2", "PDU_O3", "PDU_O4", "PDU_O5", "PDU_O6"}, 400.0f,
              50.0f, 100.0f, 0.0f, 0.0f, 4000.0f, 16.0f, 1, 0},
             {"PDU4", {"POWER_DEVICE"}, {"PDU_IN", "PDU_O1", "PDU_O2", "PDU_O3"}, 400.0f, 50.0f, 100.0f, 0.0f, 0.0f,
              4000.0f, 16.0f, 1, 4},
             {"UPS", {"POWER_DEVICE"}, {"UPS_O1", "UPS_O2", "UPS_O3", "UPS_O4"}, 88.9f, 440.0f, 600.0f, 0.0f, 0.0f,
              5000.0f, 14.0f, 1, 4},
             {"SW", {"SWITCH"}, {"SW_P1", "SW_P2", "SW_P3", "SW_P4"}, 44.45f, 440.0f, 300.0f, 46.0f, 0.2f, 0, 0, 1, 0,
              20.0f},
         })
      devices += DeviceXml(d) + "\n";
    // A server whose row gives "armtyp", declared as text here, as a broken
    // catalog might: the routes through it cannot be read.
    std::string arm = DeviceXml({"ARM", {"SERVER"}, {"SRV_IN1", "SRV_ETH", "SRV_FRONT"}});
    arm.insert(arm.find("</fwrext>") + 9, "<armtyp>left</armtyp>");
    devices += arm + "\n";
    Table("common/Components.xml", "Components", "CTComponent", catalogtest::Ddl(ddl, devices));
    TableList(R"(
      <Table name="ComponentFamily.xml" type="family"/>
      <Table name="SpaceFamily.xml" type="family"/>
      <Table name="ConnectorFamily.xml" type="family"/>
      <Table name="ConnectorTypes.xml" globalIndexField="gid"/>
      <Table name="Connectors.xml" globalIndexField="gid"/>
      <Table name="Cables.xml" globalIndexField="gid"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="Components.xml" globalIndexField="gid"/>
      <Table name="Compartments.xml" globalIndexField="gid"/>
      <Table name="Containers.xml" globalIndexField="gid"/>)");
    Menu(R"(<MENU displayText="All" description="All" iconIdx="1"></MENU>)");
    ASSERT_TRUE(LoadCatalog(Base())) << LogText();
    doc_.database = db_.get();
    configuration_ = std::make_unique<CConfiguration>(&doc_, nullptr, &engines_);
    doc_.configuration = configuration_.get();
  }
  void TearDown() override {
    doc_.configuration = nullptr;
    configuration_.reset();
    kept_.clear();
    CMiniCatalog::TearDown();
  }

  /// A new component of the row that the fixture keeps to the end of the
  /// test, standing nowhere.
  IComponent* Keep(std::string_view gid) {
    kept_.push_back(Make(gid));
    return kept_.back().get();
  }
  /// A new rack appended to the suite.
  IComponent* AppendRack() {
    IComponent* rack = Make("RACK").release();
    EXPECT_EQ(configuration_->GetSuiteArea().AppendRack(rack), 0);
    return rack;
  }
  /// A new component placed in the rack's compartment of the kind
  /// ("EIASPACE" or "SIDE_COMP"); null (with a failure) when it does not fit.
  IComponent* Mount(IComponent& rack, std::string_view kind, std::string_view gid) {
    std::unique_ptr<IComponent> c = Make(gid);
    for (IComponent* compartment : rack.GetObjectList()) {
      if (!compartment->IsA(kind, false)) continue;
      const int result = compartment->AddChild(c.get());
      if (result == 0 || result == 7) return c.release();
    }
    ADD_FAILURE() << gid << " does not fit the " << kind;
    return nullptr;
  }
  /// A record of one new cable between two device connectors.
  std::unique_ptr<CConnectionInfo> Record(IComponent& a, std::string_view aConnector, IComponent& b,
                                          std::string_view bConnector, const std::string& cable,
                                          const std::string& type = "POWER_CONNECTION") {
    return connecttest::DirectRecord(*db_, a, aConnector, b, bConnector, cable, cable + "_A", cable + "_B", type);
  }
  /// Connects two device connectors with one new cable of the row; false
  /// (with a failure) when it was refused.
  bool Link(IComponent& a, std::string_view aConnector, IComponent& b, std::string_view bConnector,
            const std::string& cable = "CORD2") {
    const bool power = cable.rfind("CORD", 0) == 0;
    auto record = Record(a, aConnector, b, bConnector, cable, power ? "POWER_CONNECTION" : "NETWORK_CONNECTION");
    const int result = configuration_->AddConnection(*record, true);
    EXPECT_EQ(result, 0) << aConnector << " " << bConnector << "\n" << LogText();
    return result == 0;
  }
  CRackPreferences& Preferences() { return doc_.rackPreferences; }

  modeltest::CModelDocument doc_;
  modeltest::CStubEngines engines_;
  std::unique_ptr<CConfiguration> configuration_;
  std::vector<std::unique_ptr<IComponent>> kept_;
};

}  // namespace searchtest
