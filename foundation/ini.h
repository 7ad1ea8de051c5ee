// Every setting of the program, kept in one XML file ("Settings\\dorvex_ini.xml"
// below the application directory) that is read on first use and written back
// whole on Save. A setting is an element whose value is its attribute "V".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/xml_support.h"
#include "platform/named_mutex.h"

class CLogFile;

/// Two strings returned in lists: country lists hold {"DESC", "V"}, menu item
/// settings {"MENU_ITEM_ID", enable text}.
struct CStringPair {
  std::string first;
  std::string second;
  bool operator==(const CStringPair&) const = default;
};

/// A menu item the settings ask the shell to create.
struct CMenuItemRecord {
  std::string text;        // "DESC"
  std::string create;      // "CREATE"
  std::string topMenu;     // "TOP_MENU" of its "LOCATION"
  std::string subMenu;     // "SUB_MENU" of its "LOCATION"
  std::string menuItemId;  // "MENU_ITEM_ID"
  bool operator==(const CMenuItemRecord&) const = default;
};

class CIni : private foundation::IXmlProblemSink {
 public:
  /// The name of the lock shared by every instance that reads or writes the file.
  static constexpr const char* kMutexName = "DORVEX_INI_V3.2";

  /// Remembers the file (a program path, resolved when opened) and the log; reads
  /// nothing yet.
  CIni(std::string path, CLogFile* log);
  /// Saves first when the settings were changed since the last save.
  ~CIni() override;
  CIni(const CIni&) = delete;
  CIni& operator=(const CIni&) = delete;

  // Global settings: the first element of the name anywhere in the file.
  /// "V" of the first element of that name; empty when missing or unreadable.
  std::string GetValue(const std::string& element);
  /// Sets "V" of that element; false when there is no such element (nothing is
  /// ever created).
  bool SetValue(const std::string& element, const std::string& value);
  std::string GetSolutionInfo() { return GetValue("SOLUTION_INFO"); }
  bool SetSolutionInfo(const std::string& s) { return SetValue("SOLUTION_INFO", s); }
  std::string GetLanguageInfo() { return GetValue("LANGUAGE_INFO"); }
  bool SetLanguageInfo(const std::string& l) { return SetValue("LANGUAGE_INFO", l); }
  std::string GetProductVersion() { return GetValue("TOVRIN_VERSION"); }

  /// Replaces `out` with "V" of every "SOLUTION" (or "LANGUAGE") in file order;
  /// false when there is none.
  bool GetSolutions(std::vector<std::string>& out);
  bool GetLanguages(std::vector<std::string>& out);

  // Settings of a solution: the first "SOLUTION" whose "V" matches the name
  // ignoring case and that holds the element, at any depth.
  std::string GetSolutionValue(const std::string& element);
  std::string GetSolutionValue(const std::string& element, const std::string& solution);
  bool SetSolutionValue(const std::string& element, const std::string& value);
  std::string GetCountryInfo() { return GetSolutionValue("COUNTRY_INFO"); }
  bool SetCountryInfo(const std::string& c) { return SetSolutionValue("COUNTRY_INFO", c); }
  std::string GetSolutionPath() { return GetSolutionValue("SOLUTION_PATH"); }
  std::string GetSolutionPath(const std::string& solution) {
    return GetSolutionValue("SOLUTION_PATH", solution);
  }
  /// The attribute ("V" or "DEFAULT") of an element of the current solution.
  std::string GetSolutionSetting(const std::string& element, const std::string& attribute);
  /// Sets "V" of an element of the current solution; nothing when it is missing.
  void SetSolutionSetting(const std::string& element, const std::string& value);
  /// Among all elements of the name, "DESC" of the first whose "V" is the current
  /// solution (ignoring case).
  std::string GetSolutionDescription(const std::string& element);

  /// The countries {"DESC", "V"} of a solution, read once and then served from a
  /// cache by exact name (an empty list is cached too). The reference stays valid
  /// for the life of the object.
  const std::vector<CStringPair>& GetCountries(const std::string& solution);
  const std::vector<CStringPair>& GetCountries() { return GetCountries(GetSolutionInfo()); }

  /// Appends one record per "CREATE_MENU_ITEM" that has its own "LOCATION";
  /// an item without one is skipped and logged.
  void GetMenuItemsToCreate(std::vector<CMenuItemRecord>& out);
  /// Appends {id, enable} for every "MENU_ITEM_SETTING" of the solution; an item
  /// enabled there takes its final value from the country's
  /// "MENU_SETTING__BY_COUNTRY" of the same id.
  void GetMenuItemSettings(std::vector<CStringPair>& out, const std::string& solution,
                           const std::string& country);

  /// Writes the whole document over the file (a temporary renamed over it, under
  /// the lock). False, with the file untouched, when the settings were never read,
  /// could not be read, or the write failed.
  bool Save();

  /// Reads the file now unless it was read before; true when the settings are in
  /// memory, false when the file is missing or could not be read.
  bool IsReadable() { return EnsureParsed(); }
  bool IsModified() const { return modified_; }
  /// True once a read failed; the settings then stay unreadable for the run.
  bool HasReadError() const { return error_; }

 private:
  bool EnsureParsed();
  bool Parse();
  xercesc::DOMElement* GetNode(const std::string& name);
  std::vector<xercesc::DOMElement*> GetNodes(const std::string& name);
  xercesc::DOMElement* FindInSolution(const std::string& element, const std::string& solution);
  void OnXmlProblem(int severity, const std::string& message, long line, long column) override;

  bool error_ = false;
  bool modified_ = false;
  CLogFile* log_;
  platform::CNamedMutex mutex_{kMutexName};
  std::string path_;
  std::map<std::string, std::vector<CStringPair>> countries_;
  foundation::XmlDocument doc_;
  xercesc::DOMElement* root_ = nullptr;
};
