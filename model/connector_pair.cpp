/*
 * Defined here, where CCableSegment is complete, because destroying the owned segments needs the
 * full type; the connectors are only pointed to.
 */
#include "model/connector_pair.h"

#include "model/cable_segment.h"

CConnectorPair::CConnectorPair(CDeviceConnector* end) : first_(end), second_(end) {}

CConnectorPair::CConnectorPair(CDeviceConnector* first, CDeviceConnector* second,
                               std::vector<std::unique_ptr<CCableSegment>> segments)
    : first_(first), second_(second), segments_(std::move(segments)) {}

CConnectorPair::~CConnectorPair() = default;
