// A point where a new connection can start: the connector a new cable plugs
// into (a free device connector, or a free connector at the end of cables
// already hanging from a device), the device connector behind it and the
// placed cable segments between the two.
#pragma once

#include <memory>
#include <vector>

class CCableSegment;
class CDeviceConnector;

class CConnectorPair {
 public:
  /// Both ends are `end`, no segments.
  explicit CConnectorPair(CDeviceConnector* end);
  /// `first` is the plug-in connector, `second` the device connector; takes
  /// the segments, in order from the device outward.
  CConnectorPair(CDeviceConnector* first, CDeviceConnector* second,
                 std::vector<std::unique_ptr<CCableSegment>> segments);
  virtual ~CConnectorPair();
  CConnectorPair(const CConnectorPair&) = delete;
  CConnectorPair& operator=(const CConnectorPair&) = delete;

  /// The connector a new cable plugs into; not owned.
  CDeviceConnector* GetFirst() const { return first_; }
  /// The device connector; not owned.
  CDeviceConnector* GetSecond() const { return second_; }
  /// The segments between the device connector and the plug-in connector.
  const std::vector<std::unique_ptr<CCableSegment>>& GetSegments() const { return segments_; }

 private:
  CDeviceConnector* first_;
  CDeviceConnector* second_;
  std::vector<std::unique_ptr<CCableSegment>> segments_;
};
