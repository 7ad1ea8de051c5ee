// The Rack Preferences dialog without its window: controls filled from the
// store (greyed distances that do not apply), the unit switch and its
// rounding, the edit filter, the limits of OK with their messages, and the
// modified flags, which follow a change of any one field.
#include "rules/rack_preferences_form.h"

#include <gtest/gtest.h>

#include "message_doc_services.h"
#include "model/configuration_fixture.h"
#include "platform/numbers.h"

namespace {

// Each test sets up a preferences store, fills the form's controls from it with Open, edits those
// controls as a user would, and then checks what Accept, ChangeUnit or Defaults did to the
// controls, the store and the document. The form works on the store and document it is given, so
// both are declared before it and outlive it. Controls are plain data that can be written
// directly; the store takes edited values only through Accept.
class RackPreferencesForm : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs on a
  // document that did not load.
  void SetUp() override { ASSERT_TRUE(doc_.IsLoaded()); }

  testsupport::CMessageDocServices doc_;
  CRackPreferences store_;
  CRackPreferencesForm form_{store_, doc_};
};

TEST_F(RackPreferencesForm, ControlsFollowTheStore) {
  store_.SetSequenceMode(3);
  store_.EnableSequenceMode(false);
  store_.SetMaxBays(CRackPreferences::kTwoBaysBit | CRackPreferences::kFourBaysBit);
  store_.SetBays(4);
  store_.SetMeasureUnit('c');
  // A negative distance marks one that does not apply and still carries a number: -3 is shown as
  // 2, -1 as 0 and -0.5 as -0.5, which fits -1 minus the stored value.
  store_.SetDistanceRacks(-3.0f);
  // Distances are held in the store's own unit, so 30.5 with unit 'c' is shown as it stands,
  // without conversion.
  store_.SetDistanceFloor(30.5f);
  form_.Open();
  const auto& c = form_.Controls();
  EXPECT_EQ(c.sequenceMode, 3);
  EXPECT_FALSE(c.sequenceEnabled);
  EXPECT_EQ(c.bays, 4);
  EXPECT_TRUE(c.twoBaysEnabled);
  EXPECT_FALSE(c.threeBaysEnabled);
  EXPECT_TRUE(c.fourBaysEnabled);
  EXPECT_TRUE(c.distanceEnabled);
  EXPECT_EQ(c.unit, 'c');
  EXPECT_EQ(form_.GetShownUnit(), 'c');
  EXPECT_EQ(c.racksText, "  2.00");  // the value the marker holds, greyed
  EXPECT_FALSE(c.racksEnabled);
  EXPECT_EQ(c.floorText, " 30.50");
  EXPECT_TRUE(c.floorEnabled);
}

// With both distances negative the whole group is greyed. The sequence mode 9 and the unit 'x' are
// no valid choices and appear as 1 and 'm'.
TEST_F(RackPreferencesForm, NoDistanceAppliesGreysTheGroup) {
  store_.SetDistanceRacks(-1.0f);
  store_.SetDistanceFloor(-0.5f);  // holds -0.5: nothing to show
  store_.SetSequenceMode(9);
  store_.SetMeasureUnit('x');
  // Set before Open to prove that a held value below zero leaves the old text alone instead of
  // clearing it.
  form_.Controls().floorText = "keep";
  form_.Open();
  const auto& c = form_.Controls();
  EXPECT_FALSE(c.distanceEnabled);
  EXPECT_EQ(c.racksText, "  0.00");
  EXPECT_EQ(c.floorText, "keep");
  EXPECT_EQ(c.sequenceMode, 1);
  EXPECT_EQ(c.unit, 'm');
}

// Each switch converts the rounded text on screen, not the stored value, so rounding errors add
// up: 500 / 25.4 gives 19.69, 19.69 * 25.4 gives 500.13, a tenth of that is 50.01, and back in
// millimetres it is 500.10, which OK stores.
TEST_F(RackPreferencesForm, UnitRoundTripRoundsTheShownText) {
  store_.SetDistanceRacks(500.0f);
  store_.SetDistanceFloor(300.0f);
  form_.Open();
  form_.ChangeUnit('i');
  EXPECT_EQ(form_.Controls().racksText, " 19.69");
  EXPECT_EQ(form_.Controls().floorText, " 11.81");
  EXPECT_EQ(store_.GetStoredDistanceRacks(), 500.0f);  // only OK stores
  form_.ChangeUnit('i');                               // already shown: nothing
  EXPECT_EQ(form_.Controls().racksText, " 19.69");
  form_.ChangeUnit('m');
  EXPECT_EQ(form_.Controls().racksText, "500.13");
  form_.ChangeUnit('c');
  EXPECT_EQ(form_.Controls().racksText, " 50.01");
  form_.ChangeUnit('m');
  ASSERT_TRUE(form_.Accept());
  EXPECT_EQ(store_.GetMeasureUnit(), 'm');
  EXPECT_FLOAT_EQ(store_.GetStoredDistanceRacks(), 500.1f);
}

// The limits are 2000 mm between racks and 610 mm for the floor, both inclusive, and an entry is
// compared after conversion from its unit: 24.1 inches is 612.14 mm and is refused.
TEST_F(RackPreferencesForm, LimitsOfOk) {
  struct Case {
    char unit;
    const char* racks;
    const char* floor;
    const char* refusedKey;  // null: accepted
  };
  const Case cases[] = {
      {'i', "80", "1", "INF_MSG_MAX_DISTANCE_RACKS"},  // 2032 mm
      {'i', "78", "1", nullptr},                       // 1981.2 mm
      {'m', "2000", "610", nullptr},
      {'m', "2000.01", "1", "INF_MSG_MAX_DISTANCE_RACKS"},
      {'c', "1", "61", nullptr},                       // 610 mm
      {'c', "1", "61.1", "INF_MSG_MAX_DISTANCE_FLOOR"},
      {'i', "1", "24.1", "INF_MSG_MAX_DISTANCE_FLOOR"},
      {'m', "", "12a", nullptr},                       // not a number reads as 0.0, then 12
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.racks << " " << c.floor);
    // A new store, document and form for each case keep message boxes, stored values and the
    // modified flag of one case out of the next.
    CRackPreferences store;
    testsupport::CMessageDocServices doc;
    CRackPreferencesForm form(store, doc);
    form.Open();
    // Writing the unit directly, unlike ChangeUnit, converts no text, so the numbers of the case
    // are read as already being in that unit.
    form.Controls().unit = c.unit;
    form.Controls().racksText = c.racks;
    form.Controls().floorText = c.floor;
    const bool accepted = form.Accept();
    EXPECT_EQ(accepted, c.refusedKey == nullptr);
    if (c.refusedKey != nullptr) {
      ASSERT_EQ(doc.Prompt().shown().size(), 1u);
      EXPECT_EQ(doc.Prompt().shown()[0].style, platform::PromptStyle::Error);
      const bool racks = std::string(c.refusedKey) == "INF_MSG_MAX_DISTANCE_RACKS";
      // The message names the limit in inches and in millimetres whichever unit is selected; the
      // floor's 610 is padded to four characters.
      EXPECT_EQ(doc.Prompt().shown()[0].text,
                racks ? doc.Text(c.refusedKey, {"78.7", "2000"}) : doc.Text(c.refusedKey, {"24.0", " 610"}));
      EXPECT_EQ(store.GetEdited(), CRackPreferences().GetEdited());  // nothing stored
      EXPECT_FALSE(doc.IsModified());
    } else {
      EXPECT_TRUE(doc.Prompt().shown().empty());
      EXPECT_EQ(store.GetMeasureUnit(), c.unit);
      // The number is stored as typed, in the chosen unit: 78 inches stays 78 and does not become
      // 1981.2.
      EXPECT_FLOAT_EQ(store.GetStoredDistanceRacks(), static_cast<float>(platform::ParseDouble(c.racks)));
      EXPECT_FLOAT_EQ(store.GetStoredDistanceFloor(), static_cast<float>(platform::ParseDouble(c.floor)));
    }
  }
}

// The text 9999 would break the 2000 mm limit, but a greyed distance is neither checked nor
// stored, so its marker -3 survives OK.
TEST_F(RackPreferencesForm, OkKeepsADistanceThatDoesNotApply) {
  store_.SetDistanceRacks(-3.0f);
  form_.Open();
  form_.Controls().racksText = "9999";  // not checked either
  ASSERT_TRUE(form_.Accept());
  EXPECT_EQ(store_.GetStoredDistanceRacks(), -3.0f);
}

TEST_F(RackPreferencesForm, OkStoresTheRadios) {
  struct Case {
    int mode;
    int bays;
    int storedMode;
    int storedBays;
  };
  // The last two rows hold radio values outside the choices; they end as mode 1 and two bays.
  const Case cases[] = {{2, 3, 2, 3}, {3, 4, 3, 4}, {1, 2, 1, 2}, {0, 1, 1, 2}, {5, 5, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.bays);
    form_.Open();
    form_.Controls().sequenceMode = c.mode;
    form_.Controls().bays = c.bays;
    ASSERT_TRUE(form_.Accept());
    EXPECT_EQ(store_.GetSequenceMode(), c.storedMode);
    EXPECT_EQ(store_.GetBays(), c.storedBays);
  }
}

// The comparison is with what the store held before OK, field by field. Pressing OK without an
// edit must leave the document unmodified.
TEST_F(RackPreferencesForm, ModifiedOnlyWhenAFieldChanged) {
  struct Case {
    const char* label;
    void (*edit)(SRackPreferencesControls&);
    bool modified;
  };
  const Case cases[] = {
      {"nothing", [](SRackPreferencesControls&) {}, false},
      {"bays", [](SRackPreferencesControls& c) { c.bays = 3; }, true},
      {"sequence", [](SRackPreferencesControls& c) { c.sequenceMode = 2; }, true},
      {"distance", [](SRackPreferencesControls& c) { c.floorText = "2"; }, true},
      {"unit", [](SRackPreferencesControls& c) { c.unit = 'c'; }, true},
      // One more bay and one millimetre less between racks: the same sum.
      {"compensating", [](SRackPreferencesControls& c) {
         c.bays = 3;
         c.racksText = "0";
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CRackPreferences store;
    testsupport::CMessageDocServices doc;
    CRackPreferencesForm form(store, doc);
    form.Open();
    c.edit(form.Controls());
    ASSERT_TRUE(form.Accept());
    EXPECT_EQ(doc.IsModified(), c.modified);
    EXPECT_EQ(doc.GetDeferredModified(), c.modified ? 1 : 0);
  }
}

// In each row the expected caret equals the number of kept bytes that stood before it: in "12a.5"
// with caret 3, two remain. Positions count bytes, so the two-byte letter in the last row moves
// the caret from 3 to 1. A minus sign is dropped too, so filtered text cannot spell a negative
// marker.
TEST(RackPreferencesFilter, KeepsDigitsAndPoints) {
  struct Case {
    const char* text;
    long caret;
    const char* filtered;
    long caretAfter;
    bool changed;
  };
  const Case cases[] = {
      {"12a.5", 3, "12.5", 2, true},  {"12.5", 4, "12.5", 4, false}, {"a", 0, "", 0, true},
      {"x1y2", 4, "12", 2, true},     {"-5", 1, "5", 0, true},       {"1\xC3\xA9", 3, "1", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The filter changes text and caret in place, so it needs copies of the case's values.
    std::string text = c.text;
    long caret = c.caret;
    EXPECT_EQ(CRackPreferencesForm::FilterDistanceText(text, caret), c.changed);
    EXPECT_EQ(text, c.filtered);
    EXPECT_EQ(caret, c.caretAfter);
  }
}

}  // namespace

namespace {

// Defaults on a configuration whose suite starts with an enterprise rack.
class RackPreferencesDefaults : public modeltest::CConfigurationFixture {};

TEST_F(RackPreferencesDefaults, ShowTheFirstRackAndStoreOnlyOnOk) {
  CRackPreferences& store = doc_.rackPreferences;
  AppendRack("R42E");
  store.SetBays(2);
  store.SetSequenceMode(1);
  store.SetDistanceRacks(600.0f);
  store.SetMaxBays(1);
  // This is a copy, taken before Defaults, so the later comparison can detect a change in the
  // store.
  const auto chosen = store.GetEdited();
  CRackPreferencesForm form(store, doc_);
  form.Open();
  form.Defaults();
  const auto& c = form.Controls();
  EXPECT_EQ(c.bays, 3);
  EXPECT_EQ(c.sequenceMode, 2);
  EXPECT_EQ(c.racksText, "800.00");
  EXPECT_EQ(c.floorText, "500.00");
  EXPECT_TRUE(c.fourBaysEnabled);
  // The five edited fields are put back; what only the rack type says stays.
  EXPECT_EQ(store.GetEdited(), chosen);
  EXPECT_EQ(store.GetMaxBays(), 7);
  EXPECT_EQ(store.GetRackType(), "TR-R42E");
  ASSERT_TRUE(form.Accept());
  EXPECT_EQ(store.GetBays(), 3);
  EXPECT_EQ(store.GetStoredDistanceRacks(), 800.0f);
  EXPECT_TRUE(doc_.IsModified());
}

// With no rack to take defaults from, Defaults fills the controls from the store again: the
// unsaved choice of 2 bays gives way to the stored 4, and the rack type stays empty.
TEST_F(RackPreferencesDefaults, WithoutRacksTheStoreIsShown) {
  CRackPreferences& store = doc_.rackPreferences;
  store.SetBays(4);
  CRackPreferencesForm form(store, doc_);
  form.Open();
  form.Controls().bays = 2;
  form.Defaults();
  EXPECT_EQ(form.Controls().bays, 4);
  EXPECT_EQ(store.GetRackType(), "");
}

}  // namespace
