// The services object of a configuration: what the model asks of the document,
// the application and the rule engines (message texts, questions, the
// "AUTOARRANGE" setting, the rack preferences, pictures, the application
// directory, the language, the naming rules). The configuration makes one and
// hands it down to its areas; every object of the tree reaches it through its
// parents (CVisualObject::GetServices), never through a global. Tests pass a
// double or a derived object.
#pragma once

#include <string>
#include <vector>

class CDib;
class CLogFile;
class IAppServices;
class IDocServices;
class IRuleManager;

class CModelServices {
 public:
  /// Neither service is owned; both must outlive this object. Either may be
  /// null (an object outside a document): the answers are then the defaults
  /// each member states.
  CModelServices(IDocServices* document, IAppServices* application);
  virtual ~CModelServices() = default;
  CModelServices(const CModelServices&) = delete;
  CModelServices& operator=(const CModelServices&) = delete;

  IDocServices* GetDocument() const { return document_; }
  IAppServices* GetApplication() const { return application_; }
  /// The configuration's rule manager (not owned); null until the
  /// configuration sets it, and again while it rebuilds its engines.
  IRuleManager* GetRuleManager() const { return ruleManager_; }
  void SetRuleManager(IRuleManager* manager) { ruleManager_ = manager; }

  /// The text of a message key; the default text of the message list without
  /// a document or for a missing key.
  virtual std::string GetMessageText(const std::string& key) const;
  /// The key's text with its "%s" markers filled in order; the default text
  /// without a document, for a missing key or a wrong count.
  virtual std::string FormatMessageText(const std::string& key,
                                        const std::vector<std::string>& params) const;
  /// An OK/Cancel question (`isKey`: the text is a message key); true only
  /// for OK, false without a document.
  virtual bool AskQuestion(const std::string& text, bool isKey) const;
  /// An OK box with the error icon; nothing without a document.
  virtual void ShowErrorMessage(const std::string& text, bool isKey) const;
  /// The current solution's "AUTOARRANGE" is "true"; false without a document.
  virtual bool IsAutoArrange() const;
  /// The side-wall bay count of the document's rack preferences; their
  /// default (2) without a document or a store.
  virtual int GetRackBays() const;
  /// A picture of "bitmaps\\" from the document's cache (which owns it); null
  /// without a document or a readable file.
  virtual CDib* LoadBitmapFile(const std::string& name) const;
  /// The application directory, ending in a separator; empty without an
  /// application.
  virtual std::string GetAppDirectory() const;
  /// The document's language; "English" without a document.
  virtual std::string GetLanguage() const;
  /// The program's log; null without an application.
  virtual CLogFile* GetLog() const;

 private:
  IDocServices* document_;
  IAppServices* application_;
  IRuleManager* ruleManager_ = nullptr;
};
