/*
 * Holds one load-error kind while a document is read and turns it into one message at the end.
 * SetErrorKind may be called many times and merges what it is given; ReportLoadError then looks
 * the result up through MessageKey, has the document services fill in the file name, and shows the
 * text.
 */
#include "xml_load_report.h"

#include <iterator>
#include <vector>

#include "foundation/services.h"

namespace {

struct KindKey {
  int kind;
  std::string_view key;
};

constexpr KindKey kKindKeys[] = {
    {IXMLLoadReport::kWrongVersion, "EXC_MSG_ERROR_TOVRIN_VERSION"},
    {IXMLLoadReport::kNoDataRecovered, "EXC_MSG_ERROR_NO_DATA_RECOVERED"},
    {IXMLLoadReport::kComponentNotFound, "EXC_MSG_ERROR_COMP_NOT_FOUND"},
    {IXMLLoadReport::kConnectionNotFound, "EXC_MSG_ERROR_CONN_NOT_FOUND"},
    {IXMLLoadReport::kComponentAndConnectionNotFound, "EXC_MSG_ERROR_COMP_AND_CONN_NOT_FOUND"},
};
// Fails the build when a kind is added at the end without a row here; kNoLoadError has none on
// purpose.
static_assert(std::size(kKindKeys) == IXMLLoadReport::kComponentAndConnectionNotFound);

}  // namespace

IXMLLoadReport::IXMLLoadReport(IDocServices* document, CLogFile* log)
    : document_(document), log_(log) {}

void IXMLLoadReport::SetErrorKind(int kind) {
  // The tests against 5 keep the merge stable: with 3, 4, 3 recorded in turn the kind goes 3, 5, 5
  // instead of falling back to 3.
  const bool bothMissing =
      (kind == kComponentNotFound &&
       (errorKind_ == kConnectionNotFound || errorKind_ == kComponentAndConnectionNotFound)) ||
      (kind == kConnectionNotFound &&
       (errorKind_ == kComponentNotFound || errorKind_ == kComponentAndConnectionNotFound));
  errorKind_ = bothMissing ? kComponentAndConnectionNotFound : kind;
}

std::string_view IXMLLoadReport::MessageKey(int kind) {
  for (const KindKey& entry : kKindKeys)
    if (entry.kind == kind) return entry.key;
  return {};
}

void IXMLLoadReport::ReportLoadError(const std::string& fileName) {
  const std::string_view key = MessageKey(errorKind_);
  if (key.empty() || document_ == nullptr) return;
  std::string text;
  // A missing key or a text without its "%s" still gives the default text,
  // which is shown: the user must learn that the file was not read as saved.
  document_->FormatMessageText(std::string(key), {fileName}, text);
  document_->ShowErrorMessage(text, false);
}
