// The conditions on chains of connections, on a small Ethernet of the shipped
// sample catalog: two switches joined to each other, two servers on the
// first (one of them twice), one on the second. The starts of the pair
// ("PLUS" in either order, "OR", "ONLY", the memory's first of a type), the
// walks that count components, cables, chains, free ports and partners
// ("SAMECONNFAMILY" counting a double link twice), the levels, the loop test
// and the test of the pair against filters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configuration_fixture.h"
#include "model/connection_info.h"
#include "placement_fixture.h"
#include "sample_routes.h"

namespace {

class ChainConditions : public modeltest::CConfigurationFixture {
 protected:
  void SetUp() override {
    CConfigurationFixture::SetUp();
    run_ = std::make_unique<placementtest::CRuleRun>(configuration_.get(), log_.get());
    IComponent* rack = AppendRack("R42");
    sw1_ = Mount(*rack, "SW48");
    sw2_ = Mount(*rack, "SW48");
    s1_ = Mount(*rack, "S1U");
    s2_ = Mount(*rack, "S1U");
    s3_ = Mount(*rack, "S1U");
    ASSERT_NE(s3_, nullptr);
    Cable(s1_, "CN_S1U_ETH1", sw1_, "CN_SW48_P01");
    Cable(s1_, "CN_S1U_ETH2", sw1_, "CN_SW48_P02");
    Cable(s2_, "CN_S1U_ETH1", sw1_, "CN_SW48_P03");
    Cable(sw1_, "CN_SW48_P08", sw2_, "CN_SW48_P08");
    Cable(s3_, "CN_S1U_ETH1", sw2_, "CN_SW48_P01");
  }
  void TearDown() override {
    run_.reset();
    CConfigurationFixture::TearDown();
  }
  void Cable(IComponent* a, const std::string& aGid, IComponent* b, const std::string& bGid) {
    auto record = modeltest::SampleRoute(*db_, *a, aGid, *b, bGid, "CBL_ETH_3M", "NETWORK_CONNECTION");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(configuration_->AddConnection(*record, true), 0);
  }
  void Pair(IComponent* first, IComponent* second) {
    run_->Memory().SetFirstComponent(first);
    run_->Memory().SetSecondComponent(second);
  }
  /// 7 when the condition holds, 8 when not.
  int Holds(const std::string& condition) {
    return run_->Run("if (" + condition + ") { return EXIT; } return HALT;");
  }

  IComponent* sw1_ = nullptr;
  IComponent* sw2_ = nullptr;
  IComponent* s1_ = nullptr;
  IComponent* s2_ = nullptr;
  IComponent* s3_ = nullptr;
  std::unique_ptr<placementtest::CRuleRun> run_;
};

struct SCase {
  const char* label;
  int first;   // index into {sw1, sw2, s1, s2, s3}; -1 none
  int second;
  const char* condition;
  bool holds;
};

TEST_F(ChainConditions, WalksFromThePair) {
  IComponent* const parts[] = {sw1_, sw2_, s1_, s2_, s3_};
  enum { SW1, SW2, S1, S2, S3 };
  const SCase cases[] = {
      // Loops: a direct link needs no pass-through; otherwise only through the pass kind.
      {"1.1 directly linked", S1, SW1, "FindLoop(SERVER PLUS SWITCH, CONNECTOR(NETWORK), FOLLOWCHAIN(RACK))", true},
      {"1.2 PLUS in the other order", SW1, S1, "FindLoop(SERVER PLUS SWITCH, CONNECTOR(NETWORK), FOLLOWCHAIN(RACK))",
       true},
      {"1.3 through a switch", S3, SW1, "FindLoop(SERVER PLUS SWITCH, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH))", true},
      {"1.4 not through servers", S3, SW1, "FindLoop(SERVER PLUS SWITCH, CONNECTOR(NETWORK), FOLLOWCHAIN(SERVER))",
       false},
      {"1.5 PLUS needs both types", S1, S2, "FindLoop(SERVER PLUS SWITCH, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH))",
       false},
      {"1.6 another connector type", S1, SW1, "FindLoop(SERVER PLUS SWITCH, CONNECTOR(POWER), FOLLOWCHAIN(SWITCH))",
       false},
      {"1.7 one start is no loop", S1, SW1, "FindLoop(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH))", false},
      // Walks over components, cables and free ports.
      {"2.1 servers behind the switches", S3, SW1,
       "FindInChain(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH), SEARCHCOMP(SERVER == 3))", true},
      {"2.2 without passing switches", S3, SW1,
       "FindInChain(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(RACK), SEARCHCOMP(SERVER == 2))", true},
      {"2.3 the memory's first switch without a pair", -1, -1,
       "FindInChain(SWITCH, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH), SEARCHCOMP(SERVER == 3))", true},
      {"2.4 no start: false", S1, S2,
       "FindInChain(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH), SEARCHCOMP(SERVER == 0))", false},
      {"2.5 the cables of the chain by number", S3, SW1,
       "FindInChain(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH), SEARCHCABLE(PN_EC0603 == 5))", true},
      {"2.6 free ports along the chain", S3, SW1,
       "FindInChain(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH), AVAILABLECON(NETWORK == 10))", true},
      {"2.7 terms with || and &&", S3, SW1,
       "FindInChain(SWITCH ONLY, CONNECTOR(NETWORK), FOLLOWCHAIN(SWITCH), SEARCHCOMP(STORAGE || SERVER == 3 && "
       "SWITCH == 2))",
       true},
      // Partners of the pair.
      {"3.1 the other server on the switch, once each", S1, SW1,
       "FindCompConnected(SWITCH PLUS SERVER, CONNECTOR(NETWORK), SEARCHCONNECTED(SINGLE, SERVER == 1))", true},
      {"3.2 a double link counts twice", SW1, S1,
       "FindCompConnected(SERVER ONLY, CONNECTOR(NETWORK), SEARCHCONNECTED(MULTIPLE, SAMECONNFAMILY, SWITCH == 2))",
       true},
      {"3.3 once with SINGLE", SW1, S1,
       "FindCompConnected(SERVER ONLY, CONNECTOR(NETWORK), SEARCHCONNECTED(SINGLE, SAMECONNFAMILY, SWITCH == 1))",
       true},
      {"3.4 the partners' links to their first switch", S1, SW1,
       "FindCompConnected(SWITCH ONLY, CONNECTOR(NETWORK), SEARCHCONNECTED(SAME, SWITCH == 1))", true},
      {"3.5 several types at each start", S1, SW1,
       "FindCompConnected(SWITCH ONLY, CONNECTOR(NETWORK), SEARCHMULTIPLECONNECTED(SINGLE, SERVER == 2 && "
       "SWITCH == 1))",
       true},
      {"3.6 several types, no start", S1, S2,
       "FindCompConnected(SWITCH ONLY, CONNECTOR(NETWORK), SEARCHMULTIPLECONNECTED(SINGLE, SERVER == 0))", false},
      // Chains of other switches.
      {"4.1 a chain of other switches", S3, SW1,
       "FindChainsConnected(SWITCH ONLY, CONNECTOR(NETWORK), FOREIGN_CHAIN(SWITCH), SEARCHCHAINS(SWITCH == 1))", true},
      {"4.2 a chain that reaches the pair is none", SW2, SW1,
       "FindChainsConnected(SWITCH ONLY, CONNECTOR(NETWORK), FOREIGN_CHAIN(SWITCH), SEARCHCHAINS(SWITCH >= 0))",
       false},
      // Levels need exactly two starts.
      {"5.1 one start", S1, SW1,
       "FindLevel(SWITCH ONLY, _COMP1_CONN(NETWORK), _COMP2_CONN(NETWORK), SEARCHLEVEL(SERVER >= 0))", false},
      {"5.2 two starts", S1, SW1,
       "FindLevel(SERVER PLUS SWITCH, _COMP1_CONN(NETWORK), _COMP2_CONN(NETWORK), SEARCHLEVEL(SERVER >= 1))", true},
      {"5.3 another keyword counts none", S1, SW1,
       "FindLevel(SERVER PLUS SWITCH, _COMP1_CONN(NETWORK), _COMP2_CONN(NETWORK), SEARCHCOMP(SERVER == 0))", true},
      // The pair against filters.
      {"6.1 one of the pair", S1, SW1, "FindConDevice(SERVER == 1 && SWITCH == 1)", true},
      {"6.2 both", S1, S2, "FindConDevice(SERVER == 2)", true},
      {"6.3 inside", S1, SW1, "FindConDevice(CHECK_INSIDE, RACK == 0 || STORAGE)", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    run_->In().ClearMemory();
    for (IComponent* part : parts) run_->In().AddObject(part);
    Pair(c.first >= 0 ? parts[c.first] : nullptr, c.second >= 0 ? parts[c.second] : nullptr);
    EXPECT_EQ(Holds(c.condition), c.holds ? 7 : 8);
    EXPECT_EQ(run_->CompileErrors(), 0u);
  }
}

}  // namespace
