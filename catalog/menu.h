// The catalog menu: the tree of folders and components read from the country's
// "Menu.xml", whose folders name components by primary-key values of tables.
// Withdrawn components are gathered in folders of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalog/sax_file_reader.h"

class CDatabase;
class CGrammarCache;
class CLogFile;
class CBaseEntry;
class CMenuEntry;
class CTKey;
struct CFieldRef;

class CTMenu : private ISaxFileHandler {
 public:
  CTMenu(CLogFile* log, CDatabase* database);
  ~CTMenu() override;
  CTMenu(const CTMenu&) = delete;
  CTMenu& operator=(const CTMenu&) = delete;

  /// Reads `folder` (a program path ending in a separator) + "Menu.xml". False
  /// after any error of the file; the part built so far stays.
  bool LoadMenu(const std::string& folder);
  /// The grammars of the load under way, for the next LoadMenu only; not owned.
  void SetGrammarCache(CGrammarCache* grammars) { grammars_ = grammars; }
  /// The tree, or null when no root was made.
  CMenuEntry* GetRoot() const { return root_.get(); }
  /// "voltage" of "DATABASE".
  float GetVoltage() const { return voltage_; }
  const std::string& GetDescription() const { return description_; }
  const std::string& GetDisplayText() const { return displayText_; }

 private:
  void OnStartElement(std::string_view localName, const IXmlAttributes& attributes) override;
  void OnEndElement(std::string_view localName) override;
  void OnParserMessage(int severity, const std::string& message, long line, long column) override;
  void OnRefused(Stop kind, const std::string& reason) override;
  bool IsAborted() const override { return abort_; }

  void StartDatabase(const IXmlAttributes& attributes);
  void StartMenu(const IXmlAttributes& attributes);
  void StartEntry(const IXmlAttributes& attributes);
  void AddKey(const IXmlAttributes& attributes);
  void PlaceWithdrawn(std::unique_ptr<CBaseEntry> item);
  void Fail(std::string_view message);

  std::string description_;
  std::string displayText_;
  float voltage_ = 0.0f;
  bool abort_ = false;
  std::vector<CMenuEntry*> openFolders_;
  bool insideEntry_ = false;
  std::string currentFile_;
  const CTKey* currentKey_ = nullptr;
  const CFieldRef* currentFields_ = nullptr;  // resolved for the current table
  CDatabase* database_;
  CLogFile* log_;
  CGrammarCache* grammars_ = nullptr;
  std::unique_ptr<CMenuEntry> root_;
};
