/*
 * Collects the connectors of a cable's two ends, each read from its relation on first request, and
 * makes the placed cable through the database's model factory.
 */
#include "catalog/tplug_element.h"

#include "catalog/database.h"
#include "catalog/model_factory.h"
#include "catalog/tconnector.h"

const std::vector<const CTConnector*>& CTPlugElement::Fill(std::string_view relation, bool& filled,
                                                           std::vector<const CTConnector*>& list) const {
  // The flag decides, not the list's size: an end without connectors would otherwise be looked up
  // on every call. Rows of other classes are skipped.
  if (!filled) {
    if (const CRelatedRows* rows = GetChildList(relation)) {
      for (const CTXmlBase* row : *rows)
        if (const auto* c = dynamic_cast<const CTConnector*>(row)) list.push_back(c);
    }
    filled = true;
  }
  return list;
}

const std::vector<const CTConnector*>& CTPlugElement::GetConnectorsFrom() const {
  return Fill("connectorfrom", fromFilled_, from_);
}

const std::vector<const CTConnector*>& CTPlugElement::GetConnectorsTo() const {
  return Fill("connectorto", toFilled_, to_);
}

IPlugElement* CTPlugElement::CreatePlugElement() const {
  IModelFactory* f = GetDatabase() != nullptr ? GetDatabase()->GetModelFactory() : nullptr;
  return f != nullptr ? f->CreatePlugElement(*this) : nullptr;
}
