/*
 * Manages a row of racks that grows leftwards from the layout origin, and routes new objects to
 * the suite or to one of its racks. Racks enter through AppendRack or InsertRackFirst, which adopt
 * them and then place and letter them through StandRack. rowArranged_ and rowLeft_ let an append
 * place just the new rack; removing a child or changing the layout rectangle clears the flag, so
 * the next append arranges the whole row. The first rack put into an empty suite can also set the
 * document's rack preferences.
 */
#include "model/suite_area.h"

#include <algorithm>
#include <string_view>

#include "catalog/tbase.h"
#include "catalog/tcomponent.h"
#include "catalog/xml_exception.h"
#include "foundation/draw_context.h"
#include "foundation/services.h"
#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/model_services.h"
#include "model/rack_preferences.h"
#include "model/rule_engines.h"
#include "model/simple_data_manager.h"
#include "model/units.h"

namespace {

constexpr int kSuiteImage = 23;
// The rack letters stand in a band below each rack.
constexpr int kLabelTop = 5;
constexpr int kLabelBottom = 25;
constexpr std::uint32_t kLabelColour = 0x000000;

struct SRackSettings {
  std::string rackType;
  int sequenceMode;
  std::string unit;
  float distanceRacks;
  float distanceFloor;
  int maxBays;
  int bays;
};

// Every value first, so that a value of the wrong type (the getter logs and
// throws) leaves the preferences as they were.
SRackSettings ReadRackSettings(const CTBase& row) {
  return {row.GetPartNumber(),         row.GetIntValue("rsm"),        row.GetValue("mtyp"),
          row.GetFloatValue("dstrck"), row.GetFloatValue("dstflr"),   row.GetIntValue("maxbays"),
          row.GetIntValue("bays")};
}

}  // namespace

CSuiteArea::CSuiteArea() : CConfigArea(kSuiteImage, kOriginInset, "") {}

void CSuiteArea::SelectObject(CVisualObject* object) {
  // An object that is not an IComponent casts to null, so null is then passed on as the current
  // object.
  if (object != nullptr) SetCurrentObject(dynamic_cast<IComponent*>(object));
  MakeCurrent();
}

void CSuiteArea::RemoveChild(IComponent* child) {
  // The reference is compared before the base class removes the child, while the pointer still
  // names an object of this suite.
  if (selectedRack_.WasMadeFrom(child)) selectedRack_ = CObjectRef();
  // The row is not closed up here. The remaining racks keep their places and letters until the
  // next arrangement.
  rowArranged_ = false;
  CConfigArea::RemoveChild(child);
}

bool CSuiteArea::IsA(std::string_view typeName, bool) const { return typeName == "SUITE"; }

int CSuiteArea::AddChild(IComponent* child, const CNameList&, float, float, bool) {
  // An object held elsewhere would have two owners.
  if (child == nullptr || child->GetParent() != nullptr) return status::kNotTaken;
  if (child->IsA("RACK", false)) return AppendRack(child);
  if (child->IsA("OPTIONSUITE", false)) {
    AppendObject(child);
    return status::kPlaced;
  }
  return status::kNotTaken;
}

int CSuiteArea::InsertChild(IComponent* child, const CNameList&) {
  // The parent is tested before the type, so a rack that already stands in a suite is refused
  // rather than moved to the front.
  if (child == nullptr || child->GetParent() != nullptr || !child->IsA("RACK", false)) return status::kNotTaken;
  return InsertRackFirst(child);
}

std::string CSuiteArea::GetTooltipText(const model::CPoint*) const { return "Suite"; }

std::unique_ptr<CVisualObject> CSuiteArea::CreateSame() const { return std::make_unique<CSuiteArea>(); }

int CSuiteArea::PlaceObject(IComponent* object) {
  CConfiguration* configuration = GetConfiguration();
  IRuleManager* rules = configuration != nullptr ? configuration->GetRuleManager() : nullptr;
  if (object == nullptr || rules == nullptr) return 0;
  CVisualObject* target = this;
  if (!object->IsA("RACK", false) && !object->IsA("OPTIONSUITE", false)) {
    // GetSelectedRack also updates the remembered rack, so the fallback is reached only when the
    // current object is in no rack.
    if (IComponent* rack = GetSelectedRack()) {
      target = rack;
    } else if (IComponent* remembered = GetRememberedRack()) {
      target = remembered;
    }
  }
  const CObjectRef placed(object);  // the programs may delete it
  const int result = configuration->GetServices().IsAutoArrange()
                         ? rules->MoveComponentAutoArrange(*object, *target, true)
                         : rules->RunAutoOff(*object, *target);
  // The reference is asked again after the rules have run, because `object` itself may no longer
  // be valid. Results other than kDone leave the selection alone.
  if (IComponent* kept = placed.GetComponent(); kept != nullptr && result == status::kDone) kept->Select();
  return result;
}

void CSuiteArea::DiscardObject(IComponent* component) {
  if (CConfiguration* configuration = GetConfiguration()) configuration->DiscardComponent(component);
}

void CSuiteArea::RegisterOptionParts(CSimpleDataManager& manager) {
  for (IComponent* object : GetObjectList()) {
    if (object->IsA("RACK", false)) {
      manager.RegisterRack(*object);
    } else {
      manager.RegisterComponent(*object);
    }
  }
  for (IComponent* object : GetAppendedList()) manager.RegisterComponent(*object);
}

void CSuiteArea::SetLayoutRect(int left, int top, int right, int bottom) {
  layoutRect_ = {left, top, right, bottom};
  // The origin depends on the size alone, not on left or top: a rectangle of 1400 by 400 gives
  // (1360, 360).
  SetLayoutOrigin({layoutRect_.Width() - kOriginInset.x, layoutRect_.Height() - kOriginInset.y});
  rowArranged_ = false;
}

int CSuiteArea::AppendRack(IComponent* rack) {
  // This must come before Adopt, while the count is still 0. Without `always`, refilling an
  // emptied suite with the same rack type keeps the preferences as they stand.
  if (GetObjectCount() == 0 && rack->GetCatalogComponent() != nullptr)
    ApplyRackSettings(*rack->GetCatalogComponent(), false);
  Adopt(rack);
  // Counted after Adopt, so n is the new rack's own place, starting from 1.
  const int n = static_cast<int>(GetObjectCount());
  if (rowArranged_) {
    rowLeft_ = StandRack(*rack, rowLeft_, n);
  } else {
    ArrangeRacks();
  }
  return status::kPlaced;
}

int CSuiteArea::InsertRackFirst(IComponent* rack) {
  if (GetObjectCount() == 0) return AppendRack(rack);
  // A new head shifts every other rack by one place and one letter, so the whole row is arranged
  // again.
  Adopt(rack, true);
  ArrangeRacks();
  return status::kPlaced;
}

void CSuiteArea::ArrangeRacks() {
  int x = 0;
  int n = 1;
  // Each rack's left edge is the next one's right edge. Widths of 100 and 80 units give left edges
  // of -100 and -180, and the last one becomes rowLeft_.
  for (const auto& rack : Objects()) x = StandRack(*rack, x, n++);
  rowLeft_ = x;
  rowArranged_ = true;
}

int CSuiteArea::StandRack(IComponent& rack, int right, int n) {
  const int left = right - model::Px(rack.GetWidth());
  // Each rack is moved to the same origin below, so this offset is what sets them apart. It is
  // zero or negative, as the row runs to the left.
  rack.SetOffsetW(static_cast<float>(left) * model::kRackUnitMm / 6.0f);
  const model::CPoint origin = GetLayoutOrigin();
  rack.MoveTo(origin.x, origin.y);
  rack.SetName(GetRackLabel(n));
  return left;
}

std::string CSuiteArea::GetRackLabel(int n) {
  // The character of code 64 + n, written in UTF-8: past the 63rd rack the
  // code leaves ASCII, and a lone byte would make every text holding the
  // label (locations, explorer items, files) invalid.
  const auto code = static_cast<unsigned>(std::max(64 + n, 1));
  // The lower limit of 1 above keeps a very low n from giving a zero or negative code.
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  // Rack 64 has code 128 and becomes the bytes C2 80; from rack 1984, code 2048, three bytes are
  // needed, starting with E0 A0 80.
  if (code < 0x800)
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  return {static_cast<char>(0xE0 | ((code >> 12) & 0x0F)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

IComponent* CSuiteArea::GetSelectedRack() {
  IComponent* current = GetCurrentObject();
  if (current == nullptr) return nullptr;
  CVisualObject* rack = current->IsA("RACK", false) ? current : current->FindAncestor("RACK");
  auto* found = dynamic_cast<IComponent*>(rack);
  // Remembered only when a rack is found, so selecting something outside the racks does not lose
  // the last one.
  if (found != nullptr) selectedRack_ = CObjectRef(found);
  return found;
}

void CSuiteArea::ApplyRackSettings(const CTBase& row, bool always) {
  CModelServices* services = GetServices();
  IDocServices* document = services != nullptr ? services->GetDocument() : nullptr;
  CRackPreferences* preferences = document != nullptr ? document->GetRackPreferences() : nullptr;
  if (preferences == nullptr) return;
  // An equal part number means the preferences already come from this rack type, and changes made
  // to them since are kept.
  if (!always && preferences->GetRackType() == row.GetPartNumber()) return;
  SRackSettings settings;
  try {
    // The assignment happens only if every value was read, so the setters below never see a partly
    // filled record.
    settings = ReadRackSettings(row);
  } catch (const CTXmlException&) {
    return;
  }
  preferences->SetRackType(settings.rackType);
  preferences->EnableSequenceMode(settings.sequenceMode != 0);
  // With mode 0 the sequence is switched off, but a valid direction, kExpandLeft, is still stored.
  preferences->SetSequenceMode(settings.sequenceMode != 0 ? settings.sequenceMode : CRackPreferences::kExpandLeft);
  // Only the first character of the unit is used; an empty value leaves the current unit, as
  // front() needs at least one character.
  if (!settings.unit.empty()) preferences->SetMeasureUnit(settings.unit.front());
  preferences->SetDistanceRacks(settings.distanceRacks);
  preferences->SetDistanceFloor(settings.distanceFloor);
  preferences->SetMaxBays(settings.maxBays);
  preferences->SetBays(settings.bays);
}

void CSuiteArea::ApplyFirstRackSettings() {
  if (GetObjectCount() == 0) return;
  // A first rack without a catalog row changes nothing.
  if (const CTComponent* row = Objects().front()->GetCatalogComponent()) ApplyRackSettings(*row, true);
}

void CSuiteArea::DrawSuite(foundation::IDrawContext& dc, int x, int y, const model::CRect* clip) const {
  if (!dc.IsPrinting()) {
    int n = 1;
    for (const auto& rack : Objects()) {
      // Letters follow the order of the list, not the names stored in the racks, and each is
      // centred on its rack's width. For a rack bottom at 360 and y 0, the band runs from 365 to
      // 385.
      const model::CRect r = rack->GetRect();
      const int left = r.left - x;
      const int right = r.right - x;
      const int bottom = r.bottom - y;
      dc.DrawText({left, bottom + kLabelTop, right, bottom + kLabelBottom}, GetRackLabel(n++),
                  foundation::TextAlign::kCentre, kLabelColour);
    }
  }
  // Drawn after the letters, so where the two overlap the area lies on top.
  Draw(dc, x, y, clip);
}
