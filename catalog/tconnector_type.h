// A connector type ("cnttyp", "matchcnt", "cntn", "shortnm" are read through
// the connectors that relate to it). It cannot be placed.
#pragma once

#include "catalog/tbase.h"

class CTConnectorType : public CTBase {};
