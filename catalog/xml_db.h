// One catalog table file, loaded progressively: the events of its "DDL"
// section build the table definition (CTDdl), those of its "DATA" section the
// rows (CTData). Afterwards it answers for the table: name, definition, rows
// and keys. National-language and sub partner tables are loaded first and
// handed to the main table, whose rows are joined with theirs while read.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/arena.h"
#include "catalog/data.h"
#include "catalog/ddl.h"
#include "catalog/sax_file_reader.h"

class CDatabase;
class CGrammarCache;
class CLogFile;
class IRowFactory;
class IXmlAttributes;

class CTXmlDb : private ISaxFileHandler {
 public:
  explicit CTXmlDb(CLogFile* log);
  CTXmlDb(const CTXmlDb&) = delete;
  CTXmlDb& operator=(const CTXmlDb&) = delete;
  /// Deletes the rows and the definition; partners are not deleted.
  ~CTXmlDb() override;

  // Settings made before the load.
  void SetOwner(CDatabase* owner) { owner_ = owner; }
  void SetGlobalIndex(CTKey* index) { globalIndex_ = index; }
  /// The row field entered in the global index; an empty (or blank) name
  /// enters nothing.
  void SetGlobalIndexField(std::string_view name);
  /// For a partner table: the main table's field looked up in this table's
  /// primary key.
  void SetLinkField(std::string_view field) { linkField_ = field; }
  /// For a sub partner: main rows without a partner row are dropped.
  void SetIntersect(bool intersect) { intersect_ = intersect; }
  void SetSubTable(CTXmlDb* subPartner) { subPartner_ = subPartner; }
  /// The factory of the rows (the base factory when never set); not owned.
  void SetRowFactory(const IRowFactory* factory) { rowFactory_ = factory; }
  /// The folder (a program path) below which the grammars that table files
  /// name are looked for; a grammar outside it is refused. Without it, only
  /// the table file's own folder is searched.
  void SetGrammarRoot(std::string_view folder) { grammarRoot_ = folder; }
  /// The grammars of the load under way, for the next load of this table
  /// only; not owned. Without them the file's grammar is built for it alone.
  void SetGrammarCache(CGrammarCache* grammars) { grammars_ = grammars; }

  /// Loads a table file (a program path, resolved ignoring case), validated
  /// against the grammar it names. False when the file cannot be parsed, fails
  /// its grammar or any element is refused; the reason is in the log, and the
  /// rows read so far are taken back out of the global index. Nothing is
  /// thrown.
  bool LoadDbFile(const std::string& path);
  /// The same with a national-language partner whose rows must match.
  bool LoadWithNls(const std::string& path, CTXmlDb* nlsPartner);
  /// Copies the partner's top-level fields that this definition lacks into it
  /// (a field of the same name but another type is reported at level 3 and
  /// left). False for a null partner or a refused copy.
  bool AddNlsFields2dll(CTXmlDb* partner);
  /// Takes this table's rows out of the global index it was given: a table
  /// that is not kept is freed while the index lives on.
  void RemoveRowsFromGlobalIndex();

  const std::string& GetName() const { return name_; }
  const std::string& GetTemplate() const { return template_; }
  const std::string& GetLinkField() const { return linkField_; }
  const std::string& GetGrammarRoot() const { return grammarRoot_; }
  CTDdl* GetDdl() const { return definition_.get(); }
  CTData* GetData() const { return data_.get(); }
  bool IsIntersect() const { return intersect_; }
  bool HasGlobalIndexField() const { return hasGlobalIndexField_; }
  /// The rows in file order, or null when the file had no data section.
  const CRowList* GetRows() const;
  /// The definition's primary key, or null without a definition.
  CTKey* GetPrimaryKey() const;
  bool HasForeignKeys() const;
  /// The foreign keys in file order, or null without a definition.
  const std::vector<std::unique_ptr<CTFKey>>* GetForeignKeys() const;
  /// The key of that name (ignoring case), or null.
  CTKey* GetKey(std::string_view name) const;
  /// The fields named in `names` resolved for this table's rows, once per
  /// list (kept by the list's address, so the list must be static); for use
  /// after the rows are read, when their slots no longer change.
  const CFieldRef* ResolveFields(const std::string_view* names, size_t count);

  /// Empties `out` and lists the rows of `value` in the key of that name; 0
  /// when there is no such key.
  int FindByKey(std::string_view keyName, std::string_view value, CRowList& out) const;

 private:
  enum class Section { kNone, kDdl, kData };

  // The parser's events, handed to the section handlers below.
  void OnStartElement(std::string_view localName, const IXmlAttributes& attributes) override {
    startElement(localName, attributes);
  }
  void OnEndElement(std::string_view localName) override { endElement(localName); }
  void OnCharacters(std::string_view text) override { characters(text); }
  bool WantsCharacters() const override { return InDataSection(); }
  CTextSink* GetCharacterSink() override;
  CTextSink* StartSinkElement(const char16_t* name) override;
  bool EndElementByWideName(const char16_t* name) override;
  bool StartElementByWideName(const char16_t* name, const IXmlAttributes& attributes) override;
  void OnRefused(Stop kind, const std::string& reason) override;

  // Events of the parse, in the program's own terms (UTF-8).
  void startElement(std::string_view localName, const IXmlAttributes& attributes);
  void endElement(std::string_view localName);
  // An end tag in the data section.
  void EndInData(CTData::End end);
  // The end of the definition or the data section.
  void CloseSection();
  void characters(std::string_view text);
  /// A parser message: severity 3 warning, 4 error, 5 fatal error.
  void OnParserMessage(int severity, const std::string& message, long line, long column) override;
  bool ParseFile(const std::string& path);
  void Abort(std::string_view reason);
  void StartData(const IXmlAttributes& attributes);
  bool IsAborted() const override { return abort_; }
  const bool* GetAbortFlag() const override { return &abort_; }
  bool InDataSection() const { return section_ == Section::kData && data_ != nullptr; }

  CLogFile* log_;
  // The structured values of every row of this table (parent rows included);
  // declared first, so it goes last.
  catalog::CArena arena_;
  std::unique_ptr<CTDdl> definition_;
  std::unique_ptr<CTData> data_;
  bool hasGlobalIndexField_ = false;
  bool intersect_ = false;
  bool abort_ = false;
  Section section_ = Section::kNone;
  std::string globalIndexField_;
  std::string template_;
  std::string linkField_;
  std::string name_;
  CTKey* globalIndex_ = nullptr;
  CDatabase* owner_ = nullptr;
  CTXmlDb* nlsPartner_ = nullptr;
  CTXmlDb* subPartner_ = nullptr;
  const IRowFactory* rowFactory_ = nullptr;
  std::string grammarRoot_;
  CGrammarCache* grammars_ = nullptr;
  std::map<const std::string_view*, std::vector<CFieldRef>> resolvedFields_;
  std::string realPath_;
};
