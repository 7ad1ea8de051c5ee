// The sample solution's deletion, drop, drag, paste, copy and import programs,
// run through the rule manager's entries on the sample catalog: what each
// accepts, what it refuses, the questions and messages it shows, and where it
// puts what it accepts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine_fixture.h"
#include "rules/rule_program.h"

namespace {

// Drives the solution's programs through the rule manager and the configuration, where result 7
// means accepted and 8 refused. Each test builds its holders with AppendRack, Mount or OnFloor,
// runs an entry, then checks the result code, the parent of the component and the boxes shown.
// Held finds a part inside a holder, and Boxes gives the running total of boxes in the test.
class SampleManagerPrograms : public enginetest::CEngineFixture {
 protected:
  void SetUp() override {
    CEngineFixture::SetUp();
    // A fatal failure here ends SetUp and skips the test body, so no result code is judged on a
    // program with compile errors. The printed index tells which program failed.
    for (int p = 0; p < static_cast<int>(CRuleManager::kProgramCount); ++p)
      ASSERT_EQ(Manager().GetProgram(static_cast<CRuleManager::Program>(p)).GetCompileErrorCount(), 0u) << p;
  }
  // Gives the first match in the order CollectDescendants lists them, at any depth, or null when
  // none matches. Callers that dereference the result rely on the catalog row having such a part.
  static IComponent* Held(IComponent& holder, const char* kind) {
    std::vector<IComponent*> inside;
    holder.CollectDescendants(inside, -1, -1);
    for (IComponent* c : inside)
      if (c->IsA(kind, false)) return c;
    return nullptr;
  }
  std::size_t Boxes() { return doc_.Prompt().shown().size(); }
};

TEST_F(SampleManagerPrograms, DeletingTheLastPowerUnitOfARackAsksFirst) {
  doc_.autoArrange = true;
  IComponent* rack = AppendRack("R42");
  IComponent* pdu = Mount(*rack, "PDU1U");
  IComponent* server = Mount(*rack, "S1U");
  EXPECT_EQ(configuration_->DeleteComponent(pdu, true), 8);  // Cancel
  EXPECT_EQ(pdu->FindAncestor("RACK"), rack);
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(doc_.Prompt().shown()[0].text,
            doc_.Text("QST_MSG_DELETE_LAST_POWER", {pdu->GetDescription(), rack->GetName()}));
  // The yes has to be set before the call, because the question is asked and answered inside
  // DeleteComponent.
  doc_.Answer(true);
  EXPECT_EQ(configuration_->DeleteComponent(pdu, true), 7);
  EXPECT_EQ(Held(*rack, "POWER_DEVICE"), nullptr);
  // A server goes without a question; a rack that holds it asks.
  IComponent* other = Mount(*rack, "S2U");
  EXPECT_EQ(configuration_->DeleteComponent(other, true), 7);
  // Two in total: the cancelled and the confirmed question about the power unit. The deletion of
  // the S2U added none.
  EXPECT_EQ(Boxes(), 2u);
  // The yes given earlier served one question only, so this one counts as cancelled and the rack
  // stays.
  EXPECT_EQ(configuration_->DeleteComponent(rack, true), 8);
  EXPECT_EQ(server->GetParent() != nullptr, true);
  EXPECT_EQ(doc_.Prompt().shown().back().text, doc_.Text("QST_MSG_DELETE_FULL_RACK", {rack->GetName()}));
}

TEST_F(SampleManagerPrograms, DropsAtAPointTakeWhatFitsThere) {
  // A rack onto the suite, a card into a slot, a unit refused where another stands.
  IComponent* rack = New("R42");
  EXPECT_EQ(Manager().DropComponent(*rack, Suite(), 0, 0), 7);
  EXPECT_EQ(rack->GetParent(), &Suite());
  IComponent* server = Mount(*rack, "S2U");
  IComponent* slot = Held(*server, "BOARD_CONTAINER");
  IComponent* card = New("NIC2");
  const model::CRect at = slot->GetRect();  // the drop point inside the slot
  // One unit in from the left and bottom edges keeps the point off the slot's border.
  EXPECT_EQ(Manager().DropComponent(*card, *slot, at.left + 1, at.bottom - 1), 7);
  EXPECT_EQ(card->GetParent(), slot);
  std::unique_ptr<IComponent> onTop = Make("S1U");
  // Same point as the card's drop, but the target is now the server itself, which cannot hold
  // another unit.
  EXPECT_EQ(Manager().DropComponent(*onTop, *server, at.left + 1, at.bottom - 1), 8);
  EXPECT_EQ(onTop->GetParent(), nullptr);
}

TEST_F(SampleManagerPrograms, OnlyAFreeSpotOfTheFloorTakesADraggedComponent) {
  IComponent* storage = OnFloor("ST2U");
  std::unique_ptr<IComponent> server = Make("S1U");
  std::unique_ptr<IComponent> card = Make("NIC2");
  std::unique_ptr<IComponent> rack = Make("R42");
  EXPECT_TRUE(configuration_->DropComponentOnFloor(server.get(), &Floor(), 0, 0));
  EXPECT_FALSE(configuration_->DropComponentOnFloor(server.get(), storage, 0, 0));
  EXPECT_FALSE(configuration_->DropComponentOnFloor(card.get(), &Floor(), 0, 0));
  EXPECT_FALSE(configuration_->DropComponentOnFloor(rack.get(), &Floor(), 0, 0));
  // Read after two refusals, so a refused drag does not clear the target.
  EXPECT_EQ(Manager().GetDragTarget(), &Floor());
}

TEST_F(SampleManagerPrograms, PasteAndCopyLeaveOutThePartsOfAHolder) {
  EXPECT_NE(Manager().CreateValidatedComponent("R42"), nullptr);
  EXPECT_NE(Manager().CreateValidatedComponent("S2U"), nullptr);
  EXPECT_EQ(Manager().CreateValidatedComponent("R42_EIA"), nullptr);
  EXPECT_EQ(Manager().CreateValidatedComponent("NIC2"), nullptr);

  std::unique_ptr<IComponent> server = Make("S1U");
  EXPECT_TRUE(Manager().ValidatePastedConnections(*server));
  doc_.autoArrange = true;
  // Only autoArrange changed since the accepted call, so the flag alone decides here.
  EXPECT_FALSE(Manager().ValidatePastedConnections(*server));

  EXPECT_EQ(Manager().ValidateCopy(*server), 7);
  IComponent* rack = AppendRack("R42");
  EXPECT_EQ(Manager().ValidateCopy(*Held(*rack, "EIASPACE")), 8);
  // One in total, from the refused copy: the refused pastes and connections above showed nothing.
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(doc_.Prompt().shown()[0].text, doc_.Text("ERR_MSG_COPY_PART", {"EIA space"}));
  configuration_->SetCurrentRack(nullptr);
}

TEST_F(SampleManagerPrograms, ImportsPlaceOptionsAndKeepWhatStillHoldsComponents) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S4U");
  IComponent* card = New("HBA2");
  EXPECT_EQ(Manager().RunImport(*card, *server), 7);
  // The card may sit deeper, in a slot, so the search goes up to the board instead of checking the
  // direct parent.
  EXPECT_EQ(card->FindAncestor("MOTHER_BOARD"), server);
  IComponent* strip = New("PDUV");
  EXPECT_EQ(Manager().RunImport(*strip, *rack), 7);
  EXPECT_TRUE(strip->GetParent()->IsA("SIDE_COMP", false));
  std::unique_ptr<IComponent> tooBig = Make("R25");
  EXPECT_EQ(Manager().RunImport(*tooBig, *server), 8);

  // The rack still holds the server and the strip.
  EXPECT_EQ(Manager().RunImportDeletion(*rack), 8);
  std::unique_ptr<IComponent> empty = Make("R42");
  // A new rack has EIA spaces of its own, and these do not count as contents.
  EXPECT_EQ(Manager().RunImportDeletion(*empty), 7);
  EXPECT_EQ(Manager().RunImportDeletion(*card), 7);
}

}  // namespace
