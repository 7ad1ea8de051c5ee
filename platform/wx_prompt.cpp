/*
 * Shows a prompt as a modal wxMessageBox: the style selects buttons and icon, and the wx result is
 * translated back into a PromptAnswer.
 */
#include "wx_prompt.h"

#include <wx/msgdlg.h>

namespace platform {

PromptAnswer CWxPrompt::Show(PromptStyle style, const std::string& caption,
                             const std::string& text) {
  // Message texts carry CR LF line breaks; GTK wants plain line feeds.
  wxString message = wxString::FromUTF8(text);
  message.Replace("\r\n", "\n");
  long flags = 0;
  // A new PromptStyle needs a case here, or flags stays 0 and names neither buttons nor icon.
  switch (style) {
    case PromptStyle::Error: flags = wxOK | wxICON_ERROR; break;
    case PromptStyle::Information: flags = wxOK | wxICON_INFORMATION; break;
    case PromptStyle::Warning: flags = wxOK | wxICON_WARNING; break;
    case PromptStyle::OkCancel: flags = wxOK | wxCANCEL | wxICON_QUESTION; break;
    case PromptStyle::YesNoCancel: flags = wxYES_NO | wxCANCEL | wxICON_QUESTION; break;
    case PromptStyle::YesNo: flags = wxYES_NO | wxICON_QUESTION; break;
  }
  switch (wxMessageBox(message, wxString::FromUTF8(caption), flags)) {
    case wxCANCEL: return PromptAnswer::Cancel;
    case wxYES: return PromptAnswer::Yes;
    case wxNO: return PromptAnswer::No;
    // wxOK lands here, from the plain boxes and from OkCancel alike.
    default: return PromptAnswer::Ok;
  }
}

}  // namespace platform
