/*
 * Ties the suite, the floor, the connections, the option parts and the rule engines together and
 * carries the add, move, delete and check commands through them. A command asks its questions
 * first, hands the work to the rule manager, and on kDone marks the document modified. Rule
 * programs may destroy the component they work on, so adding, deleting and moving hold a
 * CObjectRef across the call and consult it before using the pointer again. A component is either
 * deleted at once or queued in discarded_ until DeleteDiscardedComponents runs. Without a rule
 * engine, the methods that run one answer 0.
 */
#include "model/configuration.h"

#include <algorithm>
#include <new>

#include "catalog/connection_chain.h"
#include "catalog/database.h"
#include "catalog/menu_entry.h"
#include "catalog/tbase.h"
#include "catalog/tcomponent.h"
#include "catalog/xml_exception.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "model/rule_engines.h"

namespace {

// Configurations are made and freed on the user-interface thread only.
int liveConfigurations = 0;
// Rises when a configuration is made while none is alive, so a changed value means that every
// configuration of the earlier generation is gone.
int generation = 0;

// Internal status bits of objects that stand for a part of their parent (slots,
// compartments): Delete climbs past them to the component that holds them.
constexpr int kPartOfParentStatus = 2 | 4 | 8;

// -1 has every bit set, so as a mask it leaves no status bit out.
constexpr int kAllBits = -1;

// Runs one step of a teardown; whatever it throws stops neither it nor the
// steps after it.
template <class Step>
void Quietly(Step step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

// Counting sits in the allocation functions, so a configuration made without new is not counted.
// If a constructor throws, the language calls the matching operator delete and the count falls
// back.
void* CConfiguration::operator new(std::size_t size) {
  void* block = ::operator new(size);
  // Counted after the allocation, so a failed one changes nothing. The first configuration takes
  // the count from 0 to 1 and the generation to 1; a second leaves the generation at 1; once both
  // are freed, the next one makes it 2.
  if (liveConfigurations++ == 0) ++generation;
  return block;
}

void CConfiguration::operator delete(void* block) noexcept {
  if (block == nullptr) return;
  ::operator delete(block);
  // Operator delete runs after the destructor, so a configuration still counts as live throughout
  // its own teardown.
  --liveConfigurations;
}

int CConfiguration::GetLiveCount() { return liveConfigurations; }

int CConfiguration::GetGeneration() { return generation; }

CConfiguration::CConfiguration() : CConfiguration(nullptr, nullptr, nullptr) {}

CConfiguration::CConfiguration(IDocServices* document, IAppServices* application, IRuleEngineFactory* engines)
    : document_(document), engineFactory_(engines), services_(document, application) {
  // The pointer starts at the suite and SetCurrentArea accepts nothing but the two own areas, so
  // GetCurrentObject can follow it without a null test.
  currentArea_ = &suite_;
  connections_.SetLog(services_.GetLog());
  // The factory receives this object half set up: the cable length calculator, the helper and the
  // areas' configuration pointers follow below, so engines must not use them while being created.
  CreateRuleEngines();
  cableLengthCalc_ = std::make_unique<CCableLengthCalc>(*this);
  helper_ = std::make_unique<CConfigurationHelper>(*this);
  floor_.SetConfiguration(this);
  suite_.SetConfiguration(this);
  optionParts_.SetConfiguration(this);
  suite_.SetLayoutRect(CSuiteArea::kDefaultLayout.left, CSuiteArea::kDefaultLayout.top,
                       CSuiteArea::kDefaultLayout.right, CSuiteArea::kDefaultLayout.bottom);
}

CConfiguration::~CConfiguration() {
  // Goes first, while connections, engines and areas still exist for whatever a dying component
  // calls on. A component queued during this pass is deleted with the discarded_ member.
  Quietly([this] { DeleteDiscardedComponents(); });
  // Before the areas: a connection refers to connectors of their components.
  Quietly([this] { connections_.DeleteAll(); });
  DeleteRuleEngines();
  Quietly([this] { cableLengthCalc_.reset(); });
  Quietly([this] { helper_.reset(); });
  // The areas go with the members, the suite before the floor.
}

void CConfiguration::CreateRuleEngines() {
  // With no factory the three engine pointers stay null, which the methods that use them test for.
  if (engineFactory_ == nullptr) return;
  ruleManager_ = engineFactory_->CreateRuleManager(*this);
  services_.SetRuleManager(ruleManager_.get());
  autoConnector_ = engineFactory_->CreateAutoConnector(*this);
  validator_ = engineFactory_->CreateValidator(*this);
}

void CConfiguration::DeleteRuleEngines() {
  // The services hold a bare pointer to the rule manager, so it is cleared before the manager
  // goes; otherwise a call made during the teardown could reach a destroyed object.
  services_.SetRuleManager(nullptr);
  Quietly([this] { ruleManager_.reset(); });
  Quietly([this] { autoConnector_.reset(); });
  Quietly([this] { validator_.reset(); });
}

void CConfiguration::ResetRuleEngines() {
  // The old engines are gone before the new ones are made. This must not be called from inside a
  // rule run, because the engine still on the call stack would be destroyed.
  DeleteRuleEngines();
  CreateRuleEngines();
}

void CConfiguration::SetCurrentArea(CConfigArea* area) {
  if (area == &suite_ || area == &floor_) currentArea_ = area;
}

IComponent* CConfiguration::GetCurrentObject() const { return currentArea_->GetCurrentObject(); }

const CTBase* CConfiguration::GetCatalogItem(const std::string& gid) const {
  return document_ != nullptr ? document_->GetTBase(gid) : nullptr;
}

const CChainList* CConfiguration::GetPartialMatch(int side, const std::string& key) const {
  CDatabase* database = document_ != nullptr ? document_->GetDatabase() : nullptr;
  return database != nullptr ? database->GetPartialMatch(side, key) : nullptr;
}

CVisualObject* CConfiguration::ObjectFromPoint(int x, int y, bool inSuite) {
  return inSuite ? suite_.ObjectFromPoint(x, y) : floor_.ObjectFromPoint(x, y);
}

void CConfiguration::GetTopLevelObjects(std::vector<IComponent*>& out) const {
  for (IComponent* o : suite_.GetObjectList()) out.push_back(o);
  for (IComponent* o : floor_.GetObjectList()) out.push_back(o);
}

void CConfiguration::CollectComponents(std::vector<IComponent*>& out, int extMask, int intMask) const {
  suite_.CollectDescendants(out, extMask, intMask);
  floor_.CollectDescendants(out, extMask, intMask);
}

void CConfiguration::AddPathSteps(const IComponent& component, std::vector<SCablePoint>& path,
                                  SCableRoute& route) const {
  component.AddPathStep(path, &component, route);
}

void CConfiguration::MarkModified() {
  if (document_ != nullptr) document_->SetModifiedFlag(true);
}

bool CConfiguration::Ask(const std::string& key, const std::string& description, int times) {
  // The description is repeated as often as asked: times 3 gives three equal parameters, which the
  // questions about lost connections use, and the plain delete question passes 1.
  const std::vector<std::string> params(static_cast<std::size_t>(times), description);
  return services_.AskQuestion(services_.FormatMessageText(key, params), false);
}

int CConfiguration::AddComponent(const CTBase* row) {
  // A null row stands for the entry selected in the database. When there is no database, or the
  // selection is not a component entry, row stays null and nothing is added.
  if (row == nullptr) {
    CDatabase* database = document_ != nullptr ? document_->GetDatabase() : nullptr;
    const auto* entry = database != nullptr ? dynamic_cast<const CComponentEntry*>(database->GetSelectedEntry()) : nullptr;
    row = entry != nullptr ? entry->GetComponent() : nullptr;
  }
  if (row == nullptr) return 0;

  // A rack always goes to the suite. Anything else goes to the floor while the suite has no
  // objects, and otherwise to whichever area is current.
  if (row->IsOfType("RACK")) {
    currentArea_ = &suite_;
  } else if (suite_.GetObjectCount() == 0) {
    currentArea_ = &floor_;
  }

  IComponent* component = nullptr;
  try {
    component = row->CreateComponent();
  } catch (const CTXmlException&) {
    return 0;  // a catalog value of the wrong type; the row logged it
  }
  if (component == nullptr) return 0;

  // The programs may delete the component they place.
  const CObjectRef made(component);
  const int result = currentArea_->PlaceObject(component);
  if (result == status::kDone) {
    MarkModified();
    if (IComponent* placed = made.GetComponent()) placed->Select();
    return result;
  }
  if (made.GetComponent() == nullptr) return result;
  // This attempt runs the removal rules and can leave the component alive: without a rule manager
  // it answers 0, and a refusal by the rules keeps it too. The direct destruction below covers
  // those cases and keeps the selection as it is.
  Quietly([this, component] { DeleteComponent(component, false); });
  // Never placed, so nothing else owns it: it must not stay behind.
  if (IComponent* left = made.GetComponent()) DestroyComponent(left, true);
  return result;
}

int CConfiguration::DeleteSelection() {
  CVisualObject* object = GetCurrentObject();
  if (object == nullptr) return 0;
  // The mask is 14: a status of 5 leaves 4 and the climb goes on, a status of 1 leaves 0 and it
  // stops. An area carries status 2, so it does not stop the climb either.
  while (object != nullptr && (object->IsA("BOARD_ITEM", false) || (object->GetStatusInt() & kPartOfParentStatus) != 0))
    object = object->GetParent();
  auto* component = dynamic_cast<IComponent*>(object);
  if (component == nullptr) return 0;  // the climb reached an area or the top

  const std::string description = component->GetDescription();
  if (!Ask("QST_MSG_DELETE", description, 1)) return 0;
  // Both questions come before any change, so declining either leaves the configuration as it was.
  // With auto arrange on, the one about connections is skipped.
  if (!IsAutoArrange() && component->HasConnections() && !Ask("QST_MSG_DELETE_CONNECTED", description, 3))
    return 0;
  const int result = DeleteComponent(component, true);
  if (result == status::kDone) MarkModified();
  return result;
}

int CConfiguration::DeleteComponent(IComponent* component, bool removeOptionParts) {
  if (component == nullptr || ruleManager_ == nullptr) return 0;
  // The removal programs may delete the component themselves.
  const CObjectRef going(component);
  // While autoConnecting_ is set, the plain removal is used even with auto arrange on.
  const int result = IsAutoArrange() && !autoConnecting_ ? ruleManager_->RemoveComponentAutoArrange(*component)
                                                         : ruleManager_->RemoveComponent(*component);
  // A component that the programs have already deleted counts as done, whatever code they
  // returned. If it is still there, 0 and kDone both let the deletion go ahead, while another code
  // goes back to the caller and the component stays.
  if (going.GetComponent() == nullptr) return status::kDone;
  if (result != 0 && result != status::kDone) return result;
  if (removeOptionParts) optionParts_.RemoveOptionParts(*component);
  ForgetDiscarded(component);
  delete component;
  // Callers tell "deleted" from "still there" by 7 alone.
  return status::kDone;
}

int CConfiguration::DestroyComponent(IComponent* component, bool keepSelection, bool removeOptionParts) {
  if (component == nullptr) return status::kDone;
  // The parent is read before Detach, after which the component may no longer know it. Selecting
  // after Detach keeps SelectNear from picking the component that is about to go.
  CVisualObject* parent = component->GetParent();
  component->Detach();
  if (!keepSelection && parent != nullptr) SelectNear(parent);
  if (removeOptionParts) optionParts_.RemoveOptionParts(*component);
  ForgetDiscarded(component);
  delete component;
  return status::kDone;
}

void CConfiguration::DiscardComponent(IComponent* component) {
  if (component == nullptr) return;
  // A second entry for the same component would be a second owner and delete it twice.
  if (IsDiscarded(component)) return;
  // Detached before it is queued, so that the queue becomes its one owner.
  component->Detach();
  discarded_.emplace_back(component);
}

bool CConfiguration::IsDiscarded(const IComponent* component) const {
  return std::any_of(discarded_.begin(), discarded_.end(), [component](const auto& d) { return d.get() == component; });
}

void CConfiguration::ForgetDiscarded(const IComponent* component) {
  // A queued component deleted at once must not be deleted again when idle.
  const auto it = std::find_if(discarded_.begin(), discarded_.end(),
                               [component](const auto& d) { return d.get() == component; });
  if (it == discarded_.end()) return;
  // Gives up ownership without deleting; erasing the entry alone would destroy the component,
  // which the callers go on to delete themselves.
  it->release();
  discarded_.erase(it);
}

void CConfiguration::DeleteDiscardedComponents() {
  // Taken out first: a component that discards another while it goes queues
  // it for the next time.
  std::vector<std::unique_ptr<IComponent>> queued = std::move(discarded_);
  // Puts the moved-from vector into a known empty state before new entries can arrive.
  discarded_.clear();
  for (auto& component : queued) Quietly([&component] { component.reset(); });
}

int CConfiguration::MoveComponent(IComponent* dropped, CVisualObject* target, int x, int y) {
  if (dropped == nullptr || target == nullptr || ruleManager_ == nullptr) return 0;
  const bool autoArrange = IsAutoArrange();
  // Asked before the rules move anything, so that Cancel changes nothing.
  IComponent* dragged = GetDragComponent();
  // The question appears only when auto arrange is off, moveDrag_ is set and the dragged component
  // has connections. It concerns GetDragComponent, not the dropped argument.
  if (!autoArrange && dragged != nullptr && moveDrag_ != 0 && dragged->HasConnections() &&
      !Ask("QST_MSG_MOVING_WILL_DISCONNECT", dragged->GetDescription(), 3))
    return status::kMoveDeclined;
  const CObjectRef moved(dropped);  // the programs may delete it
  // With auto arrange on, x and y are not passed on; the target alone tells the rules where the
  // component should go.
  const int result = autoArrange ? ruleManager_->DropComponentAutoArrange(*dropped, *target)
                                 : ruleManager_->DropComponent(*dropped, *target, x, y);
  if (result == status::kDone) {
    MarkModified();
    if (IComponent* placed = moved.GetComponent()) placed->Select();
  }
  return result;
}

bool CConfiguration::DropComponent(IComponent* component, CVisualObject* target, int x, int y) {
  if (component == nullptr || target == nullptr || ruleManager_ == nullptr) return false;
  // This only asks whether a drop would be accepted and moves nothing. It branches on the same
  // setting as MoveComponent, so the answer matches the kind of drop that would follow.
  return IsAutoArrange() ? ruleManager_->CanDropAutoArrange(*component, *target)
                         : ruleManager_->CanDrop(*component, *target, x, y);
}

bool CConfiguration::DropComponentOnFloor(IComponent* component, CVisualObject* target, int, int) {
  if (component == nullptr || target == nullptr || ruleManager_ == nullptr) return false;
  // The position is ignored and the auto arrange setting plays no part; only the component and its
  // target count.
  return ruleManager_->CheckDrag(*component, *target);
}

void CConfiguration::SelectNear(CVisualObject* object) {
  if (object == nullptr) return;
  std::vector<IComponent*> descendants;
  object->CollectDescendants(descendants, kAllBits, kAllBits);
  // In an area the first object collected is selected, and the area itself when it holds none.
  if (object->IsA("SUITE", false) || object->IsA("FLOOR", false)) {
    if (!descendants.empty()) {
      descendants.front()->Select();
    } else {
      object->Select();
    }
    return;
  }
  IComponent* rack = nullptr;
  // An object with nothing in it passes the search on to the rack around it, so emptying a slot
  // can select a neighbouring unit in the same rack.
  if (descendants.empty()) {
    rack = dynamic_cast<IComponent*>(object->FindAncestor("RACK"));
    if (rack != nullptr) rack->CollectDescendants(descendants, kAllBits, kAllBits);
  }
  const auto unit = std::find_if(descendants.begin(), descendants.end(),
                                 [](const IComponent* c) { return c->IsA("UNIT_COMPONENT", false); });
  if (unit != descendants.end()) {
    (*unit)->Select();
  } else if (rack != nullptr) {
    rack->Select();
  } else {
    // Reached when the object has descendants but no unit among them, or has neither descendants
    // nor a rack above it.
    object->Select();
  }
}

int CConfiguration::AppendRack(IComponent* rack) {
  if (rack != nullptr) suite_.AppendRack(rack);
  return 0;
}

void CConfiguration::CollectOptionParts() {
  optionParts_.BeginExport();
  suite_.RegisterOptionParts(optionParts_);
  floor_.RegisterOptionParts(optionParts_);
  for (const auto& connection : connections_.GetConnections()) optionParts_.RegisterConnection(*connection);
  // Comes last, after both areas and the connections have registered; a part registered later
  // would still be missing when this runs.
  optionParts_.RemoveGoneParts();
}

int CConfiguration::Build() {
  // Both selections are cleared even when there is no rule manager and the build then answers 0.
  suite_.SelectObject(nullptr);
  floor_.SelectObject(nullptr);
  return ruleManager_ != nullptr ? ruleManager_->RunBuild() : 0;
}

int CConfiguration::AutoConnect(bool interactive, bool adding) {
  return autoConnector_ != nullptr ? autoConnector_->RunAutoConnect(interactive, adding) : 0;
}

int CConfiguration::RunRackConnect(const std::vector<std::string>& facts, bool currentRackOnly) {
  return autoConnector_ != nullptr ? autoConnector_->RackConnect(facts, currentRackOnly) : 0;
}

int CConfiguration::Validate() { return validator_ != nullptr ? validator_->ShowValidationReport() : 0; }

int CConfiguration::ValidateRack(const std::vector<std::string>& facts,
                                 std::vector<std::unique_ptr<CMessageItem>>& messages) {
  // Without a validator the message list stays as the caller passed it.
  return validator_ != nullptr ? validator_->ValidateRacks(facts, messages) : 0;
}

int CConfiguration::RunCardRules(IComponent& container, std::vector<const CTBase*>& cards) {
  return ruleManager_ != nullptr ? ruleManager_->RunCardRules(container, cards) : 0;
}

int CConfiguration::RunRackAutoConnect() {
  // Goes through the rule manager, not autoConnector_ as AutoConnect and RunRackConnect do, so it
  // does not depend on a connector being present.
  return ruleManager_ != nullptr ? ruleManager_->RunRackAutoConnect() : 0;
}

int CConfiguration::RunComponentAutoConnect(const std::vector<IComponent*>& components) {
  return ruleManager_ != nullptr ? ruleManager_->RunAutoConnectPlacement(components) : 0;
}

int CConfiguration::RunAutoOnPlacement(const std::vector<IComponent*>& components) {
  return ruleManager_ != nullptr ? ruleManager_->RunAutoOnPlacement(components) : 0;
}

int CConfiguration::RunFloorRules(IComponent& component) {
  // The floor is handed over whichever area is current.
  return ruleManager_ != nullptr ? ruleManager_->RunFloorRules(floor_, component) : 0;
}

int CConfiguration::RunNaming(IComponent& component) {
  return ruleManager_ != nullptr ? ruleManager_->RunNaming(component) : 0;
}

int CConfiguration::RunImport(IComponent& component, IComponent& container) {
  return ruleManager_ != nullptr ? ruleManager_->RunImport(component, container) : 0;
}

int CConfiguration::RunImportDeletion(IComponent& component) {
  return ruleManager_ != nullptr ? ruleManager_->RunImportDeletion(component) : 0;
}
