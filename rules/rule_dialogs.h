// The windows of the rule engines as the engines see them: the modal Build
// and Auto Connect Preferences dialogs and the modeless Validation Report. The engines reach
// them only through these interfaces; the rules' wx library implements them,
// so rules/ needs no display and every run works headless with doubles.
#pragma once

#include <memory>
#include <vector>

#include "rules/message_item.h"

class CAutoConnectPreferencesForm;
class CBuildPreferencesForm;
class IDocServices;

/// The Validation Report window of one validator.
class IValidationReport {
 public:
  virtual ~IValidationReport() = default;
  /// Replaces the report with `messages` (the window keeps its own copies,
  /// whatever happens to the validation's items) and shows the window.
  virtual void ShowMessages(std::vector<CMessageItem> messages) = 0;
};

class IRuleDialogs {
 public:
  virtual ~IRuleDialogs() = default;
  /// Runs the modal Build Preferences dialog on `form` (opened from the
  /// settings): true when the user confirmed it with OK, which wrote the
  /// settings; false for Cancel.
  virtual bool RunBuildPreferences(CBuildPreferencesForm& form) = 0;
  /// Runs the modal Auto Connect Preferences dialog on `form`, which it opens
  /// from the settings: true when the user confirmed it with OK, which wrote
  /// the settings; false for Cancel (the form then has its values back). A
  /// runner without this dialog answers false.
  virtual bool RunAutoConnectPreferences(CAutoConnectPreferencesForm& form) {
    (void)form;
    return false;
  }
  /// A hidden Validation Report window. Its Refresh and "Make connections..."
  /// go to `document` (may be null: they then do nothing).
  virtual std::unique_ptr<IValidationReport> CreateValidationReport(IDocServices* document) = 0;
};
