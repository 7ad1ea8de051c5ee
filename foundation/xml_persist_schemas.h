// What the document classes of the two file formats share with the XML
// persistence base: their root elements and the schema file of each format
// version. A version missing from a table has no schema, so its files are
// refused before they are parsed.
#pragma once

#include <span>
#include <string_view>

namespace foundation {

/// Root element of ".top" configuration documents.
inline constexpr std::string_view kTopFileRoot = "TOVRIN_FILE";
/// Root element of Extended Topology files.
inline constexpr std::string_view kEtpRoot = "LINKAGE_FILE";
/// What the schema choice answers for a version it does not know.
inline constexpr std::string_view kNoSchemaValidator = "No schema validator found.";

/// One format version and its schema, a program path below the application
/// directory.
struct SchemaVersion {
  int version;
  std::string_view file;
};

inline constexpr SchemaVersion kTopFileSchemas[] = {
    {30, "Settings\\topver30.xsd"},     {31, "Settings\\topver31.xsd"},
    {3101, "Settings\\topver3101.xsd"}, {3102, "Settings\\topver3102.xsd"},
    {3103, "Settings\\topver3103.xsd"}, {3104, "Settings\\topver3104.xsd"},
    {3105, "Settings\\topver3105.xsd"},
};

inline constexpr SchemaVersion kEtpSchemas[] = {
    {110, "Settings\\etpver110.xsd"},
    {111, "Settings\\etpver111.xsd"},
    {112, "Settings\\etpver112.xsd"},
};

/// The schema file of `version` in `table`; empty when the table lacks it.
constexpr std::string_view FindSchemaFile(std::span<const SchemaVersion> table, int version) {
  for (const SchemaVersion& entry : table)
    if (entry.version == version) return entry.file;
  return {};
}

static_assert(FindSchemaFile(kTopFileSchemas, 3105) == "Settings\\topver3105.xsd");
static_assert(FindSchemaFile(kEtpSchemas, 113).empty());

}  // namespace foundation
