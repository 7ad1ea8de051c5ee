/*
 * Holds what placed components share: values copied from the catalog row, a device with the
 * connectors, owned children and associated components, and a place in the drawing. The
 * constructor reads the row, registers the runtime identifier and then builds the associated
 * components. InsertChildAt and ReleaseChild put children in and take them out, and update cached
 * weights and board counts along the holder_ chain. The parent pointer is separate from holder_
 * and is set by the caller. MoveTo and SetBase run down through the children, while selection and
 * cable paths climb up through the parents.
 */
#include "model/icomponent.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "catalog/tcomponent.h"
#include "foundation/dib.h"
#include "foundation/draw_context.h"
#include "model/basic_device.h"
#include "model/cable_route.h"
#include "model/component_registry.h"
#include "model/configuration_helper.h"
#include "model/model_services.h"
#include "model/simple_data.h"
#include "model/space_list.h"
#include "model/units.h"

namespace {

// Drawn where a component's picture is missing, so it stays visible.
constexpr std::uint32_t kMissingPictureColour = 0x404040;

// The number a space label starts with; 0 when it starts with no digit.
int LeadingNumber(const std::string& label) {
  int n = 0;
  for (const char ch : label) {
    // isdigit needs a value in the unsigned char range, hence the cast. "12B" gives 12 and "B12"
    // gives 0.
    if (!std::isdigit(static_cast<unsigned char>(ch))) break;
    if (n > 100000000) break;  // labels are small numbers; stay far from overflow
    n = n * 10 + (ch - '0');
  }
  return n;
}

}  // namespace

const SComponentTypeNames IComponent::kNoTypeNames;

IComponent::IComponent(const CTComponent& row) : row_(&row) {
  device_.reset(row.CreateBasicDevice());
  if (device_ == nullptr) device_ = std::make_unique<CBasicDevice>(row.GetBasicDevice(), row);
  device_->SetOwner(this);
  width_ = row.GetWidth();
  depth_ = row.GetDepth();
  height_ = row.GetHeight();
  weight_ = row.GetWeight();
  weightCapacity_ = row.GetWeightCapacity();
  eiaLPos_ = row.GetEiaLPos();
  eiaHPos_ = row.GetEiaHPos();
  eiaDPos_ = row.GetEiaDPos();
  pixelWidth_ = model::Px(width_);
  pixelHeight_ = model::Px(height_);
  initialPixelHeight_ = pixelHeight_;
  SetRect(0, 0, pixelWidth_, pixelHeight_);
  offsetW_ = row.GetPositionW();
  offsetH_ = row.GetPositionH();
  offsetD_ = row.GetPositionD();
  identifierTypeName_ = "GID_" + row.GetGid();
  typeNames_ = &row.GetComponentTypeNames({}, identifierTypeName_);
  base_ = row.GetBase();
  partNumber_ = row.GetPartNumber();
  catalogName_ = row.GetName();
  description_ = row.GetDescription();
  SetName(description_);
  SetStatusExt(row.GetStatusExt());
  SetStatusInt(row.GetStatusInt());
  associatedLocation_ = row.GetAssociatedLocation();
  // Registered once every value of the row has been read: a value of the
  // wrong type throws above, and an object that was never built must not
  // hold an identifier.
  RegisterComponentRuntimeId(this);
  // A constructor that throws gets no destructor call, so the identifier registered above has to
  // be given back here before the exception goes on.
  try {
    for (const CTComponent* associated : row.GetAssociatedComponents()) {
      std::unique_ptr<IComponent> made(associated->CreateComponent());
      if (made == nullptr) continue;
      // The mark keeps the associated component's destructor from asking the parent to remove it:
      // it shares the parent but is not one of its children.
      made->SetAssociated(true);
      if (!made->GetAssociatedLocation().empty()) hasAssociatedLocations_ = true;
      made->SetExplorerMode(explorerMode_);
      made->SetHidePrintLocation(printLocation_);
      made->SetHideGuiLocation(guiLocation_);
      made->SetCompartmentName(compartmentName_);
      made->SetLocationPrefix(locationPrefix_);
      made->SetTooltipLabel(tooltipLabel_);
      associatedComponents_.push_back(std::move(made));
    }
  } catch (...) {
    UnregisterComponentRuntimeId(this, runtimeId_);
    runtimeId_ = -1;
    throw;
  }
}

IComponent::~IComponent() {
  // Moved out first, so that nothing they do while going reaches a list that
  // is being emptied.
  std::vector<std::unique_ptr<IComponent>> associated = std::move(associatedComponents_);
  associated.clear();
  std::vector<std::unique_ptr<IComponent>> children = std::move(children_);
  // Children that have this object as parent call its RemoveChild from their destructors. At this
  // point the call reaches the empty IComponent version, because the derived part of this object
  // is already gone.
  children.clear();
  // Option children belong to someone else; they must not keep pointing here.
  for (IComponent* option : optionChildren_) {
    if (option->GetParent() == this) option->SetParent(nullptr);
  }
  SetImportedComponents({});
  // For a component deleted while it is still placed: the parent has to let go of it, or it would
  // later delete it a second time.
  if (GetParent() != nullptr && !associated_) {
    GetParent()->RemoveChild(this);
    SetParent(nullptr);
  }
  try {
    device_.reset();
  } catch (...) {
  }
  UnregisterComponentRuntimeId(this, runtimeId_);
}

void IComponent::RemoveChild(IComponent*) {}

void IComponent::GetOccupiedSpaces(std::vector<CSpaceNode*>& out) const {
  if (GetParent() != nullptr) GetParent()->CollectSpacesOf(this, out);
}

void IComponent::Select() { SelectObject(this); }

void IComponent::SelectObject(CVisualObject* object) {
  if (GetParent() != nullptr) GetParent()->SelectObject(object);
}

// Adds one point to the cable path and hands on to the parent, so the path grows outwards from
// holder to holder. The origin is passed along unchanged, which lets a step tell whether the cable
// starts at this component.
void IComponent::AddPathStep(std::vector<SCablePoint>& path, const IComponent* origin,
                             SCableRoute& route) const {
  const float absW = CConfigurationHelper::GetAbsoluteX(this);
  const float absH = CConfigurationHelper::GetAbsoluteY(this);
  const float absD = CConfigurationHelper::GetAbsoluteZ(this);
  const int arm = GetArmType();
  // The component's own arm type wins over the side chosen so far, and is stored below for the
  // steps of the parents.
  const int side = arm != 0 ? arm : route.side;
  const bool rack = IsA("RACK", false);
  const SCablePoint current = LastPoint(path);
  SCablePoint point;
  // A rack keeps the x of the last point. Otherwise side 1 is the edge at absW and another side
  // the opposite edge: at 100 with width 480, x is 100 or 580.
  point.x = rack ? current.x : (side == 1 ? absW : absW + GetWidth());
  // The cable leaves the origin at half its height. With sameRack 0 a component of rack type 2
  // brings it to its own H, and elsewhere the height stays that of the last point.
  if (origin == this) point.y = absH + GetHeight() / 2.0f;
  else if (route.sameRack == 0 && GetRackType() == 2) point.y = absH;
  else point.y = current.y;
  point.z = rack ? current.z : (route.routeKind == 1 ? absD : absD + GetDepth());
  path.push_back(point);
  if (arm != 0) route.side = arm;
  if (GetParent() != nullptr) GetParent()->AddPathStep(path, origin, route);
}

void IComponent::Detach() {
  if (GetParent() == nullptr) return;
  // The connections go while the component is still in its place. A parent that then releases it,
  // as a group does, leaves the ownership with the caller.
  DeleteConnections();
  GetParent()->RemoveChild(this);
  SetParent(nullptr);
  ResetBase();
  offsetW_ = offsetH_ = offsetD_ = 0.0f;
  positionW_ = positionH_ = positionD_ = 0.0f;
}

// x and y are the holder's bottom left corner, and y grows downwards, so H is subtracted. Called
// with 100 and 500, positions of 10 and 20 pixels and a size of 50 by 30, the rectangle becomes
// 110, 450, 160, 480. The space list and the children are then placed from the new corner 110,
// 480.
void IComponent::MoveTo(int x, int y) {
  const model::CRect& r = Rect();
  const int h = drawHeight_ != 0 ? drawHeight_ : r.Height();
  const int w = drawWidth_ != 0 ? drawWidth_ : r.Width();
  x += model::Px(GetPositionW());
  y -= model::Px(GetPositionH());
  SetRect(x, y - h, x + w, y);
  if (GetSpaceList() != nullptr) GetSpaceList()->Layout(x, y);
  for (const auto& child : children_) child->MoveTo(x, y);
}

void IComponent::SetParent(CVisualObject* parent) {
  CVisualObject::SetParent(parent);
  // Associated components stand beside this one, not inside it, so they get the same parent.
  for (const auto& associated : associatedComponents_) associated->SetParent(parent);
}

bool IComponent::IsA(std::string_view typeName, bool searchChildren) const {
  for (const std::string& name : typeNames_->names) {
    // The length first: most names differ in it, and it spares a compare call.
    if (name.size() == typeName.size() && std::string_view(name) == typeName) return true;
  }
  if (searchChildren) {
    for (const auto& child : children_) {
      if (child->IsA(typeName, true)) return true;
    }
  }
  return false;
}

std::string IComponent::GetTooltipText(const model::CPoint* point) const {
  std::string text = GetStatusInt() == 2 ? description_ : "[" + partNumber_ + "] " + description_;
  const CSpaceNode* node =
      GetSpaceList() != nullptr && point != nullptr ? GetSpaceList()->SpaceFromPoint(point->x, point->y) : nullptr;
  if (node == nullptr) return text;
  if (placementType_ == 2) {
    const std::string bay = GetBayLabel(*node);
    return !tooltipLabel_.empty() ? tooltipLabel_ + " " + bay : text + " " + bay;
  }
  // GUI location 1 leaves the space label out. Otherwise a tooltip label replaces the part text:
  // "Slot" and the space "12" give "Slot 12".
  if (node->GetGuiLocation() != 1) {
    if (!tooltipLabel_.empty()) return tooltipLabel_ + " " + node->GetLabel();
    if (node->GetLabel() != text) return text + " " + node->GetLabel();
  }
  return text;
}

CVisualObject* IComponent::FindDataItemHolder(const CSimpleData* item) {
  if (std::find(imported_.begin(), imported_.end(), item) != imported_.end()) return this;
  for (CSimpleData* part : imported_) {
    // An item held inside an imported part is reported as held by this component, not by the part.
    if (part->FindHolderOf(item) != nullptr) return this;
  }
  for (const auto& associated : associatedComponents_) {
    if (CVisualObject* holder = associated->FindDataItemHolder(item)) return holder;
  }
  for (const auto& child : children_) {
    if (CVisualObject* holder = child->FindDataItemHolder(item)) return holder;
  }
  return nullptr;
}

CVisualObject* IComponent::FindHolder(const CVisualObject* object) {
  const auto holds = [object](const std::vector<std::unique_ptr<IComponent>>& list) {
    return std::any_of(list.begin(), list.end(), [object](const auto& c) { return c.get() == object; });
  };
  if (holds(associatedComponents_) || holds(children_)) return this;
  for (const auto& associated : associatedComponents_) {
    if (CVisualObject* holder = associated->FindHolder(object)) return holder;
  }
  for (const auto& child : children_) {
    if (CVisualObject* holder = child->FindHolder(object)) return holder;
  }
  return nullptr;
}

std::vector<IComponent*> IComponent::GetObjectList() const {
  std::vector<IComponent*> list;
  list.reserve(children_.size());
  for (const auto& child : children_) list.push_back(child.get());
  return list;
}

std::unique_ptr<CVisualObject> IComponent::CreateSame() const {
  return std::unique_ptr<CVisualObject>(row_->CreateEmptyComponent());
}

void IComponent::DeleteConnections() {
  // Only a device marked through NotePortNode is asked, so the mark has to be set before its
  // connections can be deleted here. The children's connections stay.
  if (devicePortNode_) device_->DeleteConnections();
}

void IComponent::Draw(foundation::IDrawContext& dc, int x, int y, int zoom) const {
  if (GetStatusInt() == 2 || row_->GetValue("isdrwbl") != "true") return;
  DrawPicture(dc, model::ZoomRect(Rect(), x, y, zoom));
}

void IComponent::DrawPicture(foundation::IDrawContext& dc, const model::CRect& r) const {
  // Turned components show their side pictures where the row has them.
  const int which = base_ == CTComponent::kBase1 || base_ == CTComponent::kBase2 ? base_ : CTComponent::kUpright;
  const CDib* picture = row_->GetBitmap(row_->GetBitmapName(which).empty() ? CTComponent::kUpright : which);
  if (picture != nullptr && picture->IsValid() && picture->Draw(dc, r) > 0) return;
  dc.FrameRect(r, kMissingPictureColour);
}

bool IComponent::HasConnections() const { return device_->HasConnections(); }

float IComponent::GetEiaDPos() const { return static_cast<float>(eiaDPos_) * model::kRackUnitMm; }
float IComponent::GetEiaHPos() const { return static_cast<float>(eiaHPos_) * model::kRackUnitMm; }
float IComponent::GetEiaLPos() const { return static_cast<float>(eiaLPos_) * model::kRackUnitMm; }

std::unique_ptr<IComponent> IComponent::CreateFromRow() const {
  return std::unique_ptr<IComponent>(row_->CreateComponent());
}

std::string IComponent::GetCatalogGid() const { return row_->GetGid(); }
std::string IComponent::GetAuxComponent() const { return row_->GetAuxComponent(); }
int IComponent::GetIconIndex() const { return row_->GetIconIndex(); }

void IComponent::AddImportedComponent(CSimpleData* part) {
  if (part == nullptr || std::find(imported_.begin(), imported_.end(), part) != imported_.end()) return;
  // A part has one importer at a time. The old one lets go first, since its removal sets importer_
  // to null and would wipe out the new value.
  if (part->importer_ != nullptr) part->importer_->RemoveImportedComponent(part);
  part->importer_ = this;
  imported_.push_back(part);
}

void IComponent::RemoveImportedComponent(const CSimpleData* part) {
  const auto it = std::find(imported_.begin(), imported_.end(), part);
  if (it == imported_.end()) return;
  (*it)->importer_ = nullptr;
  imported_.erase(it);
}

void IComponent::SetImportedComponents(const std::vector<CSimpleData*>& parts) {
  // The argument must not be the component's own list, which is emptied before the argument is
  // read. Adding one by one drops null and repeated entries and takes parts away from other
  // importers.
  for (CSimpleData* part : imported_) part->importer_ = nullptr;
  imported_.clear();
  for (CSimpleData* part : parts) AddImportedComponent(part);
}

void IComponent::SetRuntimeId(int id) { ComponentRegistry::Assign(this, runtimeId_, id); }

void IComponent::StoreRuntimeId(int id) {
  runtimeId_ = id;
  if (device_ != nullptr) device_->SetRuntimeId(id);
}

std::vector<IComponent*> IComponent::GetChildList() const {
  std::vector<IComponent*> list;
  const std::string parentName = GetParent() != nullptr ? GetParent()->GetName() : std::string();
  for (const auto& associated : associatedComponents_) {
    // As soon as one associated component names a location, all are filtered by the parent's name.
    // Without a parent that name is empty, so those without a location match.
    if (!hasAssociatedLocations_ || associated->GetAssociatedLocation() == parentName)
      list.push_back(associated.get());
  }
  return list;
}

void IComponent::SetBase(int code) {
  // Turns go only between 0 and a turned code: from 1 to 2 the call does nothing until ResetBase
  // has gone back to 0.
  if (code == base_ || (base_ != 0 && code != 0)) return;
  // Before the swaps, because the connectors turn by the height the component had until now.
  device_->SetBase(code, height_);
  std::swap(offsetW_, offsetH_);
  std::swap(drawWidth_, drawHeight_);
  std::swap(pixelWidth_, pixelHeight_);
  // The same exchange serves both ways: 480 by 90 becomes 90 by 480, and going back to 0 restores
  // it.
  std::swap(width_, height_);
  base_ = code;
  const model::CRect& r = Rect();
  SetRect(r.left, r.top, r.left + pixelWidth_, r.top + pixelHeight_);
  if (GetSpaceList() != nullptr) GetSpaceList()->SetBase(code);
  for (const auto& child : children_) child->SetBase(code);
}

IComponent* IComponent::ResetBase() {
  if (base_ != 0) {
    device_->ResetConnectors();
    SetBase(0);
  }
  return this;
}

int IComponent::GetArmType() const { return row_->GetArmType(); }
int IComponent::GetRackType() const { return row_->GetRackType(); }
float IComponent::GetPlacementAdjustment() const { return row_->GetPlacementAdjustment(); }
float IComponent::GetForwardExtension() const { return row_->GetForwardExtension(); }
float IComponent::GetWeightCapacity() const { return row_->GetWeightCapacity(); }
float IComponent::GetDynamicWeightCapacity() const { return row_->GetDynamicWeightCapacity(); }
float IComponent::GetPivotFront() const { return row_->GetPivotFront(); }
float IComponent::GetPivotBack() const { return row_->GetPivotBack(); }
float IComponent::GetPivotRight() const { return row_->GetPivotRight(); }
float IComponent::GetPivotLeft() const { return row_->GetPivotLeft(); }
float IComponent::GetPivotVertical() const { return row_->GetPivotVertical(); }
float IComponent::GetPivotStability() const { return row_->GetPivotStability(); }
float IComponent::GetCenterOfGravityW() const { return row_->GetCenterOfGravityW(); }
float IComponent::GetCenterOfGravityH() const { return row_->GetCenterOfGravityH(); }
float IComponent::GetCenterOfGravityD() const { return row_->GetCenterOfGravityD(); }
float IComponent::GetLeftClearance() const { return row_->GetLeftClearance(); }
float IComponent::GetRightClearance() const { return row_->GetRightClearance(); }
float IComponent::GetRearClearance() const { return row_->GetRearClearance(); }
float IComponent::GetFrontClearance() const { return row_->GetFrontClearance(); }

void IComponent::GetBoardComponents(std::vector<IComponent*>& out) const {
  // The descendants collected are held ones, so a count of 0 finds none.
  if (boardComponents_ == 0 || !IsA("BOARD_CONTAINER", false)) return;
  std::vector<IComponent*> all;
  CollectDescendants(all, -1, -1);
  for (IComponent* c : all) {
    if (c->IsA("BOARD_COMPONENT", false)) out.push_back(c);
  }
}

void IComponent::GetBoardContainers(std::vector<IComponent*>& out) const {
  if (!IsA("MOTHER_BOARD", false)) return;
  std::vector<IComponent*> all;
  CollectDescendants(all, -1, -1);
  for (IComponent* c : all) {
    if (c->IsA("BOARD_CONTAINER", false)) out.push_back(c);
  }
}

std::string IComponent::GetBayLabel(const CSpaceNode& node) const {
  const int n = LeadingNumber(node.GetLabel());
  std::vector<IComponent*> held;
  CollectDescendants(held, -1, -1);
  int bays = GetBays();
  if (held.empty()) {
    const CModelServices* services = GetServices();
    bays = services != nullptr ? services->GetRackBays() : 2;
  }
  // With three bays a space label starting with 20 gives "3" and one with 50 gives "2"; with four
  // bays 20 gives "3", and otherwise "1". A label without a leading digit counts as 0 and gets the
  // last answer of its line.
  if (bays == 3) return n >= 1 && n <= 16 ? "1" : (n >= 17 && n <= 48 ? "3" : "2");
  if (bays == 4) return n >= 1 && n <= 32 ? "3" : "4";
  return n >= 1 && n <= 32 ? "1" : "2";
}

// Takes ownership of the child, which must not be null or already held. An index past the end
// means the tail. The parent is not set here; AddMember does that afterwards.
void IComponent::InsertChildAt(std::size_t index, IComponent* child) {
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::unique_ptr<IComponent>(child));
  child->holder_ = this;
  ForgetWeight();
  CountBoardComponents(BoardComponentsOf(*child));
  child->NotePortNodesInHolders();
}

bool IComponent::ReleaseChild(const IComponent* child) {
  if (!HoldsChild(child)) return false;
  const auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return false;
  // Released before the erase, which would otherwise delete the child; the caller owns it now. The
  // port node marks of the holders stay set.
  it->release()->holder_ = nullptr;
  children_.erase(it);
  ForgetWeight();
  CountBoardComponents(-BoardComponentsOf(*child));
  return true;
}

void IComponent::ForgetWeight() {
  // A holder's weight can include what is below it, so the cached weight is dropped all the way
  // up.
  for (IComponent* c = this; c != nullptr; c = c->holder_) c->knownWeight_.reset();
}

void IComponent::CountBoardComponents(int delta) {
  if (delta == 0) return;
  // The number covers the child and what is below it, so this component and the holders above it
  // change by the same amount.
  for (IComponent* c = this; c != nullptr; c = c->holder_) {
    c->boardComponents_ += delta;
    if (c->device_ != nullptr) c->device_->SetHoldsBoards(c->boardComponents_ != 0);
  }
}

void IComponent::NotePortNode() {
  devicePortNode_ = true;
  NotePortNodesInHolders();
}

void IComponent::NotePortNodesInHolders() {
  if (!devicePortNode_ && !portNodesBelow_) return;
  // A holder already marked has every holder above it marked.
  for (IComponent* c = holder_; c != nullptr && !c->portNodesBelow_; c = c->holder_) c->portNodesBelow_ = true;
}

int IComponent::BoardComponentsOf(const IComponent& child) {
  // A board that holds two others counts as 3. The type names must give the same answer at release
  // as at insertion, or the counts above would drift.
  return child.boardComponents_ + (child.IsA("BOARD_COMPONENT", false) ? 1 : 0);
}

void IComponent::SetTypeNameHeads(std::initializer_list<std::string_view> heads) {
  // Replaces the names chosen in the base constructor, which had no heads; a derived constructor
  // calls this, as the group does.
  typeNames_ = &row_->GetComponentTypeNames(heads, identifierTypeName_);
}

int IComponent::GetHeightUnits() const {
  // Read from the row at the first call and kept; a stored 0 counts as known.
  if (!heightUnits_) heightUnits_ = row_->GetHeightUnits();
  return *heightUnits_;
}

float IComponent::HeightUnits() const { return static_cast<float>(GetHeightUnits()); }
