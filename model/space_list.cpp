#include "model/space_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "catalog/tempty_space.h"
#include "foundation/status_codes.h"
#include "model/icomponent.h"
#include "model/model_services.h"
#include "model/units.h"

namespace {

// What a height run may fall short of the component by: catalog heights are
// rounded to tenths of a millimetre, rack units are not.
constexpr float kHeightTolerance = 0.2f;

// What the free height may fall short of a run's by: the run adds float
// capacities one by one, the tally adds them in double.
constexpr double kRoomMargin = 0.5;

// The picture of a reserved space, from the document's cache.
constexpr const char* kReservedPicture = "Reserved.bmp";

// A row of a position-label table: its label and the labels (as numbers) of
// the depth items a component must hold to be at that position.
struct STableRow {
  const char* label;
  int count;
  std::array<int, 20> cells;
};

constexpr STableRow kTable8[] = {
    {"1", 8, {4, 5, 12, 13, 20, 21, 28, 29}},
    {"1", 8, {5, 6, 13, 14, 21, 22, 29, 30}},
    {"2", 8, {36, 37, 44, 45, 52, 53, 60, 61}},
    {"2", 8, {37, 38, 45, 46, 53, 54, 61, 62}},
    {"3", 8, {19, 20, 27, 28, 35, 36, 43, 44}},
    {"3", 8, {3, 4, 11, 12, 19, 20, 27, 28}},
    {"4", 8, {35, 36, 43, 44, 51, 52, 59, 60}},
    {"", -1, {}},
};

constexpr STableRow kTable16[] = {
    {"1", 16, {3, 4, 5, 6, 11, 12, 13, 14, 19, 20, 21, 22, 27, 28, 29, 30}},
    {"1", 16, {5, 6, 7, 8, 13, 14, 15, 16, 21, 22, 23, 24, 29, 30, 31, 32}},
    {"2", 16, {35, 36, 37, 38, 43, 44, 45, 46, 51, 52, 53, 54, 59, 60, 61, 62}},
    {"2", 16, {37, 38, 39, 40, 45, 46, 47, 48, 53, 54, 55, 56, 61, 62, 63, 64}},
    {"3", 16, {17, 18, 19, 20, 25, 26, 27, 28, 33, 34, 35, 36, 41, 42, 43, 44}},
    {"3", 16, {1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20, 25, 26, 27, 28}},
    {"4", 16, {33, 34, 35, 36, 41, 42, 43, 44, 49, 50, 51, 52, 57, 58, 59, 60}},
    {"", -1, {}},
};

constexpr bool CountsFit(const STableRow* table, std::size_t rows, int count) {
  for (std::size_t i = 0; i + 1 < rows; ++i) {
    if (table[i].count != count) return false;
  }
  return table[rows - 1].count == -1;
}
static_assert(CountsFit(kTable8, std::size(kTable8), 8), "every row of the 8-cell table has 8 cells and one end row");
static_assert(CountsFit(kTable16, std::size(kTable16), 16), "every row of the 16-cell table has 16 cells and one end row");

// A node kind's extent in a run: where its lowest node starts, how far the
// nodes reach, and their capacities added up.
struct SExtent {
  float start = 0.0f;
  float span = 0.0f;
  float sum = 0.0f;
};

SExtent ExtentOf(const std::vector<CSpaceNode*>& run, int kind) {
  const CSpaceNode* lowest = nullptr;
  const CSpaceNode* highest = nullptr;
  SExtent extent;
  for (const CSpaceNode* node : run) {
    if (node->GetKind() != kind) continue;
    if (lowest == nullptr || node->GetPosition() < lowest->GetPosition()) lowest = node;
    if (highest == nullptr || node->GetPosition() > highest->GetPosition()) highest = node;
    extent.sum += node->GetCapacity();
  }
  if (lowest != nullptr) {
    extent.start = lowest->GetPosition() - lowest->GetCapacity();
    extent.span = std::fabs(extent.start - highest->GetPosition());
  }
  return extent;
}

}  // namespace

CSpaceList::CSpaceList(IComponent* owner) : owner_(owner) { origin_.boxes = &spaces_; }
CSpaceList::~CSpaceList() = default;

void CSpaceList::Build(const CTEmptySpace& row) {
  base_ = row.GetBase();
  // Summed in double: 40 float additions of 44.45 fall short of 1778 and
  // would hide the fortieth unit from a placement at its EIA position.
  double sum = 0.0;
  spaces_.reserve(row.GetHeightOptions().size());
  for (const auto& option : row.GetHeightOptions()) {
    auto box = std::make_unique<CSpaceHeightBox>(*option);
    box->SetBase(base_);
    sum += box->GetCapacity();
    box->SetPosition(static_cast<float>(sum));
    box->TrackFreeRoom(&room_);
    box->FollowOrigin(&origin_);
    spaces_.push_back(std::move(box));
  }
}

std::vector<CSpaceHeightBox*> CSpaceList::Candidates(const IComponent& component, CNameList& names, float low,
                                                     float high, bool range) const {
  std::vector<CSpaceHeightBox*> candidates;
  candidates.reserve(spaces_.size());
  const float height = component.GetHeight();
  if (std::find(names.begin(), names.end(), kEiaLimit) != names.end()) {
    names.clear();
    const long target = static_cast<long>(component.GetEiaDPos());
    float remaining = height;
    for (std::size_t i = 0; i < spaces_.size(); ++i) {
      if (static_cast<long>(std::floor(spaces_[i]->GetPosition())) != target) continue;
      candidates.push_back(spaces_[i].get());
      while (remaining > model::kRackUnitMm && i + 1 < spaces_.size()) {
        candidates.push_back(spaces_[++i].get());
        remaining -= model::kRackUnitMm;
      }
    }
  } else if (range) {
    const float lowMm = low * model::kRackUnitMm;
    const float highMm = high * model::kRackUnitMm;
    const float limit = component.GetEiaLPos();
    for (const auto& box : spaces_) {
      if (box->GetPosition() >= lowMm && lowMm >= limit && highMm + height >= box->GetPosition() && height >= 0.0f)
        candidates.push_back(box.get());
    }
  } else {
    for (const auto& box : spaces_) candidates.push_back(box.get());
  }
  return candidates;
}

bool CSpaceList::MayHold(float height) const {
  return room_.unlimited > 0 || room_.height + kRoomMargin >= static_cast<double>(height) - kHeightTolerance;
}

int CSpaceList::Place(IComponent* component, const CNameList& names, float low, float high, bool range) {
  // A full container is tried again and again while a build fills the
  // containers after it: it refuses at once, and so does one whose free
  // units are too few for the component.
  if (component == nullptr || !HasFreeSpace()) return status::kDoesNotFit;
  const float height = component->GetHeight();
  if (!MayHold(height)) return status::kDoesNotFit;
  // A copy: the EIA limit empties it, and a retry must see what the caller asked.
  CNameList restricted = names;
  const float adjust = owner_ != nullptr && owner_->IsA("EIASPACE", false) ? component->GetPlacementAdjustment() : 0.0f;
  std::vector<CSpaceNode*> run;
  float need = height;
  bool found = false;
  for (CSpaceHeightBox* box : Candidates(*component, restricted, low, high, range)) {
    // Without a free depth item a box cannot take any part of the component.
    if (box->IsAvailable() && box->HasFreeItem() && box->Allocate(*component, adjust, run, restricted)) {
      run.push_back(box);
      need -= box->GetCapacity();
      if (need <= kHeightTolerance || box->GetCapacity() == CSpaceNode::kUnlimited) {
        found = true;
        break;
      }
    } else {
      need = height;
      run.clear();
    }
  }
  if (!found) return status::kDoesNotFit;
  for (CSpaceNode* node : run) {
    if (node->GetKind() == CSpaceNode::kDepthItem) node->AddOccupant(component);
  }
  ApplyPlacement(*component, run, adjust);
  const model::CRect r = owner_ != nullptr ? owner_->GetRect() : model::CRect{};
  component->MoveTo(r.left, r.bottom);
  return status::kPlaced;
}

void CSpaceList::ApplyPlacement(IComponent& component, const std::vector<CSpaceNode*>& run, float adjust) const {
  const SExtent heights = ExtentOf(run, CSpaceNode::kHeightBox);
  const SExtent widths = ExtentOf(run, CSpaceNode::kWidthBox);
  const SExtent depths = ExtentOf(run, CSpaceNode::kDepthItem);
  component.SetOffsetH(heights.start);
  component.SetPositionH(heights.start);
  component.SetOffsetW(widths.start + (widths.span - component.GetWidth()) / 2.0f);
  component.SetPositionW(widths.start);
  component.SetOffsetD(depths.start + adjust);
  component.SetPositionD(depths.start + adjust);
  // The columns' extent, not their capacities added up: a component several
  // boxes high lists its columns once per box.
  component.SetDrawWidth(model::Px(widths.span));
  component.SetDrawHeight(model::Px(heights.sum));
}

void CSpaceList::Release(const IComponent* component) {
  for (const auto& box : spaces_) box->Release(component);
}

void CSpaceList::SetBase(int code) {
  if (code == base_ || (base_ != 0 && code != 0)) return;
  base_ = code;
  for (const auto& box : spaces_) {
    const float capacity = box->GetCapacity();
    const float position = box->GetPosition();
    box->SetBase(code);
    for (const auto& width : box->GetChildren()) {
      const float widthCapacity = width->GetCapacity();
      const float widthPosition = width->GetPosition();
      width->SetCapacity(capacity);
      width->SetPosition(position);
      width->SetBase(code);
      box->SetCapacity(widthCapacity);
      box->SetPosition(widthPosition);
    }
  }
}

void CSpaceList::Layout(int x, int y) {
  // Laid out for a corner at (0, 0) when a position or capacity changed, once
  // a rectangle is read; otherwise only the corner moves (a rack stood in the
  // suite moves the spaces of everything it holds).
  if (origin_.stale) origin_.pending = true;
  origin_.x = x;
  origin_.y = y;
  origin_.laidOut = true;
}

CSpaceNode* CSpaceList::SpaceFromPoint(int x, int y) const {
  for (const auto& box : spaces_) {
    if (box->Contains(x, y)) return box->NodeAt(x, y);
  }
  return nullptr;
}

void CSpaceList::CollectHolders(const IComponent* component, std::vector<CSpaceNode*>& out) const {
  for (const auto& box : spaces_) box->CollectHolders(component, out);
}

void CSpaceList::CollectSpacesAt(int x, int y, std::vector<CSpaceNode*>& out) const {
  CSpaceNode* node = SpaceFromPoint(x, y);
  if (node == nullptr) return;
  out.push_back(node);
  const CNameList& names = node->GetAcceptedNames();
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    int combined = 0;
    for (const auto& box : spaces_) combined |= box->CollectFreeByName(*name, out);
    if (combined != 0) break;
  }
}

void CSpaceList::ReserveAt(int x, int y) {
  std::vector<CSpaceNode*> nodes;
  CollectSpacesAt(x, y, nodes);
  for (CSpaceNode* node : nodes) {
    node->Reserve();
    reserved_.push_back(node);
  }
}

void CSpaceList::FreeAt(int x, int y) {
  std::vector<CSpaceNode*> nodes;
  CollectSpacesAt(x, y, nodes);
  for (CSpaceNode* node : nodes) {
    node->Unreserve();
    reserved_.erase(std::remove(reserved_.begin(), reserved_.end(), node), reserved_.end());
  }
}

CSpaceNode* CSpaceList::FindByName(std::string_view name) const {
  for (const auto& box : spaces_) {
    if (CSpaceNode* found = box->FindByName(name)) return found;
  }
  return nullptr;
}

bool CSpaceList::ReserveByName(std::string_view name) {
  CSpaceNode* node = FindByName(name);
  if (node == nullptr) return false;
  node->Reserve();
  reserved_.push_back(node);
  return true;
}

void CSpaceList::CopyReservations(const CSpaceList& source) {
  for (const CSpaceNode* theirs : source.reserved_) {
    if (CSpaceNode* mine = FindByName(theirs->GetName())) {
      mine->SetAvailable(false);
      reserved_.push_back(mine);
    }
  }
}

void CSpaceList::DrawReserved(foundation::IDrawContext& dc, int x, int y, int zoom) const {
  if (reserved_.empty()) return;
  // The document's cache reads the picture once; it does not change while
  // the program runs.
  const CModelServices* services = owner_ != nullptr ? owner_->GetServices() : nullptr;
  const CDib* picture = services != nullptr ? services->LoadBitmapFile(kReservedPicture) : nullptr;
  for (const CSpaceNode* node : reserved_) node->DrawReserved(dc, x, y, zoom, picture);
}

const std::vector<CSpaceNode*>& CSpaceList::CollectRows() {
  rows_.clear();
  const CSpaceNode* lastFree = nullptr;
  for (const auto& box : spaces_) {
    for (const auto& width : box->GetChildren()) {
      for (const auto& depth : width->GetChildren()) {
        if (lastFree != nullptr && depth->GetRect().top == lastFree->GetRect().top) rows_.push_back(box.get());
        if (depth->IsAvailable()) lastFree = depth.get();
      }
    }
  }
  return rows_;
}

std::string CSpaceList::GetPositionLabel(const IComponent* component) const {
  std::vector<CSpaceNode*> holders;
  CollectHolders(component, holders);
  return holders.empty() ? std::string() : holders.front()->GetLabel();
}

std::string CSpaceList::GetPositionRange(const IComponent* component) const {
  std::vector<CSpaceNode*> holders;
  CollectHolders(component, holders);
  if (holders.empty()) return {};
  const std::string& first = holders.front()->GetLabel();
  const std::string& last = holders.back()->GetLabel();
  if (first != last) return first + "-" + last;
  if (holders.size() == 1) {
    for (const std::string& name : holders.front()->GetAcceptedNames()) {
      if (name.find("_L") != std::string::npos) return first + "\\Side L";
      if (name.find("_R") != std::string::npos) return first + "\\Side R";
    }
  }
  return first;
}

std::string CSpaceList::GetTablePositionLabel(const IComponent* component) const {
  std::vector<CSpaceNode*> holders;
  CollectHolders(component, holders);
  const int n = static_cast<int>(holders.size());
  const STableRow* table = n == 8 ? kTable8 : (n == 16 ? kTable16 : nullptr);
  if (table == nullptr) return {};
  std::vector<int> numbers;
  for (const CSpaceNode* holder : holders) numbers.push_back(std::atoi(holder->GetLabel().c_str()));
  for (const STableRow* row = table; row->count != -1; ++row) {
    if (row->count != n) continue;
    const bool all = std::all_of(row->cells.begin(), row->cells.begin() + n, [&numbers](int cell) {
      return std::find(numbers.begin(), numbers.end(), cell) != numbers.end();
    });
    if (all) return row->label;
  }
  return {};
}
