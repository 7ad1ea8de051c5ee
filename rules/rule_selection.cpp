// Object selections, type filters and qualifiers: how the interpreter and the
// built-ins choose the objects of the working memory they work on.
#include <algorithm>

#include "model/configuration_helper.h"
#include "model/device_connector.h"
#include "model/icomponent.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"
#include "rules/rule_token.h"

namespace {

// A rack unit: position qualifiers count from the top of the unit a
// component's offset names.
constexpr double kRackUnitMm = 44.45;

const IComponent* AsComponent(const CVisualObject* object) {
  return object != nullptr && object->IsA("COMPONENT", false)
             ? dynamic_cast<const IComponent*>(object)
             : nullptr;
}

// Counts of the component's own connectors: a server's cards are components
// of their own and answer for themselves.
int CountFreeConnectors(const IComponent& component, std::string_view type) {
  return component.CountFreeConnectors(type, false);
}
int CountUsedConnectors(const IComponent& component, std::string_view type) {
  return component.CountUsedConnectors(type, false);
}
// The free ends of the cables plugged into the connected connectors of the
// type: the second socket of a splitter, say, can still take a device.
int CountFreeCableEnds(const IComponent& component, std::string_view type) {
  std::vector<CDeviceConnector*> connectors;
  component.GetConnectorsOfType(connectors, type, false);
  std::size_t ends = 0;
  for (const CDeviceConnector* connector : connectors) {
    if (!connector->IsConnected()) continue;
    std::vector<CDeviceConnector*> free;
    CConfigurationHelper::GetFreeCableEnds(&component, *connector, free);
    ends += free.size();
  }
  return static_cast<int>(ends);
}

}  // namespace

void CRuleInterpreter::SelectObjects(std::vector<CVisualObject*>& out, std::size_t start) {
  // Read even without a candidate, so that the cursor stands after it.
  cursor_->SetPosition(start);
  const Filter& filter = ReadFilter();
  std::vector<CVisualObject*> kept;
  static constexpr std::string_view kCandidates[] = {"SUITE", "FLOOR", "COMPONENT"};
  CollectPassing(filter, kCandidates, kept);

  if (cursor_->NextToken(0) != rules::kOpOpenBracket) {
    cursor_->Unget();
    out.insert(out.end(), kept.begin(), kept.end());
    return;
  }
  const std::size_t qualifiers = cursor_->GetPosition();
  for (CVisualObject* candidate : kept) {
    cursor_->SetPosition(qualifiers);
    ApplyQualifiers(out, candidate);
  }
  if (kept.empty()) cursor_->SetPosition(qualifiers);
  SkipToCloseBracket();
}

std::optional<bool> CRuleInterpreter::SelectsAny(std::size_t start) {
  cursor_->SetPosition(start);
  const std::vector<std::string_view> types = TypeUnion(ReadFilter());
  const rules::TokenCode next = cursor_->NextToken(0);
  cursor_->Unget();
  const bool counted = next == rules::kOpOpenBracket || next == rules::kOpEqual || next == rules::kOpLess ||
                       next == rules::kOpLessEqual || next == rules::kOpGreater || next == rules::kOpGreaterEqual;
  if (types.empty() || counted) {
    cursor_->SetPosition(start);
    return std::nullopt;
  }
  // The first object found answers: a build asks on every pass whether any
  // part is left at all, and a thousand are.
  static constexpr std::string_view kCandidates[] = {"SUITE", "FLOOR", "COMPONENT"};
  return memory_->FindFirstByTypes(types, kCandidates, [](const CVisualObject&) { return true; }) != nullptr;
}

void CRuleInterpreter::SkipToCloseBracket() {
  for (;;) {
    const rules::TokenCode kind = cursor_->NextToken(0);
    if (kind == rules::kOpCloseBracket || kind == rules::kEndOfProgram) return;
  }
}

bool CRuleInterpreter::MatchFilter(const CVisualObject* object, bool searchChildren) {
  return Passes(ReadFilter(), object, searchChildren);
}

// filter: filter term { ("||" | "&&") filter term }
// filter term: ["!"] (Type | "FWD_EXT")
// No term depends on the object in how it is read, so a filter read once
// stands for every later reading at the same position.
const CRuleInterpreter::Filter& CRuleInterpreter::ReadFilter() {
  const std::size_t start = cursor_->GetPosition();
  const bool kept = run_ != nullptr && !cursor_->IsStopped();
  if (kept) {
    if (const auto found = run_->filters.find(start); found != run_->filters.end()) {
      // As the reading leaves it: the token after the filter read and stepped back onto.
      cursor_->SetPosition(found->second.end);
      cursor_->NextToken(0);
      cursor_->Unget();
      return found->second;
    }
  }
  Filter filter;
  rules::TokenCode join = 0;
  for (;;) {
    FilterTerm term;
    term.join = join;
    rules::TokenCode kind = cursor_->NextToken(0);
    for (; kind == rules::kOpNot; kind = cursor_->NextToken(0)) term.negate = !term.negate;
    if (kind == rules::kIdentifier) {
      term.kind = kind;
      term.type = cursor_->GetCurrent()->GetText();
    } else if (kind == rules::kKwFwdExt) {
      term.kind = kind;
    } else {
      cursor_->Unget();
    }
    filter.terms.push_back(term);
    join = cursor_->NextToken(0);
    if (join != rules::kOpOr && join != rules::kOpAnd) {
      cursor_->Unget();
      break;
    }
  }
  filter.end = cursor_->GetPosition();
  if (!kept) {
    unkept_ = std::move(filter);
    return unkept_;
  }
  return run_->filters.emplace(start, std::move(filter)).first->second;
}

std::vector<std::string_view> CRuleInterpreter::TypeUnion(const Filter& filter) {
  std::vector<std::string_view> types;
  for (const FilterTerm& term : filter.terms) {
    if (term.kind != rules::kIdentifier || term.negate || term.join == rules::kOpAnd) return {};
    types.push_back(term.type);
  }
  return types;
}

void CRuleInterpreter::CollectPassing(const Filter& filter, std::span<const std::string_view> within,
                                      std::vector<CVisualObject*>& out) const {
  // Type names joined by "||" alone: the memory's lists by type answer, and
  // a selection of the racks never looks at the thousand parts they hold.
  const std::vector<std::string_view> types = TypeUnion(filter);
  if (!types.empty()) {
    memory_->CollectByTypes(types, within, out);
    return;
  }
  std::vector<CVisualObject*> candidates;
  for (std::string_view scope : within) memory_->CollectByType(scope, candidates);
  for (CVisualObject* candidate : candidates)
    if (Passes(filter, candidate, false)) out.push_back(candidate);
}

std::vector<IComponent*> CRuleInterpreter::SelectComponents() {
  const Filter& filter = ReadFilter();
  std::vector<CVisualObject*> passing;
  static constexpr std::string_view kComponents[] = {"COMPONENT"};
  CollectPassing(filter, kComponents, passing);
  std::vector<IComponent*> out;
  for (CVisualObject* object : passing)
    if (IComponent* component = object->AsComponent()) out.push_back(component);
  return out;
}

std::optional<int> CRuleInterpreter::SelectedHeightUnits() {
  const std::size_t start = cursor_->GetPosition();
  const std::vector<std::string_view> types = TypeUnion(ReadFilter());
  if (types.size() != 1) {
    cursor_->SetPosition(start);
    return std::nullopt;
  }
  // Kept by the memory's list of the type: a build compares the units of
  // every part left on each of its passes.
  return memory_->SumHeightUnits(types.front());
}

IComponent* CRuleInterpreter::FindComponent(const std::function<bool(const IComponent&)>& pass) {
  const Filter& filter = ReadFilter();
  static constexpr std::string_view kComponents[] = {"COMPONENT"};
  const std::vector<std::string_view> types = TypeUnion(filter);
  if (!types.empty()) {
    // Answered from the lists by type without collecting them: a build asks
    // after each pass whether anything is left, and the first part it finds is.
    CVisualObject* found = memory_->FindFirstByTypes(types, kComponents, [&pass](const CVisualObject& object) {
      const IComponent* component = object.AsComponent();
      return component != nullptr && pass(*component);
    });
    return found != nullptr ? found->AsComponent() : nullptr;
  }
  std::vector<CVisualObject*> passing;
  CollectPassing(filter, kComponents, passing);
  for (CVisualObject* object : passing)
    if (IComponent* component = object->AsComponent(); component != nullptr && pass(*component)) return component;
  return nullptr;
}

// Terms of equal precedence from the left; a null object fails every term.
bool CRuleInterpreter::Passes(const Filter& filter, const CVisualObject* object, bool searchChildren) {
  bool value = false;
  for (const FilterTerm& term : filter.terms) {
    bool holds = false;
    if (term.kind == rules::kIdentifier) {
      holds = object != nullptr && object->IsA(term.type, searchChildren);
    } else if (term.kind == rules::kKwFwdExt) {
      const IComponent* component = object != nullptr ? object->AsComponent() : nullptr;
      holds = component != nullptr && component->GetForwardExtension() > 0.0f;
    }
    holds = holds != term.negate;
    if (term.join == rules::kOpOr)
      value = value || holds;
    else if (term.join == rules::kOpAnd)
      value = value && holds;
    else
      value = holds;
  }
  return value;
}

// qualifier { "," qualifier }
void CRuleInterpreter::ApplyQualifiers(std::vector<CVisualObject*>& out, CVisualObject* object) {
  const IComponent* component = AsComponent(object);
  do {
    bool holds = false;
    switch (cursor_->NextToken(0)) {
      // "AVAILABLECON" "," ("NATIVECONN" | "ADAPTERCONN") "(" type comparison ")"
      case rules::kKwAvailablecon: {
        cursor_->NextToken(rules::kOpComma);
        const bool throughCables = cursor_->NextToken(0) == rules::kKwAdapterconn;
        cursor_->NextToken(rules::kOpOpenParen);
        cursor_->NextToken(rules::kIdentifier);
        const std::string type = cursor_->TokenText();
        int count = 0;
        if (component != nullptr) {
          count = CountFreeConnectors(*component, type);
          if (throughCables) count += CountFreeCableEnds(*component, type);
        }
        holds = CompareInt(count, nullptr) && component != nullptr;
        break;
      }
      // "USEDCON" "(" type comparison ")"
      case rules::kKwUsedcon: {
        cursor_->NextToken(rules::kOpOpenParen);
        cursor_->NextToken(rules::kIdentifier);
        const std::string type = cursor_->TokenText();
        const int count = component != nullptr ? CountUsedConnectors(*component, type) : 0;
        holds = CompareInt(count, nullptr) && component != nullptr &&
                !component->IsA("POWER_DEVICE", false);
        break;
      }
      // "POSITION" "(" ("YPOSITION" | "XPOSITION" | "ZPOSITION") comparison ")"
      case rules::kKwPosition: {
        cursor_->NextToken(rules::kOpOpenParen);
        const rules::TokenCode axis = cursor_->NextToken(rules::kKeywordClass);
        // A stand-alone component is placed by the shelf it stands on.
        const CVisualObject* anchorObject =
            object != nullptr && object->IsA("STANDALONE", false) ? object->FindAncestor("SHELF")
                                                                  : object;
        const auto* anchor = dynamic_cast<const IComponent*>(anchorObject);
        double offset = 0.0;
        if (anchor != nullptr) {
          offset = axis == rules::kKwXposition   ? anchor->GetOffsetW()
                   : axis == rules::kKwZposition ? anchor->GetOffsetD()
                                                 : anchor->GetOffsetH();
        }
        const bool compared = CompareReal(offset + kRackUnitMm, 0, object);
        const CVisualObject* parent = object != nullptr ? object->GetParent() : nullptr;
        holds = compared && anchor != nullptr && component != nullptr &&
                !component->IsA("RACK", false) && component->GetStatusInt() != 2 &&
                (parent == nullptr || !parent->IsA("SIDE_COMP", false)) &&
                (axis != rules::kKwYposition || !component->IsA("BOARD_COMPONENT", false));
        break;
      }
      default:
        // Any other word selects nothing; its arguments are passed over so that
        // the qualifiers after it are still read in place.
        if (cursor_->NextToken(0) == rules::kOpOpenParen)
          SkipArguments();
        else
          cursor_->Unget();
        break;
    }
    cursor_->NextToken(rules::kOpCloseParen);
    if (holds) out.push_back(object);
  } while (cursor_->NextToken(0) == rules::kOpComma);
  cursor_->Unget();
}

void CRuleInterpreter::FilterList(std::span<IComponent* const> in, std::vector<IComponent*>& out) {
  if (in.empty()) return;
  const Filter& filter = ReadFilter();
  for (IComponent* component : in)
    if (Passes(filter, component, false)) out.push_back(component);
}

bool CRuleInterpreter::AnyPasses(std::span<IComponent* const> in) {
  if (in.empty()) return false;
  const Filter& filter = ReadFilter();
  return std::any_of(in.begin(), in.end(), [&filter](const IComponent* c) { return Passes(filter, c, false); });
}

void CRuleInterpreter::FilterVisualObjects(std::span<CVisualObject* const> in,
                                           std::vector<CVisualObject*>& out) {
  if (std::none_of(in.begin(), in.end(), [](const CVisualObject* o) { return o != nullptr; })) return;
  const Filter& filter = ReadFilter();
  for (CVisualObject* object : in)
    if (object != nullptr && Passes(filter, object, false)) out.push_back(object);
}

CVisualObject* CRuleInterpreter::FindNeighbour(const CVisualObject* object) {
  const rules::TokenCode side = cursor_->NextToken(0);
  if (side != rules::kKwCheckAbove && side != rules::kKwCheckBelow) return nullptr;
  cursor_->NextToken(rules::kOpOpenParen);

  CVisualObject* neighbour = nullptr;
  if (const CVisualObject* parent = object != nullptr ? object->GetParent() : nullptr) {
    // What the parent holds itself, bottom to top: a server's cards or a
    // shelf's monitor stand inside their holder, not beside it.
    std::vector<IComponent*> held = parent->GetObjectList();
    std::erase_if(held, [](const IComponent* c) { return !c->MeetsMasks(3, 1); });
    const auto at = std::find_if(held.begin(), held.end(), [&](const IComponent* c) {
      return static_cast<const CVisualObject*>(c) == object;
    });
    if (at != held.end()) {
      if (side == rules::kKwCheckAbove && at + 1 != held.end()) neighbour = *(at + 1);
      if (side == rules::kKwCheckBelow && at != held.begin()) neighbour = *(at - 1);
    }
  }
  if (neighbour == nullptr) {
    SkipToCloseOrComma();
    return nullptr;
  }
  const bool passes = MatchFilter(neighbour, false);
  cursor_->NextToken(0);  // the ")" or "," that ends the filter
  return passes ? neighbour : nullptr;
}
