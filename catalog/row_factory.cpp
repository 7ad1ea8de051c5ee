/*
 * Finds a row class by a linear search of a small name table, and makes plain rows whatever kind
 * or owner is given.
 */
#include "catalog/row_factory.h"

#include "catalog/xml_base.h"
#include "platform/paths.h"

namespace catalog {
namespace {

struct TemplateName {
  std::string_view name;
  RowTemplate kind;
};

constexpr TemplateName kTemplates[] = {
    {"CTComponent", RowTemplate::kComponent},
    {"CTContainer", RowTemplate::kContainer},
    {"CTPlugElement", RowTemplate::kPlugElement},
    {"CTConnector", RowTemplate::kConnector},
    {"CTConnectorType", RowTemplate::kConnectorType},
    {"CTEmptySpace", RowTemplate::kEmptySpace},
    {"CTCompartment", RowTemplate::kCompartment},
    {"CTGroup", RowTemplate::kGroup},
};
// kPlain is last in the enum and has no name, so its value, 8, is the number of names needed; a
// class added before it without a name here stops the build.
static_assert(std::size(kTemplates) == static_cast<size_t>(RowTemplate::kPlain),
              "one template name per row class");

}  // namespace

RowTemplate RowTemplateOf(std::string_view templateText) {
  for (const auto& t : kTemplates) {
    if (platform::EqualsIgnoreCase(templateText, t.name)) return t.kind;
  }
  return RowTemplate::kPlain;
}

}  // namespace catalog

std::unique_ptr<CTXmlBase> CBaseRowFactory::CreateRow(catalog::RowTemplate /*kind*/,
                                                      CDatabase* /*owner*/) const {
  return std::make_unique<CTXmlBase>();
}

const CBaseRowFactory& CBaseRowFactory::Instance() {
  // Built on the first call and lives until the program ends.
  static const CBaseRowFactory factory;
  return factory;
}
