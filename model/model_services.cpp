/*
 * Answers the model's questions by passing each one on to the document or the application after a
 * null check, with a fixed answer when that service is absent. Nothing is cached here, so an
 * answer follows the current state of the service behind it.
 */
#include "model/model_services.h"

#include "foundation/message_list.h"
#include "foundation/services.h"
#include "model/rack_preferences.h"

CModelServices::CModelServices(IDocServices* document, IAppServices* application)
    : document_(document), application_(application) {}

std::string CModelServices::GetMessageText(const std::string& key) const {
  // Set before the call, so the default comes back when there is no document. The call's own
  // result is ignored, as the text alone carries the answer.
  std::string text = CMessageList::kDefaultText;
  if (document_ != nullptr) document_->GetMessageText(key, text);
  return text;
}

std::string CModelServices::FormatMessageText(const std::string& key,
                                              const std::vector<std::string>& params) const {
  std::string text = CMessageList::kDefaultText;
  if (document_ != nullptr) document_->FormatMessageText(key, params, text);
  return text;
}

bool CModelServices::AskQuestion(const std::string& text, bool isKey) const {
  return document_ != nullptr && document_->AskQuestion(text, isKey);
}

void CModelServices::ShowErrorMessage(const std::string& text, bool isKey) const {
  if (document_ != nullptr) document_->ShowErrorMessage(text, isKey);
}

bool CModelServices::IsAutoArrange() const { return document_ != nullptr && document_->IsAutoArrange(); }

int CModelServices::GetRackBays() const {
  const CRackPreferences* preferences = document_ != nullptr ? document_->GetRackPreferences() : nullptr;
  // A default-constructed store supplies the fallback, so the default count is not repeated here.
  return preferences != nullptr ? preferences->GetBays() : CRackPreferences().GetBays();
}

CDib* CModelServices::LoadBitmapFile(const std::string& name) const {
  return document_ != nullptr ? document_->LoadBitmapFile(name) : nullptr;
}

std::string CModelServices::GetAppDirectory() const {
  return application_ != nullptr ? application_->GetAppDirectory() : std::string();
}

std::string CModelServices::GetLanguage() const {
  return document_ != nullptr ? document_->GetLanguage() : std::string("English");
}

CLogFile* CModelServices::GetLog() const { return application_ != nullptr ? &application_->GetLog() : nullptr; }
