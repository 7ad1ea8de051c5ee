// Loading catalog table files (CTXmlDb with CTData): rows of the template's
// class through the row factory, keys and the global index, defaults on
// top-level rows only, parent rows, trim modes, "syn" values, field names
// written in other capitals, and the national-language and sub partner joins
// (drop-join removing unmatched rows, keep-join keeping them, the partner's
// fields merged into the definition in order). Faults caught: defaults that
// hide a parent's value, parent rows leaking into the list or the keys,
// partner values that dangle once the partner table is gone (run under ASan),
// unmatched rows that survive a drop-join.
#include <gtest/gtest.h>

#include "catalog/row_factory.h"
#include "catalog/xml_base.h"
#include "catalog/xml_db.h"
#include "catalog/xml_exception.h"
#include "catalog_test_util.h"

namespace {

using catalogtest::TableXml;

class TableLoadTest : public catalogtest::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    std::filesystem::copy_file(catalogtest::ShippedGrammar(), dir_.path() / "CatalogTable.xsd");
  }
  /// A table file in the temporary folder next to the grammar.
  std::string Write(const std::string& file, std::string_view body,
                    std::string_view templateName = "", std::string_view name = "T") {
    return dir_.Write(file, TableXml(name, templateName, body));
  }
  std::unique_ptr<CTXmlDb> Load(const std::string& path) {
    auto table = std::make_unique<CTXmlDb>(log_.get());
    loaded_ = table->LoadDbFile(path);
    return table;
  }
  /// The fixture catalog copied below the temporary folder, as "<dir>/W_W/".
  std::string InstallFixtures() {
    testsupport::CopyTree(TOVRIN_FIXTURES, dir_.dir());
    return dir_.dir() + "W_W/";
  }
  std::unique_ptr<CTXmlDb> LoadPartner(const std::string& path, bool intersect = false) {
    auto partner = std::make_unique<CTXmlDb>(log_.get());
    partner->SetGrammarRoot(dir_.dir());
    partner->SetLinkField("gid");
    partner->SetIntersect(intersect);
    EXPECT_TRUE(partner->LoadDbFile(path)) << LogText();
    return partner;
  }
  static std::vector<std::string> Gids(const CTXmlDb& table) {
    std::vector<std::string> gids;
    if (table.GetRows() == nullptr) return gids;
    for (const CTXmlBase* row : *table.GetRows()) gids.push_back(row->GetValue("gid"));
    return gids;
  }

  bool loaded_ = false;
};

constexpr std::string_view kPartsDdl = R"(
  <DDL type="base">
    <FIELD name="Global id" shortName="gid" type="varchar"/>
    <FIELD name="Part number" shortName="pn" type="varchar" default="none"/>
    <FIELD name="Quantity" shortName="qty" type="int" optional="true"/>
    <FIELD name="Space" shortName="espc" type="list" optional="true">
      <ATTRIBUTE name="Height" shortName="hsize" type="float" default="0"/>
      <FIELD name="Child" shortName="espch" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <KEY name="byPn" keyField="pn" type="multi"/>
    <KEY name="byHeight" keyField="espc.hsize" type="multi"/>
  </DDL>)";

TEST_F(TableLoadTest, RowsKeysAndStructuredValues) {
  const std::string path = Write("Parts.xml", std::string(kPartsDdl) + R"(
  <DATA>
    <ROW><gid>P1</gid><pn>A</pn><qty>4</qty>
      <espc hsize="1.5">space<espch>c1</espch><espch>c2</espch></espc></ROW>
    <ROW><gid>P2</gid><pn>A</pn></ROW>
    <ROW><gid>P3</gid></ROW>
  </DATA>)", "CTGroup", "Parts");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Starting CTXmlDb::LoadDbFile [" + path + "]"));
  EXPECT_EQ(table->GetName(), "Parts");
  EXPECT_EQ(table->GetTemplate(), "CTGroup");
  EXPECT_EQ(Gids(*table), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(table->GetData()->GetRowCounter(), 3);

  const CTXmlBase* p1 = table->GetPrimaryKey()->Find("P1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1, table->GetRows()->front());
  EXPECT_EQ(p1->GetIntValue("qty"), 4);
  EXPECT_EQ(p1->GetValue("espc"), "space");
  EXPECT_EQ(p1->GetValue("espc.hsize"), "1.5");
  std::vector<std::string> children;
  EXPECT_EQ(p1->GetValues("espc.espch", children), 2);
  EXPECT_EQ(children, (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(p1->GetDataField("espc")->GetFieldDef(), table->GetDdl()->GetField("espc"));

  CRowList found;
  EXPECT_EQ(table->FindByKey("BYPN", "A", found), 2);
  EXPECT_EQ(found, (CRowList{table->GetRows()->at(0), table->GetRows()->at(1)}));
  EXPECT_EQ(table->FindByKey("byPn", "none", found), 1);  // the default
  EXPECT_EQ(found.front()->GetValue("gid"), "P3");
  // A key on a field and an attribute reads one text per row.
  EXPECT_EQ(table->FindByKey("byHeight", "1.5", found), 1);
  EXPECT_EQ(table->FindByKey("byHeight", "", found), 2);
  EXPECT_EQ(table->FindByKey("nokey", "A", found), 0);
}

TEST_F(TableLoadTest, TemplatesReachTheRowFactory) {
  struct Recording : IRowFactory {
    std::unique_ptr<CTXmlBase> CreateRow(catalog::RowTemplate kind, CDatabase* owner) const override {
      kinds.push_back(kind);
      owners.push_back(owner);
      return std::make_unique<CTXmlBase>();
    }
    mutable std::vector<catalog::RowTemplate> kinds;
    mutable std::vector<CDatabase*> owners;
  };
  const std::pair<const char*, catalog::RowTemplate> cases[] = {
      {"CTGroup", catalog::RowTemplate::kGroup},
      {"ctgroup", catalog::RowTemplate::kGroup},
      {"CTEmptySpace", catalog::RowTemplate::kEmptySpace},
      {"CTConnectorType", catalog::RowTemplate::kConnectorType},
      {"CTFamily", catalog::RowTemplate::kPlain},
      {"", catalog::RowTemplate::kPlain},
  };
  auto* owner = reinterpret_cast<CDatabase*>(this);  // only passed through
  for (const auto& [templateName, kind] : cases) {
    SCOPED_TRACE(templateName);
    const std::string path = Write("T.xml", std::string(kPartsDdl) +
                                                "<DATA><ROW><gid>G</gid></ROW>"
                                                "<ROW type=\"parent\"><ROW><gid>H</gid></ROW></ROW>"
                                                "</DATA>",
                                   templateName);
    Recording factory;
    CTXmlDb table(log_.get());
    table.SetRowFactory(&factory);
    table.SetOwner(owner);
    ASSERT_TRUE(table.LoadDbFile(path)) << LogText();
    // The parent row is a plain row that the table's factory never sees.
    EXPECT_EQ(factory.kinds, (std::vector<catalog::RowTemplate>{kind, kind}));
    EXPECT_EQ(factory.owners, (std::vector<CDatabase*>{owner, owner}));
  }
}

TEST_F(TableLoadTest, ParentRowsLendValuesAndDefaultsGoToTopLevelRowsOnly) {
  const std::string path = Write("T.xml", std::string(kPartsDdl) + R"(
  <DATA>
    <ROW type="Parent"><pn>FROM-PARENT</pn><qty>7</qty>
      <ROW><gid>C1</gid></ROW>
      <ROW><gid>C2</gid><pn>OWN</pn></ROW>
    </ROW>
    <ROW><gid>TOP</gid></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  ASSERT_EQ(Gids(*table), (std::vector<std::string>{"C1", "C2", "TOP"}));
  const CTXmlBase* c1 = table->GetRows()->at(0);
  const CTXmlBase* c2 = table->GetRows()->at(1);
  const CTXmlBase* top = table->GetRows()->at(2);
  ASSERT_NE(c1->GetParent(), nullptr);
  EXPECT_EQ(c1->GetParent(), c2->GetParent());
  EXPECT_TRUE(c1->GetParent()->IsParentRow());
  EXPECT_EQ(c1->GetValue("pn"), "FROM-PARENT");  // no default hides it
  EXPECT_EQ(c1->GetIntValue("qty"), 7);
  EXPECT_EQ(c2->GetValue("pn"), "OWN");
  EXPECT_EQ(top->GetValue("pn"), "none");
  EXPECT_EQ(top->GetParent(), nullptr);
  // The parent row is kept by the definition, in no list and no key.
  ASSERT_EQ(table->GetDdl()->GetParentRows().size(), 1u);
  EXPECT_EQ(table->GetDdl()->GetParentRows().front().get(), c1->GetParent());
  EXPECT_EQ(table->GetPrimaryKey()->GetCount(), 3);
  CRowList all;
  table->GetKey("byPn")->GetAllRows(all);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(table->GetData()->GetRowCounter(), 3);
}

TEST_F(TableLoadTest, TrimModesSynAndFieldNamesInOtherCapitals) {
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar" trim="FULL"/>
    <FIELD name="None" shortName="plain" type="varchar" optional="true"/>
    <FIELD name="Right" shortName="r" type="varchar" trim="right" optional="true"/>
    <FIELD name="Left" shortName="l" type="varchar" trim="Left" optional="true"/>
    <FIELD name="Other" shortName="o" type="varchar" trim="both" optional="true"/>
    <FIELD name="Value" shortName="val" type="varchar" syn="v" default="dflt" optional="true"/>
    <FIELD name="Note" shortName="note" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><gid>  G1 </gid><plain> a </plain><r> a </r><l> a </l><o> a </o>
      <val v="from-attribute">ignored text</val><NOTE>written in capitals</NOTE></ROW>
    <ROW><gid>G2</gid><val/></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  const CTXmlBase* g1 = table->GetPrimaryKey()->Find("G1");
  ASSERT_NE(g1, nullptr);
  const std::pair<const char*, const char*> values[] = {
      {"plain", " a "}, {"r", " a"}, {"l", "a "}, {"o", " a "}, {"val", "from-attribute"},
      {"NOTE", "written in capitals"}, {"note", ""}};
  for (const auto& [field, text] : values) EXPECT_EQ(g1->GetValue(field), text) << field;
  EXPECT_EQ(table->GetPrimaryKey()->Find("G2")->GetValue("val"), "dflt");
}

// The parser hands a definition's attributes over as it read them; each must
// reach its own setter whatever the order, however alike the names begin,
// and an empty or non-ASCII value as written.
TEST_F(TableLoadTest, DefinitionsReadFromAFileTakeEveryAttribute) {
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD optional="true" trim="left" syn="s" default="" size="12 mm" type="LIST"
           description="Größe, in Millimetern" shortName="sz" name="A size written in full">
      <ATTRIBUTE trim="full" optional="TRUE" default="0" size="4" type="float" description="Höhe"
                 shortName="hgt" name="Height of the size"/>
      <FIELD shortName="sub" name="Sub" type="int" size="x" optional="false" trim="Right"/>
    </FIELD>
    <KEY NAME="pk" KeyField="gid" Priority="PRIMARY" TYPE="unique"/>
    <FOREIGNKEY KEYFIELD="sz.sub" foreignfile="T" ForeignKey="pk" Name="Self" Size="3"/>
  </DDL>
  <DATA>
    <ROW><gid>G1</gid><sz hgt="1"><sub>1</sub></sz></ROW>
    <ROW><gid>G2</gid><sz hgt="a height of more than fifteen"><sub>2</sub></sz></ROW>
    <ROW><gid>G3</gid><sz hgt="Höhe"><sub>3</sub></sz></ROW>
    <ROW><gid>G4</gid><sz hgt=""><sub>4</sub></sz></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  const CTDdl& ddl = *table->GetDdl();
  const CTField* sz = ddl.GetField("sz");
  ASSERT_NE(sz, nullptr);
  EXPECT_EQ(sz->GetName(), "A size written in full");
  EXPECT_EQ(sz->GetShortName(), "sz");
  EXPECT_EQ(sz->GetDescription(), "Größe, in Millimetern");
  EXPECT_EQ(sz->GetType(), "LIST");
  EXPECT_TRUE(sz->IsList());
  EXPECT_EQ(sz->GetSize(), 12);
  EXPECT_TRUE(sz->HasDefault());
  EXPECT_EQ(sz->GetDefault(), "");
  EXPECT_EQ(sz->GetSyn(), "s");
  EXPECT_EQ(sz->GetTrim(), "left");
  EXPECT_EQ(sz->GetTrimMode(), catalog::kTrimLeft);
  EXPECT_TRUE(sz->IsOptional());
  EXPECT_EQ(ddl.GetShortName("A size written in full"), "sz");

  const CTAttribute* hgt = sz->GetAttrib("hgt");
  ASSERT_NE(hgt, nullptr);
  EXPECT_EQ(hgt->GetName(), "Height of the size");
  EXPECT_EQ(hgt->GetDescription(), "Höhe");
  EXPECT_EQ(hgt->GetType(), "float");
  EXPECT_EQ(hgt->GetTypeCode(), catalog::kFloat);
  EXPECT_EQ(hgt->GetSize(), 4);
  EXPECT_TRUE(hgt->HasDefault());
  EXPECT_EQ(hgt->GetDefault(), "0");
  EXPECT_EQ(hgt->GetTrim(), "full");
  EXPECT_TRUE(hgt->IsOptional());
  EXPECT_EQ(sz->GetShortName("Height of the size"), "hgt");

  const CTField* sub = sz->GetField("sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetName(), "Sub");
  EXPECT_EQ(sub->GetTypeCode(), catalog::kInt);
  EXPECT_EQ(sub->GetSize(), 0);
  EXPECT_FALSE(sub->IsOptional());
  EXPECT_FALSE(sub->HasDefault());
  EXPECT_EQ(sub->GetTrimMode(), catalog::kTrimRight);
  EXPECT_FALSE(sub->HasSyn());
  EXPECT_EQ(sz->GetShortName("Sub"), "sub");

  // Key attributes are matched ignoring case.
  const CTKey* pk = ddl.GetKey("pk");
  ASSERT_NE(pk, nullptr);
  EXPECT_EQ(pk->GetKeyField(), "gid");
  EXPECT_TRUE(pk->IsPrimary());
  EXPECT_TRUE(pk->IsUnique());
  ASSERT_EQ(ddl.GetForeignKeys().size(), 1u);
  const CTFKey& fk = *ddl.GetForeignKeys().front();
  EXPECT_EQ(fk.GetKeyField(), "sz.sub");
  EXPECT_EQ(fk.GetForeignFile(), "T");
  EXPECT_EQ(fk.GetForeignKey(), "pk");
  EXPECT_EQ(fk.GetName(), "Self");
  EXPECT_EQ(fk.GetSize(), 3);

  // Attribute values of the rows, as written.
  const std::pair<const char*, const char*> heights[] = {
      {"G1", "1"}, {"G2", "a height of more than fifteen"}, {"G3", "Höhe"}, {"G4", ""}};
  for (const auto& [gid, height] : heights) {
    SCOPED_TRACE(gid);
    const CTXmlBase* row = table->GetPrimaryKey()->Find(gid);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetDataField("sz"), nullptr);
    EXPECT_EQ(row->GetDataField("sz")->GetAttribute("hgt"), height);
  }
}

// Rows name their fields as the parser gives them, in UTF-16, and are matched
// with the names rows used before unit by unit. "ķ" is C4 B7 in UTF-8, the
// units of "Ä·": a field of that name must not answer for that element.
TEST_F(TableLoadTest, AFieldBeyondAsciiAnswersOnlyForItsOwnName) {
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="K" shortName="ķ" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><ķ>a</ķ><gid>G1</gid></ROW>
    <ROW><ķ>b</ķ><gid>G2</gid></ROW>
    <ROW><Ä·>c</Ä·><gid>G3</gid></ROW>
  </DATA>)");
  auto table = Load(path);
  EXPECT_FALSE(loaded_);
  EXPECT_TRUE(Logged(CLogFile::kError, "CTData::FieldStarted field[Ä·] is not in ddl[T].")) << LogText();
  ASSERT_NE(table->GetPrimaryKey()->Find("G2"), nullptr);
  EXPECT_EQ(table->GetPrimaryKey()->Find("G2")->GetValue("ķ"), "b");
}

TEST_F(TableLoadTest, PlainTextArrivingInPiecesIsOneValue) {
  // References and character sections reach the loader as separate pieces;
  // a later element of the same name replaces the value, a default too.
  // Element names beyond ASCII and longer than the reader's first buffer
  // arrive whole.
  const std::string longName(70, 'n');
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar" trim="full"/>
    <FIELD name="Text" shortName="txt" type="varchar" trim="full" default="-" optional="true"/>
    <FIELD name="Mass" shortName="maß" type="varchar" optional="true"/>
    <FIELD name="Long" shortName=")" + longName + R"(" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><gid> A </gid><txt> x &amp; <![CDATA[<y>]]> &#122; </txt></ROW>
    <ROW><gid>B</gid><txt>first</txt><txt>second</txt></ROW>
    <ROW><gid>C</gid><maß>3 kg</maß><)" + longName + ">long</" + longName + R"(></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  const struct {
    const char* gid;
    std::string field;
    const char* text;
  } values[] = {{"A", "txt", "x & <y> z"}, {"B", "txt", "second"}, {"C", "txt", "-"},
                {"C", "maß", "3 kg"},      {"C", longName, "long"}};
  for (const auto& v : values) {
    const CTXmlBase* row = table->GetPrimaryKey()->Find(v.gid);
    ASSERT_NE(row, nullptr) << v.gid;
    EXPECT_EQ(row->GetValue(v.field), v.text) << v.gid << " " << v.field;
  }
}

TEST_F(TableLoadTest, RowsThatLeaveTheOrderOfTheRowsBefore) {
  // The field a row names next is tried first, in the order earlier rows gave;
  // rows that skip a field, swap fields or use names that begin alike or
  // differ only in capitals still store each value under its own name.
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="P" shortName="p" type="varchar" optional="true"/>
    <FIELD name="Pn" shortName="pn" type="varchar" optional="true"/>
    <FIELD name="Pnx" shortName="pnx" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><gid>A</gid><p>1</p><pn>2</pn><pnx>3</pnx></ROW>
    <ROW><gid>B</gid><pnx>4</pnx><pn>5</pn><p>6</p></ROW>
    <ROW><gid>C</gid><pn>7</pn><PN>8</PN><pnx>9</pnx></ROW>
    <ROW><gid>D</gid><p>x</p><pnx>y</pnx></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  const struct {
    const char* gid;
    const char* p;
    const char* pn;
    const char* pnx;
    const char* capitals;
  } rows[] = {{"A", "1", "2", "3", ""}, {"B", "6", "5", "4", ""}, {"C", "", "7", "9", "8"}, {"D", "x", "", "y", ""}};
  for (const auto& r : rows) {
    const CTXmlBase* row = table->GetPrimaryKey()->Find(r.gid);
    ASSERT_NE(row, nullptr) << r.gid;
    EXPECT_EQ(row->GetValue("p"), r.p) << r.gid;
    EXPECT_EQ(row->GetValue("pn"), r.pn) << r.gid;
    EXPECT_EQ(row->GetValue("pnx"), r.pnx) << r.gid;
    EXPECT_EQ(row->GetValue("PN"), r.capitals) << r.gid;
  }
}

TEST_F(TableLoadTest, FieldsNamedLikeTheSectionsElementsEndAsFields) {
  // End tags in the data section are told apart by their names alone: those
  // that only begin like "ROW" or "DATA" end the field they belong to.
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Rows" shortName="rowset" type="list" optional="true">
      <FIELD name="Datum" shortName="datax" type="varchar"/>
    </FIELD>
    <FIELD name="Part" shortName="pn" type="varchar" optional="true"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><gid>A</gid><rowset><datax>1</datax><datax>2</datax></rowset><pn>after</pn></ROW>
    <ROW><gid>B</gid></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  EXPECT_EQ(Gids(*table), (std::vector<std::string>{"A", "B"}));
  const CTXmlBase* a = table->GetPrimaryKey()->Find("A");
  ASSERT_NE(a, nullptr);
  std::vector<std::string> values;
  EXPECT_EQ(a->GetValues("rowset.datax", values), 2);
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(a->GetValue("pn"), "after");
}

TEST_F(TableLoadTest, SubfieldsOfOneNameInTwoListsKeepTheirOwnDefinitions) {
  // A subfield is known by its list and its name: the second list's "k" is
  // not trimmed like the first list's, in every row.
  const std::string path = Write("T.xml", R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="A" shortName="a" type="list" optional="true"><FIELD name="K" shortName="k" type="varchar" trim="full"/></FIELD>
    <FIELD name="B" shortName="b" type="list" optional="true"><FIELD name="K" shortName="k" type="varchar"/></FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>
  <DATA>
    <ROW><gid>R1</gid><a><k> x </k></a><b><k> y </k></b></ROW>
    <ROW><gid>R2</gid><a><k> x </k></a><b><k> y </k><k> z </k></b></ROW>
  </DATA>)");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  for (const char* gid : {"R1", "R2"}) {
    const CTXmlBase* row = table->GetPrimaryKey()->Find(gid);
    ASSERT_NE(row, nullptr) << gid;
    std::vector<std::string> values;
    row->GetValues("a.k", values);
    EXPECT_EQ(values, (std::vector<std::string>{"x"})) << gid;
    row->GetValues("b.k", values);
    EXPECT_EQ(values.at(0), " y ") << gid;
  }
}

TEST_F(TableLoadTest, SecondDataSectionAddsRowsToTheSameTable) {
  const std::string path = Write("T.xml", std::string(kPartsDdl) +
                                              "<DATA><ROW><gid>A</gid></ROW></DATA>"
                                              "<DATA><ROW><gid>B</gid></ROW></DATA>");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  EXPECT_EQ(Gids(*table), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(table->GetData()->GetRowCounter(), 2);
}

TEST_F(TableLoadTest, DebugLogListsTheTable) {
  log_->SetLevel(CLogFile::kDebug);
  const std::string path = Write("T.xml", std::string(kPartsDdl) + R"(
  <DATA><ROW><gid>P1</gid><espc hsize="2">s<espch>c</espch></espc></ROW></DATA>)", "", "Parts");
  auto table = Load(path);
  ASSERT_TRUE(loaded_) << LogText();
  for (const char* line : {"Loggin data for Parts", "Number of rows=1, Number of elements in list=1",
                           " Row[1] List of simple elements", " [gid]=P1", " [pn]=none",
                           "  Begin->[espc]=s", "   espc.[hsize]=2", "  List of fields espch",
                           "  Begin->[espch]=c", "  End->[espc]"}) {
    EXPECT_TRUE(Logged(CLogFile::kDebug, line)) << line;
  }
}

TEST_F(TableLoadTest, GlobalIndexTakesRowsOfEveryTable) {
  CTKey index;
  index.SetName("GlobalIndex");
  index.SetKeyField("gid");
  index.SetPrimary(true);
  ASSERT_TRUE(index.CreateLock());
  const std::string first = Write("A.xml", std::string(kPartsDdl) +
                                               "<DATA><ROW><gid>G1</gid></ROW><ROW><gid>G2</gid></ROW></DATA>",
                                  "", "A");
  const std::string second = Write("B.xml", std::string(kPartsDdl) +
                                                "<DATA><ROW><gid>G3</gid></ROW><ROW><gid>G1</gid></ROW></DATA>",
                                   "", "B");
  CTXmlDb a(log_.get());
  a.SetGlobalIndex(&index);
  a.SetGlobalIndexField("gid");
  EXPECT_TRUE(a.HasGlobalIndexField());
  ASSERT_TRUE(a.LoadDbFile(first)) << LogText();
  CTXmlDb b(log_.get());
  b.SetGlobalIndex(&index);
  b.SetGlobalIndexField("gid");
  EXPECT_FALSE(b.LoadDbFile(second));
  EXPECT_TRUE(Logged(CLogFile::kError,
                     "CTData::AddRowToIndex Error global index duplicated Table=B, Index=GlobalIndex , "
                     "value=G1"));
  // The failed table's rows left the index again: it is freed, the index is not.
  EXPECT_EQ(index.GetCount(), 2);
  EXPECT_EQ(index.Find("G3"), nullptr);
  EXPECT_EQ(index.Find("G1"), a.GetRows()->front());
  // A blank global-index field enters nothing.
  CTXmlDb c(log_.get());
  c.SetGlobalIndexField("  ");
  EXPECT_FALSE(c.HasGlobalIndexField());
}

TEST_F(TableLoadTest, NationalLanguagePartnerDropsUnmatchedRowsAndMergesItsFields) {
  const std::string base = InstallFixtures();
  auto partner = LoadPartner(base + "W_W/Servers.xml");
  CTXmlDb main(log_.get());
  main.SetGrammarRoot(dir_.dir());
  ASSERT_TRUE(main.LoadWithNls(base + "common/Servers.xml", partner.get())) << LogText();
  partner.reset();  // the database deletes the partner right after the load

  EXPECT_EQ(Gids(main), (std::vector<std::string>{"S1", "S2", "S3", "S5"}));
  const CTKey& pk = *main.GetPrimaryKey();
  EXPECT_EQ(pk.Find("S4"), nullptr);
  EXPECT_EQ(pk.Find("S1")->GetValue("desc"), "Rack server, two units");
  EXPECT_EQ(pk.Find("S2")->GetValue("desc"), "Tower server");
  EXPECT_EQ(pk.Find("S3")->GetValue("desc"), "Shared text");  // from the partner's parent row
  EXPECT_EQ(pk.Find("S5")->GetValue("desc"), "Blade server");
  EXPECT_EQ(pk.Find("S1")->GetIntValue("hu"), 2);  // the partner has no value of its own
  EXPECT_EQ(pk.Find("S2")->GetIntValue("hu"), 1);
  // A simple field that only the partner carries is not taken over.
  EXPECT_EQ(pk.Find("S1")->GetValue("price"), "");
  // Its structured values are, bound to this table's copy of the field.
  const CDField* labels = pk.Find("S1")->GetDataField("lbl");
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->GetFieldDef(), main.GetDdl()->GetField("lbl"));
  EXPECT_EQ(labels->GetAttribute("lang"), "de");
  std::vector<std::string> texts;
  EXPECT_EQ(pk.Find("S1")->GetValues("lbl.txt", texts), 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"Server", "Rechner"}));
  EXPECT_EQ(labels->GetSubFields("txt")->front().GetFieldDef(),
            main.GetDdl()->GetField("lbl")->GetField("txt"));

  // The partner's fields the table lacked were appended in their order; a field
  // of the same name and another type was reported and left alone.
  EXPECT_EQ(main.GetDdl()->GetFieldNames(),
            (std::vector<std::string>{"gid", "pn", "desc", "hu", "famk", "price", "lbl"}));
  EXPECT_EQ(main.GetDdl()->GetField("hu")->GetType(), "int");
  EXPECT_TRUE(Logged(CLogFile::kWarning,
                     "CTXmlDb::AddNlsFields2dll Nls field and common field are not of same type. "
                     "Table=Servers,Field=hu,NlsType=long,CommonType=int"));

  CRowList servers;
  EXPECT_EQ(main.FindByKey("byFamily", "SERVER", servers), 2);  // S4 was dropped
}

TEST_F(TableLoadTest, SubPartnerKeepsOrDropsUnmatchedRows) {
  const std::string base = InstallFixtures();
  struct Case {
    bool intersect;
    std::vector<std::string> gids;
  } cases[] = {
      {false, {"S1", "S2", "S3", "S4", "S5"}},
      {true, {"S1", "S3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intersect ? "sub_intr" : "sub");
    auto sub = LoadPartner(base + "subcommon/Servers.xml", c.intersect);
    CTXmlDb main(log_.get());
    main.SetGrammarRoot(dir_.dir());
    main.SetSubTable(sub.get());
    ASSERT_TRUE(main.LoadDbFile(base + "common/Servers.xml")) << LogText();
    sub.reset();
    EXPECT_EQ(Gids(main), c.gids);
    const CTXmlBase* s3 = main.GetPrimaryKey()->Find("S3");
    ASSERT_NE(s3, nullptr);
    EXPECT_EQ(s3->GetDataField("pwr")->GetIntValue("watts"), 800);
    EXPECT_EQ(main.GetPrimaryKey()->Find("S1")->GetDataField("pwr")->GetIntValue("volts"), 230);
    if (!c.intersect) {
      EXPECT_EQ(main.GetPrimaryKey()->Find("S2")->GetDataField("pwr"), nullptr);
    }
  }
}

TEST_F(TableLoadTest, SubAndNationalLanguagePartnersTogether) {
  const std::string base = InstallFixtures();
  auto sub = LoadPartner(base + "subcommon/Servers.xml");
  auto nls = LoadPartner(base + "W_W/Servers.xml");
  CTXmlDb main(log_.get());
  main.SetGrammarRoot(dir_.dir());
  main.SetSubTable(sub.get());
  ASSERT_TRUE(main.LoadWithNls(base + "common/Servers.xml", nls.get())) << LogText();
  sub.reset();
  nls.reset();
  EXPECT_EQ(Gids(main), (std::vector<std::string>{"S1", "S2", "S3", "S5"}));
  const CTXmlBase* s1 = main.GetPrimaryKey()->Find("S1");
  EXPECT_EQ(s1->GetValue("pwr.watts"), "450");
  EXPECT_EQ(s1->GetValue("lbl.lang"), "de");
}

TEST_F(TableLoadTest, DroppedRowStillServesTheRowsNestedInIt) {
  const std::string partnerPath = Write("Nls.xml", R"(
  <DDL type="nls"><FIELD name="Id" shortName="gid" type="varchar"/>
    <KEY name="pk" keyField="gid" priority="primary"/></DDL>
  <DATA><ROW><gid>INNER</gid></ROW></DATA>)", "", "Nls");
  auto partner = std::make_unique<CTXmlDb>(log_.get());
  partner->SetLinkField("gid");
  ASSERT_TRUE(partner->LoadDbFile(partnerPath)) << LogText();
  // The outer row is an ordinary row with no partner: it is dropped, but the
  // row read inside it inherits its "pn".
  const std::string path = Write("Main.xml", std::string(kPartsDdl) + R"(
  <DATA><ROW><gid>OUTER</gid><pn>INHERITED</pn><ROW><gid>INNER</gid></ROW></ROW></DATA>)");
  CTXmlDb main(log_.get());
  ASSERT_TRUE(main.LoadWithNls(path, partner.get())) << LogText();
  EXPECT_EQ(Gids(main), std::vector<std::string>{"INNER"});
  EXPECT_EQ(main.GetRows()->front()->GetValue("pn"), "INHERITED");
}

}  // namespace
