// Human-readable text dumps of a loaded catalog, written for people who check
// catalog data: per table a ".dump" file (definition, rows, lists) and a ".csv"
// file (rows as comma-separated values), and two whole-catalog files read from
// the global index (the GID dump and the MTF dump). Dumps are only written.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/key.h"

class CDatabase;
class CDField;
class CLogFile;
class CTDdl;
class CTField;
class CTXmlDb;

/// One column of a table dump: name (first) and heading (second) are the same
/// text, type (third) the field's declared type, width the cell width.
struct CStringTriple {
  std::string first;
  std::string second;
  std::string third;
  int32_t width = 0;
};

class CTDump {
 public:
  /// Cell alignment of `Pad`.
  enum PadMode { kPadLeft = 0, kPadRight = 1, kPadCentre = 2, kPadZeros = 3 };

  /// With a table: `basePath` + table name + ".dump" / ".csv". Without one (the
  /// whole-catalog dumps): `basePath` + "dump.dump" and `basePath` + "mtf.dump".
  /// Paths are program paths ("\\" separators); nothing is opened yet.
  CTDump(const CTXmlDb* table, CLogFile* log, const std::string& basePath);
  CTDump(const CTDump&) = delete;
  CTDump& operator=(const CTDump&) = delete;
  virtual ~CTDump();

  /// Writes the table's ".dump" file: definition, rows and lists. False when
  /// there is no table or the file cannot be created (logged) or written.
  bool DumpTable();
  /// Writes the table's ".csv" file, one line per row; false as above.
  bool ExportTable();
  /// Writes the GID dump of the database's global index; nothing without a
  /// database.
  void DumpGlobalIndex(const CDatabase* database);
  /// Writes the MTF dump (orderable rows as comma-separated lines); nothing
  /// without a database.
  void DumpMtf(const CDatabase* database);

  /// A cell: mode 0 left-aligned, 1 right-aligned, 3 right-aligned with zeros,
  /// each padded and cut to `width`; mode 2 trimmed and centred, longer texts
  /// are kept whole.
  static std::string Pad(std::string_view text, int width, int mode);
  /// The rows of the global index in dump order: by "gid", numbers of up to 8
  /// digits ordered as numbers.
  static CRowList OrderedGlobalRows(const CDatabase& database);

  const std::string& GetDumpFileName() const { return dumpFileName_; }
  const std::string& GetMtfFileName() const { return mtfFileName_; }
  const std::string& GetCsvFileName() const { return csvFileName_; }
  /// The columns of the last table dump or export, in cell order.
  const std::vector<CStringTriple>& GetColumns() const { return columns_; }

 private:
  bool Open(const std::string& fileName);
  bool Close();
  void WriteBanner(const std::string& title);
  void WriteDefinition();
  void WriteFieldRow(const CTField& field, int depth, char separator);
  void WriteRows();
  void WriteLists();
  void WriteEntry(const CDField& entry, const std::string& indent, std::string_view name);
  void AddSortedColumn(const CTField& field);
  /// A row's cells for the columns, each preceded by `separator`; text cells
  /// are enclosed in `quote`. True when a cell failed.
  bool BuildCells(const CTXmlBase& row, int rowNumber, char separator, std::string_view quote,
                  std::string& cells) const;
  const std::string& TableName() const;

  const CTXmlDb* table_;
  CLogFile* log_;
  std::string dumpFileName_;
  std::string mtfFileName_;
  std::string csvFileName_;
  std::ofstream out_;
  std::vector<CStringTriple> columns_;
  const CTDdl* definition_ = nullptr;
  const CRowList* rows_ = nullptr;
};

namespace catalog {

/// Creates the folders `basePath` + "Dumps\\" and `basePath` + "Dumps\\" +
/// `country` + "\\" (program paths); a failure is logged at level 3 and the
/// caller goes on. Returns the second folder's program path.
std::string CreateDumpFolder(CLogFile* log, const std::string& basePath, const std::string& country);

}  // namespace catalog
