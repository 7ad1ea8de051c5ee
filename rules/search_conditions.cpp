// Conditions that search objects and check a rack's stability.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/log_file.h"
#include "model/config_area.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/rule_engines.h"
#include "rules/builtin_support.h"
#include "rules/builtins.h"
#include "rules/message_text.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules::builtins {
namespace {

// "Find" over the memory in place; `selected`, when given, receives the
// objects a selection picked (for "FindIn").
bool FindObjects(CRuleInterpreter& in, std::vector<CVisualObject*>* selected) {
  CRuleCursor& cursor = in.Cursor();
  CRuleMemory& memory = in.GetMemory();
  const std::size_t start = cursor.GetPosition();
  int count = 0;
  switch (cursor.NextToken(0)) {
    case kKwSimpleData:
      count = static_cast<int>(memory.GetOptionItems().size());
      break;
    case kKwAutoAdded: {
      // "AUTO_ADDED" "(" Type ")": the components the rules added; the first
      // is noted for "DeleteAutoAdded", its parent for an upgrade.
      cursor.NextToken(kOpOpenParen);
      cursor.NextToken(kIdentifier);
      std::vector<IComponent*> added = ComponentsOfType(in, cursor.TokenText());
      std::erase_if(added, [](const IComponent* c) { return c->GetAddedBy() != CVisualObject::kAddedByRules; });
      cursor.NextToken(kOpCloseParen);
      count = static_cast<int>(added.size());
      if (IRuleManager* manager = RuleManagerOf(in); manager != nullptr && !added.empty()) {
        manager->SetNotedAutoAdded(added.front());
        manager->SetNotedAutoAddedParent(added.front()->GetParent());
      }
      break;
    }
    case kOpNot:
    case kIdentifier: {
      // Compared with nothing, a count is only asked whether it is 0.
      if (selected == nullptr)
        if (const std::optional<bool> any = in.SelectsAny(start)) {
          count = *any ? 1 : 0;
          break;
        }
      std::vector<CVisualObject*> objects;
      in.SelectObjects(selected != nullptr ? *selected : objects, start);
      count = static_cast<int>(selected != nullptr ? selected->size() : objects.size());
      break;
    }
    case kKwReservedSpaces:
      if (ReservedSpaceCount(in) > 0) return true;
      break;
    case kKwFreeSpaces: {
      std::vector<IComponent*> spaces = ComponentsOfType(in, "EIASPACE");
      for (const IComponent* space : spaces) {
        std::vector<CSpaceNode*> rows;
        space->CollectSpaceRows(rows);
        if (!rows.empty()) return true;
      }
      break;
    }
    default:
      break;
  }
  return in.CompareInt(count, nullptr);
}

// The objects a "FindIn" scope names, each once, in order.
std::vector<CVisualObject*> ScopeObjects(CRuleInterpreter& in, const std::string& scope) {
  std::vector<IComponent*> found;
  CConfiguration* configuration = in.GetConfiguration();
  if (scope == "SUITE") {
    if (configuration != nullptr) {
      configuration->GetSuiteArea().CollectDescendants(found, -1, -1);
      const std::vector<IComponent*> appended = configuration->GetSuiteArea().GetAppendedList();
      found.insert(found.end(), appended.begin(), appended.end());
    }
  } else if (scope == "FLOOR") {
    if (configuration != nullptr) configuration->GetFloorArea().CollectDescendants(found, -1, -1);
  } else if (scope == "CURRENT_RACK") {
    if (IComponent* rack = configuration != nullptr ? configuration->GetCurrentRack() : nullptr)
      rack->CollectDescendants(found, -1, -1);
  } else if (scope == "RESULT") {
    if (const CVisualObject* result = in.GetMemory().GetResult()) result->CollectDescendants(found, -1, -1);
  } else {
    for (IComponent* holder : ComponentsOfType(in, scope)) holder->CollectDescendants(found, -1, -1);
  }
  return {found.begin(), found.end()};
}

// Puts a memory in place of the interpreter's for as long as it lives.
class MemorySwap {
 public:
  MemorySwap(CRuleInterpreter& in, std::unique_ptr<CRuleMemory> memory)
      : in_(in), saved_(in.SetMemory(std::move(memory))) {}
  ~MemorySwap() { in_.SetMemory(std::move(saved_)); }
  MemorySwap(const MemorySwap&) = delete;
  MemorySwap& operator=(const MemorySwap&) = delete;

 private:
  CRuleInterpreter& in_;
  std::unique_ptr<CRuleMemory> saved_;
};

// ---- Stability ---------------------------------------------------------------

constexpr double kPi = 3.1415926535;
// A tilt is refused 10 degrees before the vertical.
constexpr double kTiltMarginDegrees = 10.0;
constexpr double kUprightDegrees = 90.0;
// A push of 20 % of the load's weight against the top of the rack, at most
// 25.493 kg (250 N).
constexpr double kPushShare = 0.2;
constexpr double kMaxPush = 25.493;
// What a moment must exceed for the rack to stand.
constexpr double kMinMoment = 25.0;

enum class Direction { kFront, kVertical, kLeft, kRight, kBack };

struct SLoad {
  const IComponent* rack = nullptr;
  // The components the rack carries (no racks, nothing of internal status 2),
  // each with the weight of its own: a container's weight includes what it
  // holds, and what it holds may be members too.
  std::vector<std::pair<const IComponent*, double>> members;
  double weight = 0.0;
};

SLoad CollectLoad(const CRuleInterpreter& in) {
  SLoad load;
  std::vector<const IComponent*> carried;
  for (const IComponent* c : ComponentsOfType(in, "COMPONENT")) {
    if (c->IsA("RACK", false))
      load.rack = c;
    else if (c->GetStatusInt() != 2)
      carried.push_back(c);
  }
  const std::unordered_set<const CVisualObject*> inLoad(carried.begin(), carried.end());
  for (const IComponent* c : carried) {
    double own = c->GetWeight();
    for (const IComponent* held : c->GetObjectList())
      if (inLoad.contains(held)) own -= held->GetWeight();
    load.members.emplace_back(c, own);
    load.weight += own;
  }
  return load;
}

double Moment(const IComponent& c, double weight, Direction d, const IComponent& rack, bool isRack) {
  const double cogW = c.GetCenterOfGravityW() + (isRack ? 0.0 : c.GetOffsetW());
  const double cogH = c.GetCenterOfGravityH() + (isRack ? 0.0 : c.GetOffsetH());
  const double cogD = c.GetCenterOfGravityD() + (isRack ? 0.0 : c.GetOffsetD());
  double arm = 0.0;
  switch (d) {
    case Direction::kFront: arm = cogD - rack.GetPivotFront(); break;
    case Direction::kVertical: arm = cogH + rack.GetPivotVertical(); break;
    case Direction::kLeft: arm = cogW - rack.GetPivotLeft(); break;
    case Direction::kRight: arm = rack.GetPivotRight() - cogW; break;
    case Direction::kBack: arm = rack.GetPivotBack() - cogD; break;
  }
  return arm * weight;
}

// The arm of the centre of gravity of the rack with its load towards `d`.
double CenterOfGravityArm(const SLoad& load, Direction d) {
  const IComponent& rack = *load.rack;
  double moment = Moment(rack, rack.GetWeight(), d, rack, true);
  for (const auto& [c, weight] : load.members) moment += Moment(*c, weight, d, rack, false);
  if (moment == 0.0) return 0.0;
  return moment / (load.weight + load.rack->GetWeight());
}

// True when the rack would tip over sideways, forwards or backwards.
bool TiltAnglesFail(const SLoad& load) {
  const double v = CenterOfGravityArm(load, Direction::kVertical);
  double angle = 0.0;
  for (Direction d : {Direction::kFront, Direction::kLeft, Direction::kRight, Direction::kBack}) {
    const double a = CenterOfGravityArm(load, d);
    if (v != 0.0 && a != 0.0) angle = std::atan2(v, a) * 180.0 / kPi;
    if (angle + kTiltMarginDegrees >= kUprightDegrees) return true;
  }
  return false;
}

// True when a push against the top of the rack would tip it.
bool TiltMomentsFail(const SLoad& load) {
  const double push = std::min(kPushShare * load.weight, kMaxPush);
  const double height = load.rack->GetHeight();
  for (Direction d : {Direction::kFront, Direction::kRight, Direction::kLeft, Direction::kBack}) {
    const double a = CenterOfGravityArm(load, d);
    if (!(a * load.weight - height * push > kMinMoment)) return true;
  }
  return false;
}

// True when the load, extended forward (rails pulled out), would tip the rack
// over its stability pivot. Each member's moment about the pivot is taken at
// its centre of gravity in depth, moved forward by its forward extension, so
// extending a heavy load lowers the moment that keeps the rack standing.
bool ForwardExtensionFails(const SLoad& load) {
  const IComponent& rack = *load.rack;
  const double pivot = rack.GetPivotStability();
  double moment = (rack.GetCenterOfGravityD() - pivot) * rack.GetWeight() -
                  rack.GetHeight() * kPushShare * rack.GetWeight();
  for (const auto& [c, weight] : load.members) {
    const double depth = c->GetCenterOfGravityD() + c->GetOffsetD() - c->GetForwardExtension();
    moment += (depth - pivot) * weight;
  }
  return !(moment > kMinMoment);
}

}  // namespace

// "Find" ("SIMPLE_DATA" | "AUTO_ADDED" "(" Type ")" | selection |
// "RESERVED_SPACES" | "FREE_SPACES", then a comparison): the count compared.
bool Find(CRuleInterpreter& in) { return FindObjects(in, nullptr); }

// "FindIn" (Scope "," arguments of "Find" ["," neighbour test]): "Find" over a
// memory that holds only the scope's objects.
bool FindIn(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  const std::string scope = cursor.TokenText();
  cursor.NextToken(kOpComma);
  auto memory = std::make_unique<CRuleMemory>();
  for (CVisualObject* object : ScopeObjects(in, scope)) memory->AddObject(object);

  std::vector<CVisualObject*> selected;
  bool found = false;
  {
    const MemorySwap swap(in, std::move(memory));
    found = FindObjects(in, &selected);
  }
  if (cursor.NextToken(0) != kOpComma) {
    cursor.Unget();
    return found;
  }
  std::vector<IComponent*> components;
  for (CVisualObject* object : selected)
    if (auto* c = dynamic_cast<IComponent*>(object)) components.push_back(c);
  const bool neighbours = CheckNeighbours(in, components);
  return found && neighbours;
}

// "FindInSelected" (filter comparison): the components inside the selected
// component's host that pass the filter, counted and compared.
bool FindInSelected(CRuleInterpreter& in) {
  std::vector<IComponent*> inside;
  if (CVisualObject* selected = in.GetMemory().GetSelected())
    if (const CVisualObject* host = selected->GetHostComponent()) host->CollectDescendants(inside, -1, -1);
  const std::size_t count = FilterComponents(in, inside).size();
  return in.CompareInt(static_cast<int>(count), nullptr);
}

// "CheckStability" ("TILT" | "FORWARD_EXTENSION" | "WEIGHT"): true when the
// rack of the memory would tip over or is overloaded. "TILT" also checks the
// forward extension and the weight, "FORWARD_EXTENSION" also the weight.
bool CheckStability(CRuleInterpreter& in) {
  const TokenCode check = in.Cursor().NextToken(kKeywordClass);
  const SLoad load = CollectLoad(in);
  if (load.rack == nullptr) {
    LogNote(in, CLogFile::kWarning, "CheckStability", "no rack in the working memory; taken as safe");
    return false;
  }
  switch (check) {
    case kKwTilt:
      if (TiltAnglesFail(load) || TiltMomentsFail(load)) return true;
      [[fallthrough]];
    case kKwForwardExtension:
      if (ForwardExtensionFails(load)) return true;
      [[fallthrough]];
    case kKwWeight:
      return load.rack->GetDynamicWeightCapacity() < load.weight;
    default:
      return false;
  }
}

}  // namespace rules::builtins
