// Fixtures of the tests of the conditions and actions: a configuration on a
// small catalog (a 42U rack, a shelf, a side compartment, servers, storage, a
// power strip, stand-alone devices, cards, a group and rows for the stability
// checks), with the stand-in rule engines of the configuration tests; a run
// of a rule text on an interpreter of that configuration; and the clean-up of
// components a test leaves without an owner.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_fixture.h"
#include "catalog/database.h"
#include "configuration_fixture.h"
#include "model/component_registry.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/model_factory.h"
#include "model_fixture.h"
#include "rules/builtin_support.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"

namespace placementtest {

/// Deletes every registered component that has no parent and is no
/// associated component (those go with the component they belong to): what
/// a test handed to the rules and nobody took.
inline void DeleteOrphans() {
  std::vector<IComponent*> orphans;
  for (int id : ComponentRegistry::Ids())
    if (IComponent* c = ComponentRegistry::Find(id); c != nullptr && c->GetParent() == nullptr && !c->IsAssociated())
      orphans.push_back(c);
  for (IComponent* c : orphans) delete c;
}

/// One interpreter of a configuration and the program texts it runs.
class CRuleRun {
 public:
  CRuleRun(CConfiguration* configuration, CLogFile* log)
      : interpreter_(std::make_unique<CRuleInterpreter>(configuration)), program_(nullptr, log) {}

  /// Compiles `text` as "Rules/Test.txt" and runs it; the run's result.
  int Run(const std::string& text) {
    program_.Compile("Rules/Test.txt", text);
    return interpreter_->Run(program_);
  }
  /// Loads a rule file and runs it.
  int RunFile(const std::string& path) {
    program_.Load(path);
    return interpreter_->Run(program_);
  }
  /// Compile errors of the last text or file.
  std::size_t CompileErrors() const { return program_.GetCompileErrorCount(); }
  CRuleInterpreter& In() { return *interpreter_; }
  CRuleMemory& Memory() { return interpreter_->GetMemory(); }
  /// The object's descendants, then the object, into the object list.
  void AddWithDescendants(CVisualObject& object) {
    std::vector<IComponent*> descendants;
    object.CollectDescendants(descendants, -1, -1);
    for (IComponent* d : descendants) interpreter_->AddObject(d);
    interpreter_->AddObject(&object);
  }
  /// Ends the interpreter (its memory holds no component).
  void Reset() { interpreter_.reset(); }

 private:
  std::unique_ptr<CRuleInterpreter> interpreter_;
  CRuleProgram program_;
};

inline constexpr std::string_view kComponentDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <FIELD name="Name" shortName="nm" type="varchar" optional="true"/>
    <FIELD name="Active" shortName="active" type="varchar" optional="true"/>
    <FIELD name="External status" shortName="statusext" type="int" optional="true" default="1"/>
    <FIELD name="Internal status" shortName="statusint" type="int" optional="true" default="1"/>
    <FIELD name="Height" shortName="h" type="float" optional="true"/>
    <FIELD name="Width" shortName="w" type="float" optional="true"/>
    <FIELD name="Depth" shortName="d" type="float" optional="true"/>
    <FIELD name="Weight" shortName="wght" type="float" optional="true"/>
    <FIELD name="Capacity" shortName="wghtcap" type="float" optional="true"/>
    <FIELD name="Dynamic capacity" shortName="dynwtcap" type="float" optional="true"/>
    <FIELD name="Units" shortName="hu" type="int" optional="true"/>
    <FIELD name="Forward extension" shortName="fwrext" type="float" optional="true"/>
    <FIELD name="CoG W" shortName="cgw" type="float" optional="true"/>
    <FIELD name="CoG H" shortName="cgh" type="float" optional="true"/>
    <FIELD name="CoG D" shortName="cgd" type="float" optional="true"/>
    <FIELD name="Pivot front" shortName="pivfrnt" type="float" optional="true"/>
    <FIELD name="Pivot back" shortName="pivbck" type="float" optional="true"/>
    <FIELD name="Pivot left" shortName="pivleft" type="float" optional="true"/>
    <FIELD name="Pivot right" shortName="pivrght" type="float" optional="true"/>
    <FIELD name="Pivot vertical" shortName="pivv" type="float" optional="true"/>
    <FIELD name="Pivot stability" shortName="pivstab" type="float" optional="true"/>
    <FIELD name="Auxiliary" shortName="auxcmp" type="varchar" optional="true"/>
    <FIELD name="EIA L" shortName="eialpos" type="int" optional="true"/>
    <FIELD name="Families" shortName="fam" type="list" optional="true">
      <FIELD name="Family" shortName="famk" type="varchar"/>
    </FIELD>
    <FIELD name="Spaces" shortName="espcs" type="list" optional="true">
      <FIELD name="Space" shortName="espcsk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="fam.famk" foreignFile="ComponentFamily" foreignKey="pk" name="Family"/>
    <FOREIGNKEY keyField="espcs.espcsk" foreignFile="EmptySpaces" foreignKey="pk" name="EmptySpaces"/>
  </DDL>)";

/// The small catalog and a configuration of the model document on it, with
/// the stand-in engines. The rack "RACK" has 42 units named "U1" to "U42";
/// the shelf "SHELF" one place "SH"; the side compartment "SIDE" four places
/// "P1" to "P4". SRV (1U, 12 kg), SRV2 (2U, 20 kg), DISK (2U, 40 kg) and DIG7
/// (a server whose identifier begins with letters of "GID_") are mounted in
/// units; PDU is a power strip for the side compartment; MON and LAMP
/// stand on shelves (MON names the shelf as its auxiliary component).
class CPlacementFixture : public catalogtest::CMiniCatalog {
 protected:
  void SetUp() override {
    CMiniCatalog::SetUp();
    std::string families;
    for (const char* f : {"RACK", "EIASPACE", "SERVER", "SHELF", "POWER_DEVICE", "STANDALONE", "UNIT_COMPONENT",
                          "SIDE_COMP", "STORAGE", "CARD", "FAST"})
      families += std::string("<ROW><famk>") + f + "</famk></ROW>";
    Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily", catalogtest::Ddl(modeltest::kFamilyDdl, families));
    Table("family/SpaceFamily.xml", "SpaceFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, "<ROW><famk>EIASPACE</famk></ROW>"));

    std::vector<modeltest::SHeight> units;
    for (int u = 1; u <= 42; ++u) {
      const std::string name = "U" + std::to_string(u);
      units.push_back({44.45f, {{482.6f, {{800.0f, name, "EIASPACE", name}}}}});
    }
    std::vector<modeltest::SHeight> pockets;
    for (int p = 1; p <= 4; ++p) {
      const std::string name = "P" + std::to_string(p);
      pockets.push_back({400.0f, {{60.0f, {{150.0f, name, "EIASPACE", name}}}}});
    }
    Table("common/EmptySpaces.xml", "EmptySpaces", "CTEmptySpace",
          catalogtest::Ddl(modeltest::kEmptySpaceDdl,
                           modeltest::SpaceRow("SP42", units) + modeltest::SpaceRow("SPSIDE", pockets) +
                               modeltest::SpaceRow("SPSHELF", {{400.0f, {{482.6f, {{700.0f, "SH", "EIASPACE", "Shelf"}}}}}})));

    using modeltest::Row;
    const std::string containers =
        Row({{"gid", "RACK"}, {"desc", "Test rack"}, {"h", "2000"}, {"w", "600"}, {"d", "1000"}, {"wght", "100"},
             {"wghtcap", "1000"}},
            {{"fam", {"RACK", "EIASPACE"}}, {"espcs", {"SP42"}}}) +
        Row({{"gid", "SHELF"}, {"desc", "Test shelf"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "700"}, {"wght", "3"},
             {"wghtcap", "50"}, {"hu", "1"}},
            {{"fam", {"SHELF", "UNIT_COMPONENT"}}, {"espcs", {"SPSHELF"}}}) +
        Row({{"gid", "SIDE"}, {"desc", "Side pocket"}, {"h", "1600"}, {"w", "60"}, {"d", "150"}, {"wghtcap", "100"}},
            {{"fam", {"SIDE_COMP"}}, {"espcs", {"SPSIDE"}}});
    const std::string components =
        Row({{"gid", "SRV"}, {"desc", "Server 1U"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "700"}, {"wght", "12"},
             {"hu", "1"}, {"eialpos", "12"}},
            {{"fam", {"SERVER", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "SRV2"}, {"desc", "Server 2U"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "700"}, {"wght", "20"},
             {"hu", "2"}},
            {{"fam", {"SERVER", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "DISK"}, {"desc", "Disk shelf"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "600"}, {"wght", "40"},
             {"hu", "2"}},
            {{"fam", {"STORAGE", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "PDU"}, {"desc", "Power strip"}, {"h", "380"}, {"w", "50"}, {"d", "100"}, {"wght", "3"}},
            {{"fam", {"POWER_DEVICE"}}}) +
        Row({{"gid", "DIG7"}, {"desc", "Server DIG7"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "700"}, {"wght", "12"},
             {"hu", "1"}},
            {{"fam", {"SERVER", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "MON"}, {"desc", "Monitor"}, {"h", "300"}, {"w", "400"}, {"d", "250"}, {"wght", "6"},
             {"auxcmp", "SHELF"}},
            {{"fam", {"STANDALONE"}}}) +
        Row({{"gid", "LAMP"}, {"desc", "Lamp"}, {"h", "100"}, {"w", "100"}, {"d", "100"}, {"wght", "1"}},
            {{"fam", {"STANDALONE"}}});
    const std::string cards =
        Row({{"gid", "NIC"}, {"active", "true"}}, {{"fam", {"CARD"}}}) +
        Row({{"gid", "FASTNIC"}, {"active", "true"}, {"fwrext", "5"}}, {{"fam", {"CARD", "FAST"}}}) +
        Row({{"gid", "OLDNIC"}, {"active", "false"}}, {{"fam", {"CARD"}}}) +
        Row({{"gid", "INNERNIC"}, {"active", "true"}, {"statusint", "4"}}, {{"fam", {"CARD"}}}) +
        Row({{"gid", "CAPSNIC"}, {"active", "TRUE"}}, {{"fam", {"CARD"}}}) +
        Row({{"gid", "PLAINNIC"}}, {{"fam", {"CARD"}}});
    // Rows of the stability checks: a rack of no weight of its own whose
    // pivots stand 300 mm from a load's centre of gravity every way, and
    // loads of 100 and 200 kg, one of them extended 400 mm forward; a rack of
    // 100 kg dynamic capacity and loads of 60, 40, 41 and 28 kg.
    const std::string stability =
        Row({{"gid", "SRACK"}, {"h", "2000"}, {"dynwtcap", "1000"}, {"pivfrnt", "0"}, {"pivbck", "600"},
             {"pivleft", "0"}, {"pivrght", "600"}, {"pivv", "0"}, {"pivstab", "0"}},
            {{"fam", {"RACK"}}}) +
        Row({{"gid", "LOAD100"}, {"wght", "100"}, {"cgw", "300"}, {"cgh", "100"}, {"cgd", "300"}}) +
        Row({{"gid", "LOAD200"}, {"wght", "200"}, {"cgw", "300"}, {"cgh", "100"}, {"cgd", "300"}}) +
        Row({{"gid", "LOAD200X"}, {"wght", "200"}, {"cgw", "300"}, {"cgh", "100"}, {"cgd", "300"}, {"fwrext", "400"}}) +
        Row({{"gid", "WRACK"}, {"h", "2000"}, {"dynwtcap", "100"}}, {{"fam", {"RACK"}}}) +
        Row({{"gid", "W60"}, {"wght", "60"}}) + Row({{"gid", "W40"}, {"wght", "40"}}) +
        Row({{"gid", "W41"}, {"wght", "41"}}) + Row({{"gid", "W28"}, {"wght", "28"}});
    Table("common/Containers.xml", "Containers", "CTContainer", catalogtest::Ddl(kComponentDdl, containers));
    Table("common/Components.xml", "Components", "CTComponent", catalogtest::Ddl(kComponentDdl, components));
    Table("common/Cards.xml", "Cards", "CTComponent", catalogtest::Ddl(kComponentDdl, cards));
    Table("common/Stability.xml", "Stability", "CTComponent", catalogtest::Ddl(kComponentDdl, stability));
    Table("common/Groups.xml", "Groups", "CTGroup",
          catalogtest::Ddl(kComponentDdl, Row({{"gid", "GRP"}, {"desc", "Server group"}})));
    TableList(R"(
      <Table name="ComponentFamily.xml" type="family"/>
      <Table name="SpaceFamily.xml" type="family"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="Containers.xml" globalIndexField="gid"/>
      <Table name="Components.xml" globalIndexField="gid"/>
      <Table name="Cards.xml" globalIndexField="gid"/>
      <Table name="Stability.xml" globalIndexField="gid"/>
      <Table name="Groups.xml" globalIndexField="gid"/>)");
    Menu(R"(<MENU displayText="All" description="All" iconIdx="1"></MENU>)");
    db_ = std::make_unique<CDatabase>(log_.get());
    db_->SetServices(nullptr, &doc_);
    InstallModelFactory(*db_);
    ASSERT_TRUE(db_->SetPathAndLoad(Base(), "W_W")) << LogText();
    ASSERT_TRUE(doc_.IsLoaded());
    doc_.database = db_.get();
    configuration_ = std::make_unique<CConfiguration>(&doc_, nullptr, &engines_);
    doc_.configuration = configuration_.get();
    run_ = std::make_unique<CRuleRun>(configuration_.get(), log_.get());
  }
  void TearDown() override {
    run_.reset();
    doc_.configuration = nullptr;
    configuration_.reset();
    DeleteOrphans();
    CMiniCatalog::TearDown();
  }

  /// A new component of the row, owned by nobody until it is placed (the
  /// fixture deletes it at the end when it never is).
  IComponent* New(std::string_view gid) {
    const CTBase* row = db_->GetTBase(gid);
    EXPECT_NE(row, nullptr) << gid;
    return row != nullptr ? row->CreateComponent() : nullptr;
  }
  /// A new component of the row in the object list, free.
  IComponent* Free(std::string_view gid) {
    IComponent* c = New(gid);
    run_->In().AddObject(c);
    return c;
  }
  /// True when the object list holds the object.
  bool InMemory(const CVisualObject* object) {
    const auto& objects = run_->Memory().GetObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
  }
  /// A new component placed into `holder` (in the named space when given).
  IComponent* Mount(CVisualObject& holder, std::string_view gid, const std::string& space = "") {
    IComponent* c = New(gid);
    const int result = holder.AddChild(c, space.empty() ? CNameList{} : CNameList{space});
    EXPECT_TRUE(result == 0 || result == 7) << gid << " not placed: " << result;
    return c;
  }
  /// A rack appended to the suite.
  IComponent* AppendRack() {
    IComponent* rack = New("RACK");
    EXPECT_EQ(configuration_->GetSuiteArea().AppendRack(rack), 0);
    return rack;
  }
  /// The rack-unit number of the lowest unit the component occupies; 0 when
  /// it occupies none.
  static int UnitOf(const IComponent& c) { return rules::UnitNumberOf(c, false); }

  CRuleRun& R() { return *run_; }
  CRuleMemory& Memory() { return run_->Memory(); }
  modeltest::CStubRuleManager& Rules() { return *engines_.ruleManager; }
  /// The texts of the boxes shown so far.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& s : doc_.Prompt().shown()) texts.push_back(s.text);
    return texts;
  }

  modeltest::CModelDocument doc_;
  modeltest::CStubEngines engines_;
  std::unique_ptr<CDatabase> db_;
  std::unique_ptr<CConfiguration> configuration_;
  std::unique_ptr<CRuleRun> run_;
};

}  // namespace placementtest
