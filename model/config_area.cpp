/*
 * Keeps an area's objects in two owning lists: objects_, which the descendant walks, hit tests,
 * holder searches and drawing go through, and appended_, whose objects stand beside the layout.
 * Adopt and AppendObject take over a raw pointer and set the parent, while RemoveChild and
 * RemoveAppended give the object up without deleting it. List order counts, because the first
 * object that answers a hit test or a holder search ends it. The configuration pointer may be
 * null, and the methods that follow it test for that.
 */
#include "model/config_area.h"

#include <algorithm>

#include "foundation/draw_context.h"
#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/simple_data_manager.h"
#include "model/space_node.h"

namespace {

using CObjectList = std::deque<std::unique_ptr<IComponent>>;

// Hands the object back to the caller when the list holds it.
bool Release(CObjectList& list, const IComponent* object) {
  const auto it = std::find_if(list.begin(), list.end(), [object](const auto& o) { return o.get() == object; });
  if (it == list.end()) return false;
  // The pointer is released before the entry is erased; erasing alone would delete the object that
  // the caller now owns.
  it->release();
  list.erase(it);
  return true;
}

// Deletes the objects one at a time from the head, each out of the list
// before it goes, so that what it does while going never meets itself.
void DeleteFromHead(CObjectList& list) {
  // The list is tested afresh on each pass and no iterator is held across a deletion, so a
  // destructor may take further objects out of it.
  while (!list.empty()) {
    std::unique_ptr<IComponent> object = std::move(list.front());
    list.erase(list.begin());
    try {
      object.reset();
    } catch (...) {
    }
  }
}

std::vector<IComponent*> Pointers(const CObjectList& list) {
  std::vector<IComponent*> out;
  out.reserve(list.size());
  for (const auto& o : list) out.push_back(o.get());
  return out;
}

bool Intersects(const model::CRect& a, const model::CRect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not meet: with a from 0
  // to 10 and b from 10 to 20, b.left < a.right is 10 < 10 and fails.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

CConfigArea::CConfigArea(int imageIndex, model::CPoint origin, const std::string& name)
    : imageIndex_(imageIndex), origin_(origin) {
  SetStatusInt(kInternalStatus);
  SetName(name);
}

CConfigArea::~CConfigArea() {
  DeleteFromHead(objects_);
  DeleteFromHead(appended_);
}

void CConfigArea::RemoveChild(IComponent* child) {
  if (!Release(objects_, child)) RemoveAppended(child);
}

void CConfigArea::CollectDescendants(std::vector<IComponent*>& out, int extMask, int intMask) const {
  for (const auto& o : objects_) {
    // The masks decide about the object itself only. One that fails them is still walked, so
    // matching objects below it are found.
    if (o->MeetsMasks(extMask, intMask)) out.push_back(o.get());
    o->CollectDescendants(out, extMask, intMask);
  }
}

void CConfigArea::CollectDescendantsAll(std::vector<IComponent*>& out, int extMask, int intMask) const {
  for (const auto& o : objects_) {
    if (o->MeetsMasks(extMask, intMask)) out.push_back(o.get());
    // The recursion stays with the All variant, which CComponent answers with its child list where
    // its CollectDescendants adds nothing.
    o->CollectDescendantsAll(out, extMask, intMask);
  }
}

void CConfigArea::CollectAll(std::vector<IComponent*>& out, int extMask, int intMask) const {
  CollectDescendantsAll(out, extMask, intMask);
  for (const auto& o : appended_) {
    if (o->MeetsMasks(extMask, intMask)) out.push_back(o.get());
  }
}

void CConfigArea::MakeCurrent() {
  if (configuration_ != nullptr) configuration_->SetCurrentArea(this);
}

void CConfigArea::Select() {
  if (objects_.empty()) current_ = CObjectRef();
  MakeCurrent();
}

void CConfigArea::CopyContentsFrom(const CVisualObject& source) {
  // Set before the loop, so that the copies join an area that already answers for its
  // configuration and services.
  configuration_ = source.GetConfiguration();
  for (IComponent* original : source.GetObjectList()) {
    if (!original->IsA("COMPONENT", false)) continue;
    std::unique_ptr<CVisualObject> made = original->CreateSame();
    auto* copy = dynamic_cast<IComponent*>(made.get());
    if (copy == nullptr) continue;
    // Ownership moves only after the cast has succeeded; on a failed cast, made still holds the
    // new object and deletes it.
    made.release();
    std::unique_ptr<IComponent> owned(copy);
    owned->CopyContentsFrom(*original);
    std::vector<CSpaceNode*> nodes;
    original->GetOccupiedSpaces(nodes);
    CNameList names;
    // The names of the spaces the original occupies tell AddChild where the copy belongs in this
    // area.
    for (const CSpaceNode* node : nodes) names.push_back(node->GetName());
    int result = AddChild(owned.get(), names);
    if (result != status::kPlaced && result != status::kDone) {
      owned->SetBase(2);
      result = AddChild(owned.get(), names);
    }
    // Taken: the area owns it now. Refused twice: it goes.
    if (result == status::kPlaced || result == status::kDone) owned.release();
  }
}

bool CConfigArea::HitTest(const model::CPoint& point) const {
  for (const auto& o : objects_) {
    if (o->HitTest(point)) return true;
  }
  return GetRect().Contains(point.x, point.y);
}

CVisualObject* CConfigArea::FindDataItemHolder(const CSimpleData* item) {
  for (const auto& o : objects_) {
    if (CVisualObject* holder = o->FindDataItemHolder(item)) return holder;
  }
  return nullptr;
}

CVisualObject* CConfigArea::FindHolder(const CVisualObject* object) {
  for (const auto& o : objects_) {
    if (CVisualObject* holder = o->FindHolder(object)) return holder;
  }
  return nullptr;
}

std::vector<IComponent*> CConfigArea::GetObjectList() const { return Pointers(objects_); }

std::vector<IComponent*> CConfigArea::GetAppendedList() const { return Pointers(appended_); }

CVisualObject* CConfigArea::ObjectFromPoint(int x, int y) {
  for (const auto& o : objects_) {
    if (o->HitTest({x, y})) return o->ObjectFromPoint(x, y);
  }
  return this;
}

CModelServices* CConfigArea::GetServices() const {
  return configuration_ != nullptr ? &configuration_->GetServices() : nullptr;
}

void CConfigArea::AppendObject(IComponent* object) {
  if (object == nullptr) return;
  appended_.emplace_back(object);
  object->SetParent(this);
  object->SetName(GetName());
}

bool CConfigArea::RemoveAppended(IComponent* object) { return Release(appended_, object); }

int CConfigArea::PlaceObject(IComponent*) { return 0; }

void CConfigArea::RegisterOptionParts(CSimpleDataManager& manager) {
  // GetObjectList returns a separate vector of pointers, so the loop's iterators stay valid even
  // if registering changes the area's list.
  for (IComponent* object : GetObjectList()) manager.RegisterComponent(*object);
  for (IComponent* object : GetAppendedList()) manager.RegisterComponent(*object);
}

// The object is dereferenced without a null test and owned from here on, so callers pass a live
// object that nothing else owns.
void CConfigArea::Adopt(IComponent* object, bool first) {
  if (first) {
    objects_.emplace(objects_.begin(), object);
  } else {
    objects_.emplace_back(object);
  }
  object->SetParent(this);
}

void CConfigArea::Draw(foundation::IDrawContext& dc, int x, int y, const model::CRect* clip) const {
  for (const auto& o : objects_) {
    // The clip is compared with the object's own rectangle, before the shift by x and y and the
    // zoom, so it has to be in the same coordinates as GetRect.
    if (clip != nullptr && !Intersects(o->GetRect(), *clip)) continue;
    o->Draw(dc, x, y, zoom_);
  }
  IComponent* current = GetCurrentObject();
  // Each area remembers its own selected object; testing for the current area keeps the frame from
  // showing in both.
  if (current == nullptr || configuration_ == nullptr || configuration_->GetCurrentArea() != this) return;
  // A board item is marked on its mother board.
  if (const CVisualObject* host = current->GetHostComponent())
    host->DrawFrame(dc, x, y, configuration_->GetMarkBrushes().GetBrush(CMarkBrushes::kSelection), zoom_);
}
