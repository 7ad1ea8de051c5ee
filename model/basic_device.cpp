#include "model/basic_device.h"

CBasicDevice::CBasicDevice(const CTBasicDevice& data, const CTComponent& component)
    : data_(data), component_(component) {}
