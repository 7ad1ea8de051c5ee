// Message boxes and questions shown with wx.
#pragma once

#include "platform/prompt.h"

namespace platform {

class CWxPrompt : public IPrompt {
 public:
  PromptAnswer Show(PromptStyle style, const std::string& caption,
                    const std::string& text) override;
};

}  // namespace platform
