/*
 * Writes a table's definition and rows, or the rows of a database's global index, as text files. A
 * table dump prints the definition first, and that step also collects the columns the row part
 * then uses; an export collects its own columns but shares the cell building. Both keep
 * definition, rows and columns in members that the next run replaces, and every run opens and
 * closes the same stream, so one object serves one run at a time. The two whole-catalog dumps
 * share one step that orders their rows.
 */
#include "catalog/dump.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "catalog/data_field.h"
#include "catalog/database.h"
#include "catalog/ddl.h"
#include "catalog/field.h"
#include "catalog/text.h"
#include "catalog/xml_base.h"
#include "catalog/xml_db.h"
#include "catalog/xml_exception.h"
#include "foundation/format.h"
#include "platform/paths.h"

using catalog::LogTo;
using platform::EqualsIgnoreCase;

namespace {

constexpr int kBannerWidth = 80;
// Equals a full definition line: the cell widths 3 + 12 + 10 + 6 + 40 + 4 give 75, and seven
// separators make 82.
constexpr int kRuleWidth = 82;
// Width of the row-number cell ("Err", "ERR" or three blanks) of a table dump.
constexpr int kRowMarkWidth = 3;
// Global identifiers are numbers of up to this many digits in most catalogs.
constexpr int kGidWidth = 8;

struct CHeading {
  const char* text;
  int width;
};
// WriteFieldRow, SizeCell and DepthCell repeat these widths as literals, so a width changed here
// must change there too.
constexpr CHeading kDefinitionHeadings[] = {{"F/A", 3},  {"Short Name", 12}, {"Type", 10},
                                            {"Size", 6}, {"Name", 40},       {"Deep", 4}};
constexpr CHeading kGidHeadings[] = {{"GID", kGidWidth}, {"P/N", 12}, {"Template", 15}, {"Table", 30}};

// A negative count gives an empty string; cast to size_t unclamped, it would ask for a huge one.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(std::max(n, 0)), c); }

// The local time as the dumps show it (two blanks between date and time).
std::string LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // localtime_r fills the caller's own struct, where localtime would share one static buffer
  // between dumps running on several threads.
  if (localtime_r(&now, &parts) == nullptr) return {};
  char text[64];
  const size_t n = std::strftime(text, sizeof text, "%Y.%m.%d  %H:%M:%S", &parts);
  return std::string(text, n);
}

unsigned char LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// ASCII comparison ignoring case, <0, 0 or >0 like stricmp.
int CompareIgnoreCase(std::string_view a, std::string_view b) {
  // When the common part is equal the shorter text sorts first, so "ab" comes before "abc". Bytes
  // compare unsigned, which puts those above 127 after the ASCII letters.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = LowerAscii(static_cast<unsigned char>(a[i]));
    const unsigned char cb = LowerAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string HeadingLine(const CHeading* headings, size_t count) {
  std::string line;
  // Appended piece by piece: GCC 12 misreads "|" + text here (-Wrestrict).
  for (size_t i = 0; i < count; ++i) {
    line += '|';
    line += CTDump::Pad(headings[i].text, headings[i].width, CTDump::kPadCentre);
  }
  line += "|\n";
  // No line break follows the rule, because each row written after it starts with its own.
  line += Repeat('-', kRuleWidth);
  return line;
}

// The size cell of a definition row: blank when the definition gives no size.
std::string SizeCell(int size) {
  return size < 1 ? Repeat(' ', 6) : CTDump::Pad(foundation::Format("%d", size), 6, CTDump::kPadRight);
}

std::string DepthCell(int depth) {
  return depth == 0 ? Repeat(' ', 4) : CTDump::Pad(foundation::Format("%d", depth), 4, CTDump::kPadRight);
}

// Headings are centred and so never cut, therefore a column must be at least as wide as its name:
// size 4 with the name "partno" gives 6. A size of zero or less falls back to the name's length.
int CellWidth(int size, const std::string& name) { return std::max(size, static_cast<int>(name.size())); }

}  // namespace

// Only the paths of the chosen kind are set: csvFileName_ stays empty without a table,
// mtfFileName_ with one. The table and the log are borrowed and must outlive the dump's use of
// them.
CTDump::CTDump(const CTXmlDb* table, CLogFile* log, const std::string& basePath) : table_(table), log_(log) {
  if (table_ != nullptr) {
    dumpFileName_ = basePath + table_->GetName() + ".dump";
    csvFileName_ = basePath + table_->GetName() + ".csv";
  } else {
    dumpFileName_ = basePath + "dump" + ".dump";
    mtfFileName_ = basePath + "mtf" + ".dump";
  }
}

CTDump::~CTDump() = default;

std::string CTDump::Pad(std::string_view text, int width, int mode) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  std::string out;
  switch (mode) {
    case kPadCentre: {
      const std::string_view trimmed = catalog::Trim(text);
      if (trimmed.size() >= w) return std::string(trimmed);
      // An odd remainder goes to the right: "GID" in width 8 gets two blanks before it and three
      // after.
      out.assign((w - trimmed.size()) / 2, ' ');
      out += trimmed;
      out.resize(w, ' ');
      return out;
    }
    case kPadRight:
    case kPadZeros:
      // Text that is too long keeps its first characters in these modes, so the cell never exceeds
      // the width. With kPadZeros, "42" in width 8 becomes "00000042".
      if (text.size() >= w) return std::string(text.substr(0, w));
      out.assign(w - text.size(), mode == kPadZeros ? '0' : ' ');
      out += text;
      return out;
    default:
      out = text.substr(0, std::min(w, text.size()));
      out.resize(w, ' ');
      return out;
  }
}

const std::string& CTDump::TableName() const {
  // Gives the returned reference something that outlives the call when there is no table.
  static const std::string kNone;
  return table_ != nullptr ? table_->GetName() : kNone;
}

bool CTDump::Open(const std::string& fileName) {
  out_.open(platform::ResolvePath(fileName), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) {
    LogTo(log_, CLogFile::kInfo, "CTDump could not create file:%s.", fileName);
    return false;
  }
  return true;
}

bool CTDump::Close() {
  // Flushing first pushes buffered text out, so that good() also covers the last writes. The
  // stream state keeps an earlier failure, and close() can still add one of its own.
  out_.flush();
  const bool written = out_.good();
  out_.close();
  return written && !out_.fail();
}

void CTDump::WriteBanner(const std::string& title) {
  out_ << "\n"
       << Repeat('*', kBannerWidth) << title << " at " << LocalTime() << " "
       << "\n"
       << Repeat('*', kBannerWidth) << "\n\n"
       << "\n"
       << Repeat('-', kRuleWidth) << "\n";
}

bool CTDump::DumpTable() {
  if (table_ == nullptr) return false;
  LogTo(log_, CLogFile::kInfo, "Starting Dump to  Table:%s in %s", TableName(), dumpFileName_);
  if (!Open(dumpFileName_)) return false;
  definition_ = table_->GetDdl();
  rows_ = table_->GetRows();
  // Cleared because WriteDefinition only adds columns. It must also run before WriteRows, which
  // prints what it collected.
  columns_.clear();
  WriteDefinition();
  WriteRows();
  WriteLists();
  const bool written = Close();
  LogTo(log_, CLogFile::kInfo, "End Dump to  Table:%s.", TableName());
  return written;
}

void CTDump::WriteDefinition() {
  WriteBanner("\n Dump for " + TableName());
  out_ << HeadingLine(kDefinitionHeadings, std::size(kDefinitionHeadings));
  if (definition_ == nullptr) return;
  // Alternating separators tell neighbouring top-level fields apart.
  char separator = '+';
  for (const auto& entry : definition_->GetFields()) {
    WriteFieldRow(*entry.value, 0, separator);
    separator = separator == '+' ? '|' : '+';
  }
}

// Inserts the field before the first column whose name is not smaller, while WriteFieldRow appends
// attributes at the end. So "b" with attribute "b.x", followed by "a" with "a.y", gives the order
// a, b, b.x, a.y.
void CTDump::AddSortedColumn(const CTField& field) {
  const std::string& name = field.GetShortName();
  const auto before = std::find_if(columns_.begin(), columns_.end(), [&name](const CStringTriple& c) {
    return CompareIgnoreCase(c.second, name) >= 0;
  });
  columns_.insert(before, CStringTriple{name, name, field.GetType(), CellWidth(field.GetSize(), name)});
}

void CTDump::WriteFieldRow(const CTField& field, int depth, char separator) {
  const std::string s(1, separator);
  // Only top-level fields and, further down, their attributes become columns of the row part;
  // subfields get definition lines alone.
  if (depth == 0) AddSortedColumn(field);
  out_ << "\n"
       << s << Pad("F", 3, kPadCentre) << s << Pad(field.GetShortName(), 12, kPadLeft) << s
       << Pad(field.GetType(), 10, kPadLeft) << s << SizeCell(field.GetSize()) << s
       << Pad(field.GetName(), 40, kPadLeft) << s << DepthCell(depth) << s;
  if (!field.HasChildren()) return;
  for (const auto& entry : field.GetAttributes()) {
    const CTAttribute& attribute = *entry.value;
    if (depth == 0) {
      const std::string name = field.GetShortName() + "." + attribute.GetShortName();
      columns_.push_back(
          CStringTriple{name, name, attribute.GetType(), CellWidth(attribute.GetSize(), name)});
    }
    out_ << "\n"
         << s << Pad("A", 3, kPadCentre) << s << Pad(attribute.GetShortName(), 12, kPadLeft) << s
         << Pad(attribute.GetType(), 10, kPadLeft) << s << SizeCell(attribute.GetSize()) << s
         << Pad(attribute.GetName(), 40, kPadLeft) << s << DepthCell(depth) << s;
  }
  // The separator is passed down unchanged, so a top-level field and everything nested in it show
  // the same character.
  for (const auto& entry : field.GetSubfields()) WriteFieldRow(*entry.value, depth + 1, separator);
}

bool CTDump::BuildCells(const CTXmlBase& row, int rowNumber, char separator, std::string_view quote,
                        std::string& cells) const {
  bool failed = false;
  cells.clear();
  for (const CStringTriple& column : columns_) {
    cells += separator;
    const std::string& name = column.first;
    const std::string& type = column.third;
    const bool isInt = EqualsIgnoreCase(type, "int");
    const bool isLong = EqualsIgnoreCase(type, "long");
    const bool isFloat = EqualsIgnoreCase(type, "float");
    const bool isDouble = EqualsIgnoreCase(type, "double");
    if (isInt || isLong || isFloat || isDouble) {
      try {
        // A non-numeric value only marks the row here: the typed read below still runs, and its
        // result is printed unless it throws.
        if (!row.IsNumeric(name)) {
          LogTo(log_, CLogFile::kError, "CTDump Conversion error found in Table:%s row=%d field=%s",
                TableName(), rowNumber, name);
          failed = true;
        }
        std::string number;
        if (isInt) {
          number = foundation::Format("%d", row.GetIntValue(name));
        } else if (isLong) {
          number = foundation::Format("%ld", row.GetLongValue(name));
        } else if (isFloat) {
          number = foundation::Format("%4.2f", row.GetFloatValue(name));
        } else {
          number = foundation::Format("%4.2f", row.GetDoubleValue(name));
        }
        cells += Pad(number, column.width, kPadRight);
      } catch (const CTXmlException& e) {
        // The separator is already in place, so a cell whose read throws stays empty and the later
        // cells keep their position among the separators.
        LogTo(log_, CLogFile::kError, "CTDump Conversion error found in Table:%s row=%d Msg=%s", TableName(),
              rowNumber, e.GetMessage());
        failed = true;
      }
    } else if (EqualsIgnoreCase(type, "list")) {
      // The content follows in the lists part, found by this number.
      cells += Pad(foundation::Format("%d", rowNumber), column.width, kPadRight);
    } else {
      cells += quote;
      cells += Pad(row.GetValue(name), column.width, kPadLeft);
      cells += quote;
    }
  }
  return failed;
}

void CTDump::WriteRows() {
  // Two outer bars and the mark cell, then every column with the bar before it: widths 6 and 10
  // give 5 + 7 + 11 = 23.
  int ruleWidth = 2 + kRowMarkWidth;
  for (const CStringTriple& column : columns_) ruleWidth += column.width + 1;
  out_ << "\n\n"
       << "\n"
       << Repeat('-', ruleWidth);
  out_ << "\n|Err";
  for (const CStringTriple& column : columns_) out_ << "|" << Pad(column.second, column.width, kPadCentre);
  out_ << "\n" << Repeat('-', ruleWidth);
  if (rows_ != nullptr) {
    std::string cells;
    // Counts from 1 as WriteLists does. List cells show this number to lead to the "Row: [n]"
    // entry, so both loops must number the rows alike.
    int number = 0;
    for (const CTXmlBase* row : *rows_) {
      const bool failed = BuildCells(*row, ++number, '|', "", cells);
      out_ << "\n|" << (failed ? "ERR" : "   ") << cells << "|";
    }
  }
  out_ << "\n" << Repeat('-', ruleWidth);
}

void CTDump::WriteLists() {
  if (definition_ == nullptr) return;
  for (const auto& entry : definition_->GetFields()) {
    const CTField& field = *entry.value;
    if (!EqualsIgnoreCase(field.GetType(), "list")) continue;
    out_ << "\n\n******** List [" << field.GetName() << "]**********";
    if (rows_ == nullptr) continue;
    int number = 0;
    for (const CTXmlBase* row : *rows_) {
      out_ << "\nRow: [" << ++number << "] ";
      // A row without a value for the field still gets its number line, so the numbering has no
      // gaps.
      if (const CDField* value = row->GetDataField(field.GetShortName()))
        WriteEntry(*value, " ", field.GetShortName());
    }
  }
}

// Writes one entry and then its children depth first, each level indented by one more blank. An
// entry "a" with value 5 and attribute "x" of 1 reads [a]{5}  Attribs: x=1.
void CTDump::WriteEntry(const CDField& entry, const std::string& indent, std::string_view name) {
  out_ << "\n" << indent << "[" << name << "]{" << entry.GetValue() << "} ";
  const CDField::CAttributeMap attributes = entry.GetAttributeMap();
  if (!attributes.empty()) {
    out_ << " Attribs: ";
    bool first = true;
    for (const auto& [attribute, text] : attributes) {
      if (!first) out_ << ", ";
      out_ << attribute << "=" << text;
      first = false;
    }
  }
  if (const CDField::CSubFieldMap* children = entry.GetSubFieldMap()) {
    const std::string deeper = indent + " ";
    for (const CDField::CSubFieldList& list : *children)
      for (const CDField& child : list.values) WriteEntry(child, deeper, list.name);
  }
}

bool CTDump::ExportTable() {
  if (table_ == nullptr) return false;
  LogTo(log_, CLogFile::kInfo, "Starting Export to  Table:%s in %s", TableName(), csvFileName_);
  if (!Open(csvFileName_)) return false;
  definition_ = table_->GetDdl();
  rows_ = table_->GetRows();
  columns_.clear();
  // Takes top-level fields only, so unlike the dump the export has no attribute columns and its
  // columns are wholly in name order.
  if (definition_ != nullptr)
    for (const auto& entry : definition_->GetFields()) AddSortedColumn(*entry.value);
  // The leading comma leaves an empty heading over the mark cell; with two columns, heading and
  // rows alike then have three separating commas.
  out_ << ",";
  for (const CStringTriple& column : columns_) out_ << Pad(column.second, column.width, kPadCentre) << ",";
  if (rows_ != nullptr) {
    std::string cells;
    int number = 0;
    for (const CTXmlBase* row : *rows_) {
      const bool failed = BuildCells(*row, ++number, ',', "\"", cells);
      out_ << "\n" << (failed ? "ERR" : "   ") << cells << ",";
    }
  }
  const bool written = Close();
  LogTo(log_, CLogFile::kInfo, "End Dump to  Table:%s.", TableName());
  return written;
}

CRowList CTDump::OrderedGlobalRows(const CDatabase& database) {
  CRowList all;
  database.GetGlobalIndex().GetAllRows(all);
  // Short identifiers are padded with zeros so that numbers sort as numbers.
  // Longer ones are kept whole instead of being cut to the width: cut, every
  // identifier sharing its first eight characters would fall out as a
  // duplicate of the first.
  std::map<std::string, CTXmlBase*> ordered;
  for (CTXmlBase* row : all) {
    const std::string gid = row->GetValue("gid");
    // As plain text "100" would sort before "42"; padded, "00000042" precedes "00000100". An empty
    // identifier becomes eight zeros and so shares its key with "0".
    const std::string key = gid.size() < kGidWidth ? Pad(gid, kGidWidth, kPadZeros) : gid;
    ordered.emplace(key, row);  // a key met twice keeps the first row
  }
  CRowList rows;
  rows.reserve(ordered.size());
  for (const auto& entry : ordered) rows.push_back(entry.second);
  return rows;
}

void CTDump::DumpGlobalIndex(const CDatabase* database) {
  if (database == nullptr) return;
  const CRowList rows = OrderedGlobalRows(*database);
  LogTo(log_, CLogFile::kInfo, "Starting Dump to  Table:GID in %s", dumpFileName_);
  if (!Open(dumpFileName_)) return;
  WriteBanner("\n Dump for GID ");
  out_ << HeadingLine(kGidHeadings, std::size(kGidHeadings));
  for (const CTXmlBase* row : rows) {
    out_ << "\n|" << Pad(row->GetValue("gid"), kGidWidth, kPadRight) << "|"
         << Pad(row->GetValue("pn"), 12, kPadCentre) << "|";
    // A row without a definition ends after the P/N cell, as the table name comes from the
    // definition.
    if (const CTDdl* definition = row->GetDdl()) {
      out_ << Pad(row->GetClassName(), 15, kPadLeft) << "|"
           << Pad(definition->GetTableName(), 30, kPadLeft) << "|";
    }
  }
  out_ << "\n" << Repeat('-', kRuleWidth);
  Close();
  LogTo(log_, CLogFile::kInfo, "End Dump to  Table:GID.");
}

// Needs an object constructed without a table, the only case that sets mtfFileName_. A row must
// have a definition because its table name decides whether the row is skipped and fills the last
// cell but one.
void CTDump::DumpMtf(const CDatabase* database) {
  if (database == nullptr) return;
  const CRowList rows = OrderedGlobalRows(*database);
  LogTo(log_, CLogFile::kInfo, "Starting Dump to  Table:MTF in %s", mtfFileName_);
  if (!Open(mtfFileName_)) return;
  // Centred within their own length, these values come out simply trimmed.
  auto trimmed = [](const CTXmlBase& row, const char* name) {
    return std::string(catalog::Trim(row.GetValue(name)));
  };
  for (const CTXmlBase* row : rows) {
    const CTDdl* definition = row->GetDdl();
    if (definition == nullptr) continue;
    const std::string wwpn = row->GetValue("wwpn");
    if (wwpn.empty() || wwpn == "NOORDER" || wwpn == "notused") continue;
    const std::string& table = definition->GetTableName();
    if (table == "Group") continue;
    out_ << wwpn << ",\"" << trimmed(*row, "desc") << "\"," << trimmed(*row, "pwrsup") << ","
         << trimmed(*row, "proc") << "," << trimmed(*row, "cmptyp") << "," << trimmed(*row, "pwrlvl") << ","
         << row->GetValue("mnt") << "," << row->GetValue("ndor") << "," << table << ","
         << row->GetValue("gid") << "\n";
  }
  Close();
  LogTo(log_, CLogFile::kInfo, "End Dump to  Table:MTF.");
}

namespace catalog {

std::string CreateDumpFolder(CLogFile* log, const std::string& basePath, const std::string& country) {
  const std::string dumps = basePath + "Dumps\\";
  const std::string folder = dumps + country + "\\";
  std::error_code error;
  std::filesystem::create_directories(platform::ResolvePath(dumps), error);
  bool created = false;
  // Tried only once the parent folder is there. The result stays false for a folder that already
  // exists, which is neither logged nor an error.
  if (!error) created = std::filesystem::create_directories(platform::ResolvePath(folder), error);
  if (error) {
    LogTo(log, CLogFile::kWarning, "CDatabase::DumpDatabase Error creating dump directory.");
  } else if (created) {
    LogTo(log, CLogFile::kInfo, "Directory created: %s", folder);
  }
  return folder;
}

}  // namespace catalog
