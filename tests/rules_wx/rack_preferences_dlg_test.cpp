// The Rack Preferences dialog run modally under a display: it opens with the
// stored values, a change of the bays and of a distance stored by OK, nothing
// stored by Cancel, a refused distance keeps it open, the unit radios convert
// the shown distances, typing is filtered, and Defaults shows the first rack's
// settings without storing them.
#include "rules/wx/rack_preferences_dlg.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>

#include "message_doc_services.h"
#include "model/configuration_fixture.h"
#include "wx_test_util.h"

namespace {

using wxtest::Choose;
using wxtest::Click;
using wxtest::Find;

/// Runs the dialog on the store modally; `user` acts inside its event loop. A
/// dialog still open after ten seconds is ended, so a fault never hangs the
/// suite.
int RunModal(CRackPreferences& store, IDocServices& document,
             const std::function<void(CRackPreferencesDlg&)>& user) {
  CRackPreferencesDlg dlg(nullptr, store, document);
  return wxtest::RunModal(dlg, user);
}

class RackPreferencesDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc_.IsLoaded());
    store_.SetMaxBays(CRackPreferences::kTwoBaysBit | CRackPreferences::kThreeBaysBit);
    store_.SetBays(2);
    store_.SetDistanceRacks(600.0f);
    store_.SetDistanceFloor(300.0f);
  }
  int RunModal(const std::function<void(CRackPreferencesDlg&)>& user) {
    return ::RunModal(store_, doc_, user);
  }

  testsupport::CMessageDocServices doc_;
  CRackPreferences store_;
};

TEST_F(RackPreferencesDlg, OkStoresTheChangedBaysAndDistance) {
  const int result = RunModal([](CRackPreferencesDlg& dlg) {
    EXPECT_TRUE(Find<wxRadioButton>(dlg, CRackPreferencesDlg::kTwoBays)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(dlg, CRackPreferencesDlg::kFourBays)->IsEnabled());
    EXPECT_EQ(Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kRacksEdit)->GetValue(), "600.00");
    Find<wxRadioButton>(dlg, CRackPreferencesDlg::kThreeBays)->SetValue(true);
    Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kFloorEdit)->ChangeValue("450");
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(store_.GetBays(), 3);
  EXPECT_EQ(store_.GetStoredDistanceFloor(), 450.0f);
  EXPECT_EQ(store_.GetStoredDistanceRacks(), 600.0f);
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(doc_.GetDeferredModified(), 1);
}

TEST_F(RackPreferencesDlg, CancelStoresNothing) {
  const auto before = store_.GetEdited();
  const int result = RunModal([](CRackPreferencesDlg& dlg) {
    Find<wxRadioButton>(dlg, CRackPreferencesDlg::kThreeBays)->SetValue(true);
    Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kRacksEdit)->ChangeValue("10");
    Choose(dlg, CRackPreferencesDlg::kInches);
    Click(Find<wxButton>(dlg, wxID_CANCEL), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(store_.GetEdited(), before);
  EXPECT_FALSE(doc_.IsModified());
}

TEST_F(RackPreferencesDlg, RefusedDistanceKeepsItOpen) {
  const int result = RunModal([this](CRackPreferencesDlg& dlg) {
    Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kFloorEdit)->ChangeValue("611");
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_EQ(doc_.Prompt().shown().size(), 1u);
    Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kFloorEdit)->ChangeValue("610");
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(store_.GetStoredDistanceFloor(), 610.0f);
}

TEST_F(RackPreferencesDlg, UnitRadiosAndTypingFilter) {
  const int result = RunModal([](CRackPreferencesDlg& dlg) {
    auto* racks = Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kRacksEdit);
    racks->ChangeValue("500.00");
    Choose(dlg, CRackPreferencesDlg::kInches);
    EXPECT_EQ(racks->GetValue(), " 19.69");
    Choose(dlg, CRackPreferencesDlg::kMillimetres);
    EXPECT_EQ(racks->GetValue(), "500.13");
    racks->SetValue("12a.5");  // as if typed: the change notification filters it
    EXPECT_EQ(racks->GetValue(), "12.5");
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(store_.GetStoredDistanceRacks(), 12.5f);
  EXPECT_EQ(store_.GetMeasureUnit(), 'm');
}

TEST_F(RackPreferencesDlg, DistancesThatDoNotApplyAreGreyed) {
  store_.SetDistanceRacks(-3.0f);
  store_.SetDistanceFloor(-1.0f);
  store_.EnableSequenceMode(false);
  const int result = RunModal([](CRackPreferencesDlg& dlg) {
    auto* racks = Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kRacksEdit);
    EXPECT_EQ(racks->GetValue(), "  2.00");
    EXPECT_FALSE(racks->IsEnabled());
    EXPECT_FALSE(Find<wxRadioButton>(dlg, CRackPreferencesDlg::kInches)->IsEnabled());
    EXPECT_FALSE(Find<wxRadioButton>(dlg, CRackPreferencesDlg::kAlternate)->IsEnabled());
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(store_.GetStoredDistanceRacks(), -3.0f);
  EXPECT_FALSE(doc_.IsModified());
}

// Defaults in a document whose suite starts with an enterprise rack.
class RackPreferencesDlgDefaults : public modeltest::CConfigurationFixture {};

TEST_F(RackPreferencesDlgDefaults, ShowsTheFirstRackAndCancelKeepsTheStore) {
  AppendRack("R42E");
  CRackPreferences& store = doc_.rackPreferences;
  store.SetBays(2);
  store.SetDistanceRacks(600.0f);
  const auto before = store.GetEdited();
  const int result = RunModal(store, doc_, [](CRackPreferencesDlg& dlg) {
    Click(Find<wxButton>(dlg, CRackPreferencesDlg::kDefaults), wxEVT_BUTTON);
    EXPECT_TRUE(Find<wxRadioButton>(dlg, CRackPreferencesDlg::kThreeBays)->GetValue());
    EXPECT_EQ(Find<wxTextCtrl>(dlg, CRackPreferencesDlg::kRacksEdit)->GetValue(), "800.00");
    Click(Find<wxButton>(dlg, wxID_CANCEL), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(store.GetEdited(), before);
}

}  // namespace
