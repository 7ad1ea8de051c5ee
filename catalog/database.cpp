/*
 * Loads the whole catalog and then answers lookups by table name and global id. LoadDb parses the
 * table list, whose elements arrive in OnStartElement as descriptors; LoadTables reads those
 * tables in list order, links their rows and builds the partial matches, and the menu follows. The
 * parser callbacks and the load stages share error_, and once it is set the later stages are
 * skipped. The tables own the rows, while the global index, the load order and the connector type
 * list hold plain pointers to tables or rows, so the tables are released last.
 */
#include "catalog/database.h"

#include <unistd.h>

#include <vector>

#include "catalog/cable_chains.h"
#include "catalog/catalog_row_factory.h"
#include "catalog/dump.h"
#include "catalog/fkey.h"
#include "catalog/grammar_cache.h"
#include "catalog/menu.h"
#include "catalog/menu_entry.h"
#include "catalog/partial_match.h"
#include "catalog/route_rows.h"
#include "catalog/tbase.h"
#include "catalog/tcomponent.h"
#include "catalog/tconnector_type.h"
#include "catalog/text.h"
#include "catalog/tplug_element.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_db.h"
#include "catalog/xml_exception.h"
#include "foundation/ini.h"
#include "foundation/services.h"
#include "platform/paths.h"

using catalog::LogTo;
using catalog::ToLower;
using platform::EqualsIgnoreCase;

namespace {

// The folder of the running program followed by "/", or empty when unknown.
std::string ProgramFolder() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  // readlink adds no terminating zero, so the string below is built from the returned length; a
  // failure gives an empty folder.
  if (n <= 0) return {};
  const std::string exe(buf.data(), static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// Both separators count, because a given base path may end in either while BuildPaths appends a
// backslash.
bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// The cable and adapter rows of a row list, in order.
std::vector<const CTPlugElement*> PlugRows(const CRowList* rows) {
  // Rows of another type are left out, and a null list gives an empty result, so callers need no
  // check of their own.
  std::vector<const CTPlugElement*> plugs;
  if (rows != nullptr) {
    for (const CTXmlBase* row : *rows)
      if (const auto* plug = dynamic_cast<const CTPlugElement*>(row)) plugs.push_back(plug);
  }
  return plugs;
}

// Two tables' rows one after the other; empty when neither has rows.
CRowList Concatenated(const CRowList* first, const CRowList* second) {
  CRowList rows;
  if (first != nullptr) rows.insert(rows.end(), first->begin(), first->end());
  if (second != nullptr) rows.insert(rows.end(), second->begin(), second->end());
  return rows;
}

}  // namespace

// The index is set up before any load, because LoadTable hands its address to each main table.
CDatabase::CDatabase(CLogFile* log) : log_(log) {
  globalIndex_.SetName("GlobalIndex");
  globalIndex_.SetKeyField("gid");
  globalIndex_.SetUnique(true);
  globalIndex_.SetPrimary(true);
  globalIndex_.CreateLock();
}

CDatabase::~CDatabase() {
  // A dump still running reads the rows freed below.
  dumpWorkers_.JoinAll();
  // The menu and the match maps are built from the tables and go before them. loadOrder_ holds
  // plain pointers to the objects that tables_ owns.
  menu_.reset();
  partialMatches_.reset();
  cablePartialMatches_.reset();
  cableAdapterPartialMatches_.reset();
  descriptors_.clear();
  loadOrder_.clear();
  tables_.clear();
}

// `app` must be set before LoadDb, which reads the DUMP and MTF settings through it; without it
// both stay empty and neither export runs.
void CDatabase::SetServices(IAppServices* app, IDocServices* document) {
  app_ = app;
  document_ = document;
}

bool CDatabase::SetPathAndLoad(const std::string& basePath, const std::string& country) {
  basePath_ = basePath;
  country_ = country;
  return LoadDb();
}

// Must run before the table list is parsed, since OnStartElement extends basePath_. Example: base
// path "data" and country "xx" give "data\", "data\xx\" and "data\common\". The separator is added
// only when missing, so a second call changes nothing. If the base path is empty and the program
// folder is unknown, the folders stay relative, as in "common\".
std::string CDatabase::BuildPaths() {
  if (!basePath_.empty() && !EndsWithSeparator(basePath_)) basePath_ += "\\";
  if (basePath_.empty()) {
    const std::string folder = ProgramFolder();
    if (!folder.empty()) basePath_ = folder + "\\Solutions\\ZivirOdazada\\database\\";
  }
  countryFolder_ = basePath_ + country_ + "\\";
  commonFolder_ = basePath_ + "common\\";
  familyFolder_ = basePath_ + "family\\";
  subcommonFolder_ = basePath_ + "subcommon\\";
  return basePath_ + tableListName_;
}

bool CDatabase::LoadDb() {
  // Logs the base path as it was given, before BuildPaths completes it.
  LogTo(log_, CLogFile::kInfo, "Loading database started. path=[%s]", basePath_);
  if (!foundation::XmlPlatformInit()) {
    LogTo(log_, CLogFile::kFatal, "CDatabase::LoadDB unable to initialize sax:%S",
          "the XML platform could not be initialised");
    return false;
  }
  const std::string path = BuildPaths();
  std::string dump;
  std::string mtf;
  if (app_ != nullptr) {
    dump = app_->GetIni().GetValue("DUMP");
    mtf = app_->GetIni().GetValue("MTF");
  }

  // Every file of the load takes its grammar from here once it was built.
  grammars_ = std::make_unique<CGrammarCache>();
  platform::FileStatus status;
  const std::string realPath = platform::ResolvePath(path, status, &grammars_->GetFolders());
  const CSaxFileResult parsed =
      ParseCatalogFile(realPath, basePath_, CatalogFileKind::kTableList, *this, grammars_.get(), &status);
  // Other failures fall through with error_ set: the stages below are skipped, but the grammar
  // cache is still released and the closing line logged.
  if (!LogCatalogFileResult(log_, parsed, "CDatabase::LoadDb", path)) {
    error_ = true;
    // A table list that cannot even be opened ends the load at once.
    if (parsed.outcome == CSaxFileResult::kFirstStepFailed ||
        parsed.outcome == CSaxFileResult::kNotRegularFile) {
      grammars_.reset();
      return false;
    }
  }

  try {
    // error_ may already be set by the parser callbacks even if the parse itself ended normally,
    // so it is tested before each stage.
    if (!error_) error_ = !LoadTables();
    if (!error_) {
      menu_ = std::make_unique<CTMenu>(log_, this);
      menu_->SetGrammarCache(grammars_.get());
      error_ = !menu_->LoadMenu(countryFolder_);
    }
    // The exports come last because they need linked rows; a catalog that failed to load is not
    // exported.
    if (!error_ && EqualsIgnoreCase(dump, "true")) DumpDatabase();
    if (!error_ && EqualsIgnoreCase(mtf, "true")) CreateMtfTable();
  } catch (const std::exception& e) {
    // Catches any std::exception from the stages above, whatever the message text says, and turns
    // it into a false result.
    LogTo(log_, CLogFile::kFatal, "SaxParseException in CDatabase::LoadDb:%S ", e.what());
    error_ = true;
  } catch (...) {
    LogTo(log_, CLogFile::kFatal, "Error in CDatabase::LoadDb");
    error_ = true;
  }
  // Kept until here because the tables and the menu were given a plain pointer to the cache and
  // use it while they load.
  grammars_.reset();
  LogTo(log_, CLogFile::kInfo,
        error_ ? "Loading database end with error." : "Loading database end sucessfully.");
  return !error_;
}

// The folders set here are first used after the whole list is parsed, so the place of the DATABASE
// element does not matter. The order of the Table elements does: it becomes the load order.
void CDatabase::OnStartElement(std::string_view localName, const IXmlAttributes& attributes) {
  if (EqualsIgnoreCase(localName, "DATABASE")) {
    const std::string common = attributes.Get("common");
    const std::string family = attributes.Get("family");
    const std::string subcommon = attributes.Get("subcommon");
    // An empty attribute keeps the default folder that BuildPaths set.
    if (!common.empty()) commonFolder_ = basePath_ + common + "\\";
    if (!family.empty()) familyFolder_ = basePath_ + family + "\\";
    if (!subcommon.empty()) subcommonFolder_ = basePath_ + subcommon + "\\";
  } else if (EqualsIgnoreCase(localName, "Table")) {
    CTTableDesc desc;
    desc.name = attributes.Get("name");
    desc.linkField = attributes.Get("linkField");
    desc.SetType(attributes.Get("type"));
    desc.globalIndexField = attributes.Get("globalIndexField");
    descriptors_.push_back(std::move(desc));
  }
}

void CDatabase::OnParserMessage(int severity, const std::string& message, long line, long column) {
  LogTo(log_, severity, "CDatabase %S, line=%d, column=%d", message, line, column);
  // Warnings are just logged; an error or worse lets the parse go on but stops LoadDb from loading
  // tables.
  if (severity >= CLogFile::kError) error_ = true;
}

void CDatabase::OnRefused(Stop, const std::string& reason) {
  LogTo(log_, CLogFile::kFatal, "CDatabase::LoadDb %s", reason);
  error_ = true;
}

// Call it only during LoadDb, after BuildPaths: it needs the final basePath_ and a live grammar
// cache.
std::unique_ptr<CTXmlDb> CDatabase::NewTable() {
  auto table = std::make_unique<CTXmlDb>(log_);
  table->SetOwner(this);
  table->SetRowFactory(&CCatalogRowFactory::Instance());
  // Grammars are taken from the catalog's own folder only, each built once.
  table->SetGrammarRoot(basePath_);
  table->SetGrammarCache(grammars_.get());
  return table;
}

// Loads the partners first and the main table last, since the main table merges their rows as it
// reads. `subPartner` belongs to the caller, so the main table's plain pointer to it stays good
// until the next descriptor is loaded or LoadTables resets it. The partners are given no global
// index; that is set on the main table alone.
bool CDatabase::LoadTable(const CTTableDesc& desc, std::unique_ptr<CTXmlDb>& subPartner) {
  subPartner.reset();
  if (desc.IsSub()) {
    subPartner = NewTable();
    subPartner->SetIntersect(desc.IsIntersect());
    subPartner->SetLinkField(desc.linkField);
    if (!subPartner->LoadDbFile(subcommonFolder_ + desc.name)) return false;
  }
  std::unique_ptr<CTXmlDb> nls;
  if (desc.IsNationalLanguage()) {
    nls = NewTable();
    if (!nls->LoadDbFile(countryFolder_ + desc.name)) return false;
    if (desc.linkField.empty()) {
      LogTo(log_, CLogFile::kError, "CDatabase::LoadTables Table [%s] LinkField is missing", desc.name);
      return false;
    }
    nls->SetLinkField(desc.linkField);
  }
  auto main = NewTable();
  main->SetSubTable(subPartner.get());
  main->SetGlobalIndexField(desc.globalIndexField);
  main->SetGlobalIndex(&globalIndex_);
  bool loaded;
  if (nls != nullptr) {
    loaded = main->LoadWithNls(commonFolder_ + desc.name, nls.get());
  } else {
    // The family folder applies only without a national language partner; with one, the main table
    // comes from the common folder.
    loaded = main->LoadDbFile((desc.IsFamily() ? familyFolder_ : commonFolder_) + desc.name);
  }
  // The partners are needed only while the main table reads its rows.
  nls.reset();
  if (!loaded) return false;
  Register(std::move(main));
  return true;
}

// The first table of a name wins. A duplicate is destroyed on return, yet this is no failure:
// LoadTable still reports success and the load goes on.
void CDatabase::Register(std::unique_ptr<CTXmlDb> table) {
  const std::string name = ToLower(table->GetName());
  if (tables_.count(name) != 0) {
    LogTo(log_, CLogFile::kWarning, "CDatabase::LoadTables Table [%s] was already loaded", name);
    // The rejected table's rows go out of the global index before they are
    // freed with it.
    table->RemoveRowsFromGlobalIndex();
    return;
  }
  // The pointer is taken before the move below empties `table`; the object itself stays at the
  // same address.
  loadOrder_.push_back(table.get());
  tables_.emplace(name, std::move(table));
}

// The order matters. All tables are read before foreign keys are resolved, because a key may name
// a table further down the list. Connector types are collected before the matches that use them,
// and LoadDevices runs once the rows are linked. The first failure ends the sequence.
bool CDatabase::LoadTables() {
  std::unique_ptr<CTXmlDb> subPartner;
  for (const CTTableDesc& desc : descriptors_) {
    if (!LoadTable(desc, subPartner)) return false;
  }
  subPartner.reset();
  if (!LoadForeignValues()) return false;
  LogTo(log_, CLogFile::kInfo, "Loading PartialMatches Begin.");
  LoadConnectorTypes();
  BuildPartialMatches();
  LogTo(log_, CLogFile::kInfo, "Loading PartialMatches End.");
  return LoadDevices();
}

// For each foreign key, finds the target table and key, then gathers for each row the target rows
// that its values name and stores them on the row. A missing table or key gives false and ends the
// load; a value that names no row only gives a warning.
bool CDatabase::ResolveForeignKeys(CTXmlDb& table, std::vector<std::string_view>& values, CRowList& related) {
  for (const auto& fk : *table.GetForeignKeys()) {
    const std::string foreignFile = ToLower(fk->GetForeignFile());
    CTXmlDb* foreign = GetTable(foreignFile);
    if (foreign == nullptr) {
      LogTo(log_, CLogFile::kError,
            "CDatabase::LoadForeignValues Table [%s] has a foreign reference to an invalid table=%s",
            table.GetName(), foreignFile);
      return false;
    }
    const CTKey* key = foreign->GetKey(fk->GetForeignKey());
    if (key == nullptr) {
      LogTo(log_, CLogFile::kError,
            "CDatabase::LoadForeignValues Table [%s] has a foreign key to table=%s but the key [%s] "
            "does not exist.",
            table.GetName(), foreignFile, fk->GetForeignKey());
      return false;
    }
    // Decides how the links are stored below: rows of a CTFamily table contribute family type
    // names, rows of other tables become related rows under the key's lower-cased name.
    fk->SetFamily(EqualsIgnoreCase(foreign->GetTemplate(), "CTFamily"));
    const std::string field = fk->GetKeyField();
    const std::string relation = ToLower(fk->GetName());
    bool stored = true;
    if (const CRowList* rows = table.GetRows()) {
      for (CTXmlBase* row : *rows) {
        row->GetValueViews(field, values);
        related.clear();
        // Example: for the values "12", "0" and "99" where only 12 exists, `related` gets the rows
        // of 12, "0" is passed over quietly and "99" is logged.
        for (const std::string_view value : values) {
          if (key->AppendAll(value, related) != 0) continue;
          // Every entry that names no row is reported, also one of a list
          // whose other entries resolve; blanks and "0" name nothing.
          const std::string_view t = catalog::Trim(value);
          if (t.empty() || t == "0") continue;
          LogTo(log_, CLogFile::kWarning,
                "Row not found foreign value. Table=%s,FF=%s,Field=%s,Value=%s", table.GetName(),
                relation, field, t);
        }
        if (related.empty()) continue;
        if (fk->IsFamily()) {
          stored = row->AddFamilyTypeNames(related);
        } else {
          stored = row->AddRelatedRows(relation, related);
        }
        if (!stored) break;
      }
    }
    // A row that cannot keep its links skips the table's remaining keys.
    if (!stored) break;
  }
  // Also reached when a row could not keep its links, so that case does not fail the load.
  return true;
}

bool CDatabase::LoadForeignValues() {
  LogTo(log_, CLogFile::kInfo, "Start Loading Foreign Values.");
  // Every row's values and related rows pass through these two lists, which
  // keep their room from one row, key and table to the next.
  std::vector<std::string_view> values;
  CRowList related;
  for (CTXmlDb* table : loadOrder_) {
    // A table's links are stored before SetDatabase runs on its rows. Tables later in the order
    // have no links yet at that point, so work that needs those belongs in ResolveLinks.
    if (table->HasForeignKeys() && !ResolveForeignKeys(*table, values, related)) return false;
    if (const CRowList* rows = table->GetRows()) {
      for (CTXmlBase* row : *rows) {
        try {
          row->SetDatabase(this, table);
        } catch (const CTXmlException& e) {
          // A value of the wrong declared type: the catalog is broken.
          LogTo(log_, CLogFile::kFatal, "CDatabase::LoadForeignValues %s in table [%s]",
                e.GetMessage(), table->GetName());
          return false;
        }
      }
    }
  }
  LogTo(log_, CLogFile::kInfo, "Loading Foreign Values was ok.");
  return true;
}

// A missing or empty table leaves the list empty, and the matches are then built without connector
// types.
void CDatabase::LoadConnectorTypes() {
  connectorTypes_.clear();
  if (const CRowList* rows = GetTableRows("ConnectorTypes")) {
    for (const CTXmlBase* row : *rows)
      if (const auto* t = dynamic_cast<const CTConnectorType*>(row)) connectorTypes_.push_back(t);
  }
}

// Builds three sets: one map over the plain cables and adapters, one map per associated cable
// against the plain adapters, and one map per associated cable or adapter against both adapter
// tables.
void CDatabase::BuildPartialMatches() {
  partialMatches_ = LoadPartialMatches(GetCables(), GetAdapters());
  cablePartialMatches_ = LoadPartialMatchesByCable(GetCablesAssociated(), GetAdapters());
  const CRowList associated = Concatenated(GetCablesAssociated(), GetAdaptersAssociated());
  const CRowList adapters = Concatenated(GetAdapters(), GetAdaptersAssociated());
  // An empty list is passed as null so that the call warns and returns null instead of an empty
  // result. The two lists may be locals, because PlugRows copies the row pointers out of them.
  cableAdapterPartialMatches_ =
      LoadPartialMatchesByCable(associated.empty() ? nullptr : &associated, &adapters);
}

std::unique_ptr<CPartialMatchMap> CDatabase::LoadPartialMatches(const CRowList* cables,
                                                                const CRowList* others) const {
  // Only missing cables give null; a null `others` is treated as an empty list.
  if (cables == nullptr) {
    LogTo(log_, CLogFile::kWarning, "CDatabase::LoadPartialMatches. Could not find cables.");
    return nullptr;
  }
  return CPartialMatchMap::Build(PlugRows(cables), PlugRows(others), connectorTypes_);
}

std::unique_ptr<CCablePartialMatches> CDatabase::LoadPartialMatchesByCable(
    const CRowList* cables, const CRowList* others) const {
  if (cables == nullptr) {
    LogTo(log_, CLogFile::kWarning, "CDatabase::LoadPartialMatchesByCable. Could not find cables.");
    return nullptr;
  }
  // The adapter side and the route rows are made once and shared by the Build calls of all cables,
  // so each turn of the loop adds just its own cable.
  const CActiveCables adapters(PlugRows(others));
  CRouteRows rows;
  auto byCable = std::make_unique<CCablePartialMatches>();
  for (const CTPlugElement* cable : PlugRows(cables))
    byCable->Store(cable, CPartialMatchMap::Build({cable}, adapters, connectorTypes_, rows));
  return byCable;
}

const CChainList* CDatabase::GetPartialMatch(int side, std::string_view key) const {
  // Null means that no matches were built, or whatever GetChains gives for a side and key without
  // chains.
  return partialMatches_ != nullptr ? partialMatches_->GetChains(side, key) : nullptr;
}

// Runs after LoadForeignValues has finished with all tables, so a row may follow links into a
// table that comes later in the load order.
bool CDatabase::LoadDevices() {
  LogTo(log_, CLogFile::kInfo, "Loading devices.");
  for (CTXmlDb* table : loadOrder_) {
    const CRowList* rows = table->GetRows();
    if (rows == nullptr) continue;
    for (CTXmlBase* row : *rows) {
      try {
        row->ResolveLinks(this, table);
      } catch (const CTXmlException& e) {
        LogTo(log_, CLogFile::kFatal, "CDatabase::LoadDevices %s in table [%s]", e.GetMessage(),
              table->GetName());
        // A single row that throws ends the load, because LoadTables passes this result on to
        // LoadDb.
        return false;
      }
    }
  }
  return true;
}

// The global index is written before this method goes on, while each table gets two jobs, so five
// tables start ten. The jobs may still run after the return; the rows must then stay unchanged and
// alive until the destructor has joined the workers.
void CDatabase::DumpDatabase() {
  const std::string folder = catalog::CreateDumpFolder(log_, basePath_, country_);
  LogTo(log_, CLogFile::kInfo, "Dumping Database.");
  CTDump(nullptr, log_, folder + "GID").DumpGlobalIndex(this);
  for (const CTXmlDb* table : loadOrder_) {
    dumpWorkers_.Start(std::make_unique<CTDump>(table, log_, folder), &CTDump::DumpTable);
    dumpWorkers_.Start(std::make_unique<CTDump>(table, log_, folder), &CTDump::ExportTable);
  }
}

void CDatabase::CreateMtfTable() {
  const std::string folder = catalog::CreateDumpFolder(log_, basePath_, country_);
  LogTo(log_, CLogFile::kInfo, "Creating MTF Database.");
  CTDump(nullptr, log_, folder + "GID").DumpMtf(this);
}

// Register stores lower-cased names, so the name is lowered here to ignore case.
CTXmlDb* CDatabase::GetTable(std::string_view name) const {
  const auto found = tables_.find(ToLower(name));
  return found != tables_.end() ? found->second.get() : nullptr;
}

// An unknown table, one without a row list and one with an empty list all give null, so a non-null
// result has at least one row.
const CRowList* CDatabase::GetTableRows(std::string_view name) const {
  const CTXmlDb* table = GetTable(name);
  if (table == nullptr) return nullptr;
  const CRowList* rows = table->GetRows();
  return rows != nullptr && !rows->empty() ? rows : nullptr;
}

CTXmlBase* CDatabase::GetByGlobalId(std::string_view gid) const { return globalIndex_.Find(gid); }

const CTBase* CDatabase::GetTBase(std::string_view gid) const {
  // The cast passes a null on, so an unknown id and a row of another type both give null.
  return dynamic_cast<const CTBase*>(GetByGlobalId(gid));
}

// An unknown id gives null quietly; a row of the wrong type is also logged. `complaint` is a
// format whose one %s takes the id.
const CTPlugElement* CDatabase::GetPlugElement(std::string_view gid, std::string_view complaint) const {
  const CTXmlBase* row = GetByGlobalId(gid);
  if (row == nullptr) return nullptr;
  const auto* plug = dynamic_cast<const CTPlugElement*>(row);
  if (plug == nullptr) LogTo(log_, CLogFile::kWarning, complaint, gid);
  return plug;
}

const CTPlugElement* CDatabase::GetTCable(std::string_view gid) const {
  // The cast tests for CTPlugElement, the type that cables and adapters share; GetTAdapter differs
  // just in its message.
  return GetPlugElement(gid, "CDatabase:GetTCable The object with id=%s is not a cable.");
}

const CTPlugElement* CDatabase::GetTAdapter(std::string_view gid) const {
  return GetPlugElement(gid, "CDatabase:GetTAdapter The object with id=%s is not adapter.");
}

CMenuEntry* CDatabase::GetMenuRoot() const { return menu_ != nullptr ? menu_->GetRoot() : nullptr; }

// Walks the menu depth first, in the order of the children. A component with a row is written out,
// one without a row writes nothing, and a folder only passes the call on to its children.
void CDatabase::WriteEntryInfo(const CBaseEntry& entry, IAppServices& app) const {
  if (const auto* component = dynamic_cast<const CComponentEntry*>(&entry)) {
    const CTComponent* row = component->GetComponent();
    if (row == nullptr) return;
    app.WriteInfoNewLine();
    app.WriteInfoNewLine();
    app.WriteInfoText(row->GetPartNumber());
    app.WriteInfoText(" ");
    app.WriteInfoText(row->GetDescription());
    app.WriteInfoNewLine();
    app.WriteInfoNewLine();
    row->GetDimensionText(app);
  } else if (const auto* folder = dynamic_cast<const CMenuEntry*>(&entry)) {
    for (const auto& child : folder->GetChildren()) WriteEntryInfo(*child, app);
  }
}

void CDatabase::WriteComponentsInfo(IAppServices& app) const {
  // Without a loaded menu there is no root, and nothing is written.
  if (const CMenuEntry* root = GetMenuRoot()) WriteEntryInfo(*root, app);
}
