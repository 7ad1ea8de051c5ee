// Cable routes and the catalog's partial matches: growing routes from a seed
// cable (a seed nothing extends stays alone, three cables at most, one route
// for two growth paths, inactive cables ignored, a cable used either way
// round), the splits of a main adapter, moving extra connectors, comparing,
// copying and holding routes once, the selection by end types, the pair map
// with its keys and sides (and that it holds exactly the per-pair selection),
// catalogs without connector types or cables, the associated cables and
// adapters of component rows, and the routes the shipped catalog offers for
// its power, console, network, SCSI, fibre-channel and RIO connections.
//
// The fixture's connector types come in mating pairs (A1 with A2, ...): a
// cable end joins a route end whose "matchcnt" it carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalog/cable_chains.h"
#include "catalog/connection_chain.h"
#include "catalog/database.h"
#include "catalog/partial_match.h"
#include "catalog/route_rows.h"
#include "catalog/tcomponent.h"
#include "catalog/tconnector.h"
#include "catalog/tconnector_type.h"
#include "catalog/tplug_element.h"
#include "catalog_fixture.h"

namespace {

using catalogtest::CMiniCatalog;
using catalogtest::Ddl;
using Plugs = CCableChainExpander::CCableList;

// Connectors without a relation to connector types, for catalogs without them.
constexpr std::string_view kBareConnectorDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

constexpr std::string_view kQuantityDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Quantity" shortName="qty" type="int"/>
    <FIELD name="Items" shortName="items" type="list" optional="true">
      <FIELD name="Item" shortName="itemk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="items.itemk" foreignFile="%TARGET%" foreignKey="pk" name="%RELATION%"/>
  </DDL>)";

constexpr std::string_view kPartDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Cables" shortName="cblas" type="list" optional="true">
      <FIELD name="Set" shortName="cblak" type="varchar"/>
    </FIELD>
    <FIELD name="Adapters" shortName="adpas" type="list" optional="true">
      <FIELD name="Set" shortName="adpak" type="varchar"/>
    </FIELD>
    <FIELD name="Own adapters" shortName="adq" type="list" optional="true">
      <FIELD name="Adapter" shortName="adqk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="cblas.cblak" foreignFile="CableQuantities" foreignKey="pk" name="CablesAssociated"/>
    <FOREIGNKEY keyField="adpas.adpak" foreignFile="AdapterQuantities" foreignKey="pk" name="AdaptersAssociated"/>
    <FOREIGNKEY keyField="adq.adqk" foreignFile="AdaptersAssociated" foreignKey="pk" name="AdaptersQuantity"/>
  </DDL>)";

std::string QuantityDdl(std::string_view target, std::string_view relation) {
  std::string ddl(kQuantityDdl);
  ddl.replace(ddl.find("%TARGET%"), 8, target);
  ddl.replace(ddl.find("%RELATION%"), 10, relation);
  return ddl;
}

// A cable or adapter row with one connector row per end, each of one type.
struct SPlug {
  std::string gid;
  std::string active;
  std::string main;
  std::vector<std::string> from;  // connector type gids
  std::vector<std::string> to;
};

// Writes the plug rows and returns the connector rows they need; connector
// "<gid>_A<i>" sits at the "from" end, "<gid>_B<i>" at the "to" end.
std::string PlugRows(const std::vector<SPlug>& plugs, std::string& connectors) {
  std::string rows;
  for (const SPlug& p : plugs) {
    rows += "<ROW><gid>" + p.gid + "</gid><active>" + p.active + "</active>";
    if (!p.main.empty()) rows += "<mainadpt>" + p.main + "</mainadpt>";
    const auto end = [&](const char* list, char side, const std::vector<std::string>& types) {
      rows += std::string("<") + list + ">";
      for (std::size_t i = 0; i < types.size(); ++i) {
        const std::string gid = p.gid + "_" + side + std::to_string(i);
        rows += "<cntk>" + gid + "</cntk>";
        connectors += "<ROW><gid>" + gid + "</gid><tps><tpk>" + types[i] + "</tpk></tps></ROW>\n";
      }
      rows += std::string("</") + list + ">";
    };
    end("cfrom", 'A', p.from);
    end("cto", 'B', p.to);
    rows += "</ROW>\n";
  }
  return rows;
}

// The cables of a route, blank-separated.
std::string Cables(const CConnectionChain& chain) {
  std::string text;
  for (const SPartialMatch& item : chain.GetItems()) {
    if (!text.empty()) text += " ";
    text += item.cable != nullptr ? item.cable->GetGid() : "?";
  }
  return text;
}

std::vector<std::string> CableLists(const CChainList& chains) {
  std::vector<std::string> lists;
  for (const auto& chain : chains) lists.push_back(Cables(*chain));
  return lists;
}

std::string Gids(const std::vector<const CTConnector*>& rows) {
  std::string text;
  for (const CTConnector* row : rows) text += (text.empty() ? "" : " ") + row->GetGid();
  return text;
}

std::string Gid(const CTConnector* row) { return row != nullptr ? row->GetGid() : "-"; }

// A route with every row it names.
std::string Describe(const CConnectionChain& chain) {
  std::string text = Gids(chain.GetFirstEndConnectors()) + " |";
  for (const SPartialMatch& item : chain.GetItems())
    text += " " + Gid(item.end1) + " " + (item.cable != nullptr ? item.cable->GetGid() : "?") + " " + Gid(item.end2);
  return text + " | " + Gids(chain.GetLastEndConnectors());
}

std::vector<std::string> Describe(const CChainList* chains) {
  std::vector<std::string> text;
  if (chains != nullptr)
    for (const auto& chain : *chains) text.push_back(Describe(*chain));
  return text;
}

Plugs PlugList(const CRowList* rows) {
  Plugs plugs;
  if (rows != nullptr)
    for (const CTXmlBase* row : *rows)
      if (const auto* p = dynamic_cast<const CTPlugElement*>(row)) plugs.push_back(p);
  return plugs;
}

// The catalog's map holds, for every ordered pair of its connector types, what
// SelectChainsByEndTypes picks for that pair from the routes of every active
// cable through the adapters, both ways round; a pair that picks nothing has
// no entry.
void ExpectPairMapOfSelections(const CDatabase& db) {
  const Plugs cables = PlugList(db.GetCables());
  const Plugs adapters = PlugList(db.GetAdapters());
  CChainList fromFirst;
  CChainList toFirst;
  for (const CTPlugElement* cable : cables) {
    if (!cable->IsActive()) continue;
    CCableChainExpander::ExpandCableChain(adapters, CCableChainExpander::MakeSeed(*cable, true), fromFirst);
    CCableChainExpander::ExpandCableChain(adapters, CCableChainExpander::MakeSeed(*cable, false), toFirst);
  }
  std::size_t keys = 0;
  for (const CTConnectorType* a : db.GetConnectorTypes()) {
    for (const CTConnectorType* b : db.GetConnectorTypes()) {
      const std::string typeA = a->GetValue("cnttyp");
      const std::string typeB = b->GetValue("cnttyp");
      const std::string key = CPartialMatchMap::MakeKey(typeA, typeB);
      SCOPED_TRACE(key);
      CChainList first;
      CChainList second;
      CCableChainExpander::SelectChainsByEndTypes(typeA, typeB, fromFirst, first);
      CCableChainExpander::SelectChainsByEndTypes(typeA, typeB, toFirst, second);
      if (first.empty() && second.empty()) {
        EXPECT_EQ(db.GetPartialMatch(0, key), nullptr);
        continue;
      }
      ++keys;
      EXPECT_EQ(Describe(db.GetPartialMatch(0, key)), Describe(&first));
      EXPECT_EQ(Describe(db.GetPartialMatch(1, key)), Describe(&second));
    }
  }
  EXPECT_GT(keys, 0u);
}

class ChainCatalog : public CMiniCatalog {
 protected:
  // Types in mating pairs; "A1" twice, so that two pairs of types make the
  // same keys.
  static constexpr std::string_view kTypes = R"(
    <ROW><gid>TA1</gid><cnttyp>A1</cnttyp><matchcnt>A2</matchcnt></ROW>
    <ROW><gid>TA2</gid><cnttyp>A2</cnttyp><matchcnt>A1</matchcnt></ROW>
    <ROW><gid>TB1</gid><cnttyp>B1</cnttyp><matchcnt>B2</matchcnt></ROW>
    <ROW><gid>TB2</gid><cnttyp>B2</cnttyp><matchcnt>B1</matchcnt></ROW>
    <ROW><gid>TC1</gid><cnttyp>C1</cnttyp><matchcnt>C2</matchcnt></ROW>
    <ROW><gid>TD1</gid><cnttyp>D1</cnttyp><matchcnt>D2</matchcnt></ROW>
    <ROW><gid>TD2</gid><cnttyp>D2</cnttyp><matchcnt>D1</matchcnt></ROW>
    <ROW><gid>TE1</gid><cnttyp>E1</cnttyp><matchcnt>E2</matchcnt></ROW>
    <ROW><gid>TE2</gid><cnttyp>E2</cnttyp><matchcnt>E1</matchcnt></ROW>
    <ROW><gid>TF</gid><cnttyp>F</cnttyp><matchcnt>F</matchcnt></ROW>
    <ROW><gid>TM</gid><cnttyp>M</cnttyp><matchcnt>M</matchcnt></ROW>
    <ROW><gid>TN</gid><cnttyp>N</cnttyp><matchcnt>N</matchcnt></ROW>
    <ROW><gid>TA1BIS</gid><cnttyp>A1</cnttyp><matchcnt>A2</matchcnt></ROW>)";

  // Cables: X joins A1 to B1; XT is X again but "active" "TRUE"; LONE has
  // ends nothing accepts. Adapters: P at X's A1 end, Q at its B1 end, R after
  // Q, S after R (a fourth cable), PT is P but inactive, M a main adapter with
  // one "from" and three "to" connectors, M1 one with a connector on each side.
  void WriteCatalog(bool withTypes = true, bool withCables = true) {
    std::string connectors;
    const std::string cables = PlugRows({{"X", "true", "", {"TA1"}, {"TB1"}},
                                         {"XT", "TRUE", "", {"TA1"}, {"TB1"}},
                                         {"LONE", "true", "", {"TC1"}, {"TC1"}}},
                                        connectors);
    const std::string adapters = PlugRows({{"P", "true", "", {"TA2"}, {"TC1"}},
                                           {"PT", "TRUE", "", {"TA2"}, {"TC1"}},
                                           {"Q", "true", "false", {"TB2"}, {"TD1"}},
                                           {"R", "true", "", {"TD2"}, {"TE1"}},
                                           {"S", "true", "", {"TE2"}, {"TF"}},
                                           {"M", "true", "true", {"TM"}, {"TN", "TN", "TN"}},
                                           {"M1", "true", "true", {"TM"}, {"TN"}}},
                                          connectors);
    connectors += extraConnectors_;
    std::string tables;
    if (withTypes) {
      Table("common/ConnectorTypes.xml", "ConnectorTypes", "CTConnectorType", Ddl(catalogtest::kConnectorTypeDdl, kTypes));
      Table("common/Connectors.xml", "Connectors", "CTConnector",
            Ddl(catalogtest::kConnectorDdl, connectors));
      tables += R"(<Table name="ConnectorTypes.xml" globalIndexField="gid"/>)";
    } else {
      // The same connectors without their types.
      std::string bare = connectors;
      for (std::size_t at; (at = bare.find("<tps>")) != std::string::npos;)
        bare.erase(at, bare.find("</tps>", at) + 6 - at);
      Table("common/Connectors.xml", "Connectors", "CTConnector", Ddl(kBareConnectorDdl, bare));
    }
    tables += R"(<Table name="Connectors.xml" globalIndexField="gid"/>)";
    if (withCables) {
      Table("common/Cables.xml", "Cables", "CTPlugElement", Ddl(catalogtest::kCableDdl, cables));
      tables += R"(<Table name="Cables.xml" globalIndexField="gid"/>)";
    }
    Table("common/Adapters.xml", "Adapters", "CTPlugElement", Ddl(catalogtest::kCableDdl, adapters));
    tables += R"(<Table name="Adapters.xml" globalIndexField="gid"/>)";
    tables += extraTables_;
    TableList(tables);
    Menu(R"(<MENU displayText="Parts" description="All parts" iconIdx="1">)" + menuEntries_ + "</MENU>");
  }

  const CTPlugElement& Plug(const CDatabase& db, const char* gid) {
    const CTPlugElement* plug = db.GetTCable(gid);
    EXPECT_NE(plug, nullptr) << gid;
    return *plug;
  }

  std::string extraTables_;
  std::string extraConnectors_;
  std::string menuEntries_;
};

TEST_F(ChainCatalog, GrowingFromASeed) {
  WriteCatalog();
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  const Plugs adapters = PlugList(db->GetAdapters());

  {
    SCOPED_TRACE("a seed nothing extends yields exactly the seed");
    const CConnectionChain seed = CCableChainExpander::MakeSeed(Plug(*db, "LONE"), true);
    CChainList out;
    CCableChainExpander::ExpandCableChain(adapters, seed, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0]->IsSameChain(&seed));
    EXPECT_EQ(out[0]->GetCableRow(), &Plug(*db, "LONE"));
    EXPECT_EQ(Gids(out[0]->GetFirstEndConnectors()), "LONE_A0");
    EXPECT_EQ(Gids(out[0]->GetLastEndConnectors()), "LONE_B0");
    EXPECT_EQ(seed.GetItems()[0].end1, nullptr);  // the seed itself is not changed
  }
  {
    SCOPED_TRACE("grown depth first, three cables at most, one route per two paths");
    const CConnectionChain seed = CCableChainExpander::MakeSeed(Plug(*db, "X"), true);
    CChainList out;
    CCableChainExpander::ExpandCableChain(adapters, seed, out);
    // P X Q is reached from P X and from X Q; S would be a fourth cable and
    // PT is inactive.
    EXPECT_EQ(CableLists(out), (std::vector<std::string>{"X", "X Q", "X Q R", "P X Q", "P X"}));
    const CConnectionChain& pxq = *out[3];
    EXPECT_EQ(Gids(pxq.GetFirstEndConnectors()), "P_B0");
    EXPECT_EQ(Gids(pxq.GetLastEndConnectors()), "Q_B0");
    const std::vector<std::string> ends = {Gid(pxq.GetItems()[0].end1), Gid(pxq.GetItems()[0].end2),
                                           Gid(pxq.GetItems()[1].end1), Gid(pxq.GetItems()[1].end2),
                                           Gid(pxq.GetItems()[2].end1), Gid(pxq.GetItems()[2].end2)};
    EXPECT_EQ(ends, (std::vector<std::string>{"P_B0", "P_A0", "X_A0", "X_B0", "Q_A0", "Q_B0"}));
    EXPECT_EQ(pxq.GetCableRow(), &Plug(*db, "X"));
  }
  {
    SCOPED_TRACE("entered the other way round");
    CChainList out;
    CCableChainExpander::ExpandCableChain(adapters, CCableChainExpander::MakeSeed(Plug(*db, "X"), false), out);
    EXPECT_EQ(CableLists(out), (std::vector<std::string>{"X", "Q X", "R Q X", "Q X P", "X P"}));
  }
}

TEST_F(ChainCatalog, MainAdapterSplits) {
  WriteCatalog();
  auto db = Load();
  const Plugs adapters = PlugList(db->GetAdapters());
  struct Case {
    const char* adapter;
    bool fromFirst;
    std::vector<std::string> splits;  // first end | last end
  };
  const Case cases[] = {
      {"M", true, {"M_A0 | M_B0 M_B1 M_B2", "M_A0 M_B0 | M_B1 M_B2", "M_A0 M_B0 M_B1 | M_B2"}},
      // Entered at its three "to" connectors: all but the last move over first.
      {"M", false, {"M_B2 | M_A0 M_B0 M_B1", "M_B2 M_A0 | M_B0 M_B1", "M_B2 M_A0 M_B0 | M_B1"}},
      {"M1", true, {"M1_A0 | M1_B0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + (c.fromFirst ? " from first" : " to first"));
    CChainList out;
    // Never grown: other adapters would accept nothing here anyway, but the
    // list is passed to show that it is not used.
    CCableChainExpander::ExpandCableChain(adapters, CCableChainExpander::MakeSeed(Plug(*db, c.adapter), c.fromFirst),
                                          out);
    std::vector<std::string> splits;
    for (const auto& chain : out) {
      splits.push_back(Gids(chain->GetFirstEndConnectors()) + " | " + Gids(chain->GetLastEndConnectors()));
      EXPECT_EQ(Cables(*chain), c.adapter);
    }
    EXPECT_EQ(splits, c.splits);
  }
}

TEST(CableTrial, MoveExtraConnectorsLeavesOneOnTheFirstSide) {
  // Only the pointers are moved; these stand for three connector rows.
  const auto* a = reinterpret_cast<const CTConnector*>(0x10);
  const auto* b = reinterpret_cast<const CTConnector*>(0x20);
  const auto* c = reinterpret_cast<const CTConnector*>(0x30);
  const auto* d = reinterpret_cast<const CTConnector*>(0x40);
  struct Case {
    const char* label;
    std::vector<const CTConnector*> first, other, wantFirst, wantOther;
  };
  const Case cases[] = {
      {"empty stays empty", {}, {d}, {}, {d}},
      {"one stays", {a}, {d}, {a}, {d}},
      {"the head ones move to the tail", {a, b, c}, {d}, {c}, {d, a, b}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SCableTrial trial;
    trial.firstSide = k.first;
    trial.otherSide = k.other;
    CCableChainExpander::MoveExtraConnectors(trial);
    EXPECT_EQ(trial.firstSide, k.wantFirst);
    EXPECT_EQ(trial.otherSide, k.wantOther);
  }
}

TEST(ConnectionChain, SameChainAndCopies) {
  const auto* cable1 = reinterpret_cast<const CTPlugElement*>(0x100);
  const auto* cable2 = reinterpret_cast<const CTPlugElement*>(0x200);
  const auto* r1 = reinterpret_cast<const CTConnector*>(0x10);
  const auto* r2 = reinterpret_cast<const CTConnector*>(0x20);
  const auto chain = [](std::vector<SPartialMatch> items) {
    CConnectionChain c;
    c.Items() = std::move(items);
    return c;
  };
  struct Case {
    const char* label;
    CConnectionChain a, b;
    bool same;
  };
  const Case cases[] = {
      {"one cable, other end rows", chain({{cable1, r1, r2}}), chain({{cable1, r2, nullptr}}), true},
      {"one cable, another cable", chain({{cable1, r1, r2}}), chain({{cable2, r1, r2}}), false},
      {"two cables, same rows", chain({{cable1, r1, r2}, {cable2, r1, r2}}), chain({{cable1, r1, r2}, {cable2, r1, r2}}), true},
      {"two cables, one row differs", chain({{cable1, r1, r2}, {cable2, r1, r2}}),
       chain({{cable1, r1, r2}, {cable2, r1, r1}}), false},
      {"two cables, other order", chain({{cable1, r1, r2}, {cable2, r1, r2}}), chain({{cable2, r1, r2}, {cable1, r1, r2}}),
       false},
      {"another number of cables", chain({{cable1, r1, r2}}), chain({{cable1, r1, r2}, {cable1, r1, r2}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.a.IsSameChain(&c.b), c.same);
    EXPECT_EQ(c.b.IsSameChain(&c.a), c.same);
  }
  EXPECT_FALSE(cases[0].a.IsSameChain(nullptr));

  CConnectionChain original = chain({{cable1, r1, r2}});
  original.SetCableRow(cable1);
  original.SetCableSourceId(7);
  original.FirstEndConnectors() = {r1};
  original.LastEndConnectors() = {r2};
  CConnectionChain copy(original);
  copy.Items()[0].end1 = r2;
  copy.FirstEndConnectors().push_back(r2);
  EXPECT_EQ(original.GetItems()[0].end1, r1);  // the items are the copy's own
  EXPECT_EQ(original.GetFirstEndConnectors().size(), 1u);
  EXPECT_EQ(copy.GetCableRow(), cable1);
  EXPECT_EQ(copy.GetCableSourceId(), 7);
  EXPECT_EQ(CConnectionChain().GetCableSourceId(), -1);

  {
    SCOPED_TRACE("a list of routes holds each once");
    CChainList list;
    list.push_back(std::make_unique<CConnectionChain>(chain({{cable1, r1, r2}, {cable2, r1, r2}})));
    EXPECT_FALSE(CCableChainExpander::AddUniqueChain(
        list, std::make_unique<CConnectionChain>(chain({{cable1, r1, r2}, {cable2, r1, r2}}))));
    EXPECT_TRUE(CCableChainExpander::AddUniqueChain(
        list, std::make_unique<CConnectionChain>(chain({{cable1, r1, r2}, {cable2, r2, r2}}))));
    CUniqueChains unique(list);  // knows what the list held before
    EXPECT_FALSE(unique.Add(std::make_unique<CConnectionChain>(chain({{cable1, r1, r2}, {cable2, r2, r2}}))));
    EXPECT_TRUE(unique.Add(std::make_unique<CConnectionChain>(chain({{cable2, r1, r2}}))));
    EXPECT_FALSE(unique.Add(std::make_unique<CConnectionChain>(chain({{cable2, nullptr, nullptr}}))));
    unique.Append(std::make_unique<CConnectionChain>(chain({{cable2, r1, r2}})));  // without the test
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(&unique.GetList(), &list);
  }

  const CTPartialMatch match(SPartialMatch{cable1, r1, r2});
  EXPECT_EQ(match.GetCable(), cable1);
  EXPECT_EQ(match.GetEnd(1), r1);
  EXPECT_EQ(match.GetEnd(2), r2);
  EXPECT_EQ(match.GetEnd(0), nullptr);
  EXPECT_EQ(match.GetEnd(3), nullptr);
}

TEST_F(ChainCatalog, SelectionByEndTypes) {
  WriteCatalog();
  auto db = Load();
  CChainList chains;
  CCableChainExpander::ExpandCableChain(PlugList(db->GetAdapters()),
                                        CCableChainExpander::MakeSeed(Plug(*db, "M"), true), chains);
  CChainList out;
  // The first end holds "M" in the three splits, the last end "N" in one,
  // two and three rows of them.
  CCableChainExpander::SelectChainsByEndTypes("M", "N", chains, out);
  std::vector<std::string> picked;
  for (const auto& c : out) picked.push_back(Gid(c->GetItems()[0].end1) + " " + Gid(c->GetItems()[0].end2));
  EXPECT_EQ(picked, (std::vector<std::string>{"M_A0 M_B0", "M_A0 M_B1", "M_A0 M_B2", "M_A0 M_B1", "M_A0 M_B2",
                                              "M_A0 M_B2"}));
  EXPECT_EQ(chains[0]->GetItems()[0].end1, nullptr);  // the selected copies only
  out.clear();
  CCableChainExpander::SelectChainsByEndTypes("N", "M", chains, out);
  EXPECT_TRUE(out.empty());
  CCableChainExpander::SelectChainsByEndTypes("m", "N", chains, out);  // exact
  EXPECT_TRUE(out.empty());
}

TEST_F(ChainCatalog, PartialMatchesByKeyAndSide) {
  WriteCatalog();
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Loading PartialMatches Begin."));
  EXPECT_TRUE(Logged(CLogFile::kInfo, "Loading PartialMatches End."));
  ASSERT_NE(db->GetPartialMatches(), nullptr);

  const auto lists = [&](int side, const char* key) -> std::vector<std::string> {
    const CChainList* chains = db->GetPartialMatch(side, key);
    if (chains == nullptr) return {"null"};
    return CableLists(*chains);
  };
  struct Case {
    int side;
    const char* key;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      // X once: the second "A1" type makes the same key again, and XT's
      // "active" is "TRUE".
      {0, "A1<->B1", {"X"}},
      {1, "A1<->B1", {}},  // stored for its first list
      {1, "B1<->A1", {"X"}},
      {0, "C1<->D1", {"P X Q"}},
      {1, "D1<->C1", {"Q X P"}},
      {0, "A1<->E1", {"X Q R"}},
      {0, "C1<->C1", {"LONE"}},
      {1, "C1<->C1", {"LONE"}},
      {2, "A1<->B1", {"null"}},
      {-1, "A1<->B1", {"null"}},
      {0, "a1<->b1", {"null"}},
      {0, "A1<->Z9", {"null"}},
      {0, "M<->N", {"null"}},  // adapters are no seeds here: no entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " " + c.key);
    EXPECT_EQ(lists(c.side, c.key), c.want);
  }
  // A selected route has the rows of the two types at its ends.
  const CConnectionChain& x = *db->GetPartialMatch(0, "A1<->B1")->front();
  EXPECT_EQ(Gid(x.GetItems()[0].end1), "X_A0");
  EXPECT_EQ(Gid(x.GetItems()[0].end2), "X_B0");
  // No entry holds a route of four cables or an inactive cable.
  for (const auto& [key, entry] : db->GetPartialMatches()->GetEntries()) {
    for (const CChainList* list : {&entry->GetFirst(), &entry->GetSecond()}) {
      for (const auto& chain : *list) {
        EXPECT_LE(chain->GetItems().size(), CConnectionChain::kMaxItems) << key;
        const std::string cables = " " + Cables(*chain) + " ";
        for (const char* never : {" S ", " PT ", " XT "}) EXPECT_EQ(cables.find(never), std::string::npos) << key;
      }
    }
  }
  EXPECT_FALSE(db->GetPartialMatches()->IsEmpty());
}

TEST_F(ChainCatalog, PairMapHoldsTheSelectionOfEveryPair) {
  WriteCatalog();
  auto db = Load();
  ExpectPairMapOfSelections(*db);
}

// Built from seeds of every kind: main adapters, whose splits carry no end
// rows until they are picked, and cables with several connectors at an end,
// whose routes are picked for several pairs. Each map is built alone and also
// with the connector rows read once for all the maps, as the catalog builds
// its maps per cable: rows and texts that an earlier map read (or did not
// read) must not change a later one.
TEST_F(ChainCatalog, MapOfAnySeedsHoldsTheSelectionOfEveryPair) {
  WriteCatalog();
  auto db = Load();
  const Plugs adapters = PlugList(db->GetAdapters());
  const CActiveCables active(adapters);
  CRouteRows sharedRows;
  const std::vector<Plugs> seedLists = {
      {&Plug(*db, "M")}, {&Plug(*db, "M1"), &Plug(*db, "X")}, {&Plug(*db, "X"), &Plug(*db, "P"), &Plug(*db, "LONE")}};
  std::vector<std::pair<Plugs, bool>> builds;
  for (const bool shared : {false, true})
    for (const Plugs& seeds : seedLists) builds.emplace_back(seeds, shared);
  for (const auto& [seeds, shared] : builds) {
    SCOPED_TRACE(Cables(CCableChainExpander::MakeSeed(*seeds.front(), true)) + " and " +
                 std::to_string(seeds.size() - 1) + " more" + (shared ? ", rows shared" : ""));
    const std::unique_ptr<CPartialMatchMap> map =
        shared ? CPartialMatchMap::Build(seeds, active, db->GetConnectorTypes(), sharedRows)
               : CPartialMatchMap::Build(seeds, adapters, db->GetConnectorTypes());
    CChainList fromFirst;
    CChainList toFirst;
    for (const CTPlugElement* seed : seeds) {
      CCableChainExpander::ExpandCableChain(adapters, CCableChainExpander::MakeSeed(*seed, true), fromFirst);
      CCableChainExpander::ExpandCableChain(adapters, CCableChainExpander::MakeSeed(*seed, false), toFirst);
    }
    std::size_t picked = 0;
    for (const CTConnectorType* a : db->GetConnectorTypes()) {
      for (const CTConnectorType* b : db->GetConnectorTypes()) {
        const std::string key = CPartialMatchMap::MakeKey(a->GetValue("cnttyp"), b->GetValue("cnttyp"));
        SCOPED_TRACE(key);
        CChainList first;
        CChainList second;
        CCableChainExpander::SelectChainsByEndTypes(a->GetValue("cnttyp"), b->GetValue("cnttyp"), fromFirst, first);
        CCableChainExpander::SelectChainsByEndTypes(a->GetValue("cnttyp"), b->GetValue("cnttyp"), toFirst, second);
        picked += first.size() + second.size();
        EXPECT_EQ(Describe(map->GetChains(0, key)), Describe(&first));
        EXPECT_EQ(Describe(map->GetChains(1, key)), Describe(&second));
      }
    }
    // More picks than routes: some routes serve several pairs.
    EXPECT_GT(picked, fromFirst.size() + toFirst.size());
  }
}

TEST_F(ChainCatalog, WithoutConnectorTypesTheMapsAreEmpty) {
  WriteCatalog(/*withTypes=*/false);
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  EXPECT_TRUE(db->GetConnectorTypes().empty());
  ASSERT_NE(db->GetPartialMatches(), nullptr);
  EXPECT_TRUE(db->GetPartialMatches()->IsEmpty());
  for (int side : {0, 1}) {
    EXPECT_EQ(db->GetPartialMatch(side, "A1<->B1"), nullptr);
    EXPECT_EQ(db->GetPartialMatch(side, "<->"), nullptr);
  }
}

TEST_F(ChainCatalog, WithoutCablesThereIsNoMap) {
  WriteCatalog(/*withTypes=*/true, /*withCables=*/false);
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  EXPECT_EQ(db->GetPartialMatches(), nullptr);
  EXPECT_EQ(db->GetPartialMatch(0, "A1<->B1"), nullptr);
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CDatabase::LoadPartialMatches. Could not find cables."));
  // Neither are there associated cables.
  EXPECT_EQ(db->GetCablePartialMatches(), nullptr);
  EXPECT_EQ(db->GetCableAdapterPartialMatches(), nullptr);
  EXPECT_EQ(CountLines("CDatabase::LoadPartialMatchesByCable. Could not find cables."), 2);
}

// Components with the cables and adapters that come with them: association
// rows with a quantity name rows of "CablesAssociated" and
// "AdaptersAssociated".
class AssociatedItems : public ChainCatalog {
 protected:
  void SetUp() override {
    ChainCatalog::SetUp();
    std::string connectors;
    const std::string cables = PlugRows({{"IC1", "true", "", {"TA1"}, {"TB1"}}, {"IC2", "TRUE", "", {"TA1"}, {"TB1"}}},
                                        connectors);
    const std::string adapters = PlugRows({{"IAD", "true", "", {"TB2"}, {"TD1"}}}, connectors);
    Table("common/CablesAssociated.xml", "CablesAssociated", "CTPlugElement", Ddl(catalogtest::kCableDdl, cables));
    Table("common/AdaptersAssociated.xml", "AdaptersAssociated", "CTPlugElement", Ddl(catalogtest::kCableDdl, adapters));
    Table("common/CableQuantities.xml", "CableQuantities", "",
          Ddl(QuantityDdl("CablesAssociated", "CablesQuantity"), R"(
            <ROW><gid>Q2</gid><qty>2</qty><items><itemk>IC1</itemk><itemk>IC2</itemk></items></ROW>
            <ROW><gid>Q3</gid><qty>3</qty><items><itemk>IC1</itemk></items></ROW>)"));
    Table("common/AdapterQuantities.xml", "AdapterQuantities", "",
          Ddl(QuantityDdl("AdaptersAssociated", "AdaptersQuantity"),
              R"(<ROW><gid>QA</gid><qty>1</qty><items><itemk>IAD</itemk></items></ROW>)"));
    Table("common/Parts.xml", "Parts", "CTComponent", Ddl(kPartDdl, R"(
      <ROW><gid>PART1</gid><cblas><cblak>Q2</cblak></cblas><adpas><adpak>QA</adpak></adpas></ROW>
      <ROW><gid>PART2</gid><cblas><cblak>Q2</cblak><cblak>Q3</cblak></cblas></ROW>
      <ROW><gid>PART3</gid><cblas><cblak>Q2</cblak></cblas><adpas><adpak>QA</adpak></adpas><adq><adqk>IAD</adqk></adq></ROW>
      <ROW><gid>PART4</gid></ROW>)"));
    extraConnectors_ = connectors;
    extraTables_ = R"(<Table name="CablesAssociated.xml" globalIndexField="gid"/>
      <Table name="AdaptersAssociated.xml" globalIndexField="gid"/>
      <Table name="CableQuantities.xml"/><Table name="AdapterQuantities.xml"/>
      <Table name="Parts.xml" globalIndexField="gid"/>)";
    menuEntries_ = R"(<ENTRY_ID file="Parts"><KEY v="PART1"/></ENTRY_ID>)";
    WriteCatalog();
  }

  const CTBasicDevice& Device(const CDatabase& db, const char* gid) {
    const auto* part = dynamic_cast<const CTComponent*>(db.GetTBase(gid));
    EXPECT_NE(part, nullptr) << gid;
    return part->GetBasicDevice();
  }
};

TEST_F(AssociatedItems, ComeWithTheirQuantityAndTheirCablesPartialMatches) {
  bool ok = false;
  auto db = Load(&ok);
  ASSERT_TRUE(ok) << LogText();
  const CTPlugElement& ic1 = Plug(*db, "IC1");
  const CTPlugElement& iad = Plug(*db, "IAD");
  const CCablePartialMatches* plain = db->GetCablePartialMatches();
  const CCablePartialMatches* withAdapters = db->GetCableAdapterPartialMatches();
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(withAdapters, nullptr);
  // One map per associated row, the inactive one's empty.
  EXPECT_EQ(plain->GetSize(), 2u);
  EXPECT_EQ(withAdapters->GetSize(), 3u);
  ASSERT_NE(plain->Find(&ic1), nullptr);
  EXPECT_TRUE(plain->Find(&Plug(*db, "IC2"))->IsEmpty());
  EXPECT_EQ(plain->Find(&iad), nullptr);  // adapters have maps only in the other
  ASSERT_NE(withAdapters->Find(&iad), nullptr);

  // IC1 grows through "Adapters" in the plain map, and also through the
  // associated adapter in the other.
  const auto routes = [](const CPartialMatchMap* map, const char* key) {
    const CChainList* chains = map->GetChains(0, key);
    std::vector<std::string> lists = chains != nullptr ? CableLists(*chains) : std::vector<std::string>{};
    std::sort(lists.begin(), lists.end());
    return lists;
  };
  EXPECT_EQ(routes(plain->Find(&ic1), "A1<->D1"), (std::vector<std::string>{"IC1 Q"}));
  EXPECT_EQ(routes(withAdapters->Find(&ic1), "A1<->D1"), (std::vector<std::string>{"IC1 IAD", "IC1 Q"}));

  struct Want {
    const CTPlugElement* cable;
    const CPartialMatchMap* map;
    int quantity;
  };
  const auto items = [](const CTBasicDevice& device) {
    std::vector<Want> got;
    for (const auto& [cable, item] : device.GetAssociatedItems())
      got.push_back({cable, item.partialMatches, item.quantity});
    return got;
  };
  const auto expect = [&](const char* part, const std::vector<Want>& want) {
    SCOPED_TRACE(part);
    const std::vector<Want> got = items(Device(*db, part));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].cable, want[i].cable) << i;
      EXPECT_EQ(got[i].map, want[i].map) << i;
      EXPECT_EQ(got[i].quantity, want[i].quantity) << i;
    }
  };
  // IC2 ("TRUE") comes with nothing; the adapter has no map of its own in the
  // plain map.
  expect("PART1", {{&ic1, plain->Find(&ic1), 2}, {&iad, nullptr, 1}});
  // A cable named again takes the later quantity.
  expect("PART2", {{&ic1, plain->Find(&ic1), 3}});
  // A component with its own relation "AdaptersQuantity" reads the map with
  // adapters, in both passes.
  expect("PART3", {{&ic1, withAdapters->Find(&ic1), 2}, {&iad, withAdapters->Find(&iad), 1}});
  expect("PART4", {});
  EXPECT_EQ(Device(*db, "PART2").FindAssociatedItem(&iad), nullptr);
  ASSERT_NE(Device(*db, "PART1").FindAssociatedItem(&iad), nullptr);
  EXPECT_EQ(Device(*db, "PART1").FindAssociatedItem(&iad)->quantity, 1);
}

// The shipped catalog: the routes between the device connectors that its
// connections join, looked up as the auto-connector does (the "matchcnt" of
// both connectors make the key; side 0, and side 1 when side 0 has nothing).
class ShippedChains : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir;
    log_ = new CLogFile(dir_->dir() + "t.log", false);
    log_->SetLevel(CLogFile::kInfo);
    db_ = new CDatabase(log_);
    loaded_ = db_->SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\", "W_W");
  }
  static void TearDownTestSuite() {
    delete db_;
    delete log_;
    delete dir_;
  }
  void SetUp() override { ASSERT_TRUE(loaded_) << testsupport::ReadFile(dir_->dir() + "t.log"); }

  static std::set<std::string> Routes(const char* gid1, const char* gid2) {
    const auto* c1 = dynamic_cast<const CTConnector*>(db_->GetByGlobalId(gid1));
    const auto* c2 = dynamic_cast<const CTConnector*>(db_->GetByGlobalId(gid2));
    EXPECT_NE(c1, nullptr) << gid1;
    EXPECT_NE(c2, nullptr) << gid2;
    if (c1 == nullptr || c2 == nullptr) return {};
    const std::string key = CPartialMatchMap::MakeKey(c1->GetMatchCount(), c2->GetMatchCount());
    std::set<std::string> routes;
    for (int side : {0, 1}) {
      if (const CChainList* chains = db_->GetPartialMatch(side, key)) {
        for (const auto& chain : *chains) {
          // The route's ends fit the two connectors.
          EXPECT_TRUE(chain->GetItems().front().end1->IsOfType(c1->GetMatchCount())) << key;
          EXPECT_TRUE(chain->GetItems().back().end2->IsOfType(c2->GetMatchCount())) << key;
          routes.insert(Cables(*chain));
        }
      }
      if (!routes.empty()) break;
    }
    return routes;
  }

  static testsupport::TempDir* dir_;
  static CLogFile* log_;
  static CDatabase* db_;
  static bool loaded_;
};

testsupport::TempDir* ShippedChains::dir_ = nullptr;
CLogFile* ShippedChains::log_ = nullptr;
CDatabase* ShippedChains::db_ = nullptr;
bool ShippedChains::loaded_ = false;

TEST_F(ShippedChains, EveryKindOfConnectionHasItsRoutes) {
  struct Case {
    const char* label;
    const char* from;
    const char* to;
    std::vector<std::string> routes;  // all of them are offered
    std::vector<std::string> never;
  };
  const Case cases[] = {
      {"power: server inlet to PDU outlet", "CN_S1U_PSU1", "CN_PDU1U_C13_01",
       {"CBL_PWR_C13_2M", "CBL_PWR_C13_4M", "ADP_PWR_SPLIT CBL_PWR_C13_2M", "CBL_PWR_C13_2M ADP_PWR_SPLIT"},
       {"CBL_PWR_C19_2M"}},
      {"power: server inlet to a C19 outlet through the jumper", "CN_S1U_PSU1", "CN_PDUV_C19_1",
       {"CBL_PWR_C13_2M ADP_PWR_C20_C13", "CBL_PWR_C13_4M ADP_PWR_C20_C13"}, {"CBL_PWR_C13_2M"}},
      {"power: 4U server to a C19 outlet", "CN_S4U_PSU1", "CN_PDU1U_C19_1", {"CBL_PWR_C19_2M"}, {}},
      {"power: PDU outlet to server inlet", "CN_PDU1U_C13_01", "CN_S2U_PSU2", {"CBL_PWR_C13_2M"}, {}},
      {"power: UPS input to PDU outlet", "CN_UPS3K_IN", "CN_PDUV_C19_1", {"CBL_PWR_C19_2M"}, {}},
      {"power: PDU input cord", "CN_PDU1U_IN", "CN_PDUV_IN", {"CBL_PWR_309_3M"}, {}},
      {"console: server video to switch port", "CN_S1U_VGA", "CN_KVM16_P01", {"ADP_KVM_USB CBL_CONS_3M"}, {}},
      {"console: switch port to server USB", "CN_KVM16_P02", "CN_S2U_USB", {"CBL_CONS_3M ADP_KVM_USB"}, {}},
      {"console: drawer video to switch", "CN_LCD1U_VGA", "CN_KVM16_LVGA", {"CBL_VGA_2M"}, {}},
      {"console: drawer keyboard to switch", "CN_LCD1U_USB", "CN_KVM16_LUSB", {"CBL_USB_2M"}, {}},
      {"network: server to switch", "CN_S1U_ETH1", "CN_SW48_P01", {"CBL_ETH_3M", "CBL_ETH_10M"}, {"CBL_ETH_1M"}},
      {"network: card to switch", "CN_NIC2_P1", "CN_SW48_P08", {"CBL_ETH_3M", "CBL_ETH_10M"}, {"CBL_ETH_1M"}},
      {"SCSI: card to storage", "CN_SCSI1_P1", "CN_ST2U_SCSI", {"CBL_SCSI_2M"}, {}},
      {"fibre channel: card to switch", "CN_HBA2_P1", "CN_FC24_P01", {"CBL_FC_5M", "CBL_FC_25M"}, {}},
      {"fibre channel: switch to storage", "CN_FC24_P02", "CN_ST2U_FC1", {"CBL_FC_5M", "CBL_FC_25M"}, {}},
      {"RIO: server to server", "CN_S2U_RIO", "CN_S4U_RIO", {"CBL_RIO_3M"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::set<std::string> routes = Routes(c.from, c.to);
    for (const std::string& route : c.routes) EXPECT_EQ(routes.count(route), 1u) << route;
    for (const std::string& route : c.never) EXPECT_EQ(routes.count(route), 0u) << route;
  }
  EXPECT_TRUE(Routes("CN_S1U_VGA", "CN_SW48_P01").empty());  // video does not go into a network port
}

TEST_F(ShippedChains, PairMapHoldsTheSelectionOfEveryPair) { ExpectPairMapOfSelections(*db_); }

TEST_F(ShippedChains, ServersComeWithTheirCordsAndAdapter) {
  const auto* server = dynamic_cast<const CTComponent*>(db_->GetTBase("S1U"));
  ASSERT_NE(server, nullptr);
  const CTPlugElement* cord = db_->GetTCable("INC_PWR_C13_2M");
  const CTPlugElement* adapter = db_->GetTAdapter("INC_KVM_USB");
  ASSERT_NE(cord, nullptr);
  ASSERT_NE(adapter, nullptr);
  const CTBasicDevice& device = server->GetBasicDevice();
  ASSERT_EQ(device.GetAssociatedItems().size(), 2u);
  const SAssociatedItem* cords = device.FindAssociatedItem(cord);
  ASSERT_NE(cords, nullptr);
  EXPECT_EQ(cords->quantity, 2);
  ASSERT_NE(cords->partialMatches, nullptr);
  // The included cord joins the server's inlet to an outlet, alone or with the
  // catalog's adapters.
  const CChainList* routes = cords->partialMatches->GetChains(1, "C13<->C14");
  ASSERT_NE(routes, nullptr);
  ASSERT_FALSE(routes->empty());
  EXPECT_EQ(Cables(*routes->front()), "INC_PWR_C13_2M");
  EXPECT_EQ(device.FindAssociatedItem(adapter)->quantity, 1);

  // The included console adapter is a main adapter: its splits are kept with
  // the associated adapters.
  const CPartialMatchMap* splits = db_->GetCableAdapterPartialMatches()->Find(adapter);
  ASSERT_NE(splits, nullptr);
  const CChainList* toVideo = splits->GetChains(0, "CONSOLE<->VGA");
  ASSERT_NE(toVideo, nullptr);
  ASSERT_EQ(toVideo->size(), 1u);
  EXPECT_EQ(Gids(toVideo->front()->GetFirstEndConnectors()), "CN_INC_KVM_USB_A0");
  EXPECT_EQ(Gids(toVideo->front()->GetLastEndConnectors()), "CN_INC_KVM_USB_B0 CN_INC_KVM_USB_B1");
}

TEST_F(ShippedChains, LoadsWithoutWarnings) {
  const std::string text = testsupport::ReadFile(dir_->dir() + "t.log");
  for (const char* bad : {"Warning: ", "Error: ", "Fatal Error: "}) EXPECT_EQ(text.find(bad), std::string::npos) << text;
}

}  // namespace
