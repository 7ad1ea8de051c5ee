// The one door to modal message boxes and questions. The shell installs a wx
// implementation; tests install a scripted one, so no test blocks on a box.
#pragma once

#include <string>

namespace platform {

enum class PromptStyle {
  Error,         // OK box, error icon
  Information,   // OK box, information icon
  Warning,       // OK box, exclamation icon
  OkCancel,      // question icon, OK and Cancel
  YesNoCancel,   // question icon, Yes, No and Cancel
  YesNo,         // question icon, Yes and No
};

enum class PromptAnswer { Ok, Cancel, Yes, No };

class IPrompt {
 public:
  virtual ~IPrompt() = default;
  /// Shows `text` modally under `caption` and answers the button pressed
  /// (Ok for the three plain boxes).
  virtual PromptAnswer Show(PromptStyle style, const std::string& caption,
                            const std::string& text) = 0;
};

/// Shows nothing and answers Ok, or Cancel for questions: for code run without
/// a user (batch tools, early start-up).
class CSilentPrompt : public IPrompt {
 public:
  PromptAnswer Show(PromptStyle style, const std::string&, const std::string&) override {
    return style == PromptStyle::Error || style == PromptStyle::Information ||
                   style == PromptStyle::Warning
               ? PromptAnswer::Ok
               : PromptAnswer::Cancel;
  }
};

}  // namespace platform
