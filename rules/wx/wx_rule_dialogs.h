// The rule engines' windows on wx: the Build and Auto Connect Preferences
// dialogs run modally and the Validation Report windows, all parented to the shell's main window.
#pragma once

#include "rules/rule_dialogs.h"

class wxWindow;

class CWxRuleDialogs : public IRuleDialogs {
 public:
  /// `parent` (may be null) is the owner of every window made.
  explicit CWxRuleDialogs(wxWindow* parent) : parent_(parent) {}

  bool RunBuildPreferences(CBuildPreferencesForm& form) override;
  bool RunAutoConnectPreferences(CAutoConnectPreferencesForm& form) override;
  /// The window is destroyed with the returned object.
  std::unique_ptr<IValidationReport> CreateValidationReport(IDocServices* document) override;

 private:
  wxWindow* parent_;
};
