// The records a cable-length estimate passes along the route of one cable end:
// the points (absolute millimetres) by which the cable leaves its component and
// the containers around it, and the route's state that each step reads and
// may change.
#pragma once

#include <vector>

class CConfiguration;
class CConnectionInfo;

/// A point in millimetres: x along the width of the suite, y along the
/// height, z along the depth.
struct SCablePoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  bool operator==(const SCablePoint&) const = default;
};

struct SCableRoute {
  float extensions = 0.0f;       // forward extensions of the ends and their containers (mm)
  float rackDistance = 0.0f;     // between the two ends' racks (mm)
  float channelDistance = 0.0f;  // to the cable channel and back (mm)
  int sameRack = 1;              // both ends in one rack (or both outside racks)
  int side = 0;                  // 1 or 2: the side on which the route leaves an end
  int routeKind = 0;             // 0 direct, 1 both connectors at the front, 2 otherwise
  const CConnectionInfo* record = nullptr;
  const CConfiguration* configuration = nullptr;
};

/// The last point of a route, or the origin for an empty one.
inline SCablePoint LastPoint(const std::vector<SCablePoint>& path) {
  return path.empty() ? SCablePoint{} : path.back();
}
