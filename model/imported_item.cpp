#include "model/imported_item.h"

bool IsImportedItem(const CVisualObject&) { return false; }
