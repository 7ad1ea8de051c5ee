/*
 * Lays objects out in rows from the bottom right corner to the left and then upwards, and takes
 * over the objects that are added. SetLayoutRect puts cursor_ and rowHeight_ back to the first
 * row, AdvanceCursor steps them past an object's size, and PlaceAtCursor moves the object there.
 * AddChild goes on from where the last placement stopped, so ArrangeObjects needs a SetLayoutRect
 * before it to start again at the origin.
 */
#include "model/floor_area.h"

#include "foundation/report_records.h"
#include "foundation/status_codes.h"
#include "model/configuration.h"

namespace {

constexpr int kFloorImage = 25;
// The status text of the floor's lines in the workspace report.
constexpr const char* kNewStatus = "New";

}  // namespace

CFloorArea::CFloorArea() : CConfigArea(kFloorImage, {kRightMargin, kBottomMargin}, "Floor") {
  cursor_ = GetLayoutOrigin();
}

void CFloorArea::SelectObject(CVisualObject* object) {
  SetCurrentObject(dynamic_cast<IComponent*>(object));
  MakeCurrent();
}

bool CFloorArea::IsA(std::string_view typeName, bool) const { return typeName == "FLOOR"; }

int CFloorArea::AddChild(IComponent* child, const CNameList&, float, float, bool) {
  // An object held elsewhere would have two owners.
  if (child == nullptr || child->GetParent() != nullptr) return status::kDoesNotFit;
  // Counted before the add: a floor with 1024 objects still takes one more, a floor with 1025
  // refuses.
  if (GetObjectCount() > kMaxObjectsBeforeAdd) return status::kFloorFull;
  PlaceAtCursor(*child);
  Adopt(child);
  return status::kDone;
}

int CFloorArea::InsertChild(IComponent* child, const CNameList&) { return AddChild(child); }

std::string CFloorArea::GetTooltipText(const model::CPoint*) const { return "Floor"; }

std::unique_ptr<CVisualObject> CFloorArea::CreateSame() const { return std::make_unique<CFloorArea>(); }

int CFloorArea::PlaceObject(IComponent* object) {
  CConfiguration* configuration = GetConfiguration();
  return configuration != nullptr && object != nullptr ? configuration->RunFloorRules(*object) : 0;
}

int CFloorArea::AddFloorItems(DLIST<_MK_ITEMWRK>& list) const {
  std::vector<IComponent*> components;
  CollectDescendantsAll(components, 7, 29);
  for (const IComponent* c : components) list.Add({c->GetPartNumber(), c->GetDescription(), kNewStatus});
  return 0;
}

void CFloorArea::SetLayoutRect(int left, int top, int right, int bottom) {
  layoutRect_ = {left, top, right, bottom};
  SetLayoutOrigin({layoutRect_.Width() - kRightMargin, layoutRect_.Height() - kBottomMargin});
  // Each pass starts in its first row, whatever the last one left.
  cursor_ = GetLayoutOrigin();
  rowHeight_ = 0;
}

void CFloorArea::ArrangeObjects() {
  for (IComponent* object : GetObjectList()) PlaceAtCursor(*object);
}

void CFloorArea::AdvanceCursor(int width, int height) {
  const int step = width + kGap;
  // The cursor is the bottom left corner of the object placed last. With an origin x of 370 and
  // objects 100 wide, the steps of 110 give x 260, 150 and 40; a fourth would reach -70, so it
  // opens a new row at 260, above the tallest object of the row before.
  if (cursor_.x - step < 0) {
    cursor_.x = GetLayoutOrigin().x - step;
    cursor_.y -= static_cast<int>(rowHeight_) + kGap;
    rowHeight_ = static_cast<unsigned>(height);
  } else {
    cursor_.x -= step;
    if (static_cast<unsigned>(height) > rowHeight_) rowHeight_ = static_cast<unsigned>(height);
  }
}

void CFloorArea::PlaceAtCursor(IComponent& object) {
  const model::CRect r = object.GetRect();
  AdvanceCursor(r.Width(), r.Height());
  object.MoveTo(cursor_.x, cursor_.y);
}
