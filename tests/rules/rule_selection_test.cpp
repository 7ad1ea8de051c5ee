// Choosing objects of the working memory: selections (suite, floor, then
// components; qualifiers that append a candidate once per qualifier that
// holds), type filters, comparisons and values, the list filters, the
// neighbour test, and ForEach over a selection. Faults covered: candidates in
// insertion order rather than by kind, a qualifier list that selects a
// candidate once however many qualifiers hold, "!=" read as a comparison, an
// empty selection that swallows the comparison after it, a filter that leaves
// the cursor inside itself, a neighbour taken from the wrong side, a return
// in a loop body that ends the run, and an exception of the model that leaves
// the interpreter broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/partial_match.h"
#include "catalog/tplug_element.h"
#include "configuration_fixture.h"
#include "model/connection_info.h"
#include "rules/rule_memory.h"
#include "rules_fixture.h"

namespace {

class RuleSelectionTest : public rulestest::CRulesCatalog {
 protected:
  // A rack in the suite holding, bottom to top, a server, a PDU, a shelf with a
  // monitor on it and a 2U server; a server on the floor. The memory gets the
  // components first and the areas last.
  void SetUp() override {
    CRulesCatalog::SetUp();
    rack_ = Place(*suite_, "RACK");
    srv_ = Place(*rack_, "SRV");
    pdu_ = Place(*rack_, "PDU");
    shelf_ = Place(*rack_, "SHELF");
    mon_ = Place(*shelf_, "MON");
    srv2_ = Place(*rack_, "SRV2");
    floorSrv_ = Place(*floor_, "SRV");
    for (CVisualObject* o : std::vector<CVisualObject*>{rack_, srv_, pdu_, shelf_, mon_, srv2_,
                                                        floorSrv_, floor_.get(), suite_.get()})
      interpreter_.AddObject(o);
  }

  std::vector<CVisualObject*> Select(const std::string& text, std::string* next = nullptr,
                                     std::size_t* errors = nullptr) {
    RuleInterpreterProbe probe(interpreter_, text);
    std::vector<CVisualObject*> out;
    interpreter_.SelectObjects(out, 0);
    if (next != nullptr) *next = probe.Next();
    if (errors != nullptr) *errors = probe.CompileErrors();
    return out;
  }

  CRuleInterpreter interpreter_{nullptr};
  IComponent* rack_ = nullptr;
  IComponent* srv_ = nullptr;
  IComponent* pdu_ = nullptr;
  IComponent* shelf_ = nullptr;
  IComponent* mon_ = nullptr;
  IComponent* srv2_ = nullptr;
  IComponent* floorSrv_ = nullptr;
};

using Objects = std::vector<CVisualObject*>;

TEST_F(RuleSelectionTest, CandidatesComeSuiteFloorThenComponents) {
  std::string next;
  EXPECT_EQ(Select("SUITE || FLOOR || COMPONENT )", &next),
            (Objects{suite_.get(), floor_.get(), rack_, srv_, pdu_, shelf_, mon_, srv2_, floorSrv_}));
  EXPECT_EQ(next, ")");
  EXPECT_EQ(Select("SERVER"), (Objects{srv_, srv2_, floorSrv_}));
  EXPECT_EQ(Select("!COMPONENT"), (Objects{suite_.get(), floor_.get()}));
  // Types joined by "||" alone are answered from the memory's lists by type:
  // each object once, in the memory's order, whatever the order of the names.
  EXPECT_EQ(Select("POWER_DEVICE || SERVER || POWER_DEVICE"), (Objects{srv_, pdu_, srv2_, floorSrv_}));
  EXPECT_EQ(Select("SERVER && !POWER_DEVICE || RACK"), (Objects{rack_, srv_, srv2_, floorSrv_}));
}

TEST_F(RuleSelectionTest, Qualifiers) {
  // Offsets of the rack's units count from 0; a position is the offset plus
  // one unit: the server 44.45, the PDU 88.9, the shelf 133.35, the 2U server
  // 177.8. The monitor takes its shelf's; the floor server is at 0.
  struct Case {
    const char* label;
    const char* selection;
    Objects expected;
    std::size_t compileErrors = 0;
  };
  const std::vector<Case> cases = {
      {"1.1 height", "COMPONENT [POSITION(YPOSITION > 100)]", {shelf_, mon_, srv2_}},
      {"1.2 racks are never selected by position", "RACK [POSITION(YPOSITION >= 0)]", {}},
      {"1.3 two qualifiers that hold select twice",
       "SERVER [POSITION(YPOSITION > 40), POSITION(YPOSITION < 100)]",
       {srv_, srv_, srv2_, floorSrv_, floorSrv_}},
      {"1.4 equality after truncation", "COMPONENT [POSITION(YPOSITION == 133)]", {shelf_, mon_}},
      // "!=" is no comparison: the position is tested for non-zero, and "!="
      // is left where the ")" is expected (reported once per candidate).
      {"1.5 != is no comparison", "POWER_DEVICE || GID_SRV2 [POSITION(YPOSITION != 5)]", {pdu_, srv2_}, 2},
      {"2.1 used connectors of rows without connectors", "COMPONENT [USEDCON(POWER == 0)]",
       {rack_, srv_, shelf_, mon_, srv2_, floorSrv_}},
      {"2.2 free connectors of rows without connectors", "COMPONENT [AVAILABLECON, NATIVECONN(POWER > 0)]", {}},
      {"2.3 free connectors counted through cables", "SERVER [AVAILABLECON, ADAPTERCONN(POWER)]", {}},
      {"3.1 an unknown qualifier selects nothing, the next is read in place",
       "GID_SRV2 [RANGE(1, (2)), POSITION(YPOSITION > 0)]", {srv2_}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string next;
    std::size_t errors = 0;
    EXPECT_EQ(Select(std::string(c.selection) + " )", &next, &errors), c.expected);
    EXPECT_EQ(next, ")");
    EXPECT_EQ(errors, c.compileErrors);
  }
}

// The connectors of the shipped sample: a 1U server with two power inputs, two
// network and two console ports; a PDU with one input and sixteen outlets; a
// console switch with one power input and eighteen console ports.
class SampleConnectorQualifiers : public modeltest::CSampleCatalog {};

TEST_F(SampleConnectorQualifiers, CountFreeAndUsedConnectors) {
  std::unique_ptr<IComponent> server = Make("S1U");
  std::unique_ptr<IComponent> pdu = Make("PDU1U");
  std::unique_ptr<IComponent> kvm = Make("KVM16");
  CRuleInterpreter interpreter(nullptr);
  for (IComponent* c : {server.get(), pdu.get(), kvm.get()}) interpreter.AddObject(c);
  struct Case {
    const char* label;
    const char* selection;
    Objects expected;
  };
  const std::vector<Case> cases = {
      {"1.1 free inputs", "COMPONENT [AVAILABLECON, NATIVECONN(POWER_IN == 1)]", {pdu.get(), kvm.get()}},
      {"1.2 free outlets", "COMPONENT [AVAILABLECON, NATIVECONN(POWER_OUT > 10)]", {pdu.get()}},
      {"1.3 no comparison: any free", "COMPONENT [AVAILABLECON, NATIVECONN(NETWORK)]", {server.get()}},
      {"1.4 through cables: the free connectors count", "COMPONENT [AVAILABLECON, ADAPTERCONN(NETWORK == 2)]",
       {server.get()}},
      // Power devices are never selected by their used connectors.
      {"2.1 used", "COMPONENT [USEDCON(POWER == 0)]", {server.get(), kvm.get()}},
      {"2.2 a type no connector has", "COMPONENT [USEDCON(SCSI == 0), AVAILABLECON, NATIVECONN(SCSI > 0)]",
       {server.get(), kvm.get()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RuleInterpreterProbe probe(interpreter, std::string(c.selection) + " )");
    std::vector<CVisualObject*> out;
    interpreter.SelectObjects(out, 0);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(probe.Next(), ")");
    EXPECT_EQ(probe.CompileErrors(), 0u);
  }
}

// A 2U server whose first supply is fed through a power splitter: the
// splitter's second socket is a free cable end behind a connected connector.
class SampleCableEndQualifiers : public modeltest::CConfigurationFixture {};

TEST_F(SampleCableEndQualifiers, AdapterConnectorsCountTheFreeEndsOfTheCables) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S2U");
  IComponent* pdu = Mount(*rack, "PDU1U");
  ASSERT_TRUE(server && pdu);
  const auto* splitter = dynamic_cast<const CTPlugElement*>(db_->GetByGlobalId("ADP_PWR_SPLIT"));
  ASSERT_NE(splitter, nullptr);
  CConnectionInfo record;
  record.SetConnectionType("POWER_CONNECTION");
  record.SetEndComponent(1, pdu);
  record.SetEndConnector(1, pdu->FindConnector("CN_PDU1U_C13_01"));
  record.SetEndComponent(2, server);
  record.SetEndConnector(2, server->FindConnector("CN_S2U_PSU1"));
  record.SetCableRow(splitter);
  record.AddMiddle(std::make_unique<CTPartialMatch>(
      SPartialMatch{splitter, splitter->GetConnectorsFrom()[0], splitter->GetConnectorsTo()[0]}));
  ASSERT_EQ(configuration_->AddConnection(record, true), 0) << LogText();

  CRuleInterpreter interpreter(configuration_.get());
  interpreter.AddObject(server);
  struct Case {
    const char* label;
    const char* selection;
    bool selected;
  };
  const std::vector<Case> cases = {
      {"1.1 the free supply", "SERVER [AVAILABLECON, NATIVECONN(POWER_IN == 1)]", true},
      {"1.2 and the splitter's free socket", "SERVER [AVAILABLECON, ADAPTERCONN(POWER_IN == 2)]", true},
      {"1.3 not the free supply alone", "SERVER [AVAILABLECON, ADAPTERCONN(POWER_IN == 1)]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RuleInterpreterProbe probe(interpreter, std::string(c.selection) + " )");
    std::vector<CVisualObject*> out;
    interpreter.SelectObjects(out, 0);
    EXPECT_EQ(out, c.selected ? Objects{server} : Objects{});
    EXPECT_EQ(probe.Next(), ")");
    EXPECT_EQ(probe.CompileErrors(), 0u);
  }
}

TEST_F(RuleSelectionTest, EmptySelectionsStillLeaveTheComparisonToRead) {
  struct Case {
    const char* label;
    std::vector<CVisualObject*> memory;
  };
  const std::vector<Case> cases = {
      {"empty memory", {}},
      {"no candidate of the type", {suite_.get(), rack_}},
      {"candidates, none passes", {srv_, srv2_}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    interpreter_.GetMemory().Clear();
    for (CVisualObject* o : c.memory) interpreter_.AddObject(o);
    for (const char* text : {"PDU == 0 )", "PDU || !COMPONENT && FWD_EXT [POSITION(YPOSITION > 1), "
                                           "USEDCON(POWER)] == 0 )"}) {
      SCOPED_TRACE(text);
      RuleInterpreterProbe probe(interpreter_, text);
      std::vector<CVisualObject*> out;
      interpreter_.SelectObjects(out, 0);
      EXPECT_TRUE(out.empty());
      EXPECT_TRUE(interpreter_.CompareInt(static_cast<int>(out.size()), nullptr));
      EXPECT_EQ(probe.Next(), ")");
      EXPECT_EQ(probe.CompileErrors(), 0u);
    }
  }
}

TEST_F(RuleSelectionTest, Filters) {
  struct Case {
    const char* label;
    const CVisualObject* object;
    const char* filter;
    bool searchChildren;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"1.1 a type", rack_, "RACK", false, true},
      {"1.2 another type", srv_, "RACK", false, false},
      {"1.3 the catalog identifier", srv_, "GID_SRV", false, true},
      {"1.4 types compare exactly", srv_, "Server", false, false},
      {"2.1 ! on one term", srv_, "!RACK && SERVER", false, true},
      {"2.2 equal precedence from the left", srv_, "SERVER || RACK && PDU", false, false},
      {"3.1 a forward extension", srv_, "FWD_EXT", false, true},
      {"3.2 none", srv2_, "FWD_EXT", false, false},
      {"4.1 held components asked", rack_, "SERVER", true, true},
      {"4.2 ... only when asked", rack_, "SERVER", false, false},
      {"4.3 down to the shelf's monitor", rack_, "STANDALONE", true, true},
      {"5.1 no object fails every term", nullptr, "COMPONENT || FWD_EXT", false, false},
      {"5.2 ... and ! still negates", nullptr, "!COMPONENT", false, true},
      {"5.3 a token that is no term fails it", rack_, "RACK && 12", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RuleInterpreterProbe probe(interpreter_, std::string(c.filter) + " , x");
    EXPECT_EQ(interpreter_.MatchFilter(c.object, c.searchChildren), c.holds);
    // The token that is no term is stepped back onto: it is read next.
    const std::string label = c.label;
    EXPECT_EQ(probe.Next(), label.starts_with("5.3") ? "12" : ",");
  }
}

TEST_F(RuleSelectionTest, ComparisonsAndValues) {
  struct Case {
    const char* text;
    int n;
    bool holds;
    const char* next;  // the token read after the comparison
  };
  const std::vector<Case> cases = {
      {"== 3 ;", 3, true, ";"},     {"== 4 ;", 3, false, ";"},   {"< 4 ;", 3, true, ";"},
      {"<= 3 ;", 3, true, ";"},     {"> 3 ;", 3, false, ";"},    {">= 4 ;", 3, false, ";"},
      {"!= 3 ;", 3, true, "!="},    {"!= 0 ;", 0, false, "!="},  {";", 2, true, ";"},
      {"== EXIT ;", 7, true, ";"},  {"== HALT ;", 8, true, ";"}, {"== 0x10 ;", 0, true, ";"},
      {"== 2.5 ;", 0, true, ";"},   {"== RACK ;", 0, true, ";"}, {"== EIA_LOWER_LIMIT ;", 0, true, ";"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RuleInterpreterProbe probe(interpreter_, c.text);
    EXPECT_EQ(interpreter_.CompareInt(c.n, nullptr), c.holds);
    EXPECT_EQ(probe.Next(), c.next);
  }

  struct RealCase {
    const char* text;
    double x;
    int decimals;
    bool holds;
  };
  const std::vector<RealCase> reals = {
      {"== 2", 2.9, 0, true},   {"== 2", 2.9, 1, false}, {"> 2", 2.5, 0, false},
      {"> 2", 2.5, 1, true},    {"< 0", -0.5, 0, false}, {"", 0.001, 0, true},
      {"== EIA_LOWER_LIMIT", 533.4, 0, true},
  };
  for (const auto& c : reals) {
    SCOPED_TRACE(c.text);
    RuleInterpreterProbe probe(interpreter_, c.text);
    EXPECT_EQ(interpreter_.CompareReal(c.x, c.decimals, srv_), c.holds);
  }

  // EIA positions are those of the component given, in millimetres.
  RuleInterpreterProbe probe(interpreter_,
                             "EIA_LOWER_LIMIT EIA_HIGHER_LIMIT EIA_LOWER_LIMIT EIA_LOWER_LIMIT");
  EXPECT_EQ(interpreter_.GetValue(srv_), 533);                 // 12 units
  EXPECT_NEAR(interpreter_.GetRealValue(srv_), 577.85, 1e-3);  // 13 units
  EXPECT_EQ(interpreter_.GetValue(suite_.get()), 0);           // not a component
  EXPECT_EQ(interpreter_.GetValue(nullptr), 0);
}

TEST_F(RuleSelectionTest, ListFilters) {
  {
    RuleInterpreterProbe probe(interpreter_, "SERVER || POWER_DEVICE ) ;");
    std::vector<IComponent*> out;
    const std::vector<IComponent*> in = {rack_, srv_, pdu_, mon_, srv2_};
    interpreter_.FilterList(in, out);
    EXPECT_EQ(out, (std::vector<IComponent*>{srv_, pdu_, srv2_}));
    EXPECT_EQ(probe.Next(), ")");
  }
  {
    RuleInterpreterProbe probe(interpreter_, "SERVER ) ;");
    std::vector<IComponent*> out;
    interpreter_.FilterList({}, out);
    EXPECT_EQ(probe.Next(), "SERVER");  // with nothing to filter the filter is not read
  }
  {
    RuleInterpreterProbe probe(interpreter_, "!COMPONENT )");
    std::vector<CVisualObject*> out;
    const std::vector<CVisualObject*> in = {suite_.get(), nullptr, rack_, floor_.get()};
    interpreter_.FilterVisualObjects(in, out);
    EXPECT_EQ(out, (Objects{suite_.get(), floor_.get()}));
    EXPECT_EQ(probe.Next(), ")");
  }
}

TEST_F(RuleSelectionTest, Neighbours) {
  // The rack holds, bottom to top: the server, the PDU, the shelf with the
  // monitor, the 2U server.
  const IComponent* loose = Loose("SRV");
  struct Case {
    const char* label;
    const CVisualObject* object;
    const char* text;
    const CVisualObject* neighbour;
    const char* next;
  };
  const std::vector<Case> cases = {
      {"1.1 above", srv_, "check_above(POWER_DEVICE) x", pdu_, "x"},
      {"1.2 below, a gap to follow", pdu_, "check_below(SERVER, U_GAP[1]) x", srv_, "U_GAP"},
      {"1.3 the neighbour fails the filter", srv_, "check_above(SERVER) x", nullptr, "x"},
      {"1.4 nothing above the top", srv2_, "check_above(SERVER, U_GAP[1]) x", nullptr, "U_GAP"},
      {"1.5 nothing below the bottom", srv_, "check_below(RACK || SERVER) x", nullptr, "x"},
      {"1.6 no holder", loose, "check_below(SERVER) x", nullptr, "x"},
      // Neighbours stand side by side in their holder: the monitor on the
      // shelf is neither above nor below the shelf.
      {"1.7 above a container", shelf_, "check_above(SERVER) x", srv2_, "x"},
      {"1.8 below, a container", srv2_, "check_below(SHELF) x", shelf_, "x"},
      {"2.1 any other word reads nothing more", srv_, "above(SERVER) x", nullptr, "("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RuleInterpreterProbe probe(interpreter_, c.text);
    EXPECT_EQ(interpreter_.FindNeighbour(c.object), c.neighbour);
    EXPECT_EQ(probe.Next(), c.next);
  }
}

TEST_F(RuleSelectionTest, ForEachOverASelection) {
  testsupport::TempDir dir;
  CLogFile log(dir.dir() + "rules.log", false);
  CRuleProgram program(nullptr, &log);
  const auto run = [&](const std::string& text) {
    program.Compile("Rules/Test.txt", text);
    interpreter_.GetMemory().TakeMessages();
    return interpreter_.Run(program);
  };
  struct Case {
    const char* label;
    const char* program;
    int result;
    std::size_t passes;
    const CVisualObject* last;
  };
  const std::vector<Case> cases = {
      {"1.1 one pass per object", "ForEach (SERVER) { AddMessage(PASS, T); } return 5;", 5, 3,
       floorSrv_},
      {"1.2 areas first", "ForEach (RACK || FLOOR) { AddMessage(PASS, T); } return 5;", 5, 2, rack_},
      {"1.3 twice for two qualifiers",
       "ForEach (GID_SRV2 [POSITION(YPOSITION > 1), POSITION(YPOSITION > 2)]) { AddMessage(PASS, T); }"
       " return 5;",
       5, 2, srv2_},
      {"1.4 nothing selected: the body is skipped",
       "ForEach (STANDALONE && FWD_EXT) { AddMessage(PASS, T); } return 5;", 5, 0, nullptr},
      {"2.1 a return ends one pass only",
       "ForEach (SERVER) { AddMessage(PASS, T); return EXIT; AddMessage(LATE, T); } return 5;", 5,
       3, floorSrv_},
      // A run reads a filter once: read again after a restart it answers as
      // before and leaves the cursor where the reading did.
      {"3.1 a filter read again",
       "ForEach (SERVER || !COMPONENT) { AddMessage(PASS, T); }"
       " if (CanExecuteRule(1)) { DeleteRule(1); return 0; } return 5;",
       5, 10, floorSrv_},
      {"3.2 types alone read again",
       "ForEach (POWER_DEVICE || SHELF) { AddMessage(PASS, T); }"
       " if (CanExecuteRule(2)) { DeleteRule(2); return 0; } return 5;",
       5, 4, shelf_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    interpreter_.GetMemory().SetResult(nullptr);
    EXPECT_EQ(run(c.program), c.result);
    EXPECT_EQ(interpreter_.GetMemory().GetMessages().size(), c.passes);
    EXPECT_EQ(interpreter_.GetMemory().GetResult(), c.last);
    EXPECT_EQ(program.GetCompileErrorCount(), 0u);
  }
}

TEST_F(RuleSelectionTest, AnErrorOfTheModelEndsTheRun) {
  testsupport::TempDir dir;
  CLogFile log(dir.dir() + "rules.log", false);
  CRuleProgram program(nullptr, &log);
  program.Compile("Rules/Test.txt",
                  "ForEach (SERVER && FWD_EXT) { AddMessage(PASS, T); } return EXIT;");
  interpreter_.AddObject(Loose("ODD"));
  EXPECT_EQ(interpreter_.Run(program), CRuleInterpreter::kRunFailed);
  EXPECT_NE(testsupport::ReadFile(log.OpenedName())
                .find("CRuleInterpreter::Run Rules/Test.txt: stopped by an error: "),
            std::string::npos);
  // The interpreter is whole again: the next run reads its own program.
  program.Compile("Rules/Test.txt", "return HALT;");
  EXPECT_EQ(interpreter_.Run(program), 8);
}

}  // namespace
