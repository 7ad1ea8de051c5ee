// The actions on the working memory and catalog rows (new components from the
// catalog, shells, extracting parts, sorting, compatible cards, dropping
// connection records) and the deletion, naming and message actions (what is
// destroyed, queued or kept, the selection, names, error boxes and report
// messages); with the faults of unknown identifiers and repeated deletions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/tbase.h"
#include "model/connection_info.h"
#include "model/simple_component_record.h"
#include "model/simple_data.h"
#include "model/simple_data_manager.h"
#include "placement_fixture.h"

namespace {

using placementtest::CPlacementFixture;

class ActionTest : public CPlacementFixture {
 protected:
  std::vector<std::string> Gids(const std::vector<IComponent*>& list) {
    std::vector<std::string> gids;
    for (const IComponent* c : list) gids.push_back(c->GetCatalogGid());
    return gids;
  }
  std::vector<std::string> CompatibleGids() {
    std::vector<std::string> gids;
    for (const CTBase* row : Memory().GetCompatible()) gids.push_back(row->GetGid());
    return gids;
  }
};

// ---- New components from the catalog ----------------------------------------------

TEST_F(ActionTest, CatalogIdentifiersLoseExactlyTheirGidPrefix) {
  struct SCase {
    const char* identifier;
    const char* found;  // the new component's row, or null for none
  };
  const SCase cases[] = {
      {"GID_DIG7", "DIG7"},  // letters of the prefix stay when they begin the identifier
      {"GID_SRV", "SRV"},
      {"SRV2", "SRV2"},      // without the prefix the identifier stands as written
      {"GID_4711", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.identifier);
    IComponent* before = Free("DISK");
    R().In().AddNewComponent(before);
    EXPECT_EQ(R().Run(std::string("AddToMemory(") + c.identifier + "); return EXIT;"), 7);
    const std::vector<IComponent*> added = Memory().GetNewComponents();
    ASSERT_EQ(added.size(), 1u);
    if (c.found == nullptr) {
      EXPECT_EQ(added[0], before);  // an unknown row changes nothing
      EXPECT_TRUE(LoggedPart(CLogFile::kWarning, "CRuleInterpreter::AddToMemory"));
    } else {
      EXPECT_EQ(added[0]->GetCatalogGid(), c.found);
      EXPECT_EQ(added[0]->GetAddedBy(), CVisualObject::kAddedByRules);
      EXPECT_TRUE(InMemory(added[0]));
    }
    R().In().ClearMemory();
  }
}

TEST_F(ActionTest, CreateComponentShellMakesTheCreatedComponent) {
  const std::size_t before = ComponentRegistry::Size();
  // A second shell replaces the first, which nothing took.
  EXPECT_EQ(R().Run("CreateComponentShell(GID_SHELF); CreateComponentShell(GID_RACK); return EXIT;"), 7);
  IComponent* shell = Memory().GetCreatedComponent();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetCatalogGid(), "RACK");
  EXPECT_FALSE(InMemory(shell));
  EXPECT_EQ(ComponentRegistry::Size(), before + 1);
  delete shell;
  EXPECT_EQ(R().Run("CreateComponentShell(GID_NONE); return EXIT;"), 7);
  EXPECT_EQ(Memory().GetCreatedComponent(), nullptr);
}

TEST_F(ActionTest, ExtractFreesThePartsButKeepsPartsOfTheirHolder) {
  IComponent* rack = AppendRack();
  IComponent* server = Mount(*rack, "SRV");
  IComponent* fixed = Mount(*rack, "SRV2");
  fixed->SetStatusInt(2);
  // Internal status 4 or 8 marks a part as well (a compartment, a slot).
  IComponent* compartment = Mount(*rack, "SRV");
  compartment->SetStatusInt(4);
  R().In().AddObject(rack);
  EXPECT_EQ(R().Run("Extract(RACK); return EXIT;"), 7);
  EXPECT_EQ(server->GetParent(), nullptr);
  EXPECT_EQ(fixed->GetParent(), rack);
  EXPECT_EQ(compartment->GetParent(), rack);
  EXPECT_TRUE(InMemory(server) && InMemory(fixed) && InMemory(rack));
}

// ---- Sorting -------------------------------------------------------------------------

TEST_F(ActionTest, SortByOrdersByFamilyAndThenByWeightPerUnit) {
  Free("SRV");    // 12 kg per unit
  Free("DISK");   // 20 kg per unit
  Free("SRV2");   // 10 kg per unit
  Free("SRV");
  IComponent* rack = Free("RACK");
  (void)rack;
  struct SCase {
    const char* text;
    std::vector<std::string> sorted;
  };
  const SCase cases[] = {
      {"SortBy(FAMILY, [STORAGE, SERVER]);", {"DISK", "SRV", "SRV2", "SRV"}},
      // A component that passes two filters is listed once, under the first.
      {"SortBy(FAMILY, [RACK, COMPONENT]);", {"RACK", "SRV", "DISK", "SRV2", "SRV"}},
      // Heaviest per unit first; the two equal servers keep their order.
      {"SortBy(DENSITY, [SERVER, STORAGE]);", {"DISK", "SRV", "SRV", "SRV2"}},
      {"SortByDensity(, [SERVER]);", {"SRV", "SRV", "SRV2"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(R().Run(std::string(c.text) + " return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    EXPECT_EQ(Gids(Memory().GetSorted()), c.sorted);
  }
  // The equal servers in memory order: the first added comes first.
  EXPECT_EQ(R().Run("SortBy(DENSITY, [SERVER]); return EXIT;"), 7);
  EXPECT_EQ(Memory().GetSorted()[0], Memory().GetObjects()[0]);
  // Without its leading "," the argument text is reported.
  EXPECT_EQ(R().Run("SortByDensity([SERVER]); return EXIT;"), 7);
  EXPECT_GT(R().CompileErrors(), 0u);
}

// ---- Compatible rows ---------------------------------------------------------------------

TEST_F(ActionTest, AddCompatibleOffersActiveRowsOnceAndDeleteIncompatibleDropsThem) {
  struct SCase {
    const char* text;
    std::vector<std::string> rows;
  };
  const SCase cases[] = {
      // Withdrawn rows, rows of internal status 4 and rows whose "active" is
      // missing or not exactly "true" are never offered; a row that passes a
      // later filter is added once.
      {"AddCompatible(\"Cards\", FAST, CARD);", {"NIC", "FASTNIC"}},
      {"AddCompatible(\"cards\", FWD_EXT);", {"FASTNIC"}},
      {"AddCompatible(\"Cards\", CARD); DeleteIncompatible(FAST);", {"NIC"}},
      {"AddCompatible(\"Cards\", CARD); DeleteIncompatible(STORAGE, !FAST);", {"FASTNIC"}},
      {"AddCompatible(\"NoSuchTable\", CARD);", {}},
      {"DeleteIncompatible(CARD, FAST);", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(R().Run(std::string(c.text) + " return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    EXPECT_EQ(CompatibleGids(), c.rows);
    R().In().ClearMemory();
  }
}

// ---- Connection records --------------------------------------------------------------------

TEST_F(ActionTest, DeleteMatchDropsTheRecordsForWhichEveryConditionHolds) {
  // Without connection conditions of their own, the records are judged by
  // conditions on the memory; every record matches or none does.
  // The records belong to whoever listed them; the action only unlists them.
  CConnectionInfo first;
  CConnectionInfo second;
  R().In().AddConnectionRecord(&first);
  R().In().AddConnectionRecord(&second);
  EXPECT_EQ(R().Run("DeleteMatch(Mode(KEEP)); return EXIT;"), 7);
  EXPECT_EQ(Memory().GetConnectionRecords().size(), 2u);
  EXPECT_EQ(R().Run("DeleteMatch(UNSWITCH, CanExecuteRule(1), CanExecuteRule(2)); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  EXPECT_TRUE(Memory().GetConnectionRecords().empty());
  // With no record the conditions are read once and nothing happens.
  EXPECT_EQ(R().Run("DeleteMatch(Mode(KEEP), Mode(OTHER)); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
}

// ---- Deletion ----------------------------------------------------------------------------

TEST_F(ActionTest, DeleteDestroysEmptyOrAllComponentsOfTheFilter) {
  struct SCase {
    const char* text;
    bool emptyShelfGone;
    bool fullShelfGone;
  };
  const SCase cases[] = {
      {"Delete(SHELF, EMPTY);", true, false},
      {"Delete(SHELF, FULL);", true, true},  // any other word than "EMPTY" has no effect
      {"Delete(SHELF);", true, true},
      {"Delete(STORAGE);", false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    IComponent* rack = AppendRack();
    IComponent* empty = Mount(*rack, "SHELF");
    IComponent* full = Mount(*rack, "SHELF");
    Mount(*full, "MON");
    R().AddWithDescendants(*rack);
    EXPECT_EQ(R().Run(std::string(c.text) + " return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    const std::vector<IComponent*> left = rack->GetObjectList();
    EXPECT_EQ(std::find(left.begin(), left.end(), empty) == left.end(), c.emptyShelfGone);
    EXPECT_EQ(std::find(left.begin(), left.end(), full) == left.end(), c.fullShelfGone);
    EXPECT_EQ(Memory().WasDeleted(empty), c.emptyShelfGone);
    R().In().ClearMemory();
    configuration_->DestroyComponent(rack, true);
  }
}

TEST_F(ActionTest, DeleteDestroysAShelfAndTheServerOnItOnce) {
  IComponent* rack = AppendRack();
  IComponent* shelf = Mount(*rack, "SHELF");
  IComponent* monitor = Mount(*shelf, "MON");
  R().AddWithDescendants(*rack);
  const std::size_t before = ComponentRegistry::Size();
  EXPECT_EQ(R().Run("Delete(SHELF || STANDALONE); return EXIT;"), 7);
  EXPECT_EQ(ComponentRegistry::Size(), before - 2);
  EXPECT_TRUE(rack->GetObjectList().empty());
  EXPECT_TRUE(Memory().WasDeleted(shelf));
  EXPECT_FALSE(InMemory(shelf));
  EXPECT_FALSE(InMemory(monitor));
  // A second deletion finds nothing to delete.
  EXPECT_EQ(R().Run("Delete(SHELF || STANDALONE); return EXIT;"), 7);
  EXPECT_EQ(ComponentRegistry::Size(), before - 2);
}

TEST_F(ActionTest, DeleteMovesTheSelectionUnlessTheRunKeepsIt) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "IGNORE_MAKE_SELECTED" : "no fact");
    IComponent* rack = AppendRack();
    IComponent* disk = Mount(*rack, "DISK");
    Mount(*rack, "SRV");
    rack->Select();
    R().AddWithDescendants(*rack);
    if (keep) R().In().AddFact("IGNORE_MAKE_SELECTED");
    EXPECT_EQ(R().Run("Delete(SERVER); return EXIT;"), 7);
    // Without the fact the selection moves into the rack the server left.
    EXPECT_EQ(configuration_->GetCurrentObject(), keep ? rack : disk);
    R().In().ClearMemory();
    configuration_->DestroyComponent(rack, true);
  }
}

TEST_F(ActionTest, DeleteComponentIntoDestroysTheContentsOfTheContainers) {
  IComponent* rack = AppendRack();
  Mount(*rack, "SRV");
  Mount(*rack, "SRV");
  IComponent* disk = Mount(*rack, "DISK");
  R().AddWithDescendants(*rack);
  EXPECT_EQ(R().Run("DeleteComponentInto(RACK, SERVER); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  EXPECT_EQ(rack->GetObjectList(), std::vector<IComponent*>{disk});
  EXPECT_TRUE(Memory().GetDeleted().empty());
  EXPECT_EQ(R().Run("DeleteComponentInto(SHELF, SERVER); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
}

TEST_F(ActionTest, DeleteComponentsOfFamilyQueuesThemAndTheyLeaveTheMemory) {
  IComponent* rack = AppendRack();
  IComponent* a = Mount(*rack, "SRV");
  IComponent* b = Mount(*rack, "SRV2");
  IComponent* disk = Mount(*rack, "DISK");
  R().AddWithDescendants(*rack);
  R().In().AddNewComponent(rack);
  IComponent* spare = Free("SRV");
  // Discarded servers are no longer in the memory, so the "PlaceAll" after it
  // places only the free spare.
  EXPECT_EQ(R().Run("DeleteComponentsOfFamily(\"SERVER\"); PlaceAll(SERVER IN RACK); return EXIT;"), 7);
  EXPECT_EQ(configuration_->GetDiscardedCount(), 2u);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_FALSE(InMemory(a) || InMemory(b));
  EXPECT_EQ(spare->GetParent(), rack);
  EXPECT_EQ(disk->GetParent(), rack);
  configuration_->DeleteDiscardedComponents();
  // Without a rack among the new components nothing happens.
  R().In().ClearMemory();
  EXPECT_EQ(R().Run("DeleteComponentsOfFamily(\"STORAGE\"); return EXIT;"), 7);
  EXPECT_EQ(disk->GetParent(), rack);
}

// ---- Names and messages ---------------------------------------------------------------------

TEST_F(ActionTest, SetNamesRenamesComponentsOfTheTypeOnly) {
  IComponent* rack = AppendRack();
  R().In().AddObject(rack);
  R().In().AddObject(&configuration_->GetSuiteArea());
  EXPECT_EQ(R().Run("SetNames(RACK, \"Main rack\"); SetNames(SUITE, \"Suite\"); return EXIT;"), 7);
  EXPECT_EQ(rack->GetName(), "Main rack");
  EXPECT_EQ(rack->GetDescription(), "Main rack");
  EXPECT_EQ(rack->GetCatalogName(), "Main rack");
  EXPECT_EQ(configuration_->GetSuiteArea().GetName(), "");  // an area is no component
}

TEST_F(ActionTest, ShowErrorShowsTheFinishedTextUnlessMessagesAreIgnored) {
  IComponent* rack = AppendRack();
  R().In().AddObject(rack);
  R().In().AddObject(Mount(*rack, "SRV"));
  const std::string text =
      "ShowError(ERR_MSG_NO_ROOM_IN_RACK, NAME(LOCATION_NAME, RACK), AUXILIAR(QST_MSG_DELETE, NAME(SHORT_NAME, "
      "SERVER))); return EXIT;";
  EXPECT_EQ(R().Run(text), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].rfind("Rack A has no room for Do you want to delete Server 1U?, so it was put on the floor.", 0), 0u)
      << Shown()[0];

  R().In().AddFact("IGNORE_MESSAGE");
  EXPECT_EQ(R().Run(text), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(ActionTest, MessageTextsNameObjectsInEveryForm) {
  IComponent* rack = AppendRack();
  IComponent* server = Mount(*rack, "SRV", "U12");
  R().AddWithDescendants(*rack);
  R().In().AddNewComponent(server);
  doc_.rackPreferences.EnableSequenceMode(false);
  doc_.rackPreferences.SetDistanceRacks(-1.0f);
  doc_.rackPreferences.SetDistanceFloor(-1.0f);
  // The option item a "ForEach (SIMPLE_DATA)" pass stands on.
  CSimpleDataManager parts;
  CSimpleComponentRecord record;
  record.partNumber = "TRS100";
  record.description = "Rack server 1U";
  const std::unique_ptr<CSimpleData> item = CSimpleData::OfRecord(parts, record, false);
  Memory().SetCurrentOptionItem(item.get());
  struct SCase {
    const char* parameter;
    std::string text;
  };
  const SCase cases[] = {
      {"NAME(LOCATION_NAME, RACK)", "A"},  // a rack by its name
      {"NAME(LOCATION_NAME, SERVER)", server->GetLocation()},
      {"NAME(SHORT_NAME, SERVER)", "Server 1U"},
      {"NAME(EIA_LOWER_LIMIT, SERVER)", "12"},
      {"NAME(COMPONENT_ADDED_NAME, SERVER)", "Server 1U"},
      {"NAME(SHORT_NAME, STORAGE)", ""},
      {"NAME(SIMPLE_DATA_PN, RESULT)", "TRS100"},
      {"NAME(SIMPLE_DATA_NAME, RESULT)", "Rack server 1U"},
      {"NAME(SIMPLE_DATA_PN, SERVER)", ""},  // only RESULT names the current item
      {"RESERVED_SPACES", "0"},
      {"PREFERENCESTR", ""},
      {"\"plain words\"", "plain words"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.parameter);
    EXPECT_EQ(R().Run(std::string("AddMessage(WARNING, QST_MSG_DELETE, ") + c.parameter + "); return EXIT;"), 7);
    EXPECT_EQ(R().CompileErrors(), 0u);
    std::vector<std::unique_ptr<CMessageItem>> messages = Memory().TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->GetKind(), "WARNING");
    EXPECT_EQ(messages[0]->GetText(), std::string("Do you want to delete ") + c.text + "?");
  }
}

TEST_F(ActionTest, ValidateRackAsksTheValidatorWithTheFacts) {
  EXPECT_EQ(R().Run("ValidateRack(); ValidateRack(DO_RACK_VALIDATION, EXTRA); return EXIT;"), 7);
  EXPECT_EQ(R().CompileErrors(), 0u);
  EXPECT_EQ(std::count(engines_.log.begin(), engines_.log.end(), "ValidateRacks"), 2);
}

}  // namespace
