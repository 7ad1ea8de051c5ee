// Placed cables and their process-wide registry: a cable of a row has a
// connector per catalog connector of each side, the row's type names, status
// New with its message text and no connection type yet; ids are the lowest
// free from 0, a restored id displaces its holder to a fresh one, unknown ids
// are neither found nor added; a cable without row has nothing and is not
// registered; connectors are found and split by gid, free sides answered.
// Faults caught: look-ups that insert entries, two live cables with one id,
// texts read from the wrong key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connect_fixture.h"

namespace {

using connecttest::CConnectCatalog;

class PlugElementTest : public CConnectCatalog {
 protected:
  std::unique_ptr<IPlugElement> New(std::string_view gid) {
    return std::unique_ptr<IPlugElement>(CableRow(gid)->CreatePlugElement());
  }
  static std::vector<std::string> Gids(const std::vector<CDeviceConnector*>& connectors) {
    std::vector<std::string> gids;
    for (const CDeviceConnector* c : connectors) gids.push_back(c->GetGid());
    return gids;
  }
};

TEST_F(PlugElementTest, ACableOfARowHasItsConnectorsTypesAndStatus) {
  auto y = New("Y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->GetCatalogRow(), CableRow("Y"));
  ASSERT_EQ(y->GetFromConnectors().size(), 1u);
  ASSERT_EQ(y->GetToConnectors().size(), 2u);
  EXPECT_EQ(y->GetFromConnectors()[0]->GetGid(), "Y_A");
  EXPECT_EQ(y->GetToConnectors()[1]->GetGid(), "Y_B2");
  // Cable ends have no component: they sit at 0.
  EXPECT_FLOAT_EQ(y->GetToConnectors()[1]->GetPositionD(), 0.0f);
  EXPECT_EQ(y->GetStatus(), IPlugElement::kStatusNew);
  EXPECT_EQ(y->GetStatusText(), "New");
  EXPECT_EQ(y->GetConnectionType(), "UNDEFINED_CONNECTION");
  EXPECT_EQ(y->GetDataId(), -1);
  EXPECT_EQ(y->GetGid(), "Y");
  EXPECT_EQ(y->GetCablePartNumber(), "PNY");
  EXPECT_FLOAT_EQ(y->GetCableLength(), 1.0f);
  EXPECT_TRUE(y->IsChaining());
  EXPECT_FALSE(New("CORD2")->IsChaining());
  EXPECT_EQ(PlugElementRegistry::Find(y->GetRuntimeId()), y.get());
}

TEST_F(PlugElementTest, ACableWithoutRowHasNothingAndIsNotRegistered) {
  IPlugElement bare;
  EXPECT_EQ(bare.GetRuntimeId(), -1);
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
  EXPECT_TRUE(bare.GetFromConnectors().empty());
  EXPECT_TRUE(bare.GetToConnectors().empty());
  for (const char* type : {"", "CONNECTOR", "CABLE", "UNDEFINED_CONNECTION"}) EXPECT_FALSE(bare.IsOfType(type)) << type;
  EXPECT_EQ(bare.GetGid(), "");
  EXPECT_FLOAT_EQ(bare.GetCableLength(), 0.0f);
  EXPECT_FALSE(bare.IsChaining());
  EXPECT_FALSE(bare.HasFreeConnectorOnBothSides());
}

TEST_F(PlugElementTest, IdsAreTheLowestFreeFromZero) {
  std::vector<std::unique_ptr<IPlugElement>> cables;
  for (int i = 0; i < 5; ++i) cables.push_back(New("CORD2"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cables[i]->GetRuntimeId(), i);
  EXPECT_EQ(New("CORD2")->GetRuntimeId(), 5);  // ids 0 to 4 taken
  cables[2].reset();
  cables[4].reset();
  // Ids 0, 1 and 3 are taken: the next is 2, then 4.
  EXPECT_EQ(PlugElementRegistry::Ids(), (std::vector<int>{0, 1, 3}));
  cables.push_back(New("CORD2"));
  EXPECT_EQ(cables.back()->GetRuntimeId(), 2);
  cables.push_back(New("CORD3"));
  EXPECT_EQ(cables.back()->GetRuntimeId(), 4);
}

TEST_F(PlugElementTest, ARestoredIdDisplacesItsHolderToAFreshId) {
  auto made = New("CORD2");    // 0
  auto holder = New("CORD2");  // 1
  auto other = New("CORD2");   // 2
  auto read = New("CORD3");    // 3, as a reader builds it before restoring
  read->SetRuntimeId(7);
  EXPECT_EQ(read->GetRuntimeId(), 7);
  EXPECT_EQ(PlugElementRegistry::Find(3), nullptr);  // its own id was given back
  auto restored = New("CORD3");                      // takes 3
  EXPECT_EQ(restored->GetRuntimeId(), 3);
  restored->SetRuntimeId(1);  // held by `holder`
  EXPECT_EQ(PlugElementRegistry::Find(1), restored.get());
  EXPECT_EQ(holder->GetRuntimeId(), 3);  // the lowest free one
  EXPECT_EQ(PlugElementRegistry::Find(3), holder.get());
  EXPECT_EQ(PlugElementRegistry::Ids(), (std::vector<int>{0, 1, 2, 3, 7}));
  // Restoring the id a cable already holds changes nothing.
  restored->SetRuntimeId(1);
  EXPECT_EQ(PlugElementRegistry::Size(), 5u);
}

TEST_F(PlugElementTest, UnknownIdsAreNeitherFoundNorAdded) {
  auto cable = New("CORD2");
  EXPECT_EQ(PlugElementRegistry::Find(9), nullptr);
  EXPECT_FALSE(UnregisterPlugElementRuntimeId(cable.get(), 9));
  EXPECT_FALSE(UnregisterPlugElementRuntimeId(nullptr, 0));  // not the holder of 0
  EXPECT_FALSE(RegisterPlugElementRuntimeId(nullptr));
  EXPECT_EQ(PlugElementRegistry::Size(), 1u);
  EXPECT_EQ(New("CORD2")->GetRuntimeId(), 1);
}

TEST_F(PlugElementTest, ConnectorsAreFoundAndSplitByGid) {
  auto dual = New("DUAL");
  EXPECT_EQ(dual->FindConnector("DUAL_B2"), dual->GetToConnectors()[1].get());
  EXPECT_EQ(dual->FindConnector("DUAL_B9"), nullptr);
  EXPECT_EQ(dual->FindConnector(""), nullptr);
  std::vector<CDeviceConnector*> free;
  std::vector<CDeviceConnector*> named;
  dual->SplitConnectorsAt("DUAL_B1", free, named);
  EXPECT_EQ(Gids(named), (std::vector<std::string>{"DUAL_B1"}));
  EXPECT_EQ(Gids(free), (std::vector<std::string>{"DUAL_A1", "DUAL_A2", "DUAL_B2"}));
  free.clear();
  named.clear();
  dual->SplitConnectorsAt("NONE", free, named);
  EXPECT_TRUE(free.empty());
  EXPECT_TRUE(named.empty());
}

TEST_F(PlugElementTest, FreeSidesAndSplitsFollowTheConnections) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  // The cord with two connectors per side serves one connection on its first pair.
  auto record = Direct(*pdu, "PDU_O1", *server, "S1_IN", "DUAL", "DUAL_A1", "DUAL_B1");
  CConnection* c = Add(std::move(record));
  ASSERT_NE(c, nullptr);
  IPlugElement* dual = c->GetCable();
  ASSERT_NE(dual, nullptr);
  EXPECT_TRUE(dual->HasFreeConnectorOnBothSides());
  std::vector<CDeviceConnector*> free;
  std::vector<CDeviceConnector*> named;
  dual->SplitConnectorsAt("DUAL_A1", free, named);
  EXPECT_EQ(Gids(free), (std::vector<std::string>{"DUAL_A2", "DUAL_B2"}));
  EXPECT_EQ(dual->GetConnectionType(), "POWER_CONNECTION");
}

TEST_F(PlugElementTest, StatusTextsComeFromTheMessageTexts) {
  // The catalog's document has no message texts: the program's own.
  auto cable = New("CORD2");
  const std::pair<int, const char*> english[] = {{IPlugElement::kStatusNew, "New"},
                                                 {IPlugElement::kStatusExisting, "Existing"},
                                                 {IPlugElement::kStatusInstalled, "Installed"},
                                                 {4711, ""}};
  for (const auto& [status, text] : english) {
    cable->SetStatus(status);
    EXPECT_EQ(cable->GetStatus(), status);
    EXPECT_EQ(cable->GetStatusText(), text) << status;
  }
  // A document with texts gives its own.
  class CTexts : public modeltest::CPictureDocument {
    bool GetMessageText(const std::string& key, std::string& text) override {
      if (key != "INF_MSG_CABLE_STATUS_INSTALLED") return false;
      text = "Eingebaut";
      return true;
    }
  } texts;
  db_->SetServices(nullptr, &texts);
  cable->SetStatus(IPlugElement::kStatusInstalled);
  EXPECT_EQ(cable->GetStatusText(), "Eingebaut");
  cable->SetStatus(IPlugElement::kStatusExisting);
  EXPECT_EQ(cable->GetStatusText(), "Existing");
  db_->SetServices(nullptr, &document_);
}

}  // namespace
