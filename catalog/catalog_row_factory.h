// Makes the typed catalog rows that a table's template names.
#pragma once

#include "catalog/row_factory.h"

class CCatalogRowFactory : public IRowFactory {
 public:
  std::unique_ptr<CTXmlBase> CreateRow(catalog::RowTemplate kind, CDatabase* owner) const override;
  /// One shared instance; the factory has no state.
  static const CCatalogRowFactory& Instance();
};
