// The two areas of a configuration: the suite's rack row (widths, offsets,
// positions and letters, insertion at the head, the rack preferences from the
// first rack), the selected rack, the floor's row layout and its limit, hit
// tests, the copies of another area, the workspace-report lines, drawing with
// the rack letters and the selection frame, and the placement of dropped
// objects through the rules.
#include <gtest/gtest.h>

#include "catalog/catalog_fixture.h"
#include "configuration_fixture.h"
#include "foundation/draw_context.h"
#include "foundation/report_records.h"
#include "foundation/status_codes.h"
#include "model/floor_area.h"
#include "model/suite_area.h"

namespace modeltest {
namespace {

using CSuiteRow = CConfigurationFixture;

// Follows three appended racks through one layout. The row grows leftwards from a fixed right edge
// at 1361, and the offset is the running sum of the rack widths, negated, so it describes a rack's
// left edge. The letters follow the order of adding, which makes A the rightmost rack.
TEST_F(CSuiteRow, RacksStandSideBySideFromTheRight) {
  struct Expected {
    const char* gid;
    int width;
    float offset;
    const char* label;
    int left;
    int right;
  };
  // Width and offset describe the same extent in two scales: 81 goes with 600.075 and 108 with
  // 800.1, about 7.408 per unit. For rack C the offset is -(1200.15 + 800.1) = -2000.25 and the
  // left edge is 1199 - 108 = 1091.
  const Expected racks[] = {
      {"R42", 81, -600.075f, "A", 1280, 1361},
      {"R42", 81, -1200.15f, "B", 1199, 1280},
      {"R42E", 108, -2000.25f, "C", 1091, 1199},
  };
  std::vector<IComponent*> made;
  for (const auto& r : racks) made.push_back(AppendRack(r.gid));
  ASSERT_EQ(Suite().GetObjectList(), made);
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Names the rack in the failure output, since the checks below run once for each table row.
    SCOPED_TRACE(racks[i].label);
    const IComponent& rack = *made[i];
    EXPECT_EQ(rack.GetRect().Width(), racks[i].width);
    EXPECT_FLOAT_EQ(rack.GetOffsetW(), racks[i].offset);
    EXPECT_EQ(rack.GetName(), racks[i].label);
    EXPECT_EQ(rack.GetRect().left, racks[i].left);
    EXPECT_EQ(rack.GetRect().right, racks[i].right);
    EXPECT_EQ(rack.GetRect().bottom, 360);  // the layout origin: 400 - 40
    EXPECT_EQ(rack.GetParent(), &Suite());
  }
}

// Inserting at the head changes more than the new rack: it takes letter A and the right edge, and
// the racks already standing move one letter on and shift left by its width. The test therefore
// checks the whole row and not just the newcomer.
TEST_F(CSuiteRow, InsertFirstRelabelsTheRow) {
  IComponent* a = AppendRack("R42");
  IComponent* b = AppendRack("R42E");
  IComponent* c = AppendRack("R42");
  IComponent* first = New("R25");
  ASSERT_EQ(Suite().InsertChild(first, {}), 0);
  EXPECT_EQ(Suite().GetObjectList(), (std::vector<IComponent*>{first, a, b, c}));
  const char* labels[] = {"A", "B", "C", "D"};
  // The row still starts at the right edge where a lone first rack would stand. From here the
  // expected edge is carried along from rack to rack, so no widths need to be known.
  int right = 1361;
  for (std::size_t i = 0; i < 4; ++i) {
    const IComponent& rack = *Suite().GetObjectList()[i];
    EXPECT_EQ(rack.GetName(), labels[i]);
    EXPECT_EQ(rack.GetRect().right, right) << labels[i];  // each touches the one on its right
    right = rack.GetRect().left;
  }
}

// Appending lays out the whole row, not just the new rack. After A is destroyed, B has to close
// the gap on the right and become A before the new rack can stand to its left as B.
TEST_F(CSuiteRow, AppendAfterARemovalStandsTheWholeRowAgain) {
  IComponent* a = AppendRack("R42");
  IComponent* b = AppendRack("R42E");
  // A copy of the rectangle, because the rack it came from is destroyed on the next line while its
  // right edge is still needed as the expected value.
  const model::CRect first = a->GetRect();
  configuration_->DestroyComponent(a, true);
  IComponent* c = AppendRack("R42");
  EXPECT_EQ(b->GetName(), "A");
  EXPECT_EQ(b->GetRect().right, first.right);
  EXPECT_EQ(c->GetName(), "B");
  EXPECT_EQ(c->GetRect().right, b->GetRect().left);
}

// The label is the code point 64 + n, encoded as UTF-8. The cases cover each encoded length up to
// three bytes: n = 62 gives 126, a single byte; n = 100 gives 164, or C2 A4; n = 1984 gives 2048,
// the first code point that needs three bytes, E0 A0 80.
TEST(SuiteRackLabels, TheCharacterOfCode64PlusNInUtf8) {
  // Past 'Z' the codes leave ASCII: a label must stay one whole character, or
  // every location text that holds it is no text at all.
  struct Case {
    int n;
    const char* label;
  };
  const Case cases[] = {
      {1, "A"}, {3, "C"}, {26, "Z"}, {27, "["}, {62, "~"}, {100, "\xC2\xA4"}, {128, "\xC3\x80"}, {1984, "\xE0\xA0\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(CSuiteArea::GetRackLabel(c.n), c.label) << c.n;
}

// Covers what the suite refuses, what it accepts as a child, and the separate list of appended
// objects. A refusal must leave the object without a parent and the suite unchanged, so that the
// caller still owns what it offered.
TEST_F(CSuiteRow, TakesRacksAndSuiteOptionsOnly) {
  // Held by a unique_ptr because both calls refuse it: ownership never passes to the suite, and
  // the test has to free it.
  std::unique_ptr<IComponent> server = Make("S1U");
  EXPECT_EQ(Suite().AddChild(server.get()), status::kNotTaken);
  EXPECT_EQ(Suite().InsertChild(server.get(), {}), status::kNotTaken);
  EXPECT_EQ(server->GetParent(), nullptr);
  EXPECT_TRUE(Suite().IsEmpty());

  IComponent* rack = AppendRack("R42");
  EXPECT_EQ(Suite().AddChild(rack), status::kNotTaken);  // already held: never twice
  EXPECT_EQ(Suite().GetObjectCount(), 1u);

  // A suite option joins the appended objects: named after the suite, not laid
  // out, collected only by CollectAll.
  std::unique_ptr<IComponent> option = Make("S1U");
  // A name set beforehand shows that appending overwrites it. The suite's own name is empty, so
  // the option ends up with an empty name.
  option->SetName("kept?");
  IComponent* raw = option.release();
  Suite().AppendObject(raw);
  EXPECT_EQ(raw->GetParent(), &Suite());
  EXPECT_EQ(raw->GetName(), "");
  EXPECT_EQ(Suite().GetAppendedList(), std::vector<IComponent*>{raw});
  std::vector<IComponent*> all;
  Suite().CollectAll(all, -1, -1);
  // Appended objects come after the racks and their contents, so the option is the last entry
  // collected.
  EXPECT_EQ(all.back(), raw);
  std::vector<IComponent*> descendants;
  Suite().CollectDescendants(descendants, -1, -1);
  EXPECT_EQ(std::count(descendants.begin(), descendants.end(), raw), 0);
  // RemoveChild detaches the object without deleting it. Ownership returns to the test, which is
  // why the delete below is needed.
  Suite().RemoveChild(raw);  // found among the appended
  EXPECT_TRUE(Suite().GetAppendedList().empty());
  delete raw;
}

// Adding a rack to an empty suite copies its catalog values into the document's rack preferences;
// later racks leave them alone. The bay count serves as the marker throughout: it is set to 4 by
// hand, and a return to 3 shows that the catalog values were applied again.
TEST_F(CSuiteRow, FirstRackGivesTheRackPreferences) {
  CRackPreferences& prefs = doc_.rackPreferences;
  AppendRack("R42E");
  EXPECT_EQ(prefs.GetRackType(), "TR-R42E");
  EXPECT_EQ(prefs.GetSequenceMode(), 2);
  EXPECT_TRUE(prefs.IsSequenceModeEnabled());
  EXPECT_EQ(prefs.GetMeasureUnit(), 'm');
  EXPECT_EQ(prefs.GetStoredDistanceRacks(), 800.0f);
  EXPECT_EQ(prefs.GetStoredDistanceFloor(), 500.0f);
  EXPECT_EQ(prefs.GetMaxBays(), 7);
  EXPECT_EQ(prefs.GetBays(), 3);

  prefs.SetBays(4);
  AppendRack("R25");  // not the first: nothing changes
  EXPECT_EQ(prefs.GetRackType(), "TR-R42E");
  EXPECT_EQ(prefs.GetBays(), 4);

  Suite().ApplyFirstRackSettings();  // always, even for the same rack type
  EXPECT_EQ(prefs.GetBays(), 3);

  // The same rack type again into an empty suite keeps what the user chose.
  prefs.SetBays(4);
  // With false the settings are skipped when the stored rack type already matches, here TR-R42E,
  // so the 4 survives. ApplyFirstRackSettings above had no such check and put back the 3.
  Suite().ApplyRackSettings(*db_->GetTBase("R42E"), false);
  EXPECT_EQ(prefs.GetBays(), 4);

  // A rack type without a sequence mode and without a cable channel.
  Suite().ApplyRackSettings(*db_->GetTBase("R25"), false);
  // The type differs this time, so false does not hold the values back. With the sequence mode
  // disabled the stored mode is 1 rather than 0, and a missing cable channel is stored as a floor
  // distance of -1.
  EXPECT_EQ(prefs.GetRackType(), "TR-R25");
  EXPECT_FALSE(prefs.IsSequenceModeEnabled());
  EXPECT_EQ(prefs.GetSequenceMode(), 1);
  EXPECT_EQ(prefs.GetStoredDistanceFloor(), -1.0f);
  EXPECT_EQ(prefs.GetMaxBays(), 1);
}

// Without a first rack there is no catalog row to read, so the call must return without touching
// the preferences, not reset them to defaults.
TEST_F(CSuiteRow, ApplyFirstRackSettingsOfAnEmptySuiteChangesNothing) {
  const auto before = doc_.rackPreferences.GetEdited();
  Suite().ApplyFirstRackSettings();
  EXPECT_EQ(doc_.rackPreferences.GetEdited(), before);
  EXPECT_EQ(doc_.rackPreferences.GetRackType(), "");
}

// Tells apart two answers of the suite: the selected rack, which follows the current object and
// becomes null with it, and the remembered rack, which outlives the selection but not the rack's
// removal.
TEST_F(CSuiteRow, SelectedRackIsRememberedWhileItStaysInTheSuite) {
  EXPECT_EQ(Suite().GetSelectedRack(), nullptr);  // nothing selected, nothing remembered
  IComponent* a = AppendRack("R42");
  IComponent* b = AppendRack("R42");
  b->Select();
  EXPECT_EQ(Suite().GetSelectedRack(), b);
  EXPECT_EQ(Suite().GetRememberedRack(), b);

  // A component inside rack A: its rack is found through the parents.
  const std::vector<IComponent*> inside = a->GetObjectList();
  ASSERT_FALSE(inside.empty());
  inside.front()->Select();
  EXPECT_EQ(Suite().GetSelectedRack(), a);

  // The selection gone, the remembered rack stays ...
  Suite().SelectObject(nullptr);  // the suite keeps its current object on null
  EXPECT_EQ(Suite().GetCurrentObject(), inside.front());
  // Since null does not clear the suite's current object, the component itself has to be destroyed
  // to end the selection. The selected rack is then null: it does not fall back on the remembered
  // one.
  configuration_->DestroyComponent(inside.front(), true);
  EXPECT_EQ(Suite().GetCurrentObject(), nullptr);
  EXPECT_EQ(Suite().GetSelectedRack(), nullptr);
  EXPECT_EQ(Suite().GetRememberedRack(), a);
  // ... until the rack leaves the suite.
  configuration_->DestroyComponent(a, true);
  EXPECT_EQ(Suite().GetRememberedRack(), nullptr);
}

using CFloorLayout = CConfigurationFixture;

// Objects fill a row from right to left with gaps of 10, standing on a common bottom line. When
// the next one would pass the left edge, a new row starts above. The expected rectangles are given
// as left, top, right, bottom.
TEST_F(CFloorLayout, RowsFromTheBottomRightUpwards) {
  struct Expected {
    int width;
    int height;
    model::CRect rect;
  };
  // The first object ends at 470 - 10 = 460 and starts at 360; the second ends at 360 - 10 = 350.
  // The third needs a new row, whose bottom is 210 - 10 = 200, measured from the top of the
  // 80-high object. The fourth still fits beside it: it ends at 160 - 10 = 150 and starts at 100.
  const Expected objects[] = {
      {100, 50, {360, 240, 460, 290}},
      {100, 80, {250, 210, 350, 290}},
      {300, 40, {160, 160, 460, 200}},  // 250 - 310 < 0: a new row 10 above the tallest
      {50, 120, {100, 80, 150, 200}},
  };
  Floor().SetLayoutRect(0, 0, 500, 300);
  // The origin lies 30 inside the right edge and 10 above the bottom: 500 - 30 and 300 - 10.
  EXPECT_EQ(Floor().GetLayoutOrigin(), (model::CPoint{470, 290}));
  std::vector<IComponent*> placed;
  for (const auto& o : objects) {
    IComponent* c = New("S1U");
    // The size must be set before the object is added, because the layout keeps the width and
    // height and changes only the position.
    c->SetRect(0, 0, o.width, o.height);
    ASSERT_EQ(Floor().AddChild(c), status::kDone);
    placed.push_back(c);
  }
  for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->GetRect(), objects[i].rect) << i;

  // Every pass starts anew in the first row: a second layout gives the same.
  Floor().SetLayoutRect(0, 0, 500, 300);
  Floor().ArrangeObjects();
  for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i]->GetRect(), objects[i].rect) << i;
}

// The limit is 1025 objects: the loop fills the floor exactly, and the next object gets its own
// status code. It is refused before anything is attached, so it has no parent and stays with its
// unique_ptr.
TEST_F(CFloorLayout, RefusesThe1026thObject) {
  Floor().SetLayoutRect(0, 0, 800, 600);
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(Floor().AddChild(New("S1U")), status::kDone) << i;
  std::unique_ptr<IComponent> last = Make("S1U");
  EXPECT_EQ(Floor().AddChild(last.get()), status::kFloorFull);
  EXPECT_EQ(last->GetParent(), nullptr);
  EXPECT_EQ(Floor().GetObjectCount(), 1025u);
}

// An object that already has a parent is refused, not moved. To bring a rack from the suite to the
// floor, a caller must detach it first; otherwise two areas would hold the same pointer.
TEST_F(CFloorLayout, RefusesAnObjectHeldElsewhere) {
  IComponent* rack = AppendRack("R42");
  EXPECT_EQ(Floor().AddChild(rack), status::kDoesNotFit);
  EXPECT_EQ(rack->GetParent(), &Suite());
  EXPECT_TRUE(Floor().IsEmpty());
}

TEST_F(CFloorLayout, WorkspaceReportLines) {
  IComponent* server = New("S2U");
  IComponent* storage = New("S1U");
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  ASSERT_EQ(Floor().AddChild(storage), status::kDone);
  std::vector<IComponent*> expected;
  // The report has one line for each component this collection returns. That can be more than the
  // two objects added, because parts inside them count too, hence the minimum of two below instead
  // of an exact number.
  Floor().CollectDescendantsAll(expected, 7, 29);
  DLIST<_MK_ITEMWRK> lines;
  EXPECT_EQ(Floor().AddFloorItems(lines), 0);
  ASSERT_EQ(lines.GetCount(), expected.size());
  ASSERT_GE(lines.GetCount(), 2u);
  // The server was added first, so it heads the report, and its line carries the component's own
  // part number and description.
  EXPECT_EQ(lines.GetAt(0).partNumber, server->GetPartNumber());
  EXPECT_EQ(lines.GetAt(0).description, server->GetDescription());
  for (std::uint32_t i = 0; i < lines.GetCount(); ++i) EXPECT_EQ(lines.GetAt(i).status, "New");
}

using CAreas = CConfigurationFixture;

TEST_F(CAreas, KindsAndFixedAnswers) {
  EXPECT_TRUE(Suite().IsA("SUITE", true));
  EXPECT_FALSE(Suite().IsA("FLOOR", false));
  EXPECT_TRUE(Floor().IsA("FLOOR", false));
  EXPECT_FALSE(Floor().IsA("COMPONENT", true));
  EXPECT_EQ(Suite().GetTooltipText(nullptr), "Suite");
  EXPECT_EQ(Floor().GetTooltipText(nullptr), "Floor");
  EXPECT_EQ(Suite().GetName(), "");
  EXPECT_EQ(Floor().GetName(), "Floor");
  EXPECT_EQ(Suite().GetImageIndex(), 23);
  EXPECT_EQ(Floor().GetImageIndex(), 25);
  EXPECT_EQ(Suite().GetStatusInt(), 2);
  EXPECT_EQ(Suite().GetZoom(), 10);
  EXPECT_EQ(Suite().GetLocation(), "");
  EXPECT_EQ(Suite().GetConfiguration(), configuration_.get());
  EXPECT_EQ(Floor().GetServices(), &configuration_->GetServices());
  auto sameSuite = Suite().CreateSame();
  EXPECT_TRUE(sameSuite->IsA("SUITE", false));
  // CreateSame yields an area of the same kind that is not attached to any configuration, unlike
  // CopyContentsFrom, which takes the configuration over.
  EXPECT_EQ(sameSuite->GetConfiguration(), nullptr);
  EXPECT_TRUE(Floor().CreateSame()->IsA("FLOOR", false));
}

// Two levels of selection are at work: each area has its own current object, and the configuration
// has one current area. Selecting a component sets both, but leaves the other area's current
// object as it was.
TEST_F(CAreas, SelectionKeepsTheCurrentArea) {
  IComponent* rack = AppendRack("R42");
  IComponent* server = New("S1U");
  ASSERT_EQ(Floor().AddChild(server), status::kDone);

  server->Select();
  EXPECT_EQ(configuration_->GetCurrentArea(), &Floor());
  EXPECT_EQ(configuration_->GetCurrentObject(), server);
  rack->Select();
  EXPECT_EQ(configuration_->GetCurrentArea(), &Suite());
  EXPECT_EQ(Floor().GetCurrentObject(), server);  // each area keeps its own

  Floor().SelectObject(nullptr);  // the floor clears on null
  EXPECT_EQ(Floor().GetCurrentObject(), nullptr);
  // Clearing the floor's object still counts as selecting the floor, so the current area moves
  // away from the suite.
  EXPECT_EQ(configuration_->GetCurrentArea(), &Floor());

  Suite().Select();  // not empty: keeps its object
  EXPECT_EQ(Suite().GetCurrentObject(), rack);
  configuration_->DestroyComponent(rack, true);
  // Makes the floor current again first; otherwise the final check could not show that selecting
  // an empty suite makes it the current area.
  server->Select();
  Suite().Select();  // empty now
  EXPECT_EQ(Suite().GetCurrentObject(), nullptr);
  EXPECT_EQ(configuration_->GetCurrentArea(), &Suite());
}

// A point that hits no object yields the area itself, never null. The configuration's version
// takes a flag that chooses the area to search: true for the suite, false for the floor.
TEST_F(CAreas, ObjectFromPoint) {
  IComponent* rack = AppendRack("R42");
  const model::CRect r = rack->GetRect();
  EXPECT_EQ(Suite().ObjectFromPoint(10, 10), &Suite());  // an empty spot: the area
  // Three units inside the rack's lower left corner. A part mounted in the rack may cover that
  // spot, so the check below accepts the rack itself or something that has it as an ancestor.
  CVisualObject* hit = Suite().ObjectFromPoint(r.left + 3, r.bottom - 3);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit == rack || hit->FindAncestor("RACK") == rack);
  EXPECT_EQ(configuration_->ObjectFromPoint(r.left + 3, r.bottom - 3, true), hit);
  EXPECT_EQ(configuration_->ObjectFromPoint(r.left + 3, r.bottom - 3, false), &Floor());
  EXPECT_TRUE(Suite().HitTest({r.left + 3, r.bottom - 3}));
  // HitTest is stricter than ObjectFromPoint: at the same point the floor answers false here,
  // although ObjectFromPoint has just returned the floor as its fallback.
  EXPECT_FALSE(Floor().HitTest({r.left + 3, r.bottom - 3}));
}

// Copying creates new components and passes them through the target area's own acceptance rules.
// The result therefore depends on the kind of target, and an object the target refuses is left out
// without stopping the rest.
TEST_F(CAreas, CopyOfAnotherArea) {
  IComponent* server = New("S2U");
  ASSERT_EQ(Floor().AddChild(server), status::kDone);
  IComponent* rack = New("R42");
  ASSERT_EQ(Floor().AddChild(rack), status::kDone);

  // Onto another floor: everything; onto a suite: the rack only, the server
  // refused upright and turned, and dropped.
  CFloorArea floorCopy;
  floorCopy.CopyContentsFrom(Floor());
  EXPECT_EQ(floorCopy.GetConfiguration(), configuration_.get());
  ASSERT_EQ(floorCopy.GetObjectCount(), 2u);
  EXPECT_EQ(floorCopy.GetObjectList()[0]->GetCatalogGid(), "S2U");
  // The copy has the same catalog id but is a different object, so source and copy can be
  // destroyed independently.
  EXPECT_NE(floorCopy.GetObjectList()[0], server);
  CSuiteArea suiteCopy;
  suiteCopy.CopyContentsFrom(Floor());
  ASSERT_EQ(suiteCopy.GetObjectCount(), 1u);
  EXPECT_EQ(suiteCopy.GetObjectList()[0]->GetCatalogGid(), "R42");
  // The copied rack gets its letter from the suite's row layout; it is the first rack there,
  // although it was the second object on the floor.
  EXPECT_EQ(suiteCopy.GetObjectList()[0]->GetName(), "A");
}

TEST_F(CAreas, DrawsRackLettersAndTheSelection) {
  IComponent* a = AppendRack("R42");
  AppendRack("R42");
  a->Select();
  foundation::CRecordingDrawContext dc(1500, 500);
  // The pair 100, 20 is the scroll position and is subtracted from each coordinate. Rack A spans
  // 1280 to 1361 with its bottom at 360, so it is drawn from 1180 to 1261 with its bottom at 340.
  Suite().DrawSuite(dc, 100, 20, nullptr);
  ASSERT_EQ(dc.texts().size(), 2u);
  const model::CRect r = a->GetRect();
  EXPECT_EQ(dc.texts()[0].text, "A");
  // The letter sits in a strip as wide as the rack, from 5 to 25 below its bottom edge: 345 to 365
  // after scrolling.
  EXPECT_EQ(dc.texts()[0].rect, (foundation::DrawRect{r.left - 100, r.bottom - 20 + 5, r.right - 100, r.bottom - 20 + 25}));
  EXPECT_EQ(dc.texts()[0].align, foundation::TextAlign::kCentre);
  EXPECT_EQ(dc.texts()[1].text, "B");
  // The selected rack is framed in red, last.
  ASSERT_FALSE(dc.frames().empty());
  EXPECT_EQ(dc.frames().back().colour, 0xFF0000u);
  EXPECT_EQ(dc.frames().back().rect,
            (foundation::DrawRect{r.left - 100, r.top - 20, r.right - 100, r.bottom - 20}));

  // On a printer no letters; outside the current area no frame; the zoom is
  // the area's.
  foundation::CRecordingDrawContext printer(1500, 500);
  printer.SetPrinting(true);
  // Rack A remains the suite's own current object. It loses its frame because the configuration's
  // current area is now the floor.
  Floor().Select();
  Suite().SetZoom(5);
  Suite().DrawSuite(printer, 0, 0, nullptr);
  EXPECT_TRUE(printer.texts().empty());
  for (const auto& f : printer.frames()) EXPECT_NE(f.colour, 0xFF0000u);
  // Guards the two checks above: they would also pass if nothing had been drawn at all.
  ASSERT_FALSE(printer.stretches().empty() && printer.frames().empty());
}

TEST_F(CAreas, DrawSkipsObjectsOutsideTheClip) {
  IComponent* a = AppendRack("R42");
  IComponent* b = AppendRack("R42");
  foundation::CRecordingDrawContext all(1500, 500);
  Suite().Draw(all, 0, 0, nullptr);
  foundation::CRecordingDrawContext clipped(1500, 500);
  // The clip is exactly rack A's rectangle. Rack B ends at 1280 where A begins, so the two share
  // an edge but no area, and B's drawing calls are expected to drop out.
  const model::CRect clip = a->GetRect();
  Suite().Draw(clipped, 0, 0, &clip);
  EXPECT_LT(clipped.calls().size(), all.calls().size());
  (void)b;
}

using CPlacement = CConfigurationFixture;

// Placing a rack hands the decision to the rule engine, with the suite itself as target, and
// autoArrange chooses the entry point. The engine's answer is returned unchanged: 7 means placed,
// and only then does the rack become the suite's current object.
TEST_F(CPlacement, SuiteTargetsAndRuleEntries) {
  struct Case {
    const char* label;
    bool autoArrange;
    std::optional<int> answer;
    const char* entry;
    bool selected;
  };
  const Case cases[] = {
      {"off, placed", false, std::nullopt, "RunAutoOff", true},
      {"on, placed", true, std::nullopt, "MoveComponentAutoArrange", true},
      {"off, refused", false, 0x10000001, "RunAutoOff", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    doc_.autoArrange = c.autoArrange;
    Rules().answer = c.answer;
    Floor().Select();
    std::unique_ptr<IComponent> rack = Make("R42");
    // Cleared right before the call, so that the comparison below sees just the entries of this
    // one placement.
    engines_.log.clear();
    const int result = Suite().PlaceObject(rack.get());
    EXPECT_EQ(result, c.answer.value_or(7));
    EXPECT_EQ(engines_.log, CCallLog{c.entry});
    EXPECT_EQ(Rules().lastTarget, &Suite());
    EXPECT_EQ(Suite().GetCurrentObject() == rack.get(), c.selected);
    // After a placement the suite owns the rack, and the unique_ptr must let go of it or it would
    // be deleted twice. A refused rack is freed here by the unique_ptr.
    if (result == 7) rack.release();
  }
}

// For a component other than a rack, the target is searched in order: the rack that is selected or
// contains the selection, then the remembered rack, then the suite itself.
TEST_F(CPlacement, ComponentGoesToTheSelectedOrRememberedRack) {
  IComponent* a = AppendRack("R42");
  IComponent* b = AppendRack("R42");
  // A standing refusal keeps the server unplaced, so the same object can be offered again for each
  // target.
  Rules().answer = 0x10000001;  // only the target matters here
  std::unique_ptr<IComponent> server = Make("S1U");
  EXPECT_NE(Suite().PlaceObject(server.get()), 7);
  // Two racks are present, but neither has been selected yet. The suite does not pick one by
  // itself.
  EXPECT_EQ(Rules().lastTarget, &Suite());  // no rack known
  b->Select();
  Suite().PlaceObject(server.get());
  EXPECT_EQ(Rules().lastTarget, b);
  a->GetObjectList().front()->Select();
  Suite().PlaceObject(server.get());
  EXPECT_EQ(Rules().lastTarget, a);
  configuration_->DestroyComponent(a->GetObjectList().front(), true);  // the selection goes
  Suite().PlaceObject(server.get());
  EXPECT_EQ(Rules().lastTarget, a);  // the remembered rack
}

// The floor has its own rule entry point and passes through the same answer of 7. Once placed, the
// server belongs to the floor, so the unique_ptr releases it in the same expression that reads its
// parent.
TEST_F(CPlacement, FloorRunsTheFloorProgram) {
  std::unique_ptr<IComponent> server = Make("S1U");
  EXPECT_EQ(Floor().PlaceObject(server.get()), 7);
  EXPECT_EQ(engines_.log, CCallLog{"RunFloorRules"});
  EXPECT_EQ(server.release()->GetParent(), &Floor());
}

}  // namespace
}  // namespace modeltest

namespace modeltest {
namespace {

// Rack rows of catalogs written for the test: one that does not know the rack
// preferences at all, and one that declares the bays as text.
std::string RackDdl(const char* baysType) {
  // The bays type is spliced in between two raw strings, so one schema serves both tables: "int"
  // makes the field readable as a number, "varchar" makes it text. Besides the id, the family
  // list's inner key is the one field that is not optional, and it refers to the ComponentFamily
  // table.
  return std::string(R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Part" shortName="pn" type="varchar" optional="true"/>
    <FIELD name="Height" shortName="h" type="float" optional="true"/>
    <FIELD name="Width" shortName="w" type="float" optional="true"/>
    <FIELD name="Mode" shortName="rsm" type="int" optional="true"/>
    <FIELD name="Bays" shortName="bays" type=")") +
         baysType + R"(" optional="true"/>
    <FIELD name="Families" shortName="fam" type="list" optional="true">
      <FIELD name="Family" shortName="famk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="fam.famk" foreignFile="ComponentFamily" foreignKey="pk" name="Family"/>
  </DDL>)";
}

// Builds a small catalog of one family and two rack tables, loads it and sets up a configuration
// on top. The configuration is given pointers to the document and the engines, and the document
// points to the database, so it is torn down before them.
class CForeignRackRows : public catalogtest::CMiniCatalog {
 protected:
  void SetUp() override {
    CMiniCatalog::SetUp();
    Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily",
          catalogtest::Ddl(kFamilyDdl, "<ROW><famk>RACK</famk></ROW>"));
    // BARE leaves out the mode and the bays although its schema declares them; a measure unit and
    // the distances are not even declared.
    Table("common/Racks.xml", "Racks", "CTContainer",
          catalogtest::Ddl(RackDdl("int"), "<ROW><gid>BARE</gid><pn>TR-BARE</pn><h>2000</h><w>600</w>"
                                           "<fam><famk>RACK</famk></fam></ROW>"));
    // ODD has a valid mode of 3 next to bays that hold text, so one readable value stands beside
    // one that cannot be read as a number.
    Table("common/OddRacks.xml", "OddRacks", "CTContainer",
          catalogtest::Ddl(RackDdl("varchar"), "<ROW><gid>ODD</gid><pn>TR-ODD</pn><h>2000</h><w>600</w>"
                                               "<rsm>3</rsm><bays>two</bays><fam><famk>RACK</famk></fam></ROW>"));
    TableList(R"(
      <Table name="ComponentFamily.xml" type="family"/>
      <Table name="Racks.xml" globalIndexField="gid"/>
      <Table name="OddRacks.xml" globalIndexField="gid"/>)");
    Menu(R"(<MENU displayText="All" description="All" iconIdx="1"></MENU>)");
    bool ok = false;
    db_ = Load(&ok);
    ASSERT_TRUE(ok) << LogText();
    InstallModelFactory(*db_);
    doc_.database = db_.get();
    configuration_ = std::make_unique<CConfiguration>(&doc_, nullptr, &engines_);
  }
  void TearDown() override { configuration_.reset(); }

  CModelDocument doc_;
  CStubEngines engines_;
  std::unique_ptr<CDatabase> db_;
  std::unique_ptr<CConfiguration> configuration_;
};

// Missing numbers are read as 0 and do not stop the rack from being added. A floor distance of 0
// here differs from the -1 that R25 gives for a missing cable channel, and the sequence mode still
// comes out as 1, disabled.
TEST_F(CForeignRackRows, ARowWithoutPreferencesGivesZeros) {
  CRackPreferences& prefs = doc_.rackPreferences;
  // Set to a known value beforehand, so that the check below can tell a kept unit from one that
  // was overwritten.
  prefs.SetMeasureUnit('i');
  IComponent* rack = db_->GetTBase("BARE")->CreateComponent();
  ASSERT_NE(rack, nullptr);
  ASSERT_EQ(configuration_->GetSuiteArea().AddChild(rack), 0);
  EXPECT_EQ(prefs.GetRackType(), "TR-BARE");
  EXPECT_FALSE(prefs.IsSequenceModeEnabled());
  EXPECT_EQ(prefs.GetSequenceMode(), 1);
  EXPECT_EQ(prefs.GetMeasureUnit(), 'i');  // no unit: the one before stays
  EXPECT_EQ(prefs.GetStoredDistanceRacks(), 0.0f);
  EXPECT_EQ(prefs.GetStoredDistanceFloor(), 0.0f);
  EXPECT_EQ(prefs.GetMaxBays(), 0);
  EXPECT_EQ(prefs.GetBays(), 0);
  EXPECT_EQ(rack->GetName(), "A");
}

// The settings are applied as a whole or not at all: the bays fail to read, so the valid mode of 3
// and the rack type are not taken over either. The failure shows up in the error log.
TEST_F(CForeignRackRows, AValueOfTheWrongTypeChangesNothing) {
  CRackPreferences& prefs = doc_.rackPreferences;
  const auto before = prefs.GetEdited();
  // True forces the settings to be applied, which rules out a matching rack type as the reason why
  // nothing changed.
  configuration_->GetSuiteArea().ApplyRackSettings(*db_->GetTBase("ODD"), true);
  EXPECT_EQ(prefs.GetEdited(), before);
  EXPECT_EQ(prefs.GetRackType(), "");
  EXPECT_TRUE(LoggedPart(CLogFile::kError, "CTXmlBase::GetIntValue() bays field is not of INT type")) << LogText();
}

}  // namespace
}  // namespace modeltest
