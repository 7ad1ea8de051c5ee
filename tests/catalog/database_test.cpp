// The catalog database: the table list and its folder overrides, table types
// and joins, registration of tables, foreign values and their warnings, the
// typed rows (height units, drawing sizes, position codes, connector types,
// pictures, the empty-space tree), the catalog menu with withdrawn folders,
// the look-ups, the component-information text, the load failures, and the
// shipped sample catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "catalog/database.h"
#include "catalog/menu.h"
#include "catalog/menu_entry.h"
#include "catalog/tcompartment.h"
#include "catalog/tcomponent.h"
#include "catalog/tconnector.h"
#include "catalog/tempty_space.h"
#include "catalog/tplug_element.h"
#include "catalog/xml_db.h"
#include "catalog_fixture.h"
#include "foundation/ini.h"
#include "foundation/services.h"
#include "platform/prompt.h"

namespace {

using catalogtest::CMiniCatalog;
using catalogtest::Ddl;
using catalogtest::kCableDdl;
using catalogtest::kComponentDdl;
using catalogtest::kConnectorDdl;
using catalogtest::kConnectorTypeDdl;

// Each test writes XML files below a temporary directory and then calls Load, which reads them
// into a database. Writing a file again replaces it, so a test can call WriteStandard, overwrite a
// table, the table list or the menu, and load the altered catalog. Changes have to be made before
// Load.
class DatabaseTest : public CMiniCatalog {
 protected:
  // The catalog most tests start from: two connector types, a device with two
  // connectors, a cable between them, a rack space and a menu.
  void WriteStandard(std::string_view partsRows = "", std::string_view menuBody = "") {
    // The one family row, "EIA", is what the "famk" attributes of the empty-space depths refer to.
    // One depth below names "EIA" and the other "NONE", which matches no row.
    Table("family/SpaceFamily.xml", "SpaceFamily", "CTFamily", Ddl(R"(
      <DDL type="base"><FIELD name="F" shortName="famk" type="varchar"/>
        <KEY name="pk" keyField="famk" priority="primary"/></DDL>)",
                                                                  "<ROW><famk>EIA</famk></ROW>"));
    // Space options nest three deep: heights hold widths, and widths hold depths. The lower two
    // levels are optional, so ES1 has both a full branch and two that stop early: the height 44.45
    // without widths and the width 75 without depths. ES_EMPTY has no options at all.
    Table("common/EmptySpaces.xml", "EmptySpaces", "CTEmptySpace", Ddl(R"(
      <DDL type="base">
        <FIELD name="Id" shortName="gid" type="varchar"/>
        <FIELD name="Base" shortName="base" type="int" optional="true"/>
        <FIELD name="Space" shortName="espc" type="list" optional="true">
          <FIELD name="H" shortName="espch" type="list">
            <ATTRIBUTE name="Hs" shortName="hsize" type="float"/>
            <FIELD name="W" shortName="espcw" type="list" optional="true">
              <ATTRIBUTE name="Ws" shortName="wsize" type="float"/>
              <FIELD name="D" shortName="espcd" type="varchar" optional="true">
                <ATTRIBUTE name="Ds" shortName="dsize" type="float"/>
                <ATTRIBUTE name="Gid" shortName="gid" type="varchar"/>
                <ATTRIBUTE name="Fam" shortName="famk" type="varchar"/>
                <ATTRIBUTE name="Desc" shortName="desc" type="varchar" default=""/>
                <ATTRIBUTE name="Gui" shortName="hdguiloc" type="long" default="0"/>
              </FIELD>
            </FIELD>
          </FIELD>
        </FIELD>
        <KEY name="pk" keyField="gid" priority="primary"/>
      </DDL>)",
                                                                      R"(
      <ROW><gid>ES1</gid><base>2</base><espc>
        <espch hsize="1866.9"><espcw wsize="482.6">
          <espcd dsize="1000" gid="D1000" famk="EIA" desc="deep"/>
          <espcd dsize="600" gid="D600" famk="NONE" hdguiloc="3"/></espcw>
          <espcw wsize="75"/></espch>
        <espch hsize="44.45"/></espc></ROW>
      <ROW><gid>ES_EMPTY</gid><base>5</base></ROW>)"));
    Table("common/ConnectorTypes.xml", "ConnectorTypes", "CTConnectorType",
          Ddl(kConnectorTypeDdl, R"(<ROW><gid>T14</gid><cnttyp>C14</cnttyp></ROW>
                                    <ROW><gid>T13</gid><cnttyp>C13</cnttyp></ROW>)"));
    // K1 names two types and has a code on each axis. K2 has no depth code and a height code of 6,
    // beyond the range that gives an offset. KNONE has neither types nor codes. KA and KB serve as
    // the two ends of the cable.
    Table("common/Connectors.xml", "Connectors", "CTConnector", Ddl(kConnectorDdl, R"(
      <ROW><gid>K1</gid><cntl>PSU 1</cntl><posw>2</posw><posh>4</posh><posd>5</posd><tps><tpk>T14</tpk><tpk>T13</tpk></tps></ROW>
      <ROW><gid>K2</gid><posw>1</posw><posh>6</posh><tps><tpk>T13</tpk></tps></ROW>
      <ROW><gid>KA</gid><tps><tpk>T14</tpk></tps></ROW>
      <ROW><gid>KB</gid><tps><tpk>T13</tpk></tps></ROW>
      <ROW><gid>KNONE</gid></ROW>)"));
    // The spelling "TRUE" in "autcon" and the missing "cto" of the second cable are deliberate;
    // ConnectorsAndCables depends on both.
    Table("common/Cables.xml", "Cables", "CTPlugElement", Ddl(kCableDdl, R"(
      <ROW><gid>CBL</gid><nm>Cord</nm><active>true</active><autcon>TRUE</autcon>
        <cfrom><cntk>KA</cntk></cfrom><cto><cntk>KB</cntk></cto></ROW>
      <ROW><gid>CBL_NO_TO</gid><active>true</active><autcon>true</autcon><cfrom><cntk>KA</cntk></cfrom></ROW>)"));
    // An empty argument selects these two rows. P1 is filled in well enough for the typed getters;
    // P2 holds the odd cases: "FALSE" and "HV" in capitals, and a connector value of 0 that means
    // none.
    Table("common/Parts.xml", "Parts", "CTComponent", Ddl(kComponentDdl, partsRows.empty() ? R"(
      <ROW><gid>P1</gid><pn>TR-1</pn><desc>One unit</desc><h>44.45</h><w>482.6</w><iconidx>3</iconidx>
        <iconidxw>9</iconidxw><pwr>350</pwr><volttyp>hv</volttyp><bmpnm>P1.bmp</bmpnm>
        <cnts><cntk>K1</cntk><cntk>K2</cntk></cnts><espcs><espck>ES1</espck></espcs></ROW>
      <ROW><gid>P2</gid><pn>TR-2</pn><desc>Old one</desc><active>FALSE</active><iconidx>3</iconidx>
        <iconidxw>9</iconidxw><volttyp>HV</volttyp><cnts><cntk>0</cntk></cnts></ROW>)"
                                                                              : partsRows));
    // A table with a `globalIndexField` puts its identifiers into one index that spans tables,
    // which is what GetByGlobalId searches. Identifiers must therefore differ between such tables
    // as well as within one: the same "gid" in two of them makes the load fail.
    TableList(R"(
      <Table name="SpaceFamily.xml" type="FAMILY"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="ConnectorTypes.xml" globalIndexField="gid"/>
      <Table name="Connectors.xml" globalIndexField="gid"/>
      <Table name="Cables.xml" globalIndexField="gid"/>
      <Table name="Parts.xml" globalIndexField="gid"/>)");
    // The default menu names P1 and P2. A test that passes its own part rows without these two
    // must pass a menu as well, because a menu key that names no row makes the load fail.
    Menu(menuBody.empty() ? R"(<MENU displayText="Parts" description="All parts" iconIdx="1">
        <ENTRY_ID file="Parts"><KEY v="P1"/><KEY v="P2"/></ENTRY_ID></MENU>)"
                          : menuBody);
  }
};

TEST_F(DatabaseTest, LoadsTheTablesAndAnswersLookUps) {
  WriteStandard();
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Loading database end sucessfully."));
  EXPECT_EQ(db->GetTablesInLoadOrder().size(), 6u);
  // Table names are matched ignoring case, and both spellings lead to the same table object.
  EXPECT_EQ(db->GetTable("CABLES"), db->GetTable("cables"));
  ASSERT_NE(db->GetCables(), nullptr);
  EXPECT_EQ(db->GetCables()->size(), 2u);
  EXPECT_EQ(db->GetAdapters(), nullptr);  // no such table
  EXPECT_EQ(db->GetTableRows("Nothing"), nullptr);
  // The typed look-ups search by identifier and then check the kind of row found. CBL passes as a
  // cable but not as a CTBase, and P1 is refused both as a cable and as an adapter.
  EXPECT_NE(db->GetTCable("CBL"), nullptr);
  EXPECT_EQ(db->GetTBase("CBL"), nullptr);  // a cable row is no CTBase
  EXPECT_EQ(db->GetTCable("P1"), nullptr);
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CDatabase:GetTCable The object with id=P1 is not a cable."));
  EXPECT_EQ(db->GetTAdapter("P1"), nullptr);
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CDatabase:GetTAdapter The object with id=P1 is not adapter."));
  EXPECT_EQ(db->GetTCable("NOBODY"), nullptr);
  // A row of the wrong kind is worth a warning, but an identifier that names nothing at all gives
  // null without a log line. Callers may thus probe for an identifier without filling the log.
  EXPECT_EQ(CountLines("NOBODY"), 0);
  EXPECT_EQ(db->GetConnectorTypes().size(), 2u);
  EXPECT_EQ(db->GetCountry(), "W_W");
}

TEST_F(DatabaseTest, ForeignValuesWarnOnlyForRealValues) {
  // P0 holds "0" and PE a blank; both mean that nothing is referred to and must pass in silence.
  // PX names one absent row. PM mixes one good value with two absent ones and a zero, which gives
  // three warnings over the whole table: MISSING, GONE and LOST.
  WriteStandard(R"(
      <ROW><gid>P1</gid><cnts><cntk>K1</cntk></cnts></ROW>
      <ROW><gid>P0</gid><cnts><cntk>0</cntk></cnts></ROW>
      <ROW><gid>PE</gid><cnts><cntk> </cntk></cnts></ROW>
      <ROW><gid>PX</gid><cnts><cntk>MISSING</cntk></cnts></ROW>
      <ROW><gid>PM</gid><cnts><cntk>K2</cntk><cntk>GONE</cntk><cntk>0</cntk><cntk>LOST</cntk></cnts></ROW>)",
                R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU>)");
  bool ok = false;
  auto db = Load(&ok);
  // Unresolved foreign values are reported but do not stop the load; a missing foreign table or
  // key does, as LoadFailures shows.
  ASSERT_TRUE(ok) << LogText();
  // One entry per value that names no row, also inside a list whose other
  // values resolve.
  EXPECT_EQ(CountLines("Row not found foreign value"), 3);
  for (const char* value : {"MISSING", "GONE", "LOST"}) {
    EXPECT_TRUE(Logged(CLogFile::kWarning,
                       std::string("Row not found foreign value. Table=Parts,FF=connector,Field=cnts.cntk,Value=") + value))
        << value;
  }
  const auto* p1 = dynamic_cast<const CTComponent*>(db->GetTBase("P1"));
  ASSERT_NE(p1, nullptr);
  ASSERT_EQ(p1->GetBasicDevice().GetConnectors().size(), 1u);
  EXPECT_EQ(p1->GetBasicDevice().GetConnectors()[0]->GetGid(), "K1");
  const auto* pm = dynamic_cast<const CTComponent*>(db->GetTBase("PM"));
  ASSERT_NE(pm, nullptr);
  // Of the four values in PM's list only K2 resolves. The others leave no gap or null entry
  // behind, so code that walks the connectors needs no null test for them.
  ASSERT_EQ(pm->GetBasicDevice().GetConnectors().size(), 1u);
  EXPECT_EQ(pm->GetBasicDevice().GetConnectors()[0]->GetGid(), "K2");
}

// A family key gives each row the family names of the rows it names, in the
// order the row lists them; the name is the family row's "famk", which need
// not be the key the rows are found by, and a family row without one gives
// an empty name.
TEST_F(DatabaseTest, FamilyKeysGiveTheFamilyNamesInListOrder) {
  // Rows are found by "fid", while the name handed on is "famk". F2 lists its name before its
  // identifier, so taking the first column instead of the named one would give the wrong text. F3
  // has no name at all.
  Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily", Ddl(R"(
      <DDL type="base"><FIELD name="Id" shortName="fid" type="varchar"/>
        <FIELD name="Name" shortName="famk" type="varchar" optional="true"/>
        <KEY name="pk" keyField="fid" priority="primary"/></DDL>)",
                                                                        R"(
      <ROW><fid>F1</fid><famk>RACK</famk></ROW>
      <ROW><famk>SERVER</famk><fid>F2</fid></ROW>
      <ROW><fid>F3</fid></ROW>)"));
  // P1 lists F2, NOPE, F1 and F3. NOPE is skipped with a warning and the rest keep their order,
  // which gives "SERVER", "RACK" and an empty name. Following the order of the family table would
  // put "RACK" first.
  Table("common/Parts.xml", "Parts", "CTComponent", Ddl(R"(
      <DDL type="base"><FIELD name="Id" shortName="gid" type="varchar"/>
        <FIELD name="Families" shortName="fams" type="list" optional="true">
          <FIELD name="Family" shortName="fmk" type="varchar"/></FIELD>
        <KEY name="pk" keyField="gid" priority="primary"/>
        <FOREIGNKEY keyField="fams.fmk" foreignFile="ComponentFamily" foreignKey="pk"/></DDL>)",
                                                        R"(
      <ROW><gid>P1</gid><fams><fmk>F2</fmk><fmk>NOPE</fmk><fmk>F1</fmk><fmk>F3</fmk></fams></ROW>
      <ROW><gid>P2</gid><fams><fmk>F1</fmk></fams></ROW>
      <ROW><gid>P3</gid></ROW>)"));
  TableList(R"(
      <Table name="ComponentFamily.xml" type="FAMILY"/>
      <Table name="Parts.xml" globalIndexField="gid"/>)");
  Menu(R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  // The foreign key has no name of its own here, so the log line identifies it by the foreign
  // file's name in lower case.
  EXPECT_TRUE(Logged(CLogFile::kWarning,
                     "Row not found foreign value. Table=Parts,FF=componentfamily,Field=fams.fmk,Value=NOPE"))
      << LogText();
  // What each row had before its families, and then the families' names.
  const struct {
    const char* gid;
    std::vector<std::string> families;
  } cases[] = {{"P1", {"SERVER", "RACK", ""}}, {"P2", {"RACK"}}, {"P3", {}}};
  const CTXmlBase* plain = db->GetTBase("P3");
  ASSERT_NE(plain, nullptr);
  // P3 lists no families, so its type names are what a component row has by itself. Taking them
  // from a loaded row keeps the test independent of those names.
  const std::vector<std::string> own = plain->GetTypeNames();
  for (const auto& c : cases) {
    const CTXmlBase* row = db->GetTBase(c.gid);
    ASSERT_NE(row, nullptr) << c.gid;
    std::vector<std::string> expected = own;
    // Family names go behind the row's own names; the comparison covers order and repeats as well
    // as presence.
    expected.insert(expected.end(), c.families.begin(), c.families.end());
    EXPECT_EQ(row->GetTypeNames(), expected) << c.gid;
  }
}

// The rows of every key and table are resolved one after another: a row gets
// only what its own values name, whatever the row, key or table before it
// found.
TEST_F(DatabaseTest, EachRowOfEveryKeyAndTableGetsOnlyWhatItsValuesName) {
  // Resolved values could leak from one row to the next if a list were carried over between rows,
  // keys or tables. The data places rows that must get nothing right after rows that got
  // something, so that a leftover would show up.
  Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily", Ddl(R"(
      <DDL type="base"><FIELD name="Id" shortName="fid" type="varchar"/>
        <FIELD name="Name" shortName="famk" type="varchar"/>
        <KEY name="pk" keyField="fid" priority="primary"/></DDL>)",
                                                                        R"(
      <ROW><fid>F1</fid><famk>RACK</famk></ROW>
      <ROW><fid>F2</fid><famk>SERVER</famk></ROW>)"));
  const std::string_view familyField = R"(
        <FIELD name="Families" shortName="fams" type="list" optional="true">
          <FIELD name="Family" shortName="fmk" type="varchar"/></FIELD>)";
  // "peer" refers back to the same table, and P1 names P2, which stands further down. That works
  // only if foreign values are resolved after the rows of the table have been read. P2 follows a
  // row with a peer and a family but must end up with neither.
  Table("common/Parts.xml", "Parts", "CTComponent", Ddl(R"(
      <DDL type="base"><FIELD name="Id" shortName="gid" type="varchar"/>
        <FIELD name="Peer" shortName="peer" type="varchar" optional="true"/>)" +
                                                            std::string(familyField) + R"(
        <KEY name="pk" keyField="gid" priority="primary"/>
        <FOREIGNKEY keyField="peer" foreignFile="Parts" foreignKey="pk" name="Peer"/>
        <FOREIGNKEY keyField="fams.fmk" foreignFile="ComponentFamily" foreignKey="pk"/></DDL>)",
                                                            R"(
      <ROW><gid>P1</gid><peer>P2</peer><fams><fmk>F1</fmk></fams></ROW>
      <ROW><gid>P2</gid><peer>NOPE</peer></ROW>
      <ROW><gid>P3</gid><peer>P1</peer><fams><fmk>F2</fmk></fams></ROW>)"));
  // The first row here has no families, although the last row of Parts resolved F2 through the
  // same family table. R2 lists F2 before F1, so its names must come out as "SERVER" and then
  // "RACK".
  Table("common/Racks.xml", "Racks", "CTComponent", Ddl(R"(
      <DDL type="base"><FIELD name="Id" shortName="gid" type="varchar"/>)" +
                                                            std::string(familyField) + R"(
        <KEY name="pk" keyField="gid" priority="primary"/>
        <FOREIGNKEY keyField="fams.fmk" foreignFile="ComponentFamily" foreignKey="pk"/></DDL>)",
                                                            R"(
      <ROW><gid>R1</gid></ROW>
      <ROW><gid>R2</gid><fams><fmk>F2</fmk><fmk>F1</fmk></fams></ROW>)"));
  TableList(R"(
      <Table name="ComponentFamily.xml" type="FAMILY"/>
      <Table name="Parts.xml" globalIndexField="gid"/>
      <Table name="Racks.xml" globalIndexField="gid"/>)");
  Menu(R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  // R1 has no families, so it supplies the names that the expected lists start with. This fits the
  // Parts rows too, since both tables hold CTComponent rows.
  const std::vector<std::string> own = db->GetTBase("R1")->GetTypeNames();
  const struct {
    const char* gid;
    std::vector<std::string> families;
    const char* peer;  // null: no related rows
  } cases[] = {{"P1", {"RACK"}, "P2"},
               {"P2", {}, nullptr},
               {"P3", {"SERVER"}, "P1"},
               {"R1", {}, nullptr},
               {"R2", {"SERVER", "RACK"}, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gid);
    const CTXmlBase* row = db->GetTBase(c.gid);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> expected = own;
    expected.insert(expected.end(), c.families.begin(), c.families.end());
    EXPECT_EQ(row->GetTypeNames(), expected);
    const CTXmlBase::CRelatedRows* peers = row->GetChildList("peer");
    // A row without a resolved peer has no list at all, and GetChildList gives null instead of an
    // empty one. This covers P2, whose value NOPE finds nothing, as well as R1 and R2, whose table
    // has no such key.
    if (c.peer == nullptr) {
      EXPECT_EQ(peers, nullptr);
    } else {
      ASSERT_NE(peers, nullptr);
      ASSERT_EQ(peers->size(), 1u);
      // Pointers are compared, because a related row must be the very object the tables hold and
      // not a copy of it.
      EXPECT_EQ((*peers)[0], db->GetTBase(c.peer));
    }
  }
}

TEST_F(DatabaseTest, ComponentRows) {
  WriteStandard();
  auto db = Load();
  const auto* p1 = dynamic_cast<const CTComponent*>(db->GetTBase("P1"));
  const auto* p2 = dynamic_cast<const CTComponent*>(db->GetTBase("P2"));
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(p2, nullptr);
  // Both rows carry the same two icon numbers, 3 and 9. Whether the row is active decides between
  // them.
  EXPECT_EQ(p1->GetIconIndex(), 3);
  EXPECT_EQ(p2->GetIconIndex(), 9);  // withdrawn, in any letter case
  EXPECT_EQ(p1->GetBasicDevice().GetPower(), 350.0f);
  EXPECT_EQ(p1->GetBasicDevice().GetVoltageType(), CTBasicDevice::kHighVoltage);
  EXPECT_EQ(p2->GetBasicDevice().GetVoltageType(), CTBasicDevice::kNoVoltage);  // "HV" is not "hv"
  EXPECT_EQ(p1->GetDrawingWidth(), 65);
  EXPECT_EQ(p1->GetDrawingHeight(), 6);
  EXPECT_EQ(p1->GetRackType(), 0);
  EXPECT_EQ(p1->GetBitmapName(CTComponent::kUpright), "P1.bmp");
  EXPECT_EQ(p1->GetBitmapName(CTComponent::kBase1), "");  // no "bmpnm2": no picture
  // The row has a bitmap name, but a picture needs a cache to come from. Without one the getter
  // gives null, so drawing code has to cope with a named picture that is not there.
  EXPECT_EQ(p1->GetBitmap(CTComponent::kUpright), nullptr);  // no picture cache
  // The list of empty spaces yields the same object that the global index holds. P2 has no such
  // list and gets null.
  EXPECT_EQ(p1->GetEmptySpace(), db->GetByGlobalId("ES1"));
  EXPECT_EQ(p2->GetEmptySpace(), nullptr);
}

TEST_F(DatabaseTest, HeightUnits) {
  // Height is divided by 44.45 and rounded up, with a little slack for inexact sizes: 44.46 still
  // counts as 1 unit, while 44.47 needs 2. Likewise 88.9 gives 2 and 88.92 gives 3. A height of 0
  // takes no units, and a small one such as 1.0 takes a whole unit. An explicit "hu" wins: 133.35
  // alone gives 3, but with "hu" 4 the answer is 4.
  const struct {
    const char* row;
    int units;
  } cases[] = {
      {"<h>0</h>", 0},       {"<h>1.0</h>", 1},     {"<h>44.45</h>", 1}, {"<h>44.46</h>", 1},
      {"<h>44.47</h>", 2},   {"<h>88.9</h>", 2},    {"<h>88.92</h>", 3}, {"<h>133.35</h>", 3},
      {"<h>133.35</h><hu>4</hu>", 4},
  };
  // One row is written per case, named H0, H1 and so on, so that the index of a case leads back to
  // its row after loading.
  std::string rows;
  for (size_t i = 0; i < std::size(cases); ++i)
    rows += "<ROW><gid>H" + std::to_string(i) + "</gid>" + cases[i].row + "</ROW>\n";
  // The menu must be given too, because the default one names P1 and P2, which these rows replace.
  WriteStandard(rows, R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="H0"/></ENTRY_ID></MENU>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].row);
    const auto* row = dynamic_cast<const CTComponent*>(db->GetTBase("H" + std::to_string(i)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetHeightUnits(), cases[i].units);
  }
}

TEST_F(DatabaseTest, ConnectorsAndCables) {
  WriteStandard();
  auto db = Load();
  const auto* k1 = dynamic_cast<const CTConnector*>(db->GetByGlobalId("K1"));
  const auto* k2 = dynamic_cast<const CTConnector*>(db->GetByGlobalId("K2"));
  const auto* none = dynamic_cast<const CTConnector*>(db->GetByGlobalId("KNONE"));
  ASSERT_TRUE(k1 && k2 && none);
  EXPECT_EQ(k1->GetConnectorType(), "C14");  // the first of two type rows
  EXPECT_EQ(k1->GetLabel(), "PSU 1");
  EXPECT_EQ(none->GetConnectorType(), "");
  // The codes are held as height, width, depth, not in the order of the columns in the row: "posh"
  // 4, "posw" 2 and "posd" 5 become {4, 2, 5}.
  EXPECT_EQ(k1->GetPositionCodes(), (SPositionCodes{4, 2, 5}));
  const struct {
    const CTConnector* c;
    // A position code marks a quarter step along the extent, counted from 1. Of 600, code 2 gives
    // 150, code 4 gives 450 and code 5 gives the full 600. Code 1 gives 0, and so do K2's height
    // code 6 and its missing depth code, so a bad or absent code puts the connector at the start.
    float w, h, d;
  } offsets[] = {{k1, 150.0f, 450.0f, 600.0f}, {k2, 0.0f, 0.0f, 0.0f}, {none, 0.0f, 0.0f, 0.0f}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(o.c->GetGid());
    EXPECT_FLOAT_EQ(o.c->GetPositionW(600.0f), o.w);
    EXPECT_FLOAT_EQ(o.c->GetPositionH(600.0f), o.h);
    EXPECT_FLOAT_EQ(o.c->GetPositionD(600.0f), o.d);
  }
  EXPECT_TRUE(k1->IsOfType("CONNECTOR"));
  // A connector answers to its fixed name and to its connector type. The comparison respects case,
  // unlike the look-up of table and field names, so callers must pass the exact spelling.
  EXPECT_TRUE(k1->IsOfType("C14"));
  EXPECT_FALSE(k1->IsOfType("c14"));
  EXPECT_EQ(k1->GetTypeNames(), (std::vector<std::string>{"CONNECTOR", "C14"}));

  const CTPlugElement* cable = db->GetTCable("CBL");
  ASSERT_NE(cable, nullptr);
  EXPECT_TRUE(cable->IsActive());
  EXPECT_FALSE(cable->IsAutoConnect());  // "TRUE" is not "true"
  ASSERT_EQ(cable->GetConnectorsFrom().size(), 1u);
  EXPECT_EQ(cable->GetConnectorsFrom()[0]->GetGid(), "KA");
  // This goes through two foreign keys: the cable names KB, and KB names T13, whose type text is
  // "C13". The type must be reachable from the cable without another look-up by the caller.
  EXPECT_EQ(cable->GetConnectorsTo()[0]->GetConnectorType(), "C13");
  const CTPlugElement* half = db->GetTCable("CBL_NO_TO");
  EXPECT_TRUE(half->GetConnectorsTo().empty());
  // The addresses are compared to show that a cable without this end refers to the same lasting
  // empty list on both calls. A reference to a list made on the spot would dangle once the getter
  // returned.
  EXPECT_EQ(&half->GetConnectorsTo(), &half->GetConnectorsTo());
}

TEST_F(DatabaseTest, EmptySpaceOptionTree) {
  WriteStandard();
  auto db = Load();
  const auto* space = dynamic_cast<const CTEmptySpace*>(db->GetByGlobalId("ES1"));
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetBase(), 2);
  // The options come in the order of the file. The first height holds two widths and the second
  // none, so an empty child list marks the end of a branch and is not an error.
  const auto& heights = space->GetHeightOptions();
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_FLOAT_EQ(heights[0]->GetSize(), 1866.9f);
  EXPECT_TRUE(heights[1]->GetChildren().empty());
  ASSERT_EQ(heights[0]->GetChildren().size(), 2u);
  const CTSpaceOption& width = *heights[0]->GetChildren()[0];
  EXPECT_FLOAT_EQ(width.GetSize(), 482.6f);
  ASSERT_EQ(width.GetChildren().size(), 2u);
  const CTSpaceOption& deep = *width.GetChildren()[0];
  const CTSpaceOption& shallow = *width.GetChildren()[1];
  EXPECT_EQ(deep.GetName(), "D1000");
  EXPECT_EQ(deep.GetDescription(), "deep");
  // The order is the fixed name, then the family, then the option's own identifier. The family
  // name comes from the "EIA" row of SpaceFamily.
  EXPECT_EQ(deep.GetTypeNames(), (std::vector<std::string>{"EMPTY_SPACE", "EIA", "D1000"}));
  EXPECT_EQ(shallow.GetGuiLocation(), 3);
  // a family key that names no family: only the two names of its own
  EXPECT_EQ(shallow.GetTypeNames(), (std::vector<std::string>{"EMPTY_SPACE", "D600"}));
  const auto* empty = dynamic_cast<const CTEmptySpace*>(db->GetByGlobalId("ES_EMPTY"));
  ASSERT_NE(empty, nullptr);
  // A row without a list of spaces still gives its base value and an empty list of heights, so
  // callers can loop over it without a test.
  EXPECT_TRUE(empty->GetHeightOptions().empty());
  EXPECT_EQ(empty->GetBase(), 5);
}

TEST_F(DatabaseTest, EmptySpacesWithoutSpaceFamilyStayEmpty) {
  WriteStandard();
  // This replaces the list written by WriteStandard and leaves out SpaceFamily, though its file is
  // still in the folder. What is loaded depends on the list and not on the files present.
  TableList(R"(
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="ConnectorTypes.xml" globalIndexField="gid"/>
      <Table name="Connectors.xml" globalIndexField="gid"/>
      <Table name="Cables.xml" globalIndexField="gid"/>
      <Table name="Parts.xml" globalIndexField="gid"/>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  const auto* space = dynamic_cast<const CTEmptySpace*>(db->GetByGlobalId("ES1"));
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->GetHeightOptions().empty());
  // The row says 2, but without the family table nothing of the space is set up, neither its
  // options nor its base, which stays 0. The load itself still succeeds and the row can be found,
  // so a base of 0 may mean that the families were missing.
  EXPECT_EQ(space->GetBase(), 0);
}

TEST_F(DatabaseTest, MenuGathersWithdrawnComponents) {
  // W1 and W2 are withdrawn, spelled "false" and "False". The menu puts them in two kinds of
  // folder: "Kept" asks to keep its withdrawn parts inside, and "Gone" does not, so its parts move
  // to the root's withdrawn folder. The second entry list in "Kept" names the table as "PARTS",
  // which must still be found.
  WriteStandard(R"(
      <ROW><gid>A</gid><desc>A</desc></ROW><ROW><gid>B</gid><desc>B</desc></ROW>
      <ROW><gid>W1</gid><desc>W1</desc><active>false</active></ROW>
      <ROW><gid>W2</gid><desc>W2</desc><active>False</active></ROW>
      <ROW><gid>C</gid><desc>C</desc></ROW>)",
                R"(<MENU displayText="Kept" description="kept" iconIdx="1" withdrawnParent="TRUE" withdrawnDescription="Old kept">
          <ENTRY_ID file="Parts"><KEY v="A"/><KEY v="W1"/></ENTRY_ID>
          <ENTRY_ID file="PARTS"><KEY v="B"/></ENTRY_ID></MENU>
        <MENU displayText="Gone" iconIdx="2" withdrawnDescription="Old gone">
          <ENTRY_ID file="Parts"><KEY v="W2"/></ENTRY_ID></MENU>
        <MENU displayText="Empty" iconIdx="abc"/>
        <MENU displayText="Last" iconIdx="abc"><ENTRY_ID file="Parts"><KEY v="C"/></ENTRY_ID></MENU>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  const CMenuEntry* root = db->GetMenuRoot();
  ASSERT_NE(root, nullptr);
  // The root is given its own two texts, which are not those of the folders in the menu body. The
  // voltage is read from the main menu element and is required, as a case in LoadFailures shows.
  EXPECT_EQ(root->GetDescription(), "All");
  EXPECT_EQ(root->GetDisplayText(), "Catalog");
  EXPECT_FLOAT_EQ(db->GetMenu()->GetVoltage(), 230.0f);
  const auto& top = root->GetChildren();
  // "Gone" ends empty and disappears, "Empty" too; the root's withdrawn folder comes last.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]->GetDescription(), "Kept");
  EXPECT_EQ(top[1]->GetDescription(), "Last");
  EXPECT_EQ(top[1]->GetIconIndex(), 0);  // "abc" reads as 0
  ASSERT_TRUE(top[2]->IsWithdrawn());
  EXPECT_EQ(top[2]->GetDescription(), "");  // the root's withdrawn description
  // The casts in this test rely on the entry being a folder, which the base type does not tell.
  // Below the root's withdrawn folder the original folder is rebuilt under its withdrawn
  // description, so W2 sits in "Old gone" and not directly below the root.
  const auto& mirrored = static_cast<const CMenuEntry&>(*top[2]).GetChildren();
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(mirrored[0]->GetDescription(), "Old gone");
  const auto& gone = static_cast<const CMenuEntry&>(*mirrored[0]).GetChildren();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0]->GetDescription(), "W2");

  // "withdrawnParent" keeps the withdrawn folder inside, as the last child.
  const auto& kept = static_cast<const CMenuEntry&>(*top[0]).GetChildren();
  // The two entry lists of "Kept" run together in file order, giving A and B. W1 came between them
  // in the file but has moved into the withdrawn folder at the end, which makes three children and
  // not four.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0]->GetDescription(), "A");
  EXPECT_EQ(kept[1]->GetDescription(), "B");
  EXPECT_TRUE(kept[2]->IsWithdrawn());
  EXPECT_EQ(kept[2]->GetDescription(), "Old kept");
  // The menu entry refers to the row held by the table, so the component reached through the menu
  // is the one that a look-up by identifier finds.
  EXPECT_EQ(static_cast<const CComponentEntry&>(
                *static_cast<const CMenuEntry&>(*kept[2]).GetChildren()[0]).GetComponent(),
            db->GetTBase("W1"));
}

TEST(MenuEntry, AddChildKeepsWithdrawnEntriesLast) {
  CMenuEntry folder("F", 0);
  // The mark is set before the entry is handed over, because AddChild chooses the place by looking
  // at it when inserting.
  auto add = [&folder](const char* name, bool withdrawn) {
    auto e = std::make_unique<CMenuEntry>(name, 0);
    e->SetWithdrawn(withdrawn);
    folder.AddChild(std::move(e));
  };
  // Step by step the folder holds W; then A, W; then A, B, W; then A, B, W, W2; and last A, B, C,
  // W, W2. New active entries go just before the first withdrawn one, and withdrawn entries go to
  // the end, so both groups keep the order in which they were added.
  add("W", true);
  add("A", false);  // every child withdrawn: goes to the front
  add("B", false);
  add("W2", true);
  add("C", false);
  std::vector<std::string> order;
  for (const auto& c : folder.GetChildren()) order.push_back(c->GetDescription());
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "W", "W2"}));
  // A null entry is refused with false and leaves the folder as it was, which the index used next
  // depends on.
  EXPECT_FALSE(folder.AddChild(nullptr));
  const CBaseEntry* b = folder.GetChildren()[1].get();
  // The first call takes the child out and hands it back. The second no longer finds it and gives
  // null, so removing an entry that is not in the folder is not an error.
  EXPECT_NE(folder.RemoveChild(b), nullptr);
  EXPECT_EQ(folder.RemoveChild(b), nullptr);
}

TEST_F(DatabaseTest, TableListTypesAndFolders) {
  WriteStandard();
  // The parts come from "parts/" instead of "common/", with a national-language
  // partner in the country folder that drops rows it lacks.
  Table("parts/Parts.xml", "Parts", "CTComponent", Ddl(kComponentDdl, R"(
      <ROW><gid>P1</gid><desc>placeholder</desc></ROW><ROW><gid>P9</gid><desc>dropped</desc></ROW>)"));
  // The partner table supplies "desc" for the rows it shares with the main table, joined through
  // the link field. P1 thus loses "placeholder" for the country's text, and P9, which has no
  // partner row, is left out entirely.
  Table("W_W/Parts.xml", "Parts", "", Ddl(R"(<DDL type="NLS"><FIELD name="Id" shortName="gid" type="varchar"/>
      <FIELD name="Text" shortName="desc" type="varchar"/><KEY name="pk" keyField="gid" priority="primary"/></DDL>)",
                                          "<ROW><gid>P1</gid><desc>Worldwide text</desc></ROW>"));
  // Table types are matched ignoring case, as "family" here and "FAMILY" in the standard list
  // show, and a type that is not known is loaded like a plain table. The override sets "common" to
  // "parts"; an empty override for "family" keeps the usual folder, where SpaceFamily.xml still
  // is.
  TableList(R"(
      <Table name="SpaceFamily.xml" type="family"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="ConnectorTypes.xml" globalIndexField="gid"/>
      <Table name="Connectors.xml" globalIndexField="gid"/>
      <Table name="Cables.xml" globalIndexField="gid" type="whatever"/>
      <Table name="Parts.xml" type="NLS" linkField="gid" globalIndexField="gid"/>)",
            R"(common="parts" family="")");
  // "common" now names "parts/": the other common tables move there too.
  for (const char* t : {"EmptySpaces.xml", "ConnectorTypes.xml", "Connectors.xml", "Cables.xml"})
    dir_.Write(std::string("Database/parts/") + t, testsupport::ReadFile(dir_.dir() + "Database/common/" + t));
  // The default menu also names P2, which the replaced parts table does not hold, so it would make
  // this load fail.
  Menu(R"(<MENU displayText="Parts" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  const auto* p1 = dynamic_cast<const CTComponent*>(db->GetTBase("P1"));
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->GetDescription(), "Worldwide text");
  EXPECT_EQ(db->GetByGlobalId("P9"), nullptr);
}

TEST_F(DatabaseTest, LoadFailures) {
  // Each case starts from a catalog that loads, damages one thing, and names a piece of text that
  // must then be in the log. The texts are searched for as parts of the log, so they need not be
  // whole lines.
  const struct {
    const char* name;
    std::function<void()> spoil;
    const char* logged;
  } cases[] = {
      {"no table list", [this] { std::filesystem::remove(dir_.path() / "Database/TableList.xml"); },
       "CDatabase"},
      {"no menu", [this] { std::filesystem::remove(dir_.path() / "Database/W_W/Menu.xml"); },
       "CTMenu::LoadMenu"},
      {"national language without link field",
       [this] { TableList(R"(<Table name="Parts.xml" type="nls"/>)"); Table("W_W/Parts.xml", "Parts", "",
           Ddl(kComponentDdl, "")); },
       "Error: CDatabase::LoadTables Table [Parts.xml] LinkField is missing"},
      {"foreign key to an unknown table",
       [this] { TableList(R"(<Table name="Parts.xml" globalIndexField="gid"/>)"); },
       "Error: CDatabase::LoadForeignValues Table [Parts] has a foreign reference to an invalid table=connectors"},
      {"foreign key to an unknown key",
       [this] {
         // The table exists and has a primary key, but under the name "other". A foreign key
         // refers to the key by name, so finding the table is not enough.
         Table("common/Connectors.xml", "Connectors", "CTConnector", Ddl(R"(<DDL type="base">
           <FIELD name="Id" shortName="gid" type="varchar"/><KEY name="other" keyField="gid" priority="primary"/></DDL>)", ""));
       },
       "does not exist."},
      {"a menu key that names no row",
       [this] { Menu(R"(<MENU displayText="M" iconIdx="1"><ENTRY_ID file="Parts"><KEY v="ZZ"/></ENTRY_ID></MENU>)"); },
       "Error: CTMenu::AddEntry record [ZZ] not found in table Parts"},
      {"a menu that fails its grammar",
       [this] { Menu(R"(<MENU displayText="M" iconIdx="1"><ENTRY_ID file="Parts"/><KEY v="P1"/></MENU>)"); },
       "Error: no declaration found for element 'KEY'"},
      {"a menu without voltage",
       [this] { Menu("", R"(description="x" iconIdx="0")"); },
       "Error: CTMenu:startElement Error retrieving voltage/iconID from main menu."},
      {"a menu folder without icon",
       [this] { Menu(R"(<MENU displayText="M" description="d"/>)"); },
       "Error: CTMenu::ProcessMenuEntry iconID does not exist for menu d[M]"},
      {"a global identifier in two tables",
       [this] {
         // P1 is already in the index from Parts when More is read, so the error names the later
         // table. The connector tables are listed without a global index here, which shows that
         // foreign keys work without one.
         Table("common/More.xml", "More", "CTComponent", Ddl(kComponentDdl, "<ROW><gid>P1</gid></ROW>"));
         TableList(R"(<Table name="SpaceFamily.xml" type="family"/><Table name="EmptySpaces.xml" globalIndexField="gid"/>
           <Table name="ConnectorTypes.xml"/><Table name="Connectors.xml"/><Table name="Cables.xml"/>
           <Table name="Parts.xml" globalIndexField="gid"/><Table name="More.xml" globalIndexField="gid"/>)");
       },
       "Error: CTData::AddRowToIndex Error global index duplicated Table=More, Index=GlobalIndex , value=P1"},
      {"a table that fails",
       [this] { dir_.Write("Database/common/Cables.xml", "<TABLE>broken"); },
       "Error: no declaration found for element 'TABLE'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_ = std::make_unique<CLogFile>(dir_.dir() + "test.log", false);  // a fresh log per case
    // Writing the standard files again undoes the damage of the case before. A file that a case
    // added, such as More.xml, may stay behind: it is not in the standard table list and so is not
    // read.
    WriteStandard();
    c.spoil();
    // Starts as true so that the check below passes only when Load has really reported the
    // failure.
    bool ok = true;
    auto db = Load(&ok);
    EXPECT_FALSE(ok);
    // A failed load still gives back a database object, which remembers the error. Code that holds
    // one must ask HasError before relying on its tables.
    EXPECT_TRUE(db->HasError());
    EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
  }
}

TEST_F(DatabaseTest, TableRegisteredTwiceKeepsTheFirst) {
  WriteStandard();
  // The file is Parts2.xml but the table inside calls itself "PARTS". Tables are registered by
  // that inner name, ignoring case, so it clashes with Parts although the file names differ.
  Table("common/Parts2.xml", "PARTS", "CTComponent", Ddl(kComponentDdl, "<ROW><gid>SECOND</gid></ROW>"));
  TableList(R"(
      <Table name="SpaceFamily.xml" type="family"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="ConnectorTypes.xml" globalIndexField="gid"/>
      <Table name="Connectors.xml" globalIndexField="gid"/>
      <Table name="Cables.xml" globalIndexField="gid"/>
      <Table name="Parts.xml" globalIndexField="gid"/>
      <Table name="Parts2.xml" globalIndexField="gid"/>)");
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  // The clash is a warning and the load goes on, so the order of the table list decides which of
  // two tables of one name is used.
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CDatabase::LoadTables Table [parts] was already loaded"));
  EXPECT_NE(db->GetByGlobalId("P1"), nullptr);
  // the rejected table's rows are gone, and so is every way to reach them
  EXPECT_EQ(db->GetByGlobalId("SECOND"), nullptr);
}

// Records what the component-information file receives.
class CInfoRecorder : public IAppServices {
 public:
  // The settings, log and prompt getters must return references, and there is nothing here to
  // refer to. They throw, so a report that started to depend on one of these services would fail
  // the test at once.
  CIni& GetIni() override { throw std::logic_error("no settings"); }
  CLogFile& GetLog() override { throw std::logic_error("no log"); }
  std::string GetAppDirectory() const override { return {}; }
  platform::IPrompt& GetPrompt() override { throw std::logic_error("no prompt"); }
  bool IsHighContrast() const override { return false; }
  // Pieces are joined exactly as they arrive, with no separator added. Line breaks in the result
  // come from WriteInfoNewLine or from the text itself, which lets the test pin down the full
  // layout.
  void WriteInfoText(const std::string& text) override { text_ += text; }
  void WriteInfoNewLine() override { text_ += "\n"; }
  std::string text_;
};

TEST_F(DatabaseTest, ComponentInformationText) {
  // The part sits in a folder inside another folder, so the report has to go down the whole menu
  // tree to reach it. Depth, weight and the remaining numbers are left out of the row on purpose.
  WriteStandard(R"(<ROW><gid>P1</gid><pn>TR-1</pn><desc>One unit</desc><h>44.45</h><w>482.6</w></ROW>)",
                R"(<MENU displayText="Parts" iconIdx="1"><MENU displayText="Sub" iconIdx="1">
                   <ENTRY_ID file="Parts"><KEY v="P1"/></ENTRY_ID></MENU></MENU>)");
  auto db = Load();
  CInfoRecorder info;
  // Numbers are written with four decimals, so 44.45 becomes "44.4500", and values the row lacks
  // appear as "0.0000" instead of being skipped. The folder names "Parts" and "Sub" do not appear
  // in the text.
  db->WriteComponentsInfo(info);
  EXPECT_EQ(info.text_,
            "\n\nTR-1 One unit\n\nHeight: 44.4500\nWidth: 482.6000\nDepth: 0.0000\n\nWeight: 0.0000\n\n"
            "CoGx: 0.0000\nCoGy: 0.0000\nCoGz: 0.0000\n\nForward Extension: 0.0000\n\n");
}

TEST(ShippedCatalog, LoadsCleanlyWithItsRows) {
  testsupport::TempDir tmp;
  CLogFile log(tmp.dir() + "t.log", false);
  log.SetLevel(CLogFile::kInfo);
  CDatabase db(&log);
  // The path mixes forward and backward slashes and ends in one, so the database has to accept
  // both kinds of separator, also on systems where a backslash is an ordinary character in a file
  // name.
  ASSERT_TRUE(db.SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\", "W_W"));
  const std::string text = testsupport::ReadFile(tmp.dir() + "t.log");
  // A load can succeed and still log warnings, for instance for foreign values that name no row.
  // The shipped data is held to the stricter rule that none of these prefixes occurs in the log.
  for (const char* bad : {"Warning: ", "Error: ", "Fatal Error: "}) EXPECT_EQ(text.find(bad), std::string::npos) << text;

  const auto* server = dynamic_cast<const CTContainer*>(db.GetTBase("S2U"));
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->GetDescription(), "Rack server 2U, 2 processors, 4 PCIe slots");  // the country's text
  EXPECT_EQ(server->GetHeightUnits(), 2);
  // The server answers to more than one type name, and code that asks whether a part fits
  // somewhere may use either of them.
  EXPECT_TRUE(server->IsOfType("UNIT_COMPONENT"));
  EXPECT_TRUE(server->IsOfType("MOTHER_BOARD"));
  EXPECT_EQ(server->GetBasicDevice().GetConnectors().size(), 7u);
  EXPECT_FLOAT_EQ(server->GetBasicDevice().GetPower(), 650.0f);

  const auto* rack = dynamic_cast<const CTContainer*>(db.GetTBase("R42"));
  ASSERT_NE(rack, nullptr);
  EXPECT_TRUE(rack->IsOfType("RACK"));
  const auto* compartments = rack->GetCompartments();
  // The size is asserted before the list is indexed below, since the casts and checks that follow
  // take the middle entry and both ends for granted.
  ASSERT_EQ(compartments->size(), 3u);
  const CTCompartment* eia = (*compartments)[1];  // between the side pockets
  EXPECT_TRUE(eia->IsOfType("EIASPACE"));
  EXPECT_EQ(eia->GetCompartmentName(), "EIA space");
  ASSERT_NE(eia->GetEmptySpace(), nullptr);
  EXPECT_EQ(eia->GetEmptySpace()->GetHeightOptions().size(), 42u);  // one per rack unit
  EXPECT_TRUE(compartments->front()->IsOfType("SIDE_COMP"));
  EXPECT_TRUE(compartments->back()->IsOfType("SIDE_COMP"));

  const CTPlugElement* cord = db.GetTCable("CBL_PWR_C13_2M");
  ASSERT_NE(cord, nullptr);
  // The two ends of a cord differ, so swapping from and to while loading would be noticed here.
  EXPECT_EQ(cord->GetConnectorsFrom().front()->GetConnectorType(), "C14");
  EXPECT_EQ(cord->GetConnectorsTo().front()->GetConnectorType(), "C13");
  // A withdrawn cable is still found by its identifier. Being inactive is a property of the row
  // for the caller to check, not a reason to leave it out of the look-ups.
  EXPECT_FALSE(db.GetTCable("CBL_ETH_1M")->IsActive());

  const CMenuEntry* root = db.GetMenuRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_FALSE(root->GetChildren().empty());
  // The emptiness check just above has to come first, because front and back of an empty list are
  // undefined. The withdrawn folder is the last child, in keeping with the order that AddChild
  // maintains.
  EXPECT_TRUE(root->GetChildren().back()->IsWithdrawn());  // the withdrawn server
  EXPECT_EQ(root->GetChildren().front()->GetDescription(), "Racks");
}

}  // namespace
