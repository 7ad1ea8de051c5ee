// Fixtures of the rule tests: a small catalog with a 42U rack, a shelf and the
// components the selections and qualifiers tell apart, a suite and a floor to
// hold them, and a probe that reads an argument text outside a run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_fixture.h"
#include "catalog/database.h"
#include "model/icomponent.h"
#include "model/model_factory.h"
#include "model_fixture.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_program.h"

/// Reads `text` with the interpreter's built-in operations as a run would,
/// without running it: for testing selections, filters and comparisons on
/// their own.
class RuleInterpreterProbe {
 public:
  RuleInterpreterProbe(CRuleInterpreter& interpreter, const std::string& text)
      : interpreter_(interpreter) {
    program_.Compile("Rules/Probe.txt", text);
    cursor_ = std::make_unique<CRuleCursor>(program_);
    interpreter_.cursor_ = cursor_.get();
  }
  ~RuleInterpreterProbe() { interpreter_.cursor_ = nullptr; }
  RuleInterpreterProbe(const RuleInterpreterProbe&) = delete;
  RuleInterpreterProbe& operator=(const RuleInterpreterProbe&) = delete;

  CRuleCursor& cursor() { return *cursor_; }
  /// The text of the next token, read.
  std::string Next() {
    cursor_->NextToken(0);
    return cursor_->TokenText();
  }
  std::size_t CompileErrors() const { return program_.GetCompileErrorCount(); }

 private:
  CRuleInterpreter& interpreter_;
  CRuleProgram program_{nullptr, nullptr};
  std::unique_ptr<CRuleCursor> cursor_;
};

namespace rulestest {

inline constexpr std::string_view kComponentDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <FIELD name="External status" shortName="statusext" type="int" optional="true" default="1"/>
    <FIELD name="Internal status" shortName="statusint" type="int" optional="true" default="1"/>
    <FIELD name="Height" shortName="h" type="float" optional="true"/>
    <FIELD name="Width" shortName="w" type="float" optional="true"/>
    <FIELD name="Depth" shortName="d" type="float" optional="true"/>
    <FIELD name="Weight" shortName="wght" type="float" optional="true"/>
    <FIELD name="Capacity" shortName="wghtcap" type="float" optional="true"/>
    <FIELD name="Forward extension" shortName="fwrext" type="float" optional="true"/>
    <FIELD name="EIA L" shortName="eialpos" type="int" optional="true"/>
    <FIELD name="EIA H" shortName="eiahpos" type="int" optional="true"/>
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

/// A 42U rack ("RACK"), a shelf ("SHELF", one unit, with room for a monitor),
/// 1U and 2U servers ("SRV" with a forward extension and EIA positions 12 and
/// 13, "SRV2"), a power unit ("PDU"), a monitor that stands on a shelf
/// ("MON") and a server whose forward extension and height units are no
/// numbers ("ODD").
/// Components are made with Make and placed with Place.
class CRulesCatalog : public catalogtest::CMiniCatalog {
 protected:
  void SetUp() override {
    CMiniCatalog::SetUp();
    const std::vector<std::string> families = {"RACK",         "EIASPACE",  "SERVER", "SHELF",
                                               "POWER_DEVICE", "STANDALONE", "UNIT_COMPONENT"};
    std::string familyRows;
    for (const std::string& f : families) familyRows += "<ROW><famk>" + f + "</famk></ROW>";
    Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, familyRows));
    Table("family/SpaceFamily.xml", "SpaceFamily", "CTFamily",
          catalogtest::Ddl(modeltest::kFamilyDdl, "<ROW><famk>EIASPACE</famk></ROW>"));

    std::vector<modeltest::SHeight> units;
    for (int u = 1; u <= 42; ++u) {
      const std::string name = "U" + std::to_string(u);
      units.push_back({44.45f, {{482.6f, {{800.0f, name, "EIASPACE", name}}}}});
    }
    const std::string spaces =
        modeltest::SpaceRow("SP42", units) +
        modeltest::SpaceRow("SPSHELF", {{400.0f, {{482.6f, {{700.0f, "SH", "EIASPACE", "Shelf"}}}}}});
    Table("common/EmptySpaces.xml", "EmptySpaces", "CTEmptySpace",
          catalogtest::Ddl(modeltest::kEmptySpaceDdl, spaces));

    using modeltest::Row;
    const std::string containers =
        Row({{"gid", "RACK"}, {"h", "2000"}, {"w", "600"}, {"d", "1000"}, {"wghtcap", "1000"}},
            {{"fam", {"RACK", "EIASPACE"}}, {"espcs", {"SP42"}}}) +
        Row({{"gid", "SHELF"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "700"}, {"wght", "3"},
             {"wghtcap", "50"}},
            {{"fam", {"SHELF", "UNIT_COMPONENT"}}, {"espcs", {"SPSHELF"}}});
    const std::string components =
        Row({{"gid", "SRV"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "700"}, {"wght", "12"},
             {"fwrext", "30"}, {"eialpos", "12"}, {"eiahpos", "13"}},
            {{"fam", {"SERVER", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "SRV2"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "700"}, {"wght", "20"}},
            {{"fam", {"SERVER", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "PDU"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "300"}, {"wght", "5"}},
            {{"fam", {"POWER_DEVICE", "UNIT_COMPONENT"}}}) +
        Row({{"gid", "MON"}, {"h", "300"}, {"w", "400"}, {"d", "250"}, {"wght", "6"}},
            {{"fam", {"STANDALONE"}}});
    Table("common/Containers.xml", "Containers", "CTContainer",
          catalogtest::Ddl(kComponentDdl, containers));
    Table("common/Components.xml", "Components", "CTComponent",
          catalogtest::Ddl(kComponentDdl, components));
    // A row whose forward extension and height units are text: reading
    // either as a number throws.
    std::string oddDdl(kComponentDdl);
    const std::string floatField = R"(shortName="fwrext" type="float")";
    oddDdl.replace(oddDdl.find(floatField), floatField.size(), R"(shortName="fwrext" type="varchar")");
    oddDdl.insert(oddDdl.find("<KEY"), R"(<FIELD name="Height units" shortName="hu" type="varchar" optional="true"/>
    )");
    Table("common/Odd.xml", "Odd", "CTComponent",
          catalogtest::Ddl(oddDdl, Row({{"gid", "ODD"}, {"h", "44.45"}, {"w", "482.6"}, {"fwrext", "wide"},
                                        {"hu", "two"}},
                                       {{"fam", {"SERVER"}}})));
    TableList(R"(
      <Table name="ComponentFamily.xml" type="family"/>
      <Table name="SpaceFamily.xml" type="family"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="Components.xml" globalIndexField="gid"/>
      <Table name="Containers.xml" globalIndexField="gid"/>
      <Table name="Odd.xml" globalIndexField="gid"/>)");
    Menu(R"(<MENU displayText="All" description="All" iconIdx="1"></MENU>)");
    db_ = std::make_unique<CDatabase>(log_.get());
    db_->SetServices(nullptr, &document_);
    InstallModelFactory(*db_);
    ASSERT_TRUE(db_->SetPathAndLoad(Base(), "W_W")) << LogText();
  }
  void TearDown() override {
    floor_.reset();
    suite_.reset();
    loose_.clear();
    CMiniCatalog::TearDown();
  }

  /// A new component of the row; fails the test when there is none.
  std::unique_ptr<IComponent> Make(std::string_view gid) {
    const CTBase* row = db_->GetTBase(gid);
    EXPECT_NE(row, nullptr) << gid;
    return modeltest::Make(row);
  }
  /// A new component placed into `holder` (the next free space), which owns it.
  IComponent* Place(CVisualObject& holder, std::string_view gid) {
    std::unique_ptr<IComponent> component = Make(gid);
    const int result = holder.AddChild(component.get());
    EXPECT_TRUE(result == 0 || result == 7) << gid << " not placed: " << result;
    return component.release();
  }
  /// A new component that belongs to no holder; the fixture keeps it.
  IComponent* Loose(std::string_view gid) {
    loose_.push_back(Make(gid));
    return loose_.back().get();
  }

  modeltest::CPictureDocument document_;
  CModelServices services_{&document_, nullptr};
  std::unique_ptr<CDatabase> db_;
  std::unique_ptr<modeltest::CTestArea> suite_ =
      std::make_unique<modeltest::CTestArea>(&services_, "SUITE");
  std::unique_ptr<modeltest::CTestArea> floor_ =
      std::make_unique<modeltest::CTestArea>(&services_, "FLOOR");
  std::vector<std::unique_ptr<IComponent>> loose_;
};

}  // namespace rulestest
