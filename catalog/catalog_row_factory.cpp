/*
 * Makes a new, caller-owned row object of the class that belongs to a row template, through one
 * factory shared by the whole process.
 */
#include "catalog/catalog_row_factory.h"

#include "catalog/tcompartment.h"
#include "catalog/tconnector.h"
#include "catalog/tconnector_type.h"
#include "catalog/tempty_space.h"
#include "catalog/tgroup.h"
#include "catalog/tplug_element.h"

std::unique_ptr<CTXmlBase> CCatalogRowFactory::CreateRow(catalog::RowTemplate kind,
                                                         CDatabase* owner) const {
  using catalog::RowTemplate;
  switch (kind) {
    case RowTemplate::kComponent: return std::make_unique<CTComponent>();
    case RowTemplate::kContainer: return std::make_unique<CTContainer>();
    case RowTemplate::kCompartment: return std::make_unique<CTCompartment>();
    case RowTemplate::kGroup: return std::make_unique<CTGroup>();
    case RowTemplate::kPlugElement: return std::make_unique<CTPlugElement>();
    case RowTemplate::kConnector: return std::make_unique<CTConnector>();
    case RowTemplate::kConnectorType: return std::make_unique<CTConnectorType>();
    // This is the one row kind that is given the owning database.
    case RowTemplate::kEmptySpace: return std::make_unique<CTEmptySpace>(owner);
    // A plain row, like a value without a case, falls through to the base class below, so the
    // result is never null.
    case RowTemplate::kPlain: break;
  }
  return std::make_unique<CTXmlBase>();
}

const CCatalogRowFactory& CCatalogRowFactory::Instance() {
  // Built on the first call, which C++ keeps to one thread.
  static const CCatalogRowFactory factory;
  return factory;
}
