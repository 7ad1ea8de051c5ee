// The rack preferences store: distances read in every unit (the not-applicable
// marker decoded), the raw "%6.2f" texts, the rule language's keywords and
// the summary in the shipped message texts.
#include "model/rack_preferences.h"

#include <gtest/gtest.h>

#include "message_doc_services.h"

namespace {

// A default-constructed store must already be usable. Later tests lean on these values: the
// keyword test on sequence mode being enabled, the edit test on 2 bays and a rack distance of 1.
TEST(RackPreferences, StartsWithTheDefaults) {
  const CRackPreferences p;
  EXPECT_EQ(p.GetSequenceMode(), 1);
  EXPECT_EQ(p.GetMeasureUnit(), 'm');
  EXPECT_EQ(p.GetStoredDistanceRacks(), 1.0f);
  EXPECT_EQ(p.GetStoredDistanceFloor(), 1.0f);
  EXPECT_EQ(p.GetMaxBays(), 2);
  EXPECT_EQ(p.GetBays(), 2);
  EXPECT_TRUE(p.IsSequenceModeEnabled());
  EXPECT_EQ(p.GetRackType(), "");
}

TEST(RackPreferences, DistanceInEveryUnit) {
  struct Case {
    char stored;
    float raw;
    char asked;
    float expected;
  };
  // The negative rows follow -raw - 1, applied before any unit conversion: -61 stored in cm
  // decodes to 60 cm and reads as 600 mm, while -1 decodes to 0. Inch rows use 25.4 mm or 2.54 cm
  // to the inch, so 254 mm gives 10.
  const Case cases[] = {
      {'m', 600.0f, 'm', 600.0f},   {'m', 600.0f, 'c', 60.0f},  {'m', 254.0f, 'i', 10.0f},
      {'c', 60.0f, 'm', 600.0f},    {'c', 25.4f, 'i', 10.0f},   {'c', 60.0f, 'c', 60.0f},
      {'i', 10.0f, 'm', 254.0f},    {'i', 10.0f, 'c', 25.4f},   {'i', 10.0f, 'i', 10.0f},
      {'m', 600.0f, 'x', 600.0f},   {'x', 600.0f, 'm', 600.0f},  // unknown units: as stored
      {'m', -3.0f, 'm', 2.0f},      {'m', -1.0f, 'm', 0.0f},    {'c', -61.0f, 'm', 600.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.raw << " as " << c.asked);
    CRackPreferences p;
    p.SetMeasureUnit(c.stored);
    p.SetDistanceRacks(c.raw);
    p.SetDistanceFloor(c.raw);
    // Converted values are compared with float tolerance because the factors are not exact in
    // binary. The stored value below goes through no arithmetic and must match exactly.
    EXPECT_FLOAT_EQ(p.GetDistanceRacks(c.asked), c.expected);
    EXPECT_FLOAT_EQ(p.GetDistanceFloor(c.asked), c.expected);
    EXPECT_EQ(p.GetStoredDistanceRacks(), c.raw);  // reading never decodes the store
  }
}

// Unlike the reads by unit, which turn -3 into 2, the formatted text keeps the marker's sign. The
// width of 6 pads "-3.00" with one space, and "600.00" fills it exactly.
TEST(RackPreferences, FormatsTheRawStoredValue) {
  CRackPreferences p;
  p.SetDistanceRacks(-3.0f);
  p.SetDistanceFloor(600.0f);
  EXPECT_EQ(p.FormatDistanceRacks(), " -3.00");
  EXPECT_EQ(p.FormatDistanceFloor(), "600.00");
}

TEST(RackPreferences, Keywords) {
  struct Case {
    const char* keyword;
    int bays;
    int mode;
    bool expected;
  };
  // Modes 1, 2 and 3 answer to left, left-right and right. RSM_LEFT is also the beginning of
  // RSM_LEFT_RIGHT, so the row with mode 2 fails if keywords are matched by prefix.
  const Case cases[] = {
      {"TWO_BAYS", 2, 1, true},         {"TWO_BAYS", 3, 1, false},
      {"THREE_BAYS", 3, 1, true},       {"FOUR_BAYS", 4, 1, true},
      {"FOUR_BAYS", 2, 1, false},       {"RSM_LEFT", 2, 1, true},
      {"RSM_LEFT", 2, 2, false},        {"RSM_LEFT_RIGHT", 2, 2, true},
      {"RSM_RIGHT", 2, 3, true},        {"RSM_RIGHT", 2, 1, false},
      {"two_bays", 2, 1, false},        {"BAYS", 2, 1, false},  // exact words only
      {"", 2, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    CRackPreferences p;
    p.SetBays(c.bays);
    p.SetSequenceMode(c.mode);
    EXPECT_EQ(p.IsPreferenceSet(c.keyword), c.expected);
  }
}

TEST(RackPreferences, PrintPreferencesOnlyWithSomethingToPrint) {
  struct Case {
    bool offered;
    float racks;
    float floor;
    bool expected;
  };
  // A distance of 0 counts as printable but -1 does not, although both read as 0 once decoded. The
  // decision therefore has to rest on the raw value.
  const Case cases[] = {
      {false, -1.0f, -1.0f, false}, {true, -1.0f, -1.0f, true},
      {false, 0.0f, -1.0f, true},   {false, -1.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offered << " " << c.racks << " " << c.floor);
    CRackPreferences p;
    // All three inputs are set in each case because the defaults, an enabled mode and distances of
    // 1, would each make the answer true.
    p.EnableSequenceMode(c.offered);
    p.SetDistanceRacks(c.racks);
    p.SetDistanceFloor(c.floor);
    EXPECT_EQ(p.IsPreferenceSet("PRINT_PREFERENCES"), c.expected);
  }
}

TEST(RackPreferences, SummaryInTheMessageTexts) {
  testsupport::CMessageDocServices doc;
  ASSERT_TRUE(doc.IsLoaded());
  const std::string left = doc.Text("INF_MSG_RSM_LEFT");
  const std::string both = doc.Text("INF_MSG_RSM_LEFT_RIGHT");
  const std::string right = doc.Text("INF_MSG_RSM_RIGHT");
  const std::string inches = doc.Text("INF_MSG_INCHES");
  // Expected texts are built from the same message document the summary reads, so rewording a
  // message does not break the cases.
  auto rsm = [&](const std::string& mode) { return doc.Text("INF_MSG_PREFERENCE_RSM", {mode}); };
  auto racks = [&](const std::string& v) { return doc.Text("INF_MSG_PREFERENCE_DRACK", {v}); };
  auto floor = [&](const std::string& v) { return doc.Text("INF_MSG_PREFERENCE_DFLOOR", {v}); };

  struct Case {
    bool offered;
    int mode;
    char unit;
    float racks;
    float floor;
    std::string expected;
  };
  // A distance of -1 leaves its part out, and a mode that is not offered leaves out the mode text
  // whatever its number. Numbers keep the six-character width, hence the space in " 30.00cm".
  const Case cases[] = {
      {true, 1, 'm', 600.0f, 300.0f, rsm(left) + racks("600.00mm") + floor("300.00mm")},
      {true, 2, 'c', -1.0f, 30.0f, rsm(both) + floor(" 30.00cm")},
      {true, 3, 'i', 23.5f, -1.0f, rsm(right) + racks(" 23.50" + inches)},
      {true, 7, 'm', -1.0f, -1.0f, rsm(left)},  // an unknown mode reads as Expand Left
      {false, 2, 'm', -1.0f, -1.0f, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    CRackPreferences p;
    p.EnableSequenceMode(c.offered);
    p.SetSequenceMode(c.mode);
    p.SetMeasureUnit(c.unit);
    p.SetDistanceRacks(c.racks);
    p.SetDistanceFloor(c.floor);
    p.SetBays(4);  // never listed
    EXPECT_EQ(p.GetPreferenceText(doc), c.expected);
  }
  // Both sides of the comparison above come from the same lookup and would agree even on a wrong
  // text, so this checks the message itself.
  EXPECT_EQ(doc.Text("INF_MSG_PREFERENCE_RSM", {left}).find("Unknown"), std::string::npos);
}

TEST(RackPreferences, EditedFieldsComparedOneByOne) {
  CRackPreferences p;
  // The snapshot has to be independent of the store: it is compared after the setters have run and
  // then written back.
  const auto before = p.GetEdited();
  // A change in one field made up by another keeps the old sum of the five;
  // it is still a change.
  p.SetBays(3);
  // Bays go from 2 to 3 and the rack distance from 1 to 0, so the changes cancel in a sum.
  p.SetDistanceRacks(0.0f);
  EXPECT_NE(p.GetEdited(), before);
  p.SetEdited(before);
  EXPECT_EQ(p.GetEdited(), before);
  EXPECT_EQ(p.GetBays(), 2);
}

}  // namespace
