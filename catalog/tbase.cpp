/*
 * Derives the withdrawn state from the row's text and picks the icon field by it.
 */
#include "catalog/tbase.h"

#include "platform/paths.h"

bool CTBase::IsWithdrawn() const { return platform::EqualsIgnoreCase(GetValueView("active"), "false"); }

int CTBase::GetIconIndex() const {
  return IsWithdrawn() ? GetIntValue("iconidxw") : GetIntValue("iconidx");
}
