// What the dialog tests do to windows: find a control by id, click it as the
// user would (its command event), and run a dialog modally with the user's
// actions inside its event loop, ended after ten seconds so that a fault
// never hangs the suite.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <functional>

namespace wxtest {

template <class T>
T* Find(wxWindow& window, int id) {
  auto* found = dynamic_cast<T*>(window.FindWindow(id));
  EXPECT_NE(found, nullptr) << id;
  return found;
}

inline void Click(wxWindow* control, wxEventType type) {
  ASSERT_NE(control, nullptr);
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  if (auto* radio = dynamic_cast<wxRadioButton*>(control)) event.SetInt(radio->GetValue() ? 1 : 0);
  control->GetEventHandler()->ProcessEvent(event);
}

/// Checks a radio button and sends its click.
inline void Choose(wxWindow& window, int radioId) {
  auto* radio = Find<wxRadioButton>(window, radioId);
  if (radio == nullptr) return;
  radio->SetValue(true);
  Click(radio, wxEVT_RADIOBUTTON);
}

/// Runs `dialog` modally; `user` acts inside its event loop. The dialog's
/// return code.
template <class Dialog>
int RunModal(Dialog& dialog, const std::function<void(Dialog&)>& user) {
  wxTimer guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "the dialog did not close";
    dialog.EndModal(wxID_ABORT);
  });
  guard.StartOnce(10000);
  dialog.CallAfter([&] { user(dialog); });
  return dialog.ShowModal();
}

}  // namespace wxtest
