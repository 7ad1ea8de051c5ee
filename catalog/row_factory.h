// Which class a table's rows are: the "template" of the table file names it,
// and a row factory makes the objects. The row classes that refine CTXmlBase
// (components, containers, connectors, cables, empty spaces, ...) plug in here
// through their own factory; the base factory makes plain rows of every kind.
#pragma once

#include <memory>
#include <string_view>

class CDatabase;
class CTXmlBase;

namespace catalog {

/// The row classes a template can name, and the plain row for any other text.
enum class RowTemplate {
  kComponent,
  kContainer,
  kPlugElement,
  kConnector,
  kConnectorType,
  kEmptySpace,
  kCompartment,
  kGroup,
  kPlain,
};

/// The row class a template text names, compared ignoring case ("CTGroup",
/// "ctgroup"); kPlain for any other text and for none.
RowTemplate RowTemplateOf(std::string_view templateText);

}  // namespace catalog

class IRowFactory {
 public:
  virtual ~IRowFactory() = default;
  /// A new row of the class of `kind`; `owner` is the database loading the
  /// table (empty-space rows keep it), possibly null. Never null.
  virtual std::unique_ptr<CTXmlBase> CreateRow(catalog::RowTemplate kind,
                                               CDatabase* owner) const = 0;
};

/// Makes a plain CTXmlBase for every kind: the factory of a catalog without
/// its row classes, and of parent rows.
class CBaseRowFactory : public IRowFactory {
 public:
  std::unique_ptr<CTXmlBase> CreateRow(catalog::RowTemplate kind, CDatabase* owner) const override;
  /// One shared instance; the factory has no state.
  static const CBaseRowFactory& Instance();
};
