/*
 * Answers currents by voltage type and keeps the associated items in a vector searched from the
 * front, matching cable rows by address, not by value.
 */
#include "catalog/tbasic_device.h"

float CTBasicDevice::GetCurrent(int voltageType) const {
  if (voltageType == kLowVoltage) return lowVoltageCurrent_;
  if (voltageType == kHighVoltage) return highVoltageCurrent_;
  return 0.0f;
}

const SAssociatedItem* CTBasicDevice::FindAssociatedItem(const CTPlugElement* cable) const {
  for (const auto& [row, item] : associatedItems_)
    if (row == cable) return &item;
  return nullptr;
}

void CTBasicDevice::SetAssociatedItem(const CTPlugElement* cable, const SAssociatedItem& item) {
  for (auto& [row, held] : associatedItems_) {
    if (row == cable) {
      held = item;
      return;
    }
  }
  // Growth may move the items, so pointers from FindAssociatedItem end here.
  associatedItems_.emplace_back(cable, item);
}
