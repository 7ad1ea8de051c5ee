#include "rules/auto_connector.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "catalog/partial_match.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "model/cable_length_calc.h"
#include "model/configuration.h"
#include "model/configuration_helper.h"
#include "model/connection_info.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/icomponent.h"
#include "model/object_ref.h"
#include "rules/auto_connect_preferences_form.h"
#include "rules/rule_dialogs.h"
#include "rules/rule_files.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"

namespace {

using CRecords = std::vector<std::unique_ptr<CConnectionInfo>>;
using CPairs = std::vector<std::unique_ptr<CConnectorPair>>;

// The connection type of the first word both connector types contain; the
// order matters ("FC_STORAGE" is a storage connection).
struct SConnectionWord {
  std::string_view word;
  std::string_view type;
};
constexpr SConnectionWord kConnectionWords[] = {
    {"POWER", "POWER_CONNECTION"}, {"CONSOLE", "CONSOLE_CONNECTION"}, {"NETWORK", "NETWORK_CONNECTION"},
    {"STORAGE", "SCSI_CONNECTION"}, {"FC", "FC_CONNECTION"},          {"RIO", "RIO_CONNECTION"},
    {"SMP", "SMP_CONNECTION"},
};
constexpr std::string_view kUndefinedConnection = "UNDEFINED_CONNECTION";

// The explorer's connection views: where the partners of a component are
// looked for and which connector types are tried.
struct SViewKind {
  int kind;
  bool inRack;  // the component's rack, else the whole suite
  std::string_view types[2];
};
constexpr SViewKind kViewKinds[] = {
    {150, true, {"POWER", {}}},   {151, false, {"CONSOLE", {}}}, {152, false, {"FC", {}}},
    {153, false, {"SMP", "RIO"}}, {154, false, {"STORAGE", {}}}, {155, false, {"NETWORK", {}}},
};

constexpr std::string_view kPowerOut = "POWER_OUT";

IComponent* HostOf(IComponent* component) { return CConfigurationHelper::GetHostComponent(component); }

// The key of the routes between two plug-in points: their mating types.
std::string MatchKey(const CConnectorPair& first, const CConnectorPair& second) {
  return CPartialMatchMap::MakeKey(first.GetFirst()->GetMatchCount(), second.GetFirst()->GetMatchCount());
}

// Makes the records of the routes in `matches` between the two plug-in
// points: one per pair of free end rows that take the two points' mating
// types. Appends them in the order made; answers how many.
std::size_t AddRecordsFromMatches(const CChainList* matches, const std::string& type, IComponent* first,
                                  CConnectorPair& firstPair, IComponent* second, CConnectorPair& secondPair,
                                  CRecords& made) {
  if (matches == nullptr) return 0;
  const std::string firstMates = firstPair.GetFirst()->GetMatchCount();
  const std::string secondMates = secondPair.GetFirst()->GetMatchCount();
  std::size_t count = 0;
  for (const auto& match : *matches) {
    if (match == nullptr || match->GetItems().empty()) continue;
    CConnectionChain route(*match);
    route.SetEndComponent(1, first);
    route.SetEndComponent(2, second);
    route.SetEndPair(1, &firstPair);
    route.SetEndPair(2, &secondPair);
    for (const CTConnector* a : match->GetFirstEndConnectors()) {
      if (a == nullptr || !a->IsOfType(firstMates)) continue;
      for (const CTConnector* b : match->GetLastEndConnectors()) {
        if (b == nullptr || !b->IsOfType(secondMates)) continue;
        route.Items().front().end1 = a;
        route.Items().back().end2 = b;
        made.push_back(std::make_unique<CConnectionInfo>(type, route));
        ++count;
      }
    }
  }
  return count;
}

// The components a run starts from, held so that a destroyed one is known.
std::vector<CObjectRef> HoldObjects(const CRuleInterpreter& in) {
  const std::vector<CVisualObject*> objects = in.GetMemory().GetObjects();
  return {objects.begin(), objects.end()};
}

// A component of the configuration that the program freed ("Extract") and
// left without a place stands on the floor: nothing the user placed vanishes.
// What the program made for the cabling and could not place (a PDU for a rack
// without room) has no holder and goes, once the run is over.
void SettleUnplaced(CConfiguration& configuration, const CRuleInterpreter& in, const std::vector<CObjectRef>& held) {
  CLogFile* log = configuration.GetServices().GetLog();
  for (const CObjectRef& ref : held) {
    IComponent* component = ref.GetComponent();
    if (component == nullptr || component->GetParent() != nullptr || component->IsAssociated()) continue;
    if (configuration.GetFloorArea().AddChild(component) == status::kDone) {
      if (log != nullptr)
        log->Log(3, "CAutoConnector: \"" + component->GetDescription() +
                        "\" was left without a place by the cabling rules and stands on the floor");
      continue;
    }
    if (log != nullptr)
      log->Log(4, "CAutoConnector: \"" + component->GetDescription() +
                      "\" was left without a place by the cabling rules, and the floor is full: deleted");
    configuration.DiscardComponent(component);
  }
  std::vector<IComponent*> unplaced;
  for (CVisualObject* object : in.GetMemory().GetObjects()) {
    auto* component = dynamic_cast<IComponent*>(object);
    if (component != nullptr && component->GetParent() == nullptr && !component->IsAssociated())
      unplaced.push_back(component);
  }
  for (IComponent* component : unplaced) configuration.DiscardComponent(component);
}

bool AllMainAdapters(const CRecords& records) {
  return std::all_of(records.begin(), records.end(), [](const auto& r) {
    return r->GetCableRow() != nullptr && r->GetCableRow()->IsMainAdapter();
  });
}

}  // namespace

CAutoConnector::CAutoConnector() = default;

CAutoConnector::CAutoConnector(CConfiguration& configuration, IRuleDialogs* dialogs)
    : configuration_(&configuration), dialogs_(dialogs) {
  CModelServices& services = configuration.GetServices();
  IAppServices* app = services.GetApplication();
  const std::string solutionPath = app != nullptr ? app->GetIni().GetSolutionPath() : std::string();
  auto loaded = rules::LoadRulePrograms(rules::RuleOwner::kAutoConnector, services.GetAppDirectory(), solutionPath,
                                        app != nullptr ? &app->GetPrompt() : nullptr, services.GetLog());
  for (std::size_t i = 0; i < kProgramCount && i < loaded.size(); ++i) programs_[i] = std::move(loaded[i]);
  if (app != nullptr) preferences_.Read(app->GetIni(), CAutoConnectPreferences::kValueAttribute);
}

CAutoConnector::~CAutoConnector() = default;

const CRuleProgram* CAutoConnector::GetProgram(Program program) const {
  return programs_[static_cast<std::size_t>(program)].get();
}

std::string CAutoConnector::ConnectionTypeOf(std::string_view type1, std::string_view type2) {
  for (const SConnectionWord& w : kConnectionWords)
    if (type1.find(w.word) != std::string_view::npos && type2.find(w.word) != std::string_view::npos)
      return std::string(w.type);
  return std::string(kUndefinedConnection);
}

// --- The pair test ---------------------------------------------------------------------

int CAutoConnector::ConnectComponents(const std::vector<std::string>& facts, IComponent* first,
                                      const std::string& firstType, IComponent* second,
                                      const std::string& secondType, CRecords& out, bool force) {
  const CRuleProgram* program = GetProgram(Program::kConnect);
  if (IsLight() || program == nullptr || first == nullptr || second == nullptr) return 0;
  IComponent* host1 = HostOf(first);
  IComponent* host2 = HostOf(second);
  // Two management modules of one chassis and two servers of a power chain
  // are cabled to each other; two parts of one device otherwise never are.
  if (first->IsA("MANAGEMENT_MODULE", false) && second->IsA("MANAGEMENT_MODULE", false) && host1 == host2 &&
      first != second)
    force = true;
  if (first->IsA("POWER_CHAIN_SERVER", false) && second->IsA("POWER_CHAIN_SERVER", false)) force = true;
  if (!force && host1 == host2) return 0;

  CRecords candidates;
  BuildCandidates(first, firstType, second, secondType, candidates);
  if (candidates.empty()) return 0;
  configuration_->SetCurrentRack(dynamic_cast<IComponent*>(first->FindAncestor("RACK")));
  // The program can only take records out, and whether the power devices can
  // carry a record and its cables reach does not depend on it: a pair whose
  // records all fail those tests (a power device in another rack) gets none,
  // and the program need not run.
  auto canPower = PowerTest();
  auto reaches = LengthTest();
  const auto makeable = [&](const CConnectionInfo& r) { return canPower(r) && reaches(r); };
  if (std::none_of(candidates.begin(), candidates.end(), [&](const auto& c) { return makeable(*c); })) return 0;

  CRuleInterpreter in(configuration_);
  // One step: a pair test may list thousands of records.
  std::vector<CConnectionInfo*> listed;
  listed.reserve(candidates.size());
  for (const auto& candidate : candidates) listed.push_back(candidate.get());
  in.GetMemory().AddConnectionRecords(listed);
  in.GetMemory().SetFirstComponent(host1);
  in.GetMemory().SetSecondComponent(host2);
  in.AddFacts(facts);
  const int result = in.Run(*program);
  if (result != status::kDone) return 0;  // the candidates go with their list

  // The records the program kept, in the order it left them; it may only
  // have taken some out ("DeleteMatch"), the rest are freed with the list.
  std::unordered_map<const CConnectionInfo*, std::size_t> owner;
  for (std::size_t i = 0; i < candidates.size(); ++i) owner.emplace(candidates[i].get(), i);
  CRecords kept;
  for (CConnectionInfo* record : in.GetMemory().GetConnectionRecords()) {
    const auto found = owner.find(record);
    if (found != owner.end() && candidates[found->second] != nullptr) kept.push_back(std::move(candidates[found->second]));
  }
  in.ClearConnectionRecords();
  for (auto& record : kept)
    if (makeable(*record)) out.push_back(std::move(record));
  return 0;
}

void CAutoConnector::BuildCandidates(IComponent* first, const std::string& firstType, IComponent* second,
                                     const std::string& secondType, CRecords& out) const {
  if (first == nullptr || second == nullptr) return;
  const std::string type = ConnectionTypeOf(firstType, secondType);
  CPairs firstPairs;
  first->GetConnectorPairs(1, firstPairs, nullptr, firstType);
  CPairs secondPairs;
  second->GetConnectorPairs(2, secondPairs, &firstPairs, secondType);

  CRecords made;
  // The cables and adapters that come with either component first.
  for (const auto& p1 : firstPairs) {
    for (const auto& p2 : secondPairs) {
      const std::string key = MatchKey(*p1, *p2);
      std::size_t count = 0;
      for (int side : {0, 1}) {
        if (side == 1 && count != 0 && !AllMainAdapters(made)) break;
        CChainList lent;
        first->GetPartialMatches(side, key, lent);
        second->GetPartialMatches(side, key, lent);
        count += AddRecordsFromMatches(&lent, type, first, *p1, second, *p2, made);
      }
    }
  }
  // Then the catalog's own routes.
  for (const auto& p1 : firstPairs) {
    for (const auto& p2 : secondPairs) {
      const std::string key = MatchKey(*p1, *p2);
      if (AddRecordsFromMatches(configuration_ != nullptr ? configuration_->GetPartialMatch(0, key) : nullptr, type,
                                first, *p1, second, *p2, made) == 0)
        AddRecordsFromMatches(configuration_ != nullptr ? configuration_->GetPartialMatch(1, key) : nullptr, type,
                              first, *p1, second, *p2, made);
    }
  }
  // Newest first: each record goes to the head of the list.
  for (auto it = made.rbegin(); it != made.rend(); ++it) out.push_back(std::move(*it));
}

void CAutoConnector::RemoveUnpoweredCandidates(CRecords& records) const {
  const auto canPower = PowerTest();
  std::erase_if(records, [&](const auto& r) { return !canPower(*r); });
}

void CAutoConnector::RemoveShortCables(CRecords& records) const {
  const auto reaches = LengthTest();
  std::erase_if(records, [&](const auto& r) { return !reaches(*r); });
}

// The records of one pair test share their two components, and whether a
// supplier can feed a consumer depends on the two alone: it is asked once per
// pair and orientation.
std::function<bool(const CConnectionInfo&)> CAutoConnector::PowerTest() const {
  using CKey = std::tuple<IComponent*, IComponent*, bool, bool>;
  return [this, answers = std::map<CKey, bool>()](const CConnectionInfo& r) mutable {
    const auto feeds = [&r](int end) {
      const CDeviceConnector* connector = r.GetEndConnector(end);
      return connector != nullptr && connector->IsOfType(kPowerOut);
    };
    const CKey key{r.GetEndComponent(1), r.GetEndComponent(2), feeds(1), feeds(2)};
    auto [it, added] = answers.try_emplace(key, true);
    if (added) it->second = CanPower(r);
    return it->second;
  };
}

// The length a record needs depends on its end connectors and its main
// cable's kind, which many candidates share: it is estimated once for each.
std::function<bool(const CConnectionInfo&)> CAutoConnector::LengthTest() const {
  const CCableLengthCalc* lengths = configuration_ != nullptr ? configuration_->GetCableLengthCalc() : nullptr;
  if (lengths == nullptr) return [](const CConnectionInfo&) { return true; };
  using CKey = std::tuple<const CDeviceConnector*, const CDeviceConnector*, const CTPlugElement*>;
  return [lengths, required = std::map<CKey, double>()](const CConnectionInfo& r) mutable {
    const CKey key{r.GetEndConnector(1), r.GetEndConnector(2), r.GetCableRow()};
    auto [it, added] = required.try_emplace(key, 0.0);
    if (added) it->second = lengths->GetRequiredLength(r);
    return CCableLengthCalc::LengthFits(it->second, r.GetTotalCableLength());
  };
}

bool CAutoConnector::CanPower(const CConnectionInfo& record) const {
  const auto feeds = [&record](int end) {
    const CDeviceConnector* connector = record.GetEndConnector(end);
    return connector != nullptr && connector->IsOfType(kPowerOut);
  };
  IComponent* supplier = nullptr;
  IComponent* consumer = nullptr;
  if (feeds(1)) {
    supplier = record.GetEndComponent(1);
    consumer = record.GetEndComponent(2);
  } else if (feeds(2)) {
    supplier = record.GetEndComponent(2);
    consumer = record.GetEndComponent(1);
  } else {
    return true;
  }
  if (configuration_ == nullptr || supplier == nullptr || consumer == nullptr) return false;
  if (!HasSameVoltage(supplier, consumer)) return false;
  return configuration_->CanSupplyCurrent(configuration_->GetComponentVoltageType(supplier), supplier, consumer);
}

bool CAutoConnector::HasSameVoltage(IComponent* supplier, IComponent* consumer) {
  if (consumer->IsA("POWER_DEVICE", false)) return true;
  std::vector<IComponent*> feeding;
  CConfigurationHelper::WalkFromComponent(consumer, "POWER_IN", "POWER_DEVICE", "POWER_DEVICE", feeding, false);
  return feeding.empty() || feeding.front()->GetVoltageType() == supplier->GetVoltageType();
}

void CAutoConnector::ConnectByViewKind(int kind, IComponent* component, CRecords& out) {
  if (IsLight() || component == nullptr) return;
  const auto view = std::find_if(std::begin(kViewKinds), std::end(kViewKinds),
                                 [kind](const SViewKind& v) { return v.kind == kind; });
  if (view == std::end(kViewKinds)) return;
  std::vector<IComponent*> partners;
  if (view->inRack) {
    if (CVisualObject* rack = component->FindAncestor("RACK")) rack->CollectDescendants(partners, -1, -1);
  } else {
    configuration_->GetSuiteArea().CollectDescendants(partners, -1, -1);
  }
  for (IComponent* partner : partners) {
    for (std::string_view type : view->types) {
      if (type.empty()) continue;
      const std::string t(type);
      ConnectComponents({}, component, t, partner, t, out, false);
    }
  }
}

// --- Auto Connect and the rack cabling ---------------------------------------------------

int CAutoConnector::RunAutoConnect(bool interactive, bool adding) {
  const CRuleProgram* program = GetProgram(Program::kAutoConnect);
  if (IsLight() || program == nullptr) return 0;
  CRuleInterpreter in(configuration_);
  if (interactive) {
    IAppServices* app = configuration_->GetServices().GetApplication();
    CAutoConnectPreferencesForm form(preferences_, app != nullptr ? &app->GetIni() : nullptr,
                                     configuration_->GetDocument());
    if (dialogs_ == nullptr || !dialogs_->RunAutoConnectPreferences(form)) return 0;
  }
  // Everything below the suite's top-level objects, each once.
  std::vector<IComponent*> below;
  configuration_->GetSuiteArea().CollectDescendants(below, -1, -1);
  for (IComponent* object : below) {
    std::vector<IComponent*> inside;
    object->CollectDescendants(inside, -1, -1);
    for (IComponent* c : inside) in.AddObject(c);
  }
  in.AddFact(interactive ? "AUTO_CONNECT" : "REDO_AUTO_CONNECT");
  if (adding) in.AddFact("ADDING");
  in.AddFacts(preferences_.GetFacts());
  const std::vector<CObjectRef> held = HoldObjects(in);

  configuration_->SetAutoConnecting(true);
  const int result = in.Run(*program);
  SettleUnplaced(*configuration_, in, held);
  if (result == status::kDone || result == status::kHalt) {
    configuration_->Validate();
    if (IDocServices* document = configuration_->GetDocument()) document->SetModifiedFlag(true);
  }
  configuration_->SetAutoConnecting(false);
  if (IAppServices* app = configuration_->GetServices().GetApplication()) app->EmptyHook();
  return result;
}

int CAutoConnector::RackConnect(const std::vector<std::string>& facts, bool currentRackOnly) {
  const CRuleProgram* program = GetProgram(Program::kRackConnect);
  if (IsLight() || program == nullptr) return 0;
  std::vector<IComponent*> racks;
  if (currentRackOnly) {
    if (IComponent* rack = configuration_->GetCurrentRack()) racks.push_back(rack);
  } else {
    racks = configuration_->GetSuiteArea().GetObjectList();
  }
  CRuleInterpreter in(configuration_);
  int result = 0;
  for (IComponent* rack : racks) {
    in.ClearMemory();
    std::vector<IComponent*> inside;
    rack->CollectDescendants(inside, -1, -1);
    for (IComponent* c : inside) in.AddObject(c);
    in.AddFacts(facts);
    const std::vector<CObjectRef> held = HoldObjects(in);
    result = in.Run(*program);
    SettleUnplaced(*configuration_, in, held);
  }
  return result;
}
