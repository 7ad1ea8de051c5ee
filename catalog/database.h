// The read-only component catalog of one solution and one country: the table
// list, every table file with its partners, the global index by "gid", the
// links between rows, the connector types with the cable routes between them
// (partial matches) and the catalog menu.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/connection_chain.h"
#include "catalog/dump_workers.h"
#include "catalog/key.h"
#include "catalog/sax_file_reader.h"
#include "catalog/table_desc.h"

class CBaseEntry;
class CCablePartialMatches;
class CGrammarCache;
class CLogFile;
class CMenuEntry;
class CTBase;
class CTConnectorType;
class CPartialMatchMap;
class CTMenu;
class CTPlugElement;
class CTXmlDb;
class IAppServices;
class IDocServices;
class IModelFactory;

class CDatabase : private ISaxFileHandler {
 public:
  /// An empty catalog for the country "W_W"; the global index is named
  /// "GlobalIndex", keyed on "gid", unique and primary.
  explicit CDatabase(CLogFile* log);
  ~CDatabase() override;
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  /// The services the catalog uses: the settings ("DUMP", "MTF") and the
  /// component-information file of the application, the picture cache of the
  /// document. Either may be null (no dumps, no pictures).
  void SetServices(IAppServices* app, IDocServices* document);
  IAppServices* GetAppServices() const { return app_; }
  IDocServices* GetDocServices() const { return document_; }
  /// The log the catalog writes to; null when it was made without one.
  CLogFile* GetLog() const { return log_; }
  /// The factory the rows make placed objects with; not owned, may be null.
  void SetModelFactory(IModelFactory* factory) { modelFactory_ = factory; }
  IModelFactory* GetModelFactory() const { return modelFactory_; }

  /// Stores the catalog folder (a program path) and the country, then loads.
  bool SetPathAndLoad(const std::string& basePath, const std::string& country);
  /// Loads the table list, the tables, the links and the menu. False (with the
  /// reason in the log) when any step failed; a database is loaded once.
  bool LoadDb();
  /// Completes the base path and forms the folders; returns the table list's path.
  std::string BuildPaths();
  bool LoadTables();
  /// Attaches to each row the rows its foreign keys name and hands every row
  /// the database.
  bool LoadForeignValues();
  /// The rows of "ConnectorTypes", in table order.
  void LoadConnectorTypes();
  /// Builds the three partial-match maps (replacing earlier ones): "Cables"
  /// against "Adapters"; per row of "CablesAssociated" against "Adapters";
  /// per row of "CablesAssociated" and "AdaptersAssociated" against both
  /// adapter tables. A missing table contributes no rows.
  void BuildPartialMatches();
  /// The routes between every pair of connector types grown from the active
  /// rows of `cables` through `others`; null (logged at level 3) without
  /// cables. Rows that are not cables or adapters take no part.
  std::unique_ptr<CPartialMatchMap> LoadPartialMatches(const CRowList* cables,
                                                       const CRowList* others) const;
  /// For each cable or adapter row of `cables`, in order, the partial matches
  /// of that row alone; null (logged at level 3) without cables.
  std::unique_ptr<CCablePartialMatches> LoadPartialMatchesByCable(const CRowList* cables,
                                                                  const CRowList* others) const;
  /// Hands every row the second hook, once the links exist.
  bool LoadDevices();
  /// Writes the GID dump under "Dumps\\<country>\\" and starts two workers per
  /// table for its ".dump" and ".csv" files; they are joined before the rows
  /// are freed. Dump problems are logged and never fail the load.
  void DumpDatabase();
  /// Writes the MTF dump under "Dumps\\<country>\\".
  void CreateMtfTable();

  // Look-ups. Table names compare ignoring case; a missing table or row gives null.
  CTXmlDb* GetTable(std::string_view name) const;
  const CRowList* GetTableRows(std::string_view name) const;
  const CRowList* GetCables() const { return GetTableRows("Cables"); }
  const CRowList* GetCablesAssociated() const { return GetTableRows("CablesAssociated"); }
  const CRowList* GetAdapters() const { return GetTableRows("Adapters"); }
  const CRowList* GetAdaptersAssociated() const { return GetTableRows("AdaptersAssociated"); }
  /// The row with exactly that "gid", or null.
  CTXmlBase* GetByGlobalId(std::string_view gid) const;
  /// The same, but null unless the row is a CTBase.
  const CTBase* GetTBase(std::string_view gid) const;
  /// The cable row of that "gid"; a row of another class is logged at level 3.
  const CTPlugElement* GetTCable(std::string_view gid) const;
  const CTPlugElement* GetTAdapter(std::string_view gid) const;
  const std::string& GetCountry() const { return country_; }
  const std::string& GetBasePath() const { return basePath_; }
  const std::string& GetCountryFolder() const { return countryFolder_; }
  /// The tables by lower-cased name.
  const std::map<std::string, std::unique_ptr<CTXmlDb>, std::less<>>& GetTables() const {
    return tables_;
  }
  /// The tables in the order they were loaded.
  const std::vector<CTXmlDb*>& GetTablesInLoadOrder() const { return loadOrder_; }
  const CTKey& GetGlobalIndex() const { return globalIndex_; }
  const std::vector<const CTConnectorType*>& GetConnectorTypes() const { return connectorTypes_; }
  /// The routes stored under exactly `key` ("A<->B" of two "cnttyp" texts):
  /// side 0 those entered at each cable's "connectorfrom" end, side 1 at its
  /// "connectorto" end. Null for another side, an unknown key, or no map.
  const CChainList* GetPartialMatch(int side, std::string_view key) const;
  /// The map of "Cables" against "Adapters"; null when "Cables" is missing.
  const CPartialMatchMap* GetPartialMatches() const { return partialMatches_.get(); }
  /// The maps per associated cable, without and with the adapters that come
  /// with components (those are entries too); null without "CablesAssociated"
  /// rows, and without any of "CablesAssociated" or "AdaptersAssociated".
  const CCablePartialMatches* GetCablePartialMatches() const { return cablePartialMatches_.get(); }
  const CCablePartialMatches* GetCableAdapterPartialMatches() const {
    return cableAdapterPartialMatches_.get();
  }
  const CTMenu* GetMenu() const { return menu_.get(); }
  /// The menu's root folder, or null without a menu.
  CMenuEntry* GetMenuRoot() const;
  CBaseEntry* GetSelectedEntry() const { return selected_; }
  void SetSelectedEntry(CBaseEntry* entry) { selected_ = entry; }

  /// Writes every component entry of the menu to the component-information
  /// file: two line ends, "pn", a blank, "desc", two line ends, the dimensions.
  void WriteComponentsInfo(IAppServices& app) const;

  bool HasError() const { return error_; }

 private:
  // The table list's handler.
  void OnStartElement(std::string_view localName, const IXmlAttributes& attributes) override;
  void OnParserMessage(int severity, const std::string& message, long line, long column) override;
  void OnRefused(Stop kind, const std::string& reason) override;
  bool IsAborted() const override { return error_; }

  std::unique_ptr<CTXmlDb> NewTable();
  bool LoadTable(const CTTableDesc& desc, std::unique_ptr<CTXmlDb>& subPartner);
  void Register(std::unique_ptr<CTXmlDb> table);
  // `values` and `related` are lists the pass lends every table; their
  // contents on entry do not matter.
  bool ResolveForeignKeys(CTXmlDb& table, std::vector<std::string_view>& values, CRowList& related);
  void WriteEntryInfo(const CBaseEntry& entry, IAppServices& app) const;
  // A cable or adapter row; `complaint` is logged for a row of another class.
  const CTPlugElement* GetPlugElement(std::string_view gid, std::string_view complaint) const;

  bool error_ = false;
  std::string basePath_;
  std::string country_ = "W_W";
  std::string tableListName_ = "TableList.xml";
  std::string commonFolder_;
  std::string subcommonFolder_;
  std::string familyFolder_;
  std::string countryFolder_;
  CLogFile* log_;
  IAppServices* app_ = nullptr;
  IDocServices* document_ = nullptr;
  IModelFactory* modelFactory_ = nullptr;
  std::vector<CTTableDesc> descriptors_;
  std::map<std::string, std::unique_ptr<CTXmlDb>, std::less<>> tables_;
  std::vector<CTXmlDb*> loadOrder_;
  CTKey globalIndex_;
  std::unique_ptr<CTMenu> menu_;
  CBaseEntry* selected_ = nullptr;
  std::vector<const CTConnectorType*> connectorTypes_;
  std::unique_ptr<CPartialMatchMap> partialMatches_;
  std::unique_ptr<CCablePartialMatches> cablePartialMatches_;
  std::unique_ptr<CCablePartialMatches> cableAdapterPartialMatches_;
  // The grammars of the load under way, built once per grammar file.
  std::unique_ptr<CGrammarCache> grammars_;
  // The dump workers read the rows above: joined first in the destructor.
  CDumpWorkers dumpWorkers_{log_};
};
