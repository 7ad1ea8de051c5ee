/*
 * Feeds configuration objects and facts to compiled rule programs and turns their answers into
 * changes of the model. An entry fills a CRuleInterpreter, sometimes sets the current rack first,
 * calls Run and then reads the status or what the working memory holds. Components can be
 * destroyed while a program runs or while leftovers are discarded, so lists that must outlive such
 * a step are kept as CObjectRef and resolved again before use. RunTrial wraps a rehearsal on
 * copies and puts the selection back; Build instead frees the real units, notes their places and
 * settles afterwards whatever has no holder.
 */
#include "rules/rule_manager.h"

#include <algorithm>

#include "catalog/tcomponent.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/icomponent.h"
#include "model/space_node.h"
#include "rules/auto_connect_preferences.h"
#include "rules/build_preferences_form.h"
#include "rules/rule_dialogs.h"
#include "rules/rule_files.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"

namespace {

// Passed for both masks of the descendant collectors, so that no status bit filters anything out.
constexpr int kAllBits = -1;
// Internal status bits of a component that is part of its holder (a
// compartment, a slot): it stays where it is when its holder moves.
constexpr int kPartOfHolder = 2 | 4 | 8;

// One of the three bits is enough: status 5 masked with 14 gives 4, so the component is a part.
// Status 1 or 16 gives 0, and then the "BOARD_ITEM" kind decides.
bool IsPartOfHolder(const IComponent& component) {
  return (component.GetStatusInt() & kPartOfHolder) != 0 || component.IsA("BOARD_ITEM", false);
}

// Goes down through parts but stops at the first component that is not one. A rack holding a
// compartment, which holds a server with a card, yields the server alone; the card is not listed
// because it travels inside the server.
void CollectUnits(const CVisualObject& holder, std::vector<IComponent*>& out) {
  for (IComponent* child : holder.GetObjectList()) {
    if (IsPartOfHolder(*child)) {
      CollectUnits(*child, out);
    } else {
      out.push_back(child);
    }
  }
}

// True when `holder` holds `object`: as one of its objects, one an area has
// appended, or an associated or option component.
bool Holds(CVisualObject& holder, const CVisualObject* object) {
  // The plain object list is tried first for areas and components alike; what comes after depends
  // on the kind of holder.
  for (const IComponent* c : holder.GetObjectList())
    if (c == object) return true;
  if (const auto* area = dynamic_cast<const CConfigArea*>(&holder)) {
    for (const IComponent* c : area->GetAppendedList())
      if (c == object) return true;
    return false;
  }
  // FindHolder may name a holder deeper down, so the answer counts only when it is this very
  // holder.
  return holder.FindHolder(object) == &holder;
}

// The selection state a trial must leave as it found it.
struct SSelection {
  // A plain pointer will do for the area, since areas outlast a trial. The three selected objects
  // are components that can be destroyed, hence the references.
  CConfigArea* area;
  CObjectRef suite;
  CObjectRef floor;
  CObjectRef rack;

  static SSelection Take(CConfiguration& c) {
    return {c.GetCurrentArea(), CObjectRef(c.GetSuiteArea().GetCurrentObject()),
            CObjectRef(c.GetFloorArea().GetCurrentObject()), CObjectRef(c.GetCurrentRack())};
  }
  void Restore(CConfiguration& c) const {
    // A reference whose component was destroyed in the meantime resolves to null, so no stale
    // pointer is put back into the selection.
    c.GetSuiteArea().SetCurrentObject(suite.GetComponent());
    c.GetFloorArea().SetCurrentObject(floor.GetComponent());
    c.SetCurrentArea(area);
    c.SetCurrentRack(rack.GetComponent());
  }
};

}  // namespace

CRuleManager::CRuleManager(CConfiguration& configuration, IRuleDialogs* dialogs)
    : configuration_(configuration), dialogs_(dialogs) {
  // Without an application the solution path is empty and the loader gets no prompt; loading still
  // goes ahead from the application directory.
  CModelServices& services = configuration_.GetServices();
  IAppServices* app = services.GetApplication();
  const std::string solutionPath = app != nullptr ? app->GetIni().GetSolutionPath() : std::string();
  auto loaded = rules::LoadRulePrograms(rules::RuleOwner::kRuleManager, services.GetAppDirectory(), solutionPath,
                                        app != nullptr ? &app->GetPrompt() : nullptr, services.GetLog());
  // The position in the loaded list becomes the Program value, so the loader's order and the enum
  // must stay in step. The double bound keeps a shorter or longer list from running past either
  // end.
  for (std::size_t i = 0; i < kProgramCount && i < loaded.size(); ++i) programs_[i] = std::move(loaded[i]);
}

// Defined here because the header only forward-declares CRuleProgram, and destroying the
// unique_ptr array needs the complete type.
CRuleManager::~CRuleManager() = default;

const CRuleProgram& CRuleManager::GetProgram(Program program) const {
  // The enum value is the index: kImport is 0 and kCopyValidation is 15, the last of the sixteen
  // slots.
  return *programs_[static_cast<std::size_t>(program)];
}

int CRuleManager::Run(Program program, CRuleInterpreter& in) { return in.Run(GetProgram(program)); }

void CRuleManager::Log(int level, const std::string& text) const {
  if (CLogFile* log = configuration_.GetServices().GetLog()) log->Log(level, text);
}

// --- Shared steps ----------------------------------------------------------------

void CRuleManager::AddWithDescendants(CVisualObject* object, CRuleInterpreter& in) {
  if (object == nullptr) return;
  // The descendants are gathered in full before the first one is added, and the object itself goes
  // in last, so a program meets the contents ahead of their holder in the list.
  std::vector<IComponent*> descendants;
  object->CollectDescendants(descendants, kAllBits, kAllBits);
  for (IComponent* d : descendants) in.AddObject(d);
  in.AddObject(object);
}

// CreateSame hands back a CVisualObject. Ownership moves to the component pointer only once the
// cast has succeeded; if it fails, the new object is deleted on return and the caller gets null.
std::unique_ptr<IComponent> CRuleManager::CloneComponent(const IComponent& object) {
  std::unique_ptr<CVisualObject> made = object.CreateSame();
  auto* copy = dynamic_cast<IComponent*>(made.get());
  if (copy == nullptr) return nullptr;
  made.release();
  std::unique_ptr<IComponent> owned(copy);
  owned->CopyContentsFrom(object);
  // The copy looks up to where the object stands; the parent does not hold it,
  // so nothing done to the copy reaches the parent's lists.
  owned->SetParent(object.GetParent());
  return owned;
}

void CRuleManager::DiscardMemoryObjects(CRuleInterpreter& in) {
  // References are taken before the memory is cleared, as the list is gone afterwards. Clearing
  // comes before discarding, so the interpreter no longer points at components that are on their
  // way out.
  const std::vector<CVisualObject*> objects = in.GetMemory().GetObjects();
  std::vector<CObjectRef> held(objects.begin(), objects.end());
  in.ClearMemory();
  for (const CObjectRef& ref : held) {
    IComponent* component = ref.GetComponent();  // areas stay, destroyed components are gone
    if (component == nullptr) continue;
    // A trial's copy fails this test although its parent pointer names a real rack, because that
    // rack does not list it.
    if (IsInConfiguration(*component)) {
      // Only copies and what the rules made belong here; a real component
      // that a program put into a trial's memory keeps its place.
      Log(3, "CRuleManager::DiscardMemoryObjects: \"" + component->GetDescription() +
                 "\" belongs to the configuration and was not discarded");
      continue;
    }
    configuration_.DiscardComponent(component);
  }
}

bool CRuleManager::IsInConfiguration(const IComponent& component) const {
  const CVisualObject* object = &component;
  // Climbs one holder at a time and checks each link from the holder's side, since a parent
  // pointer alone proves nothing. A component without a parent skips the loop, is not an area
  // itself and so gives false.
  for (CVisualObject* parent = object->GetParent(); parent != nullptr; parent = object->GetParent()) {
    if (!Holds(*parent, object)) return false;
    object = parent;
  }
  return object == &configuration_.GetSuiteArea() || object == &configuration_.GetFloorArea();
}

// --- Trials ------------------------------------------------------------------------

CRuleManager::CTrial::~CTrial() {
  // Runs in the order of tracking, so the contents of a copy are handled before the copy itself.
  // Entries already destroyed resolve to null and are passed over.
  for (const CObjectRef& ref : made_)
    if (IComponent* copy = ref.GetComponent()) configuration_.DiscardComponent(copy);
  // The copies of areas hold nothing of the trial any more.
  areas_.clear();
}

// The parts are recorded one by one because a program may take a card out of a copied server; a
// reference to the server alone would then miss the card. An area is not a component and is left
// to CopyObject, which keeps it in areas_.
void CRuleManager::CTrial::Track(CVisualObject& copy) {
  std::vector<IComponent*> inside;
  copy.CollectDescendantsAll(inside, kAllBits, kAllBits);
  for (IComponent* part : inside) made_.emplace_back(part);
  if (dynamic_cast<IComponent*>(&copy) != nullptr) made_.emplace_back(&copy);
}

IComponent* CRuleManager::CTrial::Copy(const IComponent& object) {
  std::unique_ptr<IComponent> copy = CloneComponent(object);
  if (copy == nullptr) return nullptr;
  Track(*copy);
  return copy.release();  // made_ holds it from here on
}

CVisualObject* CRuleManager::CTrial::CopyObject(const CVisualObject& object) {
  // Components go through Copy, which also sets the parent pointer. What remains is an area, owned
  // by areas_, so the pointer returned is valid until the trial ends.
  if (const auto* component = dynamic_cast<const IComponent*>(&object)) return Copy(*component);
  std::unique_ptr<CVisualObject> copy = object.CreateSame();
  if (copy == nullptr) return nullptr;
  copy->CopyContentsFrom(object);
  Track(*copy);
  areas_.push_back(std::move(copy));
  return areas_.back().get();
}

int CRuleManager::RunTrial(CRuleInterpreter& in, const std::function<int(CTrial&)>& body) {
  // Taken before the body runs, because bodies and programs are free to change the current rack
  // and the selection.
  const SSelection selection = SSelection::Take(configuration_);
  int result = 0;
  {
    // The inner block ends the trial before the selection is restored, so the restored state is
    // not disturbed by copies being discarded.
    CTrial trial(configuration_);
    result = body(trial);
    // Catches what the program created itself: such objects were never tracked by the trial and
    // are known only to the working memory.
    DiscardMemoryObjects(in);
  }
  selection.Restore(configuration_);
  return result;
}

// --- Units, leftovers ----------------------------------------------------------------

std::vector<IComponent*> CRuleManager::FreeUnits(CVisualObject& rack) {
  std::vector<SPlace> places;
  return FreeUnits(rack, places);
}

std::vector<IComponent*> CRuleManager::FreeUnits(CVisualObject& rack, std::vector<SPlace>& places) {
  // All units are found before the first is detached, because detaching changes the lists that
  // CollectUnits walks.
  std::vector<IComponent*> units;
  CollectUnits(rack, units);
  for (IComponent* unit : units) {
    std::vector<CSpaceNode*> occupied;
    unit->GetOccupiedSpaces(occupied);
    // Holder and spaces must be read before Detach, which ends both. The holder is the unit's
    // direct parent, perhaps a compartment and not the rack. Spaces are kept by name, the form
    // AddChild takes when the unit is put back.
    SPlace& place = places.emplace_back(SPlace{CObjectRef(unit), CObjectRef(unit->GetParent()), {}});
    for (const CSpaceNode* node : occupied) place.spaces.push_back(node->GetName());
    unit->Detach();
  }
  return units;
}

void CRuleManager::PutBackWhereTheyStood(const std::vector<SPlace>& places) {
  for (const SPlace& place : places) {
    IComponent* unit = place.unit.GetComponent();
    CVisualObject* holder = place.holder.Get();
    // Skips units that were destroyed, units whose holder is gone, and units that the program has
    // already placed somewhere; only a unit without a parent is moved.
    if (unit == nullptr || holder == nullptr || unit->GetParent() != nullptr) continue;
    const int back = holder->AddChild(unit, place.spaces);
    // Both kPlaced and kDone count as success. After any other answer the unit is detached, so
    // that it has no parent and KeepLeftovers will pick it up.
    if (back != status::kPlaced && back != status::kDone) unit->Detach();  // the floor takes it
  }
}

// The component must have no holder when this is called. When the floor refuses it, it is
// discarded, so the caller should not use the reference afterwards.
void CRuleManager::KeepOnFloor(IComponent& component, const std::string& who) {
  if (configuration_.GetFloorArea().AddChild(&component) == status::kDone) {
    Log(3, who + ": \"" + component.GetDescription() + "\" was left without a place and stands on the floor");
    return;
  }
  Log(4, who + ": \"" + component.GetDescription() + "\" was left without a place, and the floor is full: deleted");
  configuration_.DiscardComponent(&component);
}

void CRuleManager::KeepLeftovers(const std::vector<CObjectRef>& units, CRuleInterpreter& in, const std::string& who) {
  // The freed units come first. Those that reach the floor gain a parent, so the second pass over
  // the working memory leaves them alone.
  for (const CObjectRef& ref : units) {
    IComponent* unit = ref.GetComponent();
    if (unit != nullptr && unit->GetParent() == nullptr) KeepOnFloor(*unit, who);
  }
  const std::vector<CVisualObject*> objects = in.GetMemory().GetObjects();
  const std::vector<CObjectRef> held(objects.begin(), objects.end());
  for (const CObjectRef& ref : held) {
    IComponent* made = ref.GetComponent();
    // Three conditions must hold before anything is discarded: the component still exists, nothing
    // holds it, and the rules added it. A user's own component without a place is therefore not
    // thrown away by this pass.
    if (made == nullptr || made->GetParent() != nullptr || made->GetAddedBy() != CVisualObject::kAddedByRules) continue;
    Log(2, who + ": \"" + made->GetDescription() + "\", added by the rules, found no place and was discarded");
    configuration_.DiscardComponent(made);
  }
}

CVisualObject* CRuleManager::GetDropContainer(CVisualObject& target) {
  // A suite counts only when it is the target itself. For a server inside a rack the search gives
  // the rack, even if that rack stands on the floor, because racks are looked for first.
  if (target.IsA("SUITE", false) || target.IsA("RACK", false) || target.IsA("FLOOR", false)) return &target;
  if (CVisualObject* rack = target.FindAncestor("RACK")) return rack;
  return target.FindAncestor("FLOOR");
}

// Does not clear the interpreter, so facts and objects added earlier stay visible to the program.
// The container goes in ahead of the component, and the program's status is returned unchanged.
int CRuleManager::PlaceWithRules(IComponent& component, CVisualObject& container, CRuleInterpreter& in) {
  configuration_.SetCurrentRack(dynamic_cast<IComponent*>(&container));
  AddWithDescendants(&container, in);
  AddWithDescendants(&component, in);
  in.AddNewComponent(&component);
  return Run(container.IsA("FLOOR", false) ? Program::kFloor : Program::kAutoOn, in);
}

bool CRuleManager::AskDisconnection() {
  return configuration_.GetServices().AskQuestion("QST_MSG_DISCONNECTION_ADDING", true);
}

bool CRuleManager::HasSmpConnections(const CVisualObject* object) const {
  // Null and areas both fail the cast and answer false, so callers need not test for them.
  const auto* component = dynamic_cast<const IComponent*>(object);
  return component != nullptr && configuration_.GetConnectionList().HasSmpConnections(component);
}

std::vector<std::string> CRuleManager::GetAutoConnectFacts(const CConfiguration& configuration) {
  std::vector<std::string> facts{"AUTO_CONNECT"};
  // The configuration's own auto-connector keeps the choices; the document
  // answers the same store.
  const CAutoConnectPreferences* choices = nullptr;
  if (IAutoConnector* connector = configuration.GetAutoConnector()) choices = connector->GetPreferencesDlg();
  // The document is asked only while no choices have been found, which covers both a missing
  // connector and a connector that returns null. With neither source the list stays at the single
  // fact "AUTO_CONNECT".
  if (IDocServices* document = configuration.GetDocument(); choices == nullptr && document != nullptr)
    choices = document->GetAutoConnectPreferences();
  if (choices != nullptr) {
    const std::vector<std::string> more = choices->GetFacts();
    facts.insert(facts.end(), more.begin(), more.end());
  }
  return facts;
}

void CRuleManager::AddAutoConnectFacts(CRuleInterpreter& in) { in.AddFacts(GetAutoConnectFacts(configuration_)); }

// --- Paste, copy ---------------------------------------------------------------------

std::unique_ptr<IComponent> CRuleManager::CreateValidatedComponent(const std::string& gid) {
  // An identifier that is unknown and one that names a catalog row of another kind end the same
  // way: null and a log entry.
  const auto* row = dynamic_cast<const CTComponent*>(configuration_.GetCatalogItem(gid));
  if (row == nullptr) {
    Log(3, "CRuleManager::CreateValidatedComponent: the catalog has no component \"" + gid + "\"");
    return nullptr;
  }
  std::unique_ptr<IComponent> component(row->CreateEmptyComponent());
  if (component == nullptr) return nullptr;
  CRuleInterpreter in(&configuration_);
  in.AddNewComponent(component.get());
  // The paste program serves three entries, told apart by their fact: this one for a component
  // made from the catalog, "DO_COMP_VALIDATION" and "DO_CONN_VALIDATION" for one already pasted.
  in.AddFact("DO_RACK_VALIDATION");
  const int result = Run(Program::kPasteValidation, in);
  // The program may have built a different component to stand in for the empty one; this pointer
  // takes it over.
  std::unique_ptr<IComponent> shell(in.GetMemory().GetCreatedComponent());
  // Ownership is given up in two cases: when the created component is the one `component` already
  // owns, which would otherwise be deleted twice, and when it has a parent, which then holds it.
  if (shell != nullptr && (shell.get() == component.get() || shell->GetParent() != nullptr)) shell.release();
  // The memory must forget both objects here, because one or both are deleted when the function
  // returns.
  in.GetMemory().ClearNewComponents();
  in.ClearMemory();
  if (result != status::kDone) {
    Log(2, "CRuleManager::CreateValidatedComponent: the paste rules refused \"" + gid + "\"");
    return nullptr;  // the shell, when the program made one, goes too
  }
  // The program's own component wins; the empty one made from the row is then deleted.
  return shell != nullptr ? std::move(shell) : std::move(component);
}

void CRuleManager::ValidatePastedComponent(IComponent& component) {
  CRuleInterpreter in(&configuration_);
  in.AddFact("DO_COMP_VALIDATION");
  in.AddNewComponent(&component);
  // The answer is not passed on: the program works on the component itself, and the caller learns
  // nothing of a refusal.
  Run(Program::kPasteValidation, in);
}

bool CRuleManager::ValidatePastedConnections(IComponent& component) {
  CRuleInterpreter in(&configuration_);
  in.AddFact("DO_CONN_VALIDATION");
  // Lets the program tell whether auto-arrange is on while it judges the connections.
  if (configuration_.GetServices().IsAutoArrange()) in.AddFact("AUTO_ON");
  in.AddNewComponent(&component);
  return Run(Program::kPasteValidation, in) == status::kDone;
}

int CRuleManager::ValidateCopy(IComponent& component) {
  // The component stays the current rack after the call; nothing here restores the previous one.
  configuration_.SetCurrentRack(&component);
  CRuleInterpreter in(&configuration_);
  in.AddNewComponent(&component);
  return Run(Program::kCopyValidation, in);
}

// --- Build ----------------------------------------------------------------------------

int CRuleManager::RunBuild() {
  CModelServices& services = configuration_.GetServices();
  if (dialogs_ == nullptr) {
    Log(3, "CRuleManager::RunBuild: there is no Build Preferences dialog to run; nothing was built");
    return 0;
  }
  IAppServices* app = services.GetApplication();
  CBuildPreferencesForm form(buildPreferences_, app != nullptr ? &app->GetIni() : nullptr, services.GetDocument());
  // A cancelled dialog returns 0, as a finished build does, and nothing has been touched up to
  // this point.
  if (!dialogs_->RunBuildPreferences(form)) return 0;

  CRuleInterpreter in(&configuration_);
  // The areas come first, so that the program can put new racks into the
  // suite and anything onto the floor.
  in.AddObject(&configuration_.GetSuiteArea());
  in.AddObject(&configuration_.GetFloorArea());
  std::vector<IComponent*> top;
  configuration_.GetTopLevelObjects(top);
  // Holds the top-level objects and, further down, the freed units too, so that KeepLeftovers can
  // check all of them after the run.
  std::vector<CObjectRef> units(top.begin(), top.end());
  std::vector<SPlace> places;
  // The racks let go of what they hold; everything else is a unit already
  // (on the floor) and is freed by the program itself, as it sees fit.
  for (IComponent* object : top) {
    // Must come before FreeUnits: once the rack has let go of its units, they are no longer among
    // its descendants and the program would not see them.
    AddWithDescendants(object, in);
    if (!object->IsA("RACK", false)) continue;
    // The places of all racks gather in one list, so a refused build can be undone across the
    // whole configuration.
    for (IComponent* unit : FreeUnits(*object, places)) units.emplace_back(unit);
  }
  in.AddFact("BUILD");
  in.AddFacts(buildPreferences_.GetBuildFacts());
  const int result = Run(Program::kBuild, in);
  // A refused build (or a program that could not be read) is no build: what
  // it left without a place returns to where it stood.
  if (result != status::kDone) PutBackWhereTheyStood(places);
  // Nothing the configuration held vanishes: what the program left neither
  // placed nor deleted stands on the floor.
  KeepLeftovers(units, in, "CRuleManager::RunBuild");
  if (result != status::kDone)
    Log(2, "CRuleManager::RunBuild: the build rules answered " + std::to_string(result) +
               "; what they left without a place is back where it stood");
  // Translates the rule status for the caller: kDone becomes 0 and any other answer goes out as it
  // is.
  return result == status::kDone ? 0 : result;
}

// --- Drag check, removal, placements -----------------------------------------------

bool CRuleManager::CheckDrag(IComponent& dragged, CVisualObject& target) {
  CRuleInterpreter in(&configuration_);
  in.AddObject(&dragged);
  in.AddObject(&target);
  in.AddNewComponent(&dragged);
  // Set before the run because the rules can ask for it through GetDragTarget. It keeps its value
  // after the check, until another entry sets it.
  dragTarget_ = CObjectRef(&target);
  return Run(Program::kDrag, in) == status::kDone;
}

int CRuleManager::RemoveComponent(IComponent& component) {
  // Read before Detach clears it; the selection then moves to something near the place the
  // component left. No rule program runs here, and the component is detached, not discarded.
  CVisualObject* parent = component.GetParent();
  component.Detach();
  configuration_.SelectNear(parent);
  return status::kDone;
}

int CRuleManager::RunAutoOff(IComponent& component, CVisualObject& target) {
  // A target outside any rack leaves this null, and the current rack is then set to null as well.
  // Only the target and its descendants go into the list, not the rest of the rack.
  CVisualObject* rack = target.IsA("RACK", false) ? &target : target.FindAncestor("RACK");
  configuration_.SetCurrentRack(dynamic_cast<IComponent*>(rack));
  CRuleInterpreter in(&configuration_);
  AddWithDescendants(&target, in);
  AddWithDescendants(&component, in);
  in.AddNewComponent(&component);
  return Run(Program::kAutoOff, in);
}

int CRuleManager::RunImport(IComponent& component, IComponent& container) {
  CRuleInterpreter in(&configuration_);
  // The container and its contents are listed ahead of the imported component, which is also
  // marked as the new one.
  AddWithDescendants(&container, in);
  AddWithDescendants(&component, in);
  in.AddNewComponent(&component);
  return Run(Program::kImport, in);
}

int CRuleManager::RunImportDeletion(IComponent& component) {
  CRuleInterpreter in(&configuration_);
  AddWithDescendants(&component, in);
  in.AddNewComponent(&component);
  return Run(Program::kImportDeletion, in);
}

int CRuleManager::RunFloorRules(CConfigArea& floor, IComponent& component) {
  CRuleInterpreter in(&configuration_);
  // The floor goes in without its contents, unlike in PlaceWithRules, which adds them for the same
  // program.
  in.AddObject(&floor);
  in.AddObject(&component);
  in.AddNewComponent(&component);
  return Run(Program::kFloor, in);
}

int CRuleManager::RunNaming(IComponent& component) {
  CRuleInterpreter in(&configuration_);
  in.AddObject(&component);
  in.AddNewComponent(&component);
  return Run(Program::kNaming, in);
}

int CRuleManager::RunCardRules(IComponent& card, std::vector<const CTBase*>& cards) {
  CRuleInterpreter in(&configuration_);
  // The card is given as the selected object, not as a new component. The object list comes from
  // its host; a card without a host leaves that list empty.
  in.SetSelected(&card);
  AddWithDescendants(card.GetHostComponent(), in);
  const int result = Run(Program::kCard, in);
  // Matches are appended to what `cards` already holds, and a run that is not done leaves the
  // caller's list as it was.
  if (result == status::kDone) {
    const auto& compatible = in.GetCompatible();
    cards.insert(cards.end(), compatible.begin(), compatible.end());
  }
  return result;
}

int CRuleManager::RunAutoOnPlacement(const std::vector<IComponent*>& components) {
  int result = status::kDone;
  CRuleInterpreter in(&configuration_);
  for (IComponent* component : components) {
    // The first refusal ends the loop. With three components and the second refused, the third is
    // never tried and the second's answer is returned. An empty list answers kDone.
    if (result != status::kDone) break;
    if (component == nullptr) continue;
    in.ClearMemory();
    // The current rack is read again for each component, so its contents include what the previous
    // run placed.
    AddWithDescendants(configuration_.GetCurrentRack(), in);
    AddWithDescendants(component, in);
    in.AddNewComponent(component);
    result = Run(Program::kAutoOnPlacement, in);
  }
  return result;
}

// --- Placements for the cabling ------------------------------------------------------

int CRuleManager::RunRackAutoConnect() {
  const std::vector<IComponent*> racks = configuration_.GetSuiteArea().GetObjectList();
  // Taken up front because a run may delete racks and change the suite's own list during the loop.
  const std::vector<CObjectRef> held(racks.begin(), racks.end());
  int result = status::kDone;
  CRuleInterpreter in(&configuration_);
  for (const CObjectRef& ref : held) {
    IComponent* rack = ref.GetComponent();
    if (rack == nullptr) continue;  // a run before this one deleted it
    in.ClearMemory();
    // Added again after each clearing, so that every rack's run starts with the same facts.
    AddAutoConnectFacts(in);
    configuration_.SetCurrentRack(rack);
    AddWithDescendants(rack, in);
    // A refusal does not stop the loop: the remaining racks still get their run, and the value
    // returned is that of the last rack handled.
    result = Run(Program::kRackAutoConnect, in);
  }
  return result;
}

int CRuleManager::RunAutoConnectPlacement(const std::vector<IComponent*>& components) {
  IComponent* rack = configuration_.GetCurrentRack();
  // References, because the listed components are used again after program runs and may be gone by
  // then.
  std::vector<CObjectRef> listed(components.begin(), components.end());
  int result = status::kDone;

  // Trial, on a copy of the current rack without the components of the list
  // and on copies of those components.
  {
    CRuleInterpreter in(&configuration_);
    result = RunTrial(in, [&](CTrial& trial) {
      IComponent* rackCopy = rack != nullptr ? trial.Copy(*rack) : nullptr;
      if (rackCopy != nullptr) {
        std::vector<IComponent*> inside;
        rackCopy->CollectDescendants(inside, kAllBits, kAllBits);
        // Discarding a part can take its contents with it, so each one is resolved again before
        // its identifier is read.
        const std::vector<CObjectRef> parts(inside.begin(), inside.end());
        for (const CObjectRef& ref : parts) {
          IComponent* part = ref.GetComponent();
          if (part == nullptr) continue;
          const std::string gid = part->GetCatalogGid();
          // Parts are matched by catalog identifier, as a copy is a different object from the one
          // listed. If the list names an identifier once and the rack copy holds three such parts,
          // all three go.
          if (std::any_of(components.begin(), components.end(),
                          [&gid](const IComponent* c) { return c != nullptr && c->GetCatalogGid() == gid; }))
            configuration_.DiscardComponent(part);
        }
      }
      AddAutoConnectFacts(in);
      // Without a current rack the copy is null and nothing is added; the components are then
      // tried without one.
      AddWithDescendants(rackCopy, in);
      int answer = status::kDone;
      // The memory is not cleared between components, so each run also sees the copies handled
      // before it, and the space they have taken.
      for (IComponent* component : components) {
        if (answer != status::kDone) break;
        if (component == nullptr) continue;
        IComponent* copy = trial.Copy(*component);
        if (copy == nullptr) continue;
        AddWithDescendants(copy, in);
        in.AddNewComponent(copy);
        answer = Run(Program::kAutoConnectPlacement, in);
      }
      return answer;
    });
  }
  configuration_.SetCurrentRack(rack);

  // The real objects are touched only after the whole list has passed on the copies.
  if (result == status::kDone) {
    CRuleInterpreter in(&configuration_);
    // Detached before the rack's descendants are collected, so that the listed components do not
    // enter the memory as contents of the rack.
    for (const CObjectRef& ref : listed)
      if (IComponent* c = ref.GetComponent()) c->Detach();
    AddAutoConnectFacts(in);
    AddWithDescendants(configuration_.GetCurrentRack(), in);
    for (const CObjectRef& ref : listed) {
      // The real run can still be refused although the trial passed; the components after that
      // point are not tried.
      if (result != status::kDone) break;
      IComponent* component = ref.GetComponent();
      if (component == nullptr) continue;
      AddWithDescendants(component, in);
      in.AddNewComponent(component);
      result = Run(Program::kAutoConnectPlacement, in);
    }
    if (result == status::kDone) configuration_.AutoConnect(false, true);
    // What the run left unplaced has no holder and goes.
    std::vector<CObjectRef> unplaced;
    for (CVisualObject* object : in.GetMemory().GetObjects())
      if (object->IsA("COMPONENT", false)) unplaced.emplace_back(object);
    // The list is added as well because a refusal ends the loop early: components after it never
    // reached the working memory, yet they were detached above and have no holder.
    unplaced.insert(unplaced.end(), listed.begin(), listed.end());
    for (const CObjectRef& ref : unplaced) {
      IComponent* c = ref.GetComponent();
      if (c != nullptr && c->GetParent() == nullptr) configuration_.DiscardComponent(c);
    }
  }
  // Runs whatever the outcome, including when the trial was refused and the real components never
  // moved.
  configuration_.AutoConnect(false, false);
  return result;
}
