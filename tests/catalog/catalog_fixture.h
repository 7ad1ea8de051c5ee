// A small catalog written into a temporary folder for the database tests: the
// table list, table files in their folders and the country's menu, all naming
// the shipped grammars (copied beside them), and a log read back afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/database.h"
#include "catalog_test_util.h"

namespace catalogtest {

/// A table body: the definition followed by a data section of these rows.
inline std::string Ddl(std::string_view ddl, std::string_view rows) {
  // Joins the pieces as plain text with no check or escaping, so both must already be well-formed
  // XML. Empty rows still give a DATA section, just one without a ROW. The result is the body that
  // Table places between the TABLE tags.
  return std::string(ddl) + "\n  <DATA>\n" + std::string(rows) + "\n  </DATA>";
}

// Tests first write their files with Table, TableList and Menu, in whatever order suits them, and
// then call Load. The folder and the log come from LogFixture, so each test starts with a catalog
// of its own.
class CMiniCatalog : public LogFixture {
 protected:
  // The base call creates log_, which is null before it and which Load hands to the database. A
  // derived fixture with its own SetUp has to call this one too, or the grammars are absent.
  void SetUp() override {
    LogFixture::SetUp();
    const std::string shipped = std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose/Database/";
    // The grammars go into "Database/" itself because the files written below name them by
    // relative path: the table list beside itself, tables and menu one folder up.
    for (const char* grammar : {"CatalogTable.xsd", "TableList.xsd", "Menu.xsd"})
      dir_.Write(std::string("Database/") + grammar, testsupport::ReadFile(shipped + grammar));
  }

  /// The catalog folder as a program path.
  std::string Base() const { return dir_.dir() + "Database\\"; }

  /// Writes a table file below the catalog folder ("common/Parts.xml").
  void Table(const std::string& file, std::string_view name, std::string_view templateName,
             std::string_view body) {
    // The grammar reference is relative to the table file, so the file must lie exactly one folder
    // deep: from "common/Parts.xml" it leads to "Database/CatalogTable.xsd". An empty template
    // name leaves the "template" attribute out.
    dir_.Write("Database/" + file, TableXml(name, templateName, body, "../CatalogTable.xsd"));
  }

  /// Writes "TableList.xml" with these "Table" elements.
  void TableList(std::string_view tables, std::string_view databaseAttributes = "") {
    // Tables and attributes are inserted unescaped, so callers pass finished XML.
    dir_.Write("Database/TableList.xml",
               "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:noNamespaceSchemaLocation=\"TableList.xsd\" " +
                   std::string(databaseAttributes) + ">\n" + std::string(tables) + "\n</DATABASE>\n");
  }

  /// Writes the country's "Menu.xml" below a root with these attributes.
  void Menu(std::string_view body,
            std::string_view rootAttributes = "description=\"Catalog\" displayText=\"All\" iconIdx=\"0\" voltage=\"230\"",
            const std::string& country = "W_W") {
    // Passing root attributes replaces the whole default set: a test that changes only the voltage
    // must repeat the other three. Country is the folder name and has the same default as in Load,
    // so the two agree unless a test names another.
    dir_.Write("Database/" + country + "/Menu.xml",
               "<?xml version=\"1.0\"?>\n<DATABASE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:noNamespaceSchemaLocation=\"../Menu.xsd\" " +
                   std::string(rootAttributes) + ">\n" + std::string(body) + "\n</DATABASE>\n");
  }

  /// A new database loaded from the catalog folder.
  std::unique_ptr<CDatabase> Load(bool* ok = nullptr, const std::string& country = "W_W") {
    // The fixture keeps ownership of the log. A database held in a local of the test body is
    // destroyed before the fixture, and so before its log.
    auto db = std::make_unique<CDatabase>(log_.get());
    const bool loaded = db->SetPathAndLoad(Base(), country);
    // A failed load still returns the database, never null, so a test that depends on success must
    // pass a flag and check it.
    if (ok != nullptr) *ok = loaded;
    return db;
  }
};

/// A component table's definition: identity, sizes, pictures, the connector
/// and empty-space relations.
inline constexpr std::string_view kComponentDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Part" shortName="pn" type="varchar" optional="true"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <FIELD name="Active" shortName="active" type="varchar" optional="true"/>
    <FIELD name="Icon" shortName="iconidx" type="int" optional="true"/>
    <FIELD name="Icon withdrawn" shortName="iconidxw" type="int" optional="true"/>
    <FIELD name="Height" shortName="h" type="float" optional="true"/>
    <FIELD name="Width" shortName="w" type="float" optional="true"/>
    <FIELD name="Units" shortName="hu" type="int" optional="true"/>
    <FIELD name="Power" shortName="pwr" type="float" optional="true"/>
    <FIELD name="Voltage" shortName="volttyp" type="varchar" optional="true"/>
    <FIELD name="Picture" shortName="bmpnm" type="varchar" optional="true"/>
    <FIELD name="Picture 2" shortName="bmpnm2" type="varchar" optional="true"/>
    <FIELD name="Connectors" shortName="cnts" type="list" optional="true">
      <FIELD name="Connector" shortName="cntk" type="varchar"/>
    </FIELD>
    <FIELD name="Spaces" shortName="espcs" type="list" optional="true">
      <FIELD name="Space" shortName="espck" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="cnts.cntk" foreignFile="Connectors" foreignKey="pk" name="Connector"/>
    <FOREIGNKEY keyField="espcs.espck" foreignFile="EmptySpaces" foreignKey="pk" name="EmptySpaces"/>
  </DDL>)";

// "matchcnt" holds the "cnttyp" of the mate, not its gid: type A1 carries A2 and A2 carries A1,
// while a type such as F can name itself.
inline constexpr std::string_view kConnectorTypeDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Type" shortName="cnttyp" type="varchar"/>
    <FIELD name="Match" shortName="matchcnt" type="varchar" optional="true"/>
    <FIELD name="Name" shortName="cntn" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

// "tpk" holds the gid of a type row, such as TA1 for the type A1, and the list lets one connector
// have several. The relation needs a table named "ConnectorTypes"; catalogs without one use a
// barer definition.
inline constexpr std::string_view kConnectorDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Label" shortName="cntl" type="varchar" optional="true"/>
    <FIELD name="W" shortName="posw" type="int" optional="true"/>
    <FIELD name="H" shortName="posh" type="int" optional="true"/>
    <FIELD name="D" shortName="posd" type="int" optional="true"/>
    <FIELD name="Types" shortName="tps" type="list" optional="true">
      <FIELD name="Type" shortName="tpk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="tps.tpk" foreignFile="ConnectorTypes" foreignKey="pk" name="connectortypes"/>
  </DDL>)";

// Cables and adapters share this definition. Both lists call their field "cntk", so the keys are
// told apart by path, "cfrom.cntk" and "cto.cntk", and the relations by name. Cable X, for
// example, lists X_A0 in "cfrom" and X_B0 in "cto". The case of "active" matters: the chain tests
// expect a row with "TRUE" to count as inactive.
inline constexpr std::string_view kCableDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Name" shortName="nm" type="varchar" optional="true"/>
    <FIELD name="Active" shortName="active" type="varchar" optional="true"/>
    <FIELD name="Auto" shortName="autcon" type="varchar" optional="true"/>
    <FIELD name="Main" shortName="mainadpt" type="varchar" optional="true"/>
    <FIELD name="From" shortName="cfrom" type="list" optional="true">
      <FIELD name="Connector" shortName="cntk" type="varchar"/>
    </FIELD>
    <FIELD name="To" shortName="cto" type="list" optional="true">
      <FIELD name="Connector" shortName="cntk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="cfrom.cntk" foreignFile="Connectors" foreignKey="pk" name="connectorfrom"/>
    <FOREIGNKEY keyField="cto.cntk" foreignFile="Connectors" foreignKey="pk" name="connectorto"/>
  </DDL>)";

}  // namespace catalogtest
