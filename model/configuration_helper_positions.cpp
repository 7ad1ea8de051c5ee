// Positions, distances and the position orderings of the configuration
// helper. Positions are millimetres in one frame: a component's offsets in
// its parent summed up the chain of components above it. The orderings are
// insertion sorts into a fresh list, so each keeps ties exactly as its
// contract says (whatever the keys, NaN included); the lists they order are
// the components of a rack or a suite.
#include <array>
#include <cmath>
#include <utility>

#include "model/configuration_helper.h"
#include "model/device_connector.h"
#include "model/icomponent.h"

namespace {

// The sum of an offset over the component and each "COMPONENT" above it.
template <class Offset>
float AbsoluteOffset(const IComponent* component, Offset offset) {
  // A null component sits at the origin, so the centre and distance functions below accept null
  // and measure from 0.
  if (component == nullptr) return 0.0f;
  float sum = offset(*component);
  // The climb restarts from the ancestor just found, so each level is added once. Offsets of 10,
  // 200 and 1000 up the chain give 1210.
  for (const CVisualObject* p = component->FindAncestor("COMPONENT"); p != nullptr;
       p = p->FindAncestor("COMPONENT")) {
    // An ancestor that is not an IComponent adds nothing, but the climb goes on past it.
    if (const auto* c = dynamic_cast<const IComponent*>(p)) sum += offset(*c);
  }
  return sum;
}

// Holds the key beside its component, so the parent chain is walked once per component and not
// again at each comparison.
struct SKeyed {
  IComponent* component;
  float key;
};

// Where a new element goes among those already sorted.
enum class ETies {
  kInputOrder,    // after the equal keys
  kReverseOrder,  // before the equal keys
};

// Sorts the list by the key, ascending or descending; components whose key
// `keep` refuses are dropped.
template <class Key, class Keep>
void InsertionSort(std::vector<IComponent*>& list, Key key, bool ascending, ETies ties, Keep keep) {
  // The sorted entries are built apart from the list, which is still being iterated and must not
  // change until the loop ends.
  std::vector<SKeyed> sorted;
  sorted.reserve(list.size());
  for (IComponent* c : list) {
    const float k = key(c);
    // A refused component is lost from the caller's list, not moved to its end.
    if (!keep(k)) continue;
    // Before the first element that compares past the new one.
    const auto past = [&](const SKeyed& e) {
      // For keys 5, 3, 5 sorted descending, the second 5 goes in front of the first with
      // kReverseOrder and behind it with kInputOrder. Comparisons with NaN are false, so a new NaN
      // key goes to the end and a NaN already placed is stepped over.
      if (ties == ETies::kReverseOrder) return ascending ? e.key >= k : e.key <= k;
      return ascending ? e.key > k : e.key < k;
    };
    // The scan is linear, which makes the whole sort quadratic, a cost that fits short lists.
    auto at = sorted.begin();
    while (at != sorted.end() && !past(*at)) ++at;
    sorted.insert(at, SKeyed{c, k});
  }
  list.clear();
  for (const SKeyed& e : sorted) list.push_back(e.component);
}

// Keeps every component, those with a NaN key included, so the list changes its order but not its
// length.
template <class Key>
void InsertionSort(std::vector<IComponent*>& list, Key key, bool ascending, ETies ties = ETies::kInputOrder) {
  InsertionSort(list, key, ascending, ties, [](float) { return true; });
}

// Sorts relative to the reference by a difference; only differences of at
// least 0 are kept, the smallest first.
template <class Difference>
void SortByDifference(std::vector<IComponent*>& list, Difference difference) {
  // A difference of exactly 0 passes, so the reference itself stays if it is in the list, at or
  // near the front. NaN fails the test and is dropped with the negative ones.
  InsertionSort(list, difference, true, ETies::kInputOrder, [](float d) { return d >= 0.0f; });
}

// Takes the head out of the caller's list and leaves the rest in order; an empty list gives null.
IComponent* PopHead(std::vector<IComponent*>& list) {
  if (list.empty()) return nullptr;
  IComponent* head = list.front();
  list.erase(list.begin());
  return head;
}

// The rule language's order words, each bound to its operation.
struct SOrderWord {
  // Each row sets exactly one of sort and pick and leaves the other null. OrderByKeyword calls
  // pick without a test when sort is null, so a new row must keep to this.
  std::string_view keyword;
  void (*sort)(std::vector<IComponent*>&);
  IComponent* (*pick)(std::vector<IComponent*>&);
};
constexpr std::array<SOrderWord, 10> kOrderWords = {{
    {"HIGHEST_TO_LOWEST", &CConfigurationHelper::SortByCenterYDescending, nullptr},
    {"LOWEST_TO_HIGHEST", &CConfigurationHelper::SortByCenterY, nullptr},
    {"LEFT_TO_RIGHT", &CConfigurationHelper::SortByCenterX, nullptr},
    {"RIGHT_TO_LEFT", &CConfigurationHelper::SortByCenterXDescending, nullptr},
    {"CENTER_OUT", &CConfigurationHelper::SortByCentroidDistance, nullptr},
    {"HIGHEST", nullptr, &CConfigurationHelper::PopMaxCenterY},
    {"LOWEST", nullptr, &CConfigurationHelper::PopMinCenterY},
    {"RIGHT_MOST", nullptr, &CConfigurationHelper::PopMaxCenterX},
    {"LEFT_MOST", nullptr, &CConfigurationHelper::PopMinCenterX},
    {"CENTRAL", nullptr, &CConfigurationHelper::PopNearestToCentroid},
}};

struct SRelativeWord {
  std::string_view keyword;
  void (*sort)(std::vector<IComponent*>&, const IComponent*);
};
// The rows other than "CLOSEST" also filter: components on the wrong side of the reference leave
// the list.
constexpr std::array<SRelativeWord, 5> kRelativeWords = {{
    {"CLOSEST", &CConfigurationHelper::SortByDistance},
    {"CLOSEST_BELOW", &CConfigurationHelper::SortLessY},
    {"CLOSEST_ABOVE", &CConfigurationHelper::SortGreaterY},
    {"CLOSEST_LEFT", &CConfigurationHelper::SortGreaterX},
    {"CLOSEST_RIGHT", &CConfigurationHelper::SortLessX},
}};

}  // namespace

// --- Positions and distances ---------------------------------------------------------

float CConfigurationHelper::GetAbsoluteX(const IComponent* component) {
  return AbsoluteOffset(component, [](const IComponent& c) { return c.GetOffsetW(); });
}

float CConfigurationHelper::GetAbsoluteY(const IComponent* component) {
  return AbsoluteOffset(component, [](const IComponent& c) { return c.GetOffsetH(); });
}

float CConfigurationHelper::GetAbsoluteZ(const IComponent* component) {
  return AbsoluteOffset(component, [](const IComponent& c) { return c.GetOffsetD(); });
}

// The centre is the absolute offset plus half the size: an offset of 100 and a width of 40 give
// 120.
float CConfigurationHelper::GetCenterX(const IComponent* component) {
  return component != nullptr ? GetAbsoluteX(component) + component->GetWidth() / 2.0f : 0.0f;
}

float CConfigurationHelper::GetCenterY(const IComponent* component) {
  return component != nullptr ? GetAbsoluteY(component) + component->GetHeight() / 2.0f : 0.0f;
}

float CConfigurationHelper::GetCenterZ(const IComponent* component) {
  return component != nullptr ? GetAbsoluteZ(component) + component->GetDepth() / 2.0f : 0.0f;
}

// The connector's own position is added to the absolute offset of its component, which brings it
// into the same frame as the centres.
SCablePoint CConfigurationHelper::GetConnectorPosition(const IComponent& component, const CDeviceConnector& connector) {
  return {GetAbsoluteX(&component) + connector.GetPositionW(), GetAbsoluteY(&component) + connector.GetPositionH(),
          GetAbsoluteZ(&component) + connector.GetPositionD()};
}

// Adds up the differences along the axes instead of taking the straight line: differences of 3, 4
// and 0 give 7.
float CConfigurationHelper::GetCenterDistance(const IComponent* a, const IComponent* b) {
  return std::fabs(GetCenterX(a) - GetCenterX(b)) + std::fabs(GetCenterY(a) - GetCenterY(b)) +
         std::fabs(GetCenterZ(a) - GetCenterZ(b));
}

float CConfigurationHelper::GetDistanceToPoint(float x, float y, float z, const IComponent* component) {
  return std::fabs(x - GetCenterX(component)) + std::fabs(y - GetCenterY(component)) +
         std::fabs(z - GetCenterZ(component));
}

// --- Orderings ---------------------------------------------------------------------------

void CConfigurationHelper::SortByCenterYDescending(std::vector<IComponent*>& list) {
  // The one ordering that reverses ties: of several equally high components, the last in the list
  // comes first, and PopMaxCenterY returns that one.
  InsertionSort(list, GetCenterY, false, ETies::kReverseOrder);
}

void CConfigurationHelper::SortByCenterY(std::vector<IComponent*>& list) { InsertionSort(list, GetCenterY, true); }

void CConfigurationHelper::SortByCenterX(std::vector<IComponent*>& list) { InsertionSort(list, GetCenterX, true); }

void CConfigurationHelper::SortByCenterXDescending(std::vector<IComponent*>& list) {
  InsertionSort(list, GetCenterX, false);
}

void CConfigurationHelper::SortByCentroidDistance(std::vector<IComponent*>& list) {
  // Without this return an empty list would divide by zero below.
  if (list.empty()) return;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // The centroid is the plain mean of the centres, not weighted by size. With centres at 0, 10 and
  // 50 on one axis it is 20, the distances are 20, 10 and 30, and the order becomes 10, 0, 50.
  for (const IComponent* c : list) {
    x += GetCenterX(c);
    y += GetCenterY(c);
    z += GetCenterZ(c);
  }
  const auto n = static_cast<float>(list.size());
  x /= n;
  y /= n;
  z /= n;
  InsertionSort(list, [&](const IComponent* c) { return GetDistanceToPoint(x, y, z, c); }, true);
}

void CConfigurationHelper::SortByDistance(std::vector<IComponent*>& list, const IComponent* reference) {
  // The reference has distance 0 from itself, so it comes to the front if it is in the list. A
  // null reference measures from the origin.
  InsertionSort(list, [reference](const IComponent* c) { return GetCenterDistance(reference, c); }, true);
}

void CConfigurationHelper::SortGreaterX(std::vector<IComponent*>& list, const IComponent* reference) {
  // Compares magnitudes, so the sign of X does not count. For a reference at 100, centres at 80,
  // 130 and -120 differ by -20, 30 and 20, which leaves -120 and then 130.
  const float r = std::fabs(GetCenterX(reference));
  SortByDifference(list, [r](const IComponent* c) { return std::fabs(GetCenterX(c)) - r; });
}

void CConfigurationHelper::SortLessX(std::vector<IComponent*>& list, const IComponent* reference) {
  // The mirror case, again by magnitude: for a reference at 100, centres at 80, -90 and 130 differ
  // by 20, 10 and -30, which leaves -90 and then 80.
  const float r = std::fabs(GetCenterX(reference));
  SortByDifference(list, [r](const IComponent* c) { return r - std::fabs(GetCenterX(c)); });
}

void CConfigurationHelper::SortGreaterY(std::vector<IComponent*>& list, const IComponent* reference) {
  // Y is compared with its sign, unlike X above.
  const float r = GetCenterY(reference);
  SortByDifference(list, [r](const IComponent* c) { return GetCenterY(c) - r; });
}

void CConfigurationHelper::SortLessY(std::vector<IComponent*>& list, const IComponent* reference) {
  const float r = GetCenterY(reference);
  SortByDifference(list, [r](const IComponent* c) { return r - GetCenterY(c); });
}

IComponent* CConfigurationHelper::PopMaxCenterY(std::vector<IComponent*>& list) {
  // The caller's list is left sorted as well as shortened by one.
  SortByCenterYDescending(list);
  return PopHead(list);
}

IComponent* CConfigurationHelper::PopMinCenterY(std::vector<IComponent*>& list) {
  SortByCenterY(list);
  return PopHead(list);
}

IComponent* CConfigurationHelper::PopMaxCenterX(std::vector<IComponent*>& list) {
  SortByCenterXDescending(list);
  return PopHead(list);
}

IComponent* CConfigurationHelper::PopMinCenterX(std::vector<IComponent*>& list) {
  SortByCenterX(list);
  return PopHead(list);
}

IComponent* CConfigurationHelper::PopNearestToCentroid(std::vector<IComponent*>& list) {
  // The centroid is worked out anew on each call, so repeated calls measure from the centre of
  // what is still in the list.
  SortByCentroidDistance(list);
  return PopHead(list);
}

bool CConfigurationHelper::OrderByKeyword(std::string_view keyword, std::vector<IComponent*>& list) {
  for (const SOrderWord& word : kOrderWords) {
    if (word.keyword != keyword) continue;
    if (word.sort != nullptr) {
      word.sort(list);
    } else {
      // The pick leaves the other components in the list, so they are cleared here and the list
      // ends up with the picked one alone. An empty list stays empty and the word still counts as
      // handled.
      IComponent* picked = word.pick(list);
      list.clear();
      if (picked != nullptr) list.push_back(picked);
    }
    return true;
  }
  // An unknown word leaves the list as it was.
  return false;
}

bool CConfigurationHelper::OrderRelativeTo(std::string_view keyword, std::vector<IComponent*>& list,
                                           const IComponent* reference) {
  for (const SRelativeWord& word : kRelativeWords) {
    if (word.keyword != keyword) continue;
    word.sort(list, reference);
    // True means that the word was known; the filtering words may still have emptied the list.
    return true;
  }
  return false;
}
