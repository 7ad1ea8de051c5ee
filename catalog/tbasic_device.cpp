#include "catalog/tbasic_device.h"

float CTBasicDevice::GetCurrent(int voltageType) const {
  if (voltageType == kLowVoltage) return lowVoltageCurrent_;
  if (voltageType == kHighVoltage) return highVoltageCurrent_;
  return 0.0f;
}
