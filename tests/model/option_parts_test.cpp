// The option parts of a configuration on the shipped sample catalog: the
// DATA_ID counter and the process-wide table (a taken id is logged, not
// shared), the parts of components and cables with their texts, category
// images and extended attributes, the parts that carry over from one export
// to the next, the flat parts of a suite's racks, the removal of a deleted
// component's parts, the import of exchange-file parts into components
// through the import and floor rules ("NOORDER" children, parts the catalog
// lacks, parts the rules leave behind), the loose parts, locations refreshed
// from the holder and the "imported" test of the location paths. Faults
// caught: an id given to two parts, texts lost at the second export, a rack's
// contents dropped from or doubled in the list, parts left behind by a deleted
// rack, a component nobody owns after the rules refused it, a dangling part
// in a component's imported list, parts that multiply at every export.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "configuration_fixture.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "model/cable_segment.h"
#include "model/component_registry.h"
#include "model/connection.h"
#include "model/connection_info.h"
#include "model/configuration_helper.h"
#include "model/plug_element.h"
#include "model/simple_component_record.h"
#include "model/simple_data.h"
#include "model/simple_data_manager.h"
#include "model/simple_data_registry.h"
#include "sample_routes.h"

namespace modeltest {
namespace {

/// The application as the configuration needs it here: the test's log.
class CLogApp : public IAppServices {
 public:
  explicit CLogApp(CLogFile& log) : log_(log) {}
  // Throws instead of returning a default, so code under test that starts to read settings fails
  // the test at once. GetPrompt does the same for questions to the user.
  CIni& GetIni() override { throw std::logic_error("no settings"); }
  CLogFile& GetLog() override { return log_; }
  // The literal after the macro is joined to it by the preprocessor, so the result ends in a slash
  // and a file name can be appended directly.
  std::string GetAppDirectory() const override { return TOVRIN_DATA_DIR "/"; }
  platform::IPrompt& GetPrompt() override { throw std::logic_error("no prompt"); }
  bool IsHighContrast() const override { return false; }
  void WriteInfoText(const std::string&) override {}
  void WriteInfoNewLine() override {}

 private:
  // A reference, not a copy: the log passed in must outlive this object. Entries written through
  // the application land in the log that the tests search with Logged and LoggedPart.
  CLogFile& log_;
};

/// A part read from a file.
CSimpleComponentRecord Record(const std::string& partNumber, const std::string& gid, const std::string& type,
                              const std::string& status = "mounted_configured", bool mountable = true,
                              std::vector<CSimpleComponentRecord> children = {}) {
  // The data id, serial number, location and attributes keep the record's defaults. Tests that
  // need one of them set it on the returned record before AddItem; an id left unset reads back as
  // -1 when the part is added without renumbering.
  CSimpleComponentRecord r;
  r.partNumber = partNumber;
  // Differs on purpose from a catalog text, so that a test can tell a description carried over
  // from the file from one taken from the row.
  r.description = partNumber + " from the planning tool";
  r.gid = gid;
  r.componentType = type;
  r.status = status;
  r.mountable = mountable;
  // The program marks its own parts "VJ". With "QT" here, a test sees whether a part still comes
  // from the file or was made anew from the catalog.
  r.includedBy = "QT";
  r.children = std::move(children);
  return r;
}

// Gives each test a fresh configuration whose log entries and rule calls can be checked from the
// start. Components reach their parts by data id alone, so most checks go through PartOf with the
// component's current id rather than through a stored part pointer.
class OptionParts : public CConfigurationFixture {
 protected:
  void SetUp() override {
    CConfigurationFixture::SetUp();
    app_ = std::make_unique<CLogApp>(*log_);
    // The assignment below builds the new configuration first and then destroys the old one.
    // Clearing the document's pointer beforehand keeps it from naming an object that is going away
    // during that step.
    doc_.configuration = nullptr;
    configuration_ = std::make_unique<CConfiguration>(&doc_, app_.get(), &engines_);
    // Set last, when the object is complete. Tests that build a second configuration on the same
    // document leave this pointer on the first.
    doc_.configuration = configuration_.get();
    // Drops the calls recorded during setup, because the import test compares the whole call log
    // from its first entry.
    engines_.log.clear();
  }

  CSimpleDataManager& Parts() { return configuration_->GetSimpleDataManager(); }
  /// The part of a component or cable; null when it has none.
  CSimpleData* PartOf(int dataId) { return Parts().FindItem(dataId); }
  // Lists the top level of parts in list order, as plain pointers. Registering a component
  // replaces its part, so a list taken before an export must not be followed afterwards; call this
  // again instead.
  std::vector<CSimpleData*> Roots() {
    std::vector<CSimpleData*> roots;
    for (const auto& item : Parts().GetItems()) roots.push_back(item.get());
    return roots;
  }
  // Looks at one level and does not go down into children, so a card hidden below a slot's part
  // does not show up in the result.
  static std::vector<std::string> PartNumbers(const std::vector<std::unique_ptr<CSimpleData>>& items) {
    std::vector<std::string> numbers;
    for (const auto& item : items) numbers.push_back(item->GetPartNumber());
    return numbers;
  }
  /// A component of the row on the floor.
  IComponent* OnFloor(std::string_view gid) {
    // A function that returns a value cannot use the ASSERT macros. A refusal is therefore
    // recorded as a failure while the pointer is still returned and the test runs on.
    IComponent* c = New(gid);
    EXPECT_EQ(Floor().AddChild(c), status::kDone) << gid;
    return c;
  }
  /// Gives every compartment below `holder` the internal status.
  static void MarkCompartments(IComponent& holder, int status) {
    // The list is complete before the first status changes, so the changes cannot influence which
    // objects the walk reaches. The value -1 sets all bits of both status masks.
    std::vector<IComponent*> below;
    holder.CollectDescendants(below, -1, -1);
    for (IComponent* c : below) {
      if (c->IsA("COMPARTMENT", false)) c->SetStatusInt(status);
    }
  }
  /// A rack of the suite holding a 1U and a 2U server, its compartments of
  /// internal status 2 (parts of the rack).
  IComponent* RackWithServers() {
    IComponent* rack = AppendRack("R42");
    // The order matters to callers: they take the first entry of Servers as the S1U, for example
    // to plug a cable into its connector CN_S1U_PSU1.
    EXPECT_NE(Mount(*rack, "S1U"), nullptr);
    EXPECT_NE(Mount(*rack, "S2U"), nullptr);
    // Comes after both mounts, so that compartments the servers brought along are marked together
    // with those of the rack. With status 2 a compartment gets no part of its own, and the
    // servers' parts become roots.
    MarkCompartments(*rack, 2);
    return rack;
  }
  static std::vector<IComponent*> Servers(const IComponent& rack) {
    std::vector<IComponent*> below;
    // Servers are picked from the whole depth of the rack, since they sit in its compartments and
    // not necessarily directly below it.
    std::vector<IComponent*> servers;
    rack.CollectDescendants(below, -1, -1);
    for (IComponent* c : below) {
      if (c->IsA("SERVER", false)) servers.push_back(c);
    }
    return servers;
  }

  // Configurations receive it as a plain pointer, so ownership stays with the fixture. The second
  // configurations that some tests create share the same application and therefore the same log.
  std::unique_ptr<CLogApp> app_;
};

// --- Identifiers ---------------------------------------------------------------------

TEST_F(OptionParts, IdsRunFromTheCounterOnePerRegisteredPart) {
  // Starting at 5 rather than 0 shows that ids come from the counter: three registrations take 5,
  // 6 and 7 and leave it at 8.
  Parts().SetNextItemId(5);
  IComponent* a = OnFloor("S1U");
  IComponent* b = OnFloor("SW48");
  IComponent* c = OnFloor("KVM16");
  for (IComponent* x : {a, b, c}) Parts().RegisterComponent(*x);
  EXPECT_EQ(a->GetDataId(), 5);
  EXPECT_EQ(b->GetDataId(), 6);
  EXPECT_EQ(c->GetDataId(), 7);
  EXPECT_EQ(Parts().GetNextItemId(), 8);
  for (IComponent* x : {a, b, c}) {
    ASSERT_NE(PartOf(x->GetDataId()), nullptr);
    // The manager's own search and the process-wide table must lead to the same object; two parts
    // with equal ids would pass the check for null above.
    EXPECT_EQ(SimpleDataRegistry::Find(x->GetDataId()), PartOf(x->GetDataId()));
  }
}

// Two managers with counters at 0 meet in the one process-wide table. The part that holds the id
// keeps it, and the late one ends up with -1 on both the part and its component, so neither side
// can find a stranger's part.
TEST_F(OptionParts, AnIdAnotherConfigurationHoldsIsLoggedAndLeavesBothWithout) {
  // A configuration being cleared still holds its parts while the new one
  // registers: the ids overlap.
  CConfiguration other(&doc_, app_.get(), nullptr);
  // The second argument asks for new ids, so the part takes 0 from the other configuration's own
  // counter. Each manager counts for itself, which is why ids can overlap at all.
  CSimpleData* held = other.GetSimpleDataManager().AddItem(Record("TRS100", "S1U", "server"), true);
  ASSERT_EQ(held->GetDataId(), 0);

  IComponent* server = OnFloor("S1U");
  server->SetDataId(0);  // as the other configuration's component would have it
  Parts().RegisterComponent(*server);
  ASSERT_EQ(Roots().size(), 1u);
  EXPECT_EQ(Roots()[0]->GetDataId(), -1);
  EXPECT_EQ(server->GetDataId(), -1);
  // The counter has not moved: the component came with an id, and no replacement was drawn for it.
  EXPECT_EQ(Parts().GetNextItemId(), 0);
  EXPECT_EQ(SimpleDataRegistry::Find(0), held) << "the other configuration's part keeps its id";
  EXPECT_TRUE(Logged(CLogFile::kWarning,
                     "CSimpleData::Register DATA_ID 0 is held by another part; the part TRS100 has none"))
      << LogText();
}

// Ids read from a file behave differently from ids of registered components: here the newcomer
// takes the id from a part of another configuration. The second half checks that giving an id back
// depends on who holds it now.
TEST_F(OptionParts, AFileIdTakesOverFromAnotherPartAndOnlyItsOwnIdIsGivenBack) {
  CConfiguration other(&doc_, app_.get(), nullptr);
  CSimpleComponentRecord r = Record("TRS100", "S1U", "server");
  r.dataId = 12;
  CSimpleData* old = other.GetSimpleDataManager().AddItem(r, false);
  CSimpleData* read = Parts().AddItem(r, false);
  EXPECT_EQ(read->GetDataId(), 12);
  EXPECT_EQ(SimpleDataRegistry::Find(12), read);
  EXPECT_TRUE(LoggedPart(CLogFile::kWarning, "CSimpleData::SetDataId DATA_ID 12 is taken over")) << LogText();
  EXPECT_EQ(Parts().GetNextItemId(), 0) << "ids read from a file leave the counter alone";
  // The old part goes without taking the id from the one that holds it now.
  other.GetSimpleDataManager().RemoveItem(old);
  EXPECT_EQ(SimpleDataRegistry::Find(12), read);
  // This part is the present holder of 12, so changing its id must free 12 and enter 13. Without
  // the first step the table would still lead from 12 to a part that carries another number.
  read->SetDataId(13);
  EXPECT_EQ(SimpleDataRegistry::Find(12), nullptr);
  EXPECT_EQ(SimpleDataRegistry::Find(13), read);
}

TEST_F(OptionParts, ACounterBehindTheFilesIdsStepsPastThemInsteadOfLeavingPartsWithout) {
  // A file written by another tool: its counter is 0, its parts hold 0 and 1.
  Parts().SetNextItemId(0);
  // The ids 0 and 1 are taken while the counter stays at 0. When the server needs an id, 0 and 1
  // are found in use and 2 is the first free one.
  for (int id : {0, 1}) {
    CSimpleComponentRecord r = Record("TRS100", "S1U", "server");
    r.dataId = id;
    Parts().AddItem(r, false);
  }
  IComponent* server = OnFloor("S1U");
  Parts().RegisterComponent(*server);
  EXPECT_EQ(server->GetDataId(), 2);
  // Kept as a value to compare with, because the rule under test is that further registrations do
  // not draw from the counter, whatever its position is after the first.
  const int next = Parts().GetNextItemId();
  for (int i = 0; i < 2; ++i) Parts().RegisterComponent(*server);
  EXPECT_EQ(server->GetDataId(), 2);
  EXPECT_EQ(Parts().GetNextItemId(), next);
  // Two parts from the file plus the server's one. Each repeated registration replaces the
  // server's part, so the count stays at 3.
  EXPECT_EQ(Roots().size(), 3u) << "one part for the server, not one more at every export";
}

// Within one configuration the first part keeps a doubled id and the second is renumbered. Taking
// the id over, as happens between two configurations, would leave the first server without its
// part and its serial number.
TEST_F(OptionParts, ADataIdTwiceInOneFileGivesTheSecondPartANewId) {
  // The counter is set away from the doubled id, so the result tells the two sources apart: 5
  // comes from the file, 8 from the counter.
  Parts().SetNextItemId(8);
  CSimpleComponentRecord first = Record("TRS100", "S1U", "server", "unmounted");
  first.dataId = 5;
  first.serialNumber = "SN-1";
  CSimpleComponentRecord second = Record("TRS200", "S2U", "server", "unmounted");
  second.dataId = 5;
  second.serialNumber = "SN-2";
  CSimpleData* a = Parts().AddItem(first, false);
  CSimpleData* b = Parts().AddItem(second, false);
  EXPECT_EQ(a->GetDataId(), 5);
  EXPECT_EQ(b->GetDataId(), 8);
  EXPECT_EQ(SimpleDataRegistry::Find(5), a);
  EXPECT_EQ(SimpleDataRegistry::Find(8), b);
  EXPECT_TRUE(Logged(CLogFile::kWarning,
                     "CSimpleDataManager::AddItem DATA_ID 5 is held by another part of the file; the part TRS200 "
                     "gets a new one"))
      << LogText();

  // Each server keeps its own part, and its serial number, across exports.
  IComponent* one = a->CreateComponent();
  IComponent* two = b->CreateComponent();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(Floor().AddChild(one), status::kDone);
  ASSERT_EQ(Floor().AddChild(two), status::kDone);
  // The second round matters: the first export inherits from the parts of the file, the next one
  // from parts that an export made itself. Parts are looked up by id in each round because the
  // objects are replaced.
  for (int i = 0; i < 2; ++i) {
    configuration_->CollectOptionParts();
    ASSERT_EQ(Roots().size(), 2u);
    ASSERT_NE(PartOf(one->GetDataId()), nullptr);
    ASSERT_NE(PartOf(two->GetDataId()), nullptr);
    EXPECT_EQ(PartOf(one->GetDataId())->GetSerialNumber(), "SN-1");
    EXPECT_EQ(PartOf(two->GetDataId())->GetSerialNumber(), "SN-2");
  }
}

TEST_F(OptionParts, APartReadWithoutAnIdGetsOneWhenItsComponentIsMade) {
  // Without an id the server could not find its part again: the export made
  // it a new one from the catalog beside the part that was read.
  CSimpleComponentRecord r = Record("TRS100", "S1U", "server", "unmounted");
  // The catalog has no serial number to offer, so finding this one after an export proves that the
  // new part inherited from the part that was read.
  r.serialNumber = "SN-7";
  Parts().SetNextItemId(3);
  CSimpleData* read = Parts().AddItem(r, false);
  // Adding with the file's ids draws nothing from the counter. The id 3 is handed out later, when
  // the part gets a component that has to find it again.
  ASSERT_EQ(read->GetDataId(), -1);
  EXPECT_EQ(Parts().GetNextItemId(), 3) << "a part that stays a part keeps no id";
  IComponent* server = read->CreateComponent();
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  EXPECT_EQ(read->GetDataId(), 3);
  EXPECT_EQ(server->GetDataId(), 3);
  for (int i = 0; i < 2; ++i) {
    configuration_->CollectOptionParts();
    // A second root here would mean that the server's id did not lead to the part read from the
    // file and the export made another beside it.
    ASSERT_EQ(Roots().size(), 1u);
    EXPECT_EQ(Roots()[0]->GetSerialNumber(), "SN-7");
    EXPECT_EQ(Roots()[0]->GetIncludedBy(), "QT");
  }
}

// --- Parts of components and cables ----------------------------------------------

TEST_F(OptionParts, AComponentsPartTakesTheCatalogsOrderDataAndItsPlace) {
  // One server stands on the floor and one in a rack, because status and location depend on the
  // place: "unmounted" for the first, "mounted_configured" for the second.
  IComponent* server = OnFloor("S4U");
  IComponent* rack = RackWithServers();
  IComponent* mounted = Servers(*rack).front();
  Parts().RegisterComponent(*server);
  Parts().RegisterComponent(*mounted);

  const CSimpleData* part = PartOf(server->GetDataId());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetPartNumber(), "TRS400");
  EXPECT_EQ(part->GetPartDescription(), server->GetDescription());
  EXPECT_EQ(part->GetIncludedBy(), "VJ");
  EXPECT_EQ(part->GetComponentType(), "server");
  EXPECT_EQ(part->GetIconIndex(), 30);
  EXPECT_TRUE(part->IsMountableInRack());
  EXPECT_EQ(part->GetStatus(), "unmounted");
  EXPECT_EQ(part->GetParentRef(), "S4U");
  EXPECT_EQ(part->GetStoredLocation(), server->GetLocation());
  EXPECT_EQ(part->GetSerialNumber(), "");
  // The part was made from a component that already exists, and this flag stays false for it. A
  // cable's part, by contrast, reports true after registration.
  EXPECT_FALSE(part->IsPlaced());
  const CSimpleData* inRack = PartOf(mounted->GetDataId());
  ASSERT_NE(inRack, nullptr);
  EXPECT_EQ(inRack->GetStatus(), "mounted_configured");
  EXPECT_EQ(inRack->GetStoredLocation(), mounted->GetLocation());
  // Guards the comparison above, which would also hold if both locations were empty.
  EXPECT_NE(inRack->GetStoredLocation(), "");
}

TEST_F(OptionParts, ExtendedAttributesAreTheRowsValuesThatSaySomething) {
  struct SCase {
    const char* gid;
    // The complete list in order; the vectors are compared as a whole, so an attribute too many
    // fails just like a missing one.
    std::vector<CExtInfoRecord> expected;
  };
  // A record is its position, name, type and value. Positions count the attributes that were kept,
  // not the catalog fields: a skipped value leaves no gap, so the UPS3K has 0 and 1. The R42 shows
  // that a row without usable values gives an empty list.
  const SCase cases[] = {
      // "pwrsup" -1, "proc" 2, "sltqty" -1, "ndor" "-1", "pwrlvl" "na".
      {"NODE1U", {{0, "PROCESSORS", "integer", "2"}}},
      {"S4U",
       {{0, "PWRSUP_INCLUDED", "integer", "2"}, {1, "PROCESSORS", "integer", "4"}, {2, "SLOT_QUANTITY", "integer", "8"}}},
      {"PDU1U", {{0, "POWER_LEVEL", "string", "32A"}}},
      {"UPS3K", {{0, "PWRSUP_INCLUDED", "integer", "1"}, {1, "POWER_LEVEL", "string", "3000VA"}}},
      {"R42", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.gid);
    IComponent* component = OnFloor(c.gid);
    Parts().RegisterComponent(*component);
    const CSimpleData* part = PartOf(component->GetDataId());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetExtInfoRecords(), c.expected);
    // The counter follows the number of records kept, for example 3 for the S4U and 0 for the R42.
    EXPECT_EQ(part->GetAttributeCounter(), static_cast<int>(c.expected.size()));
  }
}

TEST_F(OptionParts, CategoriesShowTheirImagesIgnoringCase) {
  // The mixed spellings exercise the comparison without case. The empty category shares image 30
  // with "other" and "server".
  const std::pair<const char*, int> cases[] = {
      {"Hard_Drive", 10}, {"memory", 14},  {"STORAGE_DRIVE", 41}, {"processor", 38}, {"service", 39},
      {"software", 40},   {"Cable", 27},   {"other", 30},         {"server", 30},    {"", 30},
  };
  for (const auto& [category, image] : cases) {
    SCOPED_TRACE(category);
    EXPECT_EQ(CSimpleDataManager::GetIconIndex(category), image);
  }
  // Checks that adding a part sets its image from the category. The gid "-1" stands for a part
  // without a catalog row, so the image cannot come from there.
  EXPECT_EQ(Parts().AddItem(Record("HD1", "-1", "Hard_Drive"), true)->GetIconIndex(), 10);
}

TEST_F(OptionParts, ChildPartsFollowTheInternalStatusOfWhatTheComponentHolds) {
  // A card in a slot of a server on the floor: a slot that is a part of its
  // server (status 2 or 8) is looked through, one of status 1, 4 or 16 gets a
  // part of its own (each of the four), one of them holding the card's.
  struct SCase {
    int slotStatus;
    std::vector<std::string> serverChildren;
  };
  // The S2U has four slots. When slots get parts of their own, these carry the number "NOORDER" in
  // place of an orderable one.
  const std::vector<std::string> slots(4, "NOORDER");
  const SCase cases[] = {{2, {"TRA210"}}, {8, {"TRA210"}}, {1, slots}, {4, slots}, {16, slots}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.slotStatus);
    IComponent* server = OnFloor("S2U");
    IComponent* card = Mount(*server, "NIC2");
    ASSERT_NE(card, nullptr);
    // Follows the mount, so that any compartments the card brings are marked as well. The status
    // must be in place before registration, which reads it to decide whether a slot is looked
    // through.
    MarkCompartments(*server, c.slotStatus);
    Parts().RegisterComponent(*server);
    const CSimpleData* part = PartOf(server->GetDataId());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(PartNumbers(part->GetChildren()), c.serverChildren);
    const CSimpleData* cardPart = PartOf(card->GetDataId());
    ASSERT_NE(cardPart, nullptr);
    EXPECT_EQ(cardPart->GetPartNumber(), "TRA210");
    // Holds in all five cases, although the depth differs: with status 2 or 8 the card's part is a
    // direct child, otherwise it lies below the part of its slot.
    EXPECT_TRUE(part->Contains(cardPart));
    EXPECT_EQ(configuration_->DestroyComponent(server, true), 7);
    // Besides checking the deletion, this gives the next case an empty parts list to start from.
    EXPECT_TRUE(Parts().IsEmpty());
  }
}

// A cable is registered through its connection and not as a component, because its location text
// names the ends it joins. The test builds one power connection, registers it twice and compares
// the part with the cable's plug element.
TEST_F(OptionParts, ACablesPartIsPlacedAndLocatedByItsConnections) {
  IComponent* rack = AppendRack("R42");
  IComponent* pdu = Mount(*rack, "PDU1U");
  IComponent* server = Mount(*rack, "S1U");
  ASSERT_TRUE(pdu != nullptr && server != nullptr);
  auto record = SampleRoute(*db_, *pdu, "CN_PDU1U_C13_01", *server, "CN_S1U_PSU1", "CBL_PWR_C13_2M");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(configuration_->GetConnectionList().AddConnection(*record, true), 0) << LogText();
  const CConnection& connection = *configuration_->GetConnections().front();
  // The parts list knows the cable by the data id of this plug element, so the id is read from
  // here after each registration.
  IPlugElement* cable = connection.GetCableSegments().front()->GetPlugElement();

  Parts().RegisterConnection(connection);
  const CSimpleData* part = PartOf(cable->GetDataId());
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetPartNumber(), "PC1302");  // the cable's own number ("cblpn")
  EXPECT_EQ(part->GetPartDescription(), cable->GetName());
  EXPECT_EQ(part->GetComponentType(), "cable");
  EXPECT_EQ(part->GetIconIndex(), 27);
  EXPECT_EQ(part->GetStatus(), "mounted_configured");
  EXPECT_EQ(part->GetStoredLocation(), cable->GetUsageText(configuration_->GetConnectionList()));
  // An empty usage text would satisfy the comparison above without saying where the cable runs.
  EXPECT_NE(part->GetStoredLocation(), "");
  EXPECT_EQ(part->GetParentRef(), "CBL_PWR_C13_2M");
  EXPECT_TRUE(part->IsPlaced());
  EXPECT_FALSE(part->IsMountableInRack());
  EXPECT_TRUE(part->GetExtInfoRecords().empty());
  // A second export keeps the id, and one part.
  const int id = cable->GetDataId();
  Parts().RegisterConnection(connection);
  EXPECT_EQ(cable->GetDataId(), id);
  EXPECT_EQ(Roots().size(), 1u);
}

// --- From export to export -------------------------------------------------------------

TEST_F(OptionParts, TheCablesOfConnectionsTakenApartLoseTheirPartsAtTheNextExport) {
  IComponent* rack = AppendRack("R42");
  IComponent* pdu = Mount(*rack, "PDU1U");
  IComponent* small = Mount(*rack, "S1U");
  IComponent* large = Mount(*rack, "S2U");
  ASSERT_TRUE(pdu != nullptr && small != nullptr && large != nullptr);
  CConnectionList& list = configuration_->GetConnectionList();
  // Two outlets of one PDU feed two servers, so that one connection can be removed by itself and
  // the other through its server.
  for (const auto& [outlet, server, input] : {std::tuple{"CN_PDU1U_C13_01", small, "CN_S1U_PSU1"},
                                              std::tuple{"CN_PDU1U_C13_02", large, "CN_S2U_PSU1"}}) {
    auto record = SampleRoute(*db_, *pdu, outlet, *server, input, "CBL_PWR_C13_2M");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(list.AddConnection(*record, true), 0) << LogText();
  }
  // Reads the roots anew at each call, since every export replaces the parts. Cables are told from
  // components by the category text of their part.
  const auto cableParts = [this] {
    int n = 0;
    for (const CSimpleData* p : Roots()) n += p->GetComponentType() == "cable" ? 1 : 0;
    return n;
  };
  configuration_->CollectOptionParts();
  ASSERT_EQ(cableParts(), 2);
  const std::size_t withCables = Roots().size();

  // A connection taken apart, then one that goes with its server: each
  // export lists only the cables still there.
  list.DeleteConnection(list.GetConnections().front().get());
  configuration_->CollectOptionParts();
  EXPECT_EQ(cableParts(), 1);
  // Deleting the server also ends the connection plugged into it. Its cable must then be absent
  // from the next export, though nothing removed that connection directly.
  ASSERT_EQ(configuration_->DestroyComponent(large, true), status::kDone);
  configuration_->CollectOptionParts();
  EXPECT_EQ(cableParts(), 0);
  EXPECT_EQ(Roots().size(), withCables - 2);
}

TEST_F(OptionParts, ComponentsTheRulesDiscardLoseTheirPartsAtTheNextExport) {
  // A program that takes a server out of its rack and one off the floor
  // queues them for deletion; the next export must not list them.
  IComponent* rack = RackWithServers();
  IComponent* loose = OnFloor("S4U");
  configuration_->CollectOptionParts();
  const std::size_t before = Roots().size();
  IComponent* mounted = Servers(*rack).front();
  // The ids are saved as numbers because the components, and with them their ids, are gone once
  // the queue has been emptied.
  const int mountedId = mounted->GetDataId();
  const int looseId = loose->GetDataId();
  ASSERT_NE(PartOf(mountedId), nullptr);
  ASSERT_NE(PartOf(looseId), nullptr);
  // Discarding puts a component in the queue and the call after the loop deletes what is queued.
  // The export is run after both steps.
  for (IComponent* c : {mounted, loose}) configuration_->DiscardComponent(c);
  configuration_->DeleteDiscardedComponents();

  configuration_->CollectOptionParts();
  EXPECT_EQ(PartOf(mountedId), nullptr);
  EXPECT_EQ(PartOf(looseId), nullptr);
  // One part for the mounted server and one for the server from the floor. The rack and its other
  // server keep theirs.
  EXPECT_EQ(Roots().size(), before - 2);
  // What stays keeps its parts from one export to the next.
  const std::vector<int> ids = SimpleDataRegistry::Ids();
  configuration_->CollectOptionParts();
  EXPECT_EQ(SimpleDataRegistry::Ids(), ids);
}

TEST_F(OptionParts, ASecondRegistrationKeepsTheIdAndInheritsWhileTheOldPartGoes) {
  // The part a planning tool gave the server: its serial number, its
  // attributes and who included it outlive the export.
  CSimpleComponentRecord r = Record("TRS100", "S1U", "server");
  r.dataId = 40;
  r.serialNumber = "SN-0042";
  // Set by hand on the record, so that its survival shows the attributes are inherited from the
  // old part, like the serial number.
  r.extInfo = {{0, "PROCESSORS", "integer", "2"}};
  CSimpleData* imported = Parts().AddItem(r, false);
  IComponent* server = OnFloor("S1U");
  // The shared number is the whole link between the component and the part from the file.
  // Registration finds the old part by it and copies what the catalog cannot supply.
  server->SetDataId(40);

  Parts().RegisterComponent(*server);
  ASSERT_EQ(Roots().size(), 1u);
  CSimpleData* first = Roots()[0];
  // Registration builds a new part beside the old one, inherits from it and then drops the old
  // one. Pointers to a part are therefore stale after its component is registered again.
  EXPECT_NE(first, imported);
  EXPECT_EQ(server->GetDataId(), 40);
  EXPECT_EQ(SimpleDataRegistry::Find(40), first);
  EXPECT_EQ(first->GetSerialNumber(), "SN-0042");
  EXPECT_EQ(first->GetIncludedBy(), "QT");
  EXPECT_EQ(first->GetPartDescription(), "TRS100 from the planning tool");
  EXPECT_EQ(first->GetExtInfoRecords(), r.extInfo);
  // The mark belongs to a part on its way out; if the new part inherited it too, the next export
  // would treat a current part as replaced.
  EXPECT_FALSE(first->IsReplaced());

  Parts().RegisterComponent(*server);
  ASSERT_EQ(Roots().size(), 1u);
  // The serial number has now passed through two replacements, the second of them from a part the
  // program made itself.
  EXPECT_NE(Roots()[0], first);
  EXPECT_EQ(Roots()[0]->GetSerialNumber(), "SN-0042");
  EXPECT_EQ(SimpleDataRegistry::Ids(), std::vector<int>{40});
}

TEST_F(OptionParts, ExportsOfTheSameConfigurationLeaveTheSameParts) {
  IComponent* rack = RackWithServers();
  IComponent* server = OnFloor("S2U");
  ASSERT_NE(Mount(*server, "HBA2"), nullptr);
  // With status 2 the slot is looked through, so the card's part becomes a child of the server's.
  // That is why its number is missing from the list of roots below.
  MarkCompartments(*server, 2);
  IComponent* pdu = Mount(*rack, "PDU1U");
  ASSERT_NE(pdu, nullptr);
  auto record = SampleRoute(*db_, *pdu, "CN_PDU1U_C13_01", *Servers(*rack).front(), "CN_S1U_PSU1", "CBL_PWR_C13_2M");
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(configuration_->GetConnectionList().AddConnection(*record, true), 0);

  configuration_->CollectOptionParts();
  const std::vector<int> ids = SimpleDataRegistry::Ids();
  std::vector<std::string> numbers;
  for (const CSimpleData* p : Roots()) numbers.push_back(p->GetPartNumber());
  // The rack, its servers and its PDU, then the floor's server with its card,
  // then the cable.
  EXPECT_EQ(numbers, (std::vector<std::string>{"TRR42", "TRS100", "TRS200", "TRP12", "TRS200", "PC1302"}));
  // Seven ids are in use, 0 to 6: the six roots plus the card's part nested in the floor's server.
  EXPECT_EQ(Parts().GetNextItemId(), 7);
  for (int i = 0; i < 3; ++i) {
    configuration_->CollectOptionParts();
    EXPECT_EQ(SimpleDataRegistry::Ids(), ids);
    EXPECT_EQ(Roots().size(), numbers.size());
  }
  // An unchanged counter shows that the exports reused the ids. Comparing the number of parts
  // alone would not notice ids drawn and thrown away.
  EXPECT_EQ(Parts().GetNextItemId(), 7);
}

TEST_F(OptionParts, ARackOfTheSuiteGetsAFlatPartAndItsContentsTheirOwn) {
  IComponent* rack = RackWithServers();
  // Taken before registration to compare with later: making the rack's part flat must rearrange
  // parts only and leave the tree of components as it is.
  const std::vector<IComponent*> children = rack->GetObjectList();
  Suite().RegisterOptionParts(Parts());

  const CSimpleData* rackPart = PartOf(rack->GetDataId());
  ASSERT_NE(rackPart, nullptr);
  EXPECT_TRUE(rackPart->GetChildren().empty());
  EXPECT_EQ(rackPart->GetComponentType(), "rack");
  EXPECT_FALSE(rackPart->IsMountableInRack());
  const std::vector<CSimpleData*> roots = Roots();
  // The rack and its two servers. Compartments add nothing here because RackWithServers gave them
  // status 2.
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0], rackPart);
  for (IComponent* server : Servers(*rack)) {
    const CSimpleData* part = PartOf(server->GetDataId());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetParent(), nullptr) << "a root of its own";
  }
  EXPECT_EQ(rack->GetObjectList(), children) << "the rack keeps what it holds";
  EXPECT_EQ(Servers(*rack).size(), 2u);
}

TEST_F(OptionParts, AnImportedRacksServersKeepTheirPartsWhenTheRackGoesFlat) {
  // A planning tool nests the servers' parts in the rack's; the first export
  // makes them roots of their own without losing their serial numbers.
  Rules().placeImports = true;
  CSimpleComponentRecord server = Record("TRS100", "S1U", "server");
  server.serialNumber = "SN-1";
  // Renumbering gives the rack's part and the nested server's part new ids. The server made from
  // the nested part shares its id, and through it the first export finds the serial number.
  Parts().AddItem(Record("TRR42", "R42", "rack", "mounted_configured", false, {server}), true);
  Parts().PlaceRacks();
  ASSERT_EQ(Suite().GetObjectCount(), 1u);
  IComponent* rack = Suite().GetObjectList().front();
  // Possible only now, since the compartments come into being with the rack. Left at another
  // status they could get parts of their own and the count of two roots would not hold.
  MarkCompartments(*rack, 2);
  ASSERT_EQ(Servers(*rack).size(), 1u);

  configuration_->CollectOptionParts();
  const std::vector<CSimpleData*> roots = Roots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->GetPartNumber(), "TRR42");
  EXPECT_TRUE(roots[0]->GetChildren().empty());
  EXPECT_EQ(roots[1]->GetSerialNumber(), "SN-1");
  EXPECT_EQ(roots[1]->GetIncludedBy(), "QT");
  // The pointer comparison ties the second root to the placed server itself, not merely to a part
  // with the same serial number.
  EXPECT_EQ(PartOf(Servers(*rack).front()->GetDataId()), roots[1]);
}

// --- Deletion ----------------------------------------------------------------------

TEST_F(OptionParts, ADeletedComponentTakesItsPartsAndThoseOfWhatItHolds) {
  IComponent* rack = RackWithServers();
  IComponent* onFloor = OnFloor("S1U");
  configuration_->CollectOptionParts();
  // The rack, its two servers and the server on the floor.
  ASSERT_EQ(Roots().size(), 4u);
  EXPECT_EQ(configuration_->DestroyComponent(rack, true), 7);
  ASSERT_EQ(Roots().size(), 1u) << "the rack's servers' parts go with it";
  EXPECT_EQ(Roots()[0], PartOf(onFloor->GetDataId()));
  // Uses the other way of deletion, so that both DestroyComponent and DeleteComponent are shown to
  // clear the parts.
  EXPECT_EQ(configuration_->DeleteComponent(onFloor, true), 7);
  EXPECT_TRUE(Parts().IsEmpty());
  // The process-wide table is checked as well as the list, because an id left in it would still be
  // taken for later configurations.
  EXPECT_TRUE(SimpleDataRegistry::Ids().empty());
}

TEST_F(OptionParts, ADeletedPartLeavesTheImportedListOfItsComponent) {
  CSimpleData* part = Parts().AddItem(Record("SW1", "-1", "software"), true);
  IComponent* server = OnFloor("S1U");
  server->AddImportedComponent(part);
  // Added twice on purpose; the list must hold the part once, or removing it could leave a second
  // pointer behind.
  server->AddImportedComponent(part);
  EXPECT_EQ(server->GetImportedComponents(), std::vector<CSimpleData*>{part});
  EXPECT_EQ(part->GetImporter(), server);
  // The part goes first here and its component lives on. Further down the order is reversed: the
  // component goes first and the part must forget it. The link runs both ways, so either end has
  // to clear it.
  Parts().RemoveItem(part);
  EXPECT_TRUE(server->GetImportedComponents().empty());

  CSimpleData* other = Parts().AddItem(Record("SW2", "-1", "software"), true);
  server->AddImportedComponent(other);
  EXPECT_EQ(configuration_->DestroyComponent(server, true), 7);
  EXPECT_EQ(other->GetImporter(), nullptr);
}

// --- Import ----------------------------------------------------------------------------

TEST_F(OptionParts, FileIdsOrNewOnesForTheWholeTree) {
  // One record tree is added twice, first with the ids of the file and then with new ones. Both
  // copies stay in the list, so their ids can be compared side by side.
  CSimpleComponentRecord r = Record("TRS200", "S2U", "server", "unmounted", true, {Record("TRA210", "NIC2", "adapter")});
  r.dataId = 30;
  r.children[0].dataId = 31;
  r.extInfo = {{0, "PROCESSORS", "integer", "2"}};
  CSimpleData* read = Parts().AddItem(r, false);
  EXPECT_EQ(read->GetDataId(), 30);
  ASSERT_EQ(read->GetChildren().size(), 1u);
  EXPECT_EQ(read->GetChildren()[0]->GetDataId(), 31);
  EXPECT_EQ(read->GetChildren()[0]->GetParent(), read);
  EXPECT_EQ(read->GetExtInfoRecords(), r.extInfo);
  EXPECT_EQ(read->GetIncludedBy(), "QT");
  EXPECT_FALSE(read->IsPlaced());

  Parts().SetNextItemId(7);
  CSimpleData* renumbered = Parts().AddItem(r, true);
  // A parent is numbered before its children: from 7 the parent takes 7, the child 8, and the
  // counter stops at 9.
  EXPECT_EQ(renumbered->GetDataId(), 7);
  EXPECT_EQ(renumbered->GetChildren()[0]->GetDataId(), 8);
  EXPECT_EQ(Parts().GetNextItemId(), 9);
  EXPECT_EQ(SimpleDataRegistry::Ids(), (std::vector<int>{7, 8, 30, 31}));
}

TEST_F(OptionParts, PartsNestedTooDeepAreLeftOutWithALogEntry) {
  CSimpleComponentRecord r = Record("LEAF", "-1", "other");
  // Each pass wraps the tree in one more parent. With the limit of 128 there are 133 passes,
  // giving 134 levels including the leaf, of which the innermost six are to be left out.
  for (int i = 0; i < CSimpleDataManager::kMaxItemDepth + 5; ++i) r = Record("P", "-1", "other", "unmounted", false, {r});
  CSimpleData* read = Parts().AddItem(r, true);
  int depth = 0;
  // Follows the first child of each level, which reaches the full depth because each record in
  // this tree has at most one child.
  for (const CSimpleData* p = read; p != nullptr; p = p->GetChildren().empty() ? nullptr : p->GetChildren()[0].get())
    ++depth;
  EXPECT_EQ(depth, CSimpleDataManager::kMaxItemDepth);
  EXPECT_TRUE(Logged(CLogFile::kError, "CSimpleDataManager::AddItem the parts below P nest deeper than 128; left out")) << LogText();
}

TEST_F(OptionParts, AnImportedTreeBecomesComponentsThroughTheImportAndFloorRules) {
  Rules().placeImports = true;
  CSimpleComponentRecord software = Record("OS-1", "-1", "software", "mounted_configured", false);
  // Four children for four outcomes: a server that can be placed, a compartment the rack already
  // brings, a gid the catalog lacks, and software without a row. The lower-case "noorder" shows
  // that this number is recognised without regard to case.
  Parts().AddItem(Record("TRR42", "R42", "rack", "mounted_configured", false,
                         {Record("TRS100", "S1U", "server"), Record("noorder", "R42_EIA", "compartment"),
                          Record("TRX999", "X999", "server"), software}),
                  true);
  // Written in capitals; the server still has to reach the floor, so the status is compared
  // without regard to case.
  Parts().AddItem(Record("TRS200", "S2U", "server", "UNMOUNTED"), true);
  Parts().AddItem(Record("SVC-1", "-1", "service", "unmounted", true), true);
  Parts().AddItem(Record("TRA210", "NIC2", "adapter", "unmounted", false), true);
  Parts().AddItem(Record("TRR25", "R25", "rack", "unmounted", false), true);

  // Racks go first and bring their nested parts with them; what remains unmounted at the top level
  // is then offered to the floor.
  Parts().PlaceRacks();
  Parts().PlaceUnmountedItems();

  // The rack with its server; the part the catalog lacks and the software
  // stay parts imported with the rack; the compartment came with the rack.
  ASSERT_EQ(Suite().GetObjectCount(), 1u);
  IComponent* rack = Suite().GetObjectList().front();
  EXPECT_EQ(rack->GetCatalogGid(), "R42");
  ASSERT_EQ(Servers(*rack).size(), 1u);
  EXPECT_EQ(Servers(*rack).front()->GetCatalogGid(), "S1U");
  CSimpleData* rackPart = PartOf(rack->GetDataId());
  ASSERT_NE(rackPart, nullptr);
  EXPECT_TRUE(rackPart->IsPlaced());
  // Three of the four children are left: the compartment's part is dropped, while the placed
  // server keeps its part here until an export makes it a root.
  EXPECT_EQ(PartNumbers(rackPart->GetChildren()), (std::vector<std::string>{"TRS100", "TRX999", "OS-1"}));
  std::vector<std::string> imported;
  for (const CSimpleData* p : rack->GetImportedComponents()) imported.push_back(p->GetPartNumber());
  EXPECT_EQ(imported, (std::vector<std::string>{"TRX999", "OS-1"}));
  EXPECT_TRUE(Logged(CLogFile::kWarning,
                     "CSimpleData::CreateComponent the catalog has no component GID[X999] for the part TRX999"))
      << LogText();
  // The unmounted server on the floor; the card and the unmounted rack are
  // neither placed nor loose.
  ASSERT_EQ(Floor().GetObjectCount(), 1u);
  EXPECT_EQ(Floor().GetObjectList().front()->GetCatalogGid(), "S2U");
  std::vector<std::string> loose;
  for (const CSimpleData* p : Parts().GetLooseItems()) loose.push_back(p->GetPartNumber());
  // The search for loose parts goes below the roots: OS-1 is nested in the rack's part, SVC-1 is a
  // root. TRX999 is not listed, although it became no component either.
  EXPECT_EQ(loose, (std::vector<std::string>{"OS-1", "SVC-1"}));
  // The whole sequence is compared. RunImport appears once although the rack has four children,
  // and RunFloorRules once, for the one server that goes to the floor.
  EXPECT_EQ(engines_.log, (CCallLog{"RunImportDeletion", "RunImportDeletion", "RunImport", "RunImportDeletion",
                                    "RunFloorRules"}));

  // Placed parts are not made again.
  engines_.log.clear();
  Parts().PlaceRacks();
  Parts().PlaceUnmountedItems();
  EXPECT_EQ(Suite().GetObjectCount(), 1u);
  EXPECT_EQ(Floor().GetObjectCount(), 1u);
  EXPECT_EQ(Parts().GetLooseItems().size(), 2u);
  // An empty log proves that the second run did not even ask the rules about parts already placed.
  EXPECT_TRUE(engines_.log.empty());
}

TEST_F(OptionParts, AChildTheImportRulesDoNotPlaceStaysAPartOfItsParent) {
  // The rule double is steered by two values: whether it places the component, and a fixed answer
  // that overrides its own when one is given.
  struct SCase {
    const char* label;
    bool place;
    std::optional<int> answer;
    int result;
  };
  // In the third case the rules report success without placing the card. The result is then
  // kDoesNotFit, so a caller cannot mistake a card that sits nowhere for a mounted one.
  const SCase cases[] = {
      {"placed", true, std::nullopt, 7},
      {"refused", true, 8, 8},
      {"done, but placed nowhere", false, std::nullopt, status::kDoesNotFit},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    Rules().placeImports = c.place;
    Rules().answer = c.answer;
    CSimpleData* parent = Parts().AddItem(Record("TRS200", "S2U", "server", "unmounted", true,
                                                 {Record("TRA210", "NIC2", "adapter")}), true);
    IComponent* server = parent->CreateComponent();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(Floor().AddChild(server), status::kDone);
    CSimpleData* child = parent->GetChildren().front().get();
    EXPECT_EQ(Parts().ImportChild(*child, *server), c.result);
    std::vector<IComponent*> below;
    server->CollectDescendants(below, -1, -1);
    // Searches the tree itself, so the outcome is judged by where the card is and not by the
    // result code alone.
    const bool cardPlaced = std::any_of(below.begin(), below.end(), [](IComponent* x) { return x->IsA("BOARD_ITEM", false); });
    EXPECT_EQ(cardPlaced, c.result == 7);
    EXPECT_EQ(child->IsPlaced(), c.result == 7);
    // The registry counts the live components. The list holds what is below the server and the 1
    // is the server itself, so a refused card that was not deleted would make the count too high.
    EXPECT_EQ(ComponentRegistry::Size(), below.size() + 1) << "no component left without an owner";
    EXPECT_EQ(configuration_->DestroyComponent(server, true), 7);
  }
  EXPECT_TRUE(LoggedPart(CLogFile::kWarning, "CSimpleDataManager::ImportChild the import rules placed")) << LogText();
  // A child that was not placed goes with its parent's part, so even the refused cases leave
  // nothing in the list.
  EXPECT_TRUE(Parts().IsEmpty());
}

TEST_F(OptionParts, AChildWithoutACatalogRowAnswers0x1000000d) {
  CSimpleData* parent =
      Parts().AddItem(Record("TRS200", "S2U", "server", "unmounted", true, {Record("TRX1", "-1", "memory")}), true);
  IComponent* server = parent->CreateComponent();
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  // There is nothing to create and hence nothing to ask the rules. A separate code keeps this
  // apart from a refusal, which passes on the answer of the rules.
  EXPECT_EQ(Parts().ImportChild(*parent->GetChildren().front(), *server), status::kOptionWithoutRow);
  EXPECT_EQ(parent->CreateComponent(), nullptr) << "a placed part makes no second component";
}

TEST_F(OptionParts, ComponentsTheFloorOrTheSuiteCannotTakeGoAgain) {
  Rules().answer = 8;  // the floor rules refuse
  Parts().AddItem(Record("TRS200", "S2U", "server", "unmounted", true), true);
  // The category says rack and sends the part to PlaceRacks, but the row makes a server. The kind
  // of the component made decides, so the suite does not receive it.
  Parts().AddItem(Record("TRR42", "S1U", "rack"), true);  // a rack's part naming a server
  Parts().PlaceRacks();
  Parts().PlaceUnmountedItems();
  EXPECT_TRUE(configuration_->IsEmpty());
  // Being absent from the suite and the floor is not enough: the components made for the attempt
  // must be deleted too, and the registry would still count them otherwise.
  EXPECT_EQ(ComponentRegistry::Size(), 0u);
  for (const CSimpleData* p : Roots()) EXPECT_FALSE(p->IsPlaced()) << p->GetPartNumber();
  EXPECT_TRUE(Logged(CLogFile::kWarning,
                     "CSimpleDataManager::PlaceUnmountedItems the floor did not take the part TRS200 (result 8)"))
      << LogText();
  EXPECT_TRUE(
      Logged(CLogFile::kWarning, "CSimpleDataManager::PlaceRacks the part TRR42 of category rack names no rack GID[S1U]"))
      << LogText();
}

// --- Locations and the imported test --------------------------------------------------

TEST_F(OptionParts, ALocationIsRefreshedFromTheComponentThatHoldsThePart) {
  CSimpleComponentRecord disk = Record("HD-1", "-1", "hard_drive");
  disk.location = "somewhere";
  CSimpleComponentRecord kit = Record("KIT-1", "-1", "other", "mounted_configured", false, {disk});
  kit.location = "elsewhere";
  CSimpleData* part = Parts().AddItem(kit, true);
  CSimpleData* nested = part->GetChildren().front().get();
  // With no component to ask, the text from the file is the answer.
  EXPECT_EQ(part->GetLocation(), "elsewhere") << "no component holds it";

  IComponent* rack = AppendRack("R42");
  IComponent* server = Mount(*rack, "S1U");
  ASSERT_NE(server, nullptr);
  // Only the outer part is linked to the server. The nested disk has to find the holder through
  // its parent, which the second comparison below checks.
  server->AddImportedComponent(part);
  EXPECT_EQ(part->GetLocation(), server->GetLocation());
  EXPECT_EQ(nested->GetLocation(), server->GetLocation());
  // The refreshed text also replaces "elsewhere" in the part itself, so the stored location no
  // longer differs from the computed one.
  EXPECT_EQ(part->GetStoredLocation(), server->GetLocation());
}

TEST_F(OptionParts, OnlyAPartIncludedByAnotherToolMakesItsComponentImported) {
  IComponent* server = OnFloor("S2U");
  IComponent* card = Mount(*server, "NIC2");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(CConfigurationHelper::IsImportedItem(server)) << "no part";
  Parts().RegisterComponent(*server);
  // Having a part is not enough to count as imported: this one carries the program's mark "VJ".
  EXPECT_FALSE(CConfigurationHelper::IsImportedItem(server)) << "the program's own part";
  CSimpleComponentRecord r = Record("TRS200", "S2U", "server");
  r.dataId = 77;
  Parts().AddItem(r, false);
  // Moves the server from its own part to the one marked "QT". Nothing else about the component
  // changes, so the answer depends on the part its id leads to.
  server->SetDataId(77);
  EXPECT_TRUE(CConfigurationHelper::IsImportedItem(server));
  EXPECT_TRUE(CConfigurationHelper::IsImportedItem(card)) << "a card answers for its mother board";
}

TEST_F(OptionParts, APartImportedIntoTheComponentItStandsForIsLeftOut) {
  // A file that lists a component's own part among its imported ones: the
  // copy would nest the part in itself, export after export.
  CSimpleData* own = Parts().AddItem(Record("TRS100", "S1U", "server"), true);
  IComponent* server = OnFloor("S1U");
  // Makes the part the server's own by id, and the next line lists the same part among its
  // imported ones. Together they form the circle the test is about.
  server->SetDataId(own->GetDataId());
  server->AddImportedComponent(own);
  // Repeated, because a part nested in itself would grow by a level at each registration; one pass
  // would show just the first of them.
  for (int i = 0; i < 3; ++i) Parts().RegisterComponent(*server);
  ASSERT_EQ(Roots().size(), 1u);
  EXPECT_TRUE(Roots()[0]->GetChildren().empty());
  // The entry is removed from the component's list as well as skipped, so it does not come up
  // again at the next export.
  EXPECT_TRUE(server->GetImportedComponents().empty());
  // The number 0 in the message is the part's id, the first one drawn from a counter that starts
  // at 0.
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CSimpleDataManager::RegisterComponent the part 0 imported with " +
                                              server->GetDescription() + " holds its own part; left out"))
      << LogText();
}

}  // namespace
}  // namespace modeltest
