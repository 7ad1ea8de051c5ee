// The rule manager's entries that place, move and remove components in ways
// the user could regret: drops and moves with auto-arrange on (tried on
// copies first), drops with auto-arrange off (restricted to the free space at
// the drop point), the drag-over tests, the removal of a component with the
// re-arrangement of its rack, and the re-arrangement of every rack when
// auto-arrange is switched on.
#include <algorithm>

#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/object_ref.h"
#include "model/space_list.h"
#include "model/space_node.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_manager.h"
#include "rules/rule_memory.h"

namespace {

// The racks of the suite, wherever they stand in it.
constexpr int kRackExt = 3;
constexpr int kRackInt = 1;

bool IsA(const CVisualObject* object, std::string_view type) { return object != nullptr && object->IsA(type, false); }

// The rack an object stands in: the object itself when it is one.
CVisualObject* RackOf(CVisualObject& object) {
  return object.IsA("RACK", false) ? &object : object.FindAncestor("RACK");
}

}  // namespace

// --- Auto-arrange on ----------------------------------------------------------------

int CRuleManager::MoveComponentAutoArrange(IComponent& component, CVisualObject& target, bool ask) {
  CVisualObject* container = GetDropContainer(target);
  if (container == nullptr) return 0;
  const bool intoRack = container->IsA("RACK", false);
  if (((ask && intoRack && HasSmpConnections(container)) || HasSmpConnections(component.FindAncestor("RACK"))) &&
      !AskDisconnection())
    return 0;

  CRuleInterpreter in(&configuration_);
  if (intoRack) {
    auto* rack = dynamic_cast<IComponent*>(container);
    const int trial = RunTrial(in, [&](CTrial& t) {
      IComponent* rackCopy = t.Copy(*rack);
      IComponent* componentCopy = t.Copy(component);
      if (rackCopy == nullptr || componentCopy == nullptr) return static_cast<int>(status::kDoesNotFit);
      in.AddFact("IGNORE_MAKE_SELECTED");
      return PlaceWithRules(*componentCopy, *rackCopy, in);
    });
    in.GetMemory().ClearSorted();
    configuration_.SetCurrentRack(rack);
    if (trial != status::kDone) {
      Log(2, "CRuleManager::MoveComponentAutoArrange: the placement rules refused the component on copies (" +
                 std::to_string(trial) + "); nothing was changed");
      return trial;
    }
  }
  return PlaceWithRules(component, *container, in);
}

int CRuleManager::DropComponentAutoArrange(IComponent& dropped, CVisualObject& target) {
  CVisualObject* container = GetDropContainer(target);
  if (container == nullptr) return 0;
  CVisualObject* origin = nullptr;
  if (IComponent* dragged = configuration_.GetDragComponent()) {
    origin = dragged->IsA("RACK", false) ? dragged->GetParent() : dragged->FindAncestor("RACK");
    if (origin == nullptr) origin = dragged->GetParent();
  }
  if (container == origin) return 0;  // dropped where it came from
  if (((IsA(container, "RACK") && HasSmpConnections(container)) || (IsA(origin, "RACK") && HasSmpConnections(origin))) &&
      !AskDisconnection())
    return 0;
  return MoveComponentAutoArrange(dropped, *container, false);
}

bool CRuleManager::CanDropAutoArrange(IComponent& dragged, CVisualObject& target) {
  const bool rack = dragged.IsA("RACK", false);
  const bool optionSuite = dragged.IsA("OPTIONSUITE", false);
  const bool ontoSuite = target.IsA("SUITE", false);
  const bool ontoOptionSuite = target.IsA("OPTIONSUITE", false);
  if (rack && !ontoSuite) return false;
  if (!rack && !optionSuite && (ontoSuite || ontoOptionSuite)) return false;
  if (optionSuite && !ontoSuite && !target.IsA("FLOOR", false)) return false;
  if (target.FindAncestor("FLOOR") != nullptr) return false;
  return true;
}

// --- Auto-arrange off -----------------------------------------------------------------

void CRuleManager::BlockSpacesOutside(std::vector<CSpaceNode*>& blocked, CVisualObject& target, int x, int y) {
  const CSpaceList* spaces = target.GetSpaceList();
  if (spaces == nullptr) return;
  bool noted = false;
  int ra = 0;
  int rb = 0;
  const auto block = [&blocked](CSpaceNode& node) {
    node.SetAvailable(false);
    blocked.push_back(&node);
  };
  for (const auto& height : spaces->GetSpaces()) {
    for (const auto& width : height->GetChildren()) {
      for (const auto& item : width->GetChildren()) {
        CSpaceNode& node = *item;
        const int a = node.GetRect().right;
        const int b = node.GetRect().top;
        const bool free = node.IsAvailable();
        if ((a < x || b > y) && free) {
          block(node);
        } else if (a >= x && b <= y && !free && !noted) {
          // The first taken item at or beyond the drop point: the free items
          // behind it are out of reach of the drop.
          noted = true;
          ra = a;
          rb = b;
        } else if (noted && a >= ra && b <= rb && free) {
          block(node);
        } else if (noted && a >= x && a <= ra && !free) {
          ra = a;
        } else if (noted && b <= y && b >= rb && !free) {
          rb = b;
        }
      }
    }
  }
}

int CRuleManager::DropComponent(IComponent& dropped, CVisualObject& target, int x, int y) {
  std::vector<CSpaceNode*> blocked;
  const bool side = target.IsA("SIDE_COMP", false);
  if (!side) BlockSpacesOutside(blocked, target, x, y);
  dragTarget_ = CObjectRef(&target);
  configuration_.SetCurrentRack(dynamic_cast<IComponent*>(RackOf(target)));

  CRuleInterpreter in(&configuration_);
  if (side) in.AddObject(target.FindAncestor("RACK"));
  in.AddObject(&target);
  in.AddObject(&dropped);
  in.AddNewComponent(&dropped);
  const bool onFloor = target.IsA("FLOOR", false);
  const CObjectRef held(&target);
  const int result = Run(onFloor ? Program::kFloor : Program::kAutoOffDrag, in);
  // A program that deleted the target took its space nodes with it.
  if (held.Get() != nullptr)
    for (CSpaceNode* node : blocked) node->SetAvailable(true);
  return result;
}

bool CRuleManager::CanDrop(IComponent& dragged, CVisualObject& target, int x, int y) {
  CRuleInterpreter in(&configuration_);
  CVisualObject* floor = target.IsA("FLOOR", false) ? &target : target.FindAncestor("FLOOR");
  const int result = RunTrial(in, [&](CTrial& t) {
    CVisualObject* targetCopy = t.CopyObject(target);
    IComponent* draggedCopy = t.Copy(dragged);
    if (targetCopy == nullptr || draggedCopy == nullptr) return static_cast<int>(status::kDoesNotFit);
    targetCopy->SetBays(target.GetBays());
    // Only the copy's nodes are blocked: they go with the copy.
    std::vector<CSpaceNode*> blocked;
    if (!target.IsA("SIDE_COMP", false)) BlockSpacesOutside(blocked, *targetCopy, x, y);
    dragTarget_ = CObjectRef(targetCopy);
    // The copy's parent is the real one, so this is a real rack (or none).
    configuration_.SetCurrentRack(dynamic_cast<IComponent*>(RackOf(target)));
    if (floor != nullptr) in.AddObject(floor);
    if (target.IsA("SIDE_COMP", false)) {
      if (auto* rack = dynamic_cast<IComponent*>(target.FindAncestor("RACK")))
        if (IComponent* rackCopy = t.Copy(*rack)) in.AddObject(rackCopy);
    }
    in.AddObject(targetCopy);
    in.AddObject(draggedCopy);
    in.AddNewComponent(draggedCopy);
    in.AddFact("DRAG_ACTIVE");
    const int answer = Run(Program::kAutoOffDrag, in);
    if (floor != nullptr) in.GetMemory().RemoveObject(floor);
    return answer;
  });
  dragTarget_ = CObjectRef(&target);
  return result == status::kDone;
}

// --- Removal --------------------------------------------------------------------------

int CRuleManager::RemoveComponentAutoArrange(IComponent& component) {
  CVisualObject* parent = component.GetParent();
  if (parent == nullptr) return status::kDone;
  CVisualObject* context = component.IsA("RACK", false) ? parent : component.FindAncestor("RACK");
  auto* rack = dynamic_cast<IComponent*>(component.FindAncestor("RACK"));

  CRuleInterpreter in(&configuration_);
  int result = status::kDone;
  if (component.FindAncestor("FLOOR") == nullptr) {
    // The deletion rules may delete the component, or its rack, themselves.
    const CObjectRef going(&component);
    const CObjectRef held[] = {CObjectRef(parent), CObjectRef(rack)};
    AddWithDescendants(context, in);
    AddWithDescendants(&component, in);
    in.AddDeleted(&component);
    result = Run(Program::kAutoOnDelete, in);
    in.ClearMemory();
    if (going.GetComponent() == nullptr) {
      Log(3, "CRuleManager::RemoveComponentAutoArrange: the deletion rules deleted the component themselves");
      return result;
    }
    parent = held[0].Get();
    rack = held[1].GetComponent();
    if (parent == nullptr) return result;  // its holder is gone; the program had freed it before
  }
  if (result != status::kDone) {
    Log(2, "CRuleManager::RemoveComponentAutoArrange: the deletion rules refused (" + std::to_string(result) +
               "); the component stays");
    return result;
  }
  // While a view deletes the source of a move between views, nothing is asked.
  if (configuration_.IsMoveDrag() == 0 && HasSmpConnections(rack) && !AskDisconnection()) return status::kHalt;

  // Where it stood, to put it back when the rack cannot do without it.
  std::vector<CSpaceNode*> occupied;
  component.GetOccupiedSpaces(occupied);
  CNameList places;
  for (const CSpaceNode* node : occupied) places.push_back(node->GetName());
  component.Detach();
  configuration_.SelectNear(parent);
  if (rack == nullptr) return result;

  configuration_.SetCurrentRack(rack);
  AddWithDescendants(rack, in);
  result = Run(Program::kAutoOn, in);
  if (result != status::kDone) {
    in.ClearMemory();
    in.GetMemory().ClearSorted();
    PutBack(component, *rack, *parent, places, in);
    Log(2, "CRuleManager::RemoveComponentAutoArrange: the rack could not be arranged without the component (" +
               std::to_string(result) + "); it was put back");
  }
  if (IComponent* current = configuration_.GetCurrentObject();
      current != nullptr && (current->IsA("EIASPACE", false) || current->IsA("SIDE_COMP", false)))
    configuration_.SelectNear(rack);
  return result;
}

void CRuleManager::PutBack(IComponent& component, IComponent& rack, CVisualObject& parent, const CNameList& places,
                           CRuleInterpreter& in) {
  const CObjectRef held(&component);
  const int placed = PlaceWithRules(component, rack, in);
  if (held.GetComponent() == nullptr) return;  // the placement rules deleted it
  if (placed == status::kDone && component.GetParent() != nullptr) {
    component.Select();
    return;
  }
  // The rules did not take it back: it returns to the spaces it held, so the
  // caller, which keeps it, does not hold a component that nothing owns.
  if (component.GetParent() == nullptr) {
    const int back = parent.AddChild(&component, places);
    if (back != status::kPlaced && back != status::kDone) KeepOnFloor(component, "CRuleManager::RemoveComponentAutoArrange");
  }
  if (component.GetParent() != nullptr) component.Select();
}

// --- Auto-arrange switched on ---------------------------------------------------------

int CRuleManager::OnAutoArrangeOn() {
  CSuiteArea& suite = configuration_.GetSuiteArea();
  IComponent* selectedRack = suite.GetSelectedRack();
  std::vector<IComponent*> inSuite;
  suite.CollectDescendants(inSuite, kRackExt, kRackInt);
  std::vector<IComponent*> racks;
  std::copy_if(inSuite.begin(), inSuite.end(), std::back_inserter(racks),
               [](const IComponent* c) { return c->IsA("RACK", false); });
  if (racks.empty()) return status::kDone;

  CRuleInterpreter trialRun(&configuration_);
  const int trial = RunTrial(trialRun, [&](CTrial& t) {
    std::vector<IComponent*> rackCopies;
    for (IComponent* rack : racks)
      if (IComponent* copy = t.Copy(*rack)) rackCopies.push_back(copy);
    CVisualObject* floorCopy = t.CopyObject(configuration_.GetFloorArea());
    if (floorCopy == nullptr || rackCopies.size() != racks.size()) return static_cast<int>(status::kDoesNotFit);
    return ArrangeRacks(*floorCopy, rackCopies, true);
  });
  int result = trial;
  if (trial == status::kDone) {
    result = ArrangeRacks(configuration_.GetFloorArea(), racks, false);
  } else {
    Log(2, "CRuleManager::OnAutoArrangeOn: the racks could not be arranged on copies (" + std::to_string(trial) +
               "); nothing was changed");
  }
  configuration_.SelectNear(selectedRack);
  if (IComponent* current = configuration_.GetCurrentRack(); current == nullptr || !IsInConfiguration(*current))
    configuration_.SetCurrentRack(racks.back());
  return result;
}

int CRuleManager::ArrangeRacks(CVisualObject& floor, const std::vector<IComponent*>& racks, bool trial) {
  CRuleInterpreter in(&configuration_);
  int result = status::kDone;
  for (IComponent* rack : racks) {
    const std::vector<IComponent*> freed = FreeUnits(*rack);
    const std::vector<CObjectRef> taken(freed.begin(), freed.end());
    for (IComponent* unit : freed) AddWithDescendants(unit, in);
    configuration_.SetCurrentRack(rack);
    in.GetMemory().ClearSorted();  // the order of this rack's program only
    in.AddFact("AUTO_ON");
    result = Run(Program::kAutoOn, in);

    const std::vector<IComponent*> sorted = in.GetMemory().GetSorted();
    const std::vector<CObjectRef> order(sorted.begin(), sorted.end());
    for (const CObjectRef& ref : order) {
      if (result != status::kDone) break;
      IComponent* part = ref.GetComponent();
      if (part == nullptr) continue;  // the program deleted it
      in.ClearMemory();
      in.AddFact("IGNORE_MESSAGE");
      if (trial) in.AddFact("IGNORE_MAKE_SELECTED");
      AddWithDescendants(rack, in);
      AddWithDescendants(part, in);
      in.AddNewComponent(part);
      result = Run(Program::kAutoOn, in);
      if (result == status::kDone) continue;
      in.ClearMemory();
      AddWithDescendants(rack, in);
      Run(Program::kAutoOn, in);
      part = ref.GetComponent();
      if (part == nullptr) {  // the rules that refused it deleted it
        result = status::kDone;
        continue;
      }
      part->Detach();
      auto* floorArea = dynamic_cast<CConfigArea*>(&floor);
      result = floorArea != nullptr ? RunFloorRules(*floorArea, *part) : floor.AddChild(part);
      if (result == status::kPlaced) result = status::kDone;
    }
    // What the program neither put back nor deleted stays in the configuration,
    // on the floor.
    for (const CObjectRef& ref : taken) {
      IComponent* part = ref.GetComponent();
      if (part == nullptr || part->GetParent() != nullptr) continue;
      if (!trial) KeepOnFloor(*part, "CRuleManager::ArrangeRacks");
      else if (floor.AddChild(part) != status::kDone) configuration_.DiscardComponent(part);
    }
    in.ClearMemory();
    if (result != status::kDone) break;
  }
  return result;
}
