// A connector type ("cnttyp", "matchcnt", "cntn", "shortnm" are read through
// the connectors that relate to it). It cannot be placed.
#pragma once

#include <string_view>

#include "catalog/tbase.h"

class CTConnectorType : public CTBase {
 public:
  std::string_view GetClassName() const override { return "CTConnectorType"; }
};
