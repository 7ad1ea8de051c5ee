#include "model/cable_length_calc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "catalog/tplug_element.h"
#include "catalog/xml_exception.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "model/cable_route.h"
#include "model/configuration.h"
#include "model/configuration_helper.h"
#include "model/connection_info.h"
#include "model/device_connector.h"
#include "model/icomponent.h"
#include "model/rack_preferences.h"

namespace {

// The cable kind that runs straight from connector to connector when both
// ends share one mounting space.
constexpr int kDirectCable = 1;
// Route kinds: straight, both connectors at the front, any other.
constexpr int kDirectRoute = 0;
constexpr int kFrontRoute = 1;
constexpr int kOtherRoute = 2;
// The depth code of a connector on the front face.
constexpr int kFrontDepthCode = 1;
// The pairs of sides (end 1, end 2) by which a route may leave its ends,
// tried in this order.
constexpr std::array<std::pair<int, int>, 4> kSidePairs = {{{1, 1}, {2, 2}, {1, 2}, {2, 1}}};

// The parts of a Manhattan length in millimetres.
struct SLengthParts {
  double dx = 0.0;
  double dy = 0.0;
  double dz = 0.0;
  double total = 0.0;
  SLengthParts& operator+=(const SLengthParts& other) {
    dx += other.dx;
    dy += other.dy;
    dz += other.dz;
    total += other.total;
    return *this;
  }
};

SLengthParts Between(const SCablePoint& a, const SCablePoint& b) {
  SLengthParts parts;
  parts.dx = std::fabs(static_cast<double>(a.x) - b.x);
  parts.dy = std::fabs(static_cast<double>(a.y) - b.y);
  parts.dz = std::fabs(static_cast<double>(a.z) - b.z);
  parts.total = parts.dx + parts.dy + parts.dz;
  return parts;
}

// The length of a polyline; 0 for fewer than two points.
SLengthParts PolylineLength(const std::vector<SCablePoint>& points) {
  SLengthParts sum;
  for (std::size_t i = 1; i < points.size(); ++i) sum += Between(points[i - 1], points[i]);
  return sum;
}

// A catalog value that does not convert counts as 0 in the estimate: the
// getter has logged it, and the estimate must not stop on it.
template <class Read>
float ValueOrZero(Read read) {
  try {
    return static_cast<float>(read());
  } catch (const CTXmlException&) {
    return 0.0f;
  }
}

float ForwardExtension(const IComponent& component) {
  return ValueOrZero([&] { return component.GetForwardExtension(); });
}

// The ancestors whose forward extension a cable passes: every component
// above, except mounting spaces, side pockets and racks.
void AppendCountedAncestors(const IComponent& component, std::vector<const IComponent*>& out) {
  std::vector<CVisualObject*> ancestors;
  component.GetAncestors(ancestors);
  for (const CVisualObject* ancestor : ancestors) {
    const auto* c = dynamic_cast<const IComponent*>(ancestor);
    if (c == nullptr || c->IsA("EIASPACE", false) || c->IsA("SIDE_COMP", false) || c->IsA("RACK", false)) continue;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
}

float Extensions(const IComponent& c1, const IComponent& c2) {
  float sum = ForwardExtension(c1) + ForwardExtension(c2);
  std::vector<const IComponent*> counted;
  AppendCountedAncestors(c1, counted);
  AppendCountedAncestors(c2, counted);
  for (const IComponent* c : counted) sum += ForwardExtension(*c);
  return sum;
}

// True when both ends lie in one EIA space, or (when they do not both have
// one) in one side pocket.
bool IsSameSpace(const IComponent& c1, const IComponent& c2) {
  const CVisualObject* e1 = c1.FindAncestor("EIASPACE");
  const CVisualObject* e2 = c2.FindAncestor("EIASPACE");
  if (e1 != nullptr && e2 != nullptr) return e1 == e2;
  const CVisualObject* s1 = c1.FindAncestor("SIDE_COMP");
  const CVisualObject* s2 = c2.FindAncestor("SIDE_COMP");
  return s1 != nullptr && s1 == s2;
}

// The ends of a record a length can be estimated for.
struct SEnds {
  const IComponent* c1;
  const IComponent* c2;
  const CDeviceConnector* k1;
  const CDeviceConnector* k2;
};

// The route record of the ends: their extensions, the rack and channel
// distances between them, and the kind of route.
SCableRoute PrepareRoute(const CConfiguration& configuration, const CConnectionInfo& record, const SEnds& ends) {
  SCableRoute route;
  route.record = &record;
  route.configuration = &configuration;
  route.extensions = Extensions(*ends.c1, *ends.c2);

  const CVisualObject* rack1 = ends.c1->FindAncestor("RACK");
  const CVisualObject* rack2 = ends.c2->FindAncestor("RACK");
  // Two ends outside any rack count as one rack.
  route.sameRack = rack1 == rack2 ? 1 : 0;
  const CRackPreferences defaults;
  IDocServices* document = configuration.GetDocument();
  const CRackPreferences* stored = document != nullptr ? document->GetRackPreferences() : nullptr;
  const CRackPreferences& preferences = stored != nullptr ? *stored : defaults;
  const float betweenRacks = preferences.GetDistanceRacks(CRackPreferences::kMillimetres);
  // A rack not in the suite's row adds no term.
  float a = 0.0f;
  float b = 0.0f;
  const std::vector<IComponent*> racks = configuration.GetSuiteArea().GetObjectList();
  for (std::size_t i = 0; i < racks.size(); ++i) {
    if (racks[i] == rack1) a = static_cast<float>(i) * betweenRacks;
    if (racks[i] == rack2) b = static_cast<float>(i) * betweenRacks;
  }
  route.rackDistance = std::fabs(a - b);
  route.channelDistance =
      route.sameRack != 0 ? 0.0f : 2.0f * preferences.GetDistanceFloor(CRackPreferences::kMillimetres);

  const CTPlugElement* cable = record.GetCableRow();
  const int cableKind = cable != nullptr ? static_cast<int>(ValueOrZero([&] { return cable->GetCblrtyp(); })) : 0;
  if (cableKind == kDirectCable && IsSameSpace(*ends.c1, *ends.c2)) {
    route.routeKind = kDirectRoute;
  } else {
    const bool front = ends.k1->GetPositionCodes().depth == kFrontDepthCode &&
                       ends.k2->GetPositionCodes().depth == kFrontDepthCode;
    route.routeKind = front ? kFrontRoute : kOtherRoute;
  }
  return route;
}

}  // namespace

bool CCableLengthCalc::LengthFits(double requiredMillimetres, double totalMetres) {
  return requiredMillimetres / 1000.0 < totalMetres;
}

bool CCableLengthCalc::Fits(const CConnectionInfo& record) const {
  double total = 0.0;
  try {
    total = record.GetTotalCableLength();
  } catch (const CTXmlException& e) {
    // Cables whose length cannot be read are not known to be long enough.
    if (CLogFile* log = configuration_.GetServices().GetLog())
      log->Log(CLogFile::kWarning, "CCableLengthCalc::Fits cannot read a cable length: %s", e.what());
    return false;
  }
  double required = 0.0;
  try {
    required = GetRequiredLength(record);
  } catch (const CTXmlException& e) {
    // A route the catalog cannot describe (a value of the wrong type on the
    // way) is not known to be short enough either.
    if (CLogFile* log = configuration_.GetServices().GetLog())
      log->Log(CLogFile::kWarning, "CCableLengthCalc::Fits cannot estimate the length: %s", e.what());
    return false;
  }
  return LengthFits(required, total);
}

void CCableLengthCalc::RemoveUnfitCandidates(std::vector<std::unique_ptr<CConnectionInfo>>& records) const {
  records.erase(std::remove_if(records.begin(), records.end(),
                               [this](const std::unique_ptr<CConnectionInfo>& record) {
                                 return record == nullptr || !Fits(*record);
                               }),
                records.end());
}

double CCableLengthCalc::GetRequiredLength(const CConnectionInfo& record) const {
  const SEnds ends{record.GetEndComponent(1), record.GetEndComponent(2), record.GetEndConnector(1),
                   record.GetEndConnector(2)};
  if (ends.c1 == nullptr || ends.c2 == nullptr || ends.k1 == nullptr || ends.k2 == nullptr) return 0.0;
  SCableRoute route = PrepareRoute(configuration_, record, ends);
  const SCablePoint p1 = CConfigurationHelper::GetConnectorPosition(*ends.c1, *ends.k1);
  const SCablePoint p2 = CConfigurationHelper::GetConnectorPosition(*ends.c2, *ends.k2);
  if (route.routeKind == kDirectRoute) {
    // Straight between the connectors; a cable that leaves its component
    // also runs out past the extensions on the way.
    double length = Between(p1, p2).total;
    if (ends.c1 != ends.c2) length += route.extensions;
    return length;
  }
  // The shortest of the routes that leave the two ends on either side (of
  // equal ones the later, which is the same length).
  double shortest = 0.0;
  bool first = true;
  for (const auto& [side1, side2] : kSidePairs) {
    std::vector<SCablePoint> path1{p1};
    route.side = side1;
    configuration_.AddPathSteps(*ends.c1, path1, route);
    std::vector<SCablePoint> path2{p2};
    route.side = side2;
    configuration_.AddPathSteps(*ends.c2, path2, route);
    SLengthParts parts = PolylineLength(path1);
    parts += PolylineLength(path2);
    parts += Between(LastPoint(path1), LastPoint(path2));
    const double length = parts.total + route.extensions + route.rackDistance + route.channelDistance;
    if (first || length <= shortest) shortest = length;
    first = false;
  }
  return shortest;
}
