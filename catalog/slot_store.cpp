#include "catalog/slot_store.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace catalog {

CSlotStore::CSpare::~CSpare() { Clear(); }

void CSlotStore::CSpare::Clear() {
  delete[] refs_;
  delete[] texts_;
  refs_ = nullptr;
  texts_ = nullptr;
  refCapacity_ = textCapacity_ = 0;
}

CSlotStore::~CSlotStore() { Release(); }

CSlotStore::CRef CSlotStore::RefAt(uint32_t i) const {
  if (!narrow_) return refs_[i];
  const CNarrowRef n = reinterpret_cast<const CNarrowRef*>(refs_)[i];
  return CRef{n.offset, n.length == CNarrowRef::kEmpty ? CRef::kEmpty : n.length};
}

void CSlotStore::Release(CSpare* spare) {
  if (inArena_) {
    // The arena's buffers are not ours to free or to give.
  } else if (spare != nullptr && spare->refs_ == nullptr && spare->texts_ == nullptr) {
    spare->refs_ = refs_;
    spare->refCapacity_ = refCapacity_;
    spare->texts_ = texts_;
    spare->textCapacity_ = textCapacity_;
  } else {
    delete[] refs_;
    delete[] texts_;
  }
  refs_ = nullptr;
  texts_ = nullptr;
}

void CSlotStore::GrowRefs(uint32_t count) {
  if (inArena_) BackToHeap();
  if (count > refCapacity_) {
    const uint32_t capacity = std::max(count, 2 * refCapacity_);
    CRef* refs = new CRef[capacity];
    std::copy(refs_, refs_ + refCount_, refs);
    delete[] refs_;
    refs_ = refs;
    refCapacity_ = capacity;
  }
  std::fill(refs_ + refCount_, refs_ + count, CRef{});
  refCount_ = count;
}

void CSlotStore::GrowTexts(uint32_t size) {
  if (inArena_) BackToHeap();
  if (size <= textCapacity_) return;
  const uint32_t capacity = std::max(size, 2 * textCapacity_);
  char* texts = new char[capacity];
  if (textSize_ != 0) std::memcpy(texts, texts_, textSize_);
  delete[] texts_;
  texts_ = texts;
  textCapacity_ = capacity;
}

void CSlotStore::BackToHeap() {
  CRef* refs = new CRef[std::max<uint32_t>(refCount_, 1)];
  for (uint32_t i = 0; i < refCount_; ++i) refs[i] = RefAt(i);
  narrow_ = false;
  char* texts = new char[std::max<uint32_t>(textSize_, 1)];
  if (textSize_ != 0) std::memcpy(texts, texts_, textSize_);
  refs_ = refs;
  texts_ = texts;
  refCapacity_ = std::max<uint32_t>(refCount_, 1);
  textCapacity_ = std::max<uint32_t>(textSize_, 1);
  inArena_ = false;
}

void CSlotStore::Reserve(int slots, size_t textBytes, CSpare* spare) {
  if (inArena_ || slots <= 0) return;
  if (spare != nullptr && refs_ == nullptr && texts_ == nullptr) {
    // Empty as they come: every place below the count is made empty here,
    // and no text is read beyond the size.
    refs_ = std::exchange(spare->refs_, nullptr);
    refCapacity_ = std::exchange(spare->refCapacity_, 0);
    texts_ = std::exchange(spare->texts_, nullptr);
    textCapacity_ = std::exchange(spare->textCapacity_, 0);
  }
  // The places are made empty at once: rows store their values slot after
  // slot, and each store then finds its place ready.
  if (static_cast<uint32_t>(slots) > refCount_) GrowRefs(static_cast<uint32_t>(slots));
  GrowTexts(static_cast<uint32_t>(textBytes));
}

void CSlotStore::SetAny(int slot, std::string_view text) {
  // A text taken from this store would move when the buffer grows.
  if (!text.empty() && texts_ != nullptr && text.data() >= texts_ && text.data() < texts_ + textSize_) {
    const std::string copy(text);
    SetAny(slot, copy);
    return;
  }
  const auto index = static_cast<uint32_t>(slot);
  const auto size = static_cast<uint32_t>(text.size());
  if (index / kSlotsPerBlock + 1 > blocks_) blocks_ = index / kSlotsPerBlock + 1;
  if (inArena_) BackToHeap();  // stores work on the heap; only in-place writes could stay
  if (index >= refCount_) GrowRefs(index + 1);
  CRef& ref = refs_[index];
  if (ref.length == CRef::kEmpty || ref.length < size) {
    if (textSize_ + size > textCapacity_) GrowTexts(textSize_ + size);
    refs_[index].offset = textSize_;
    textSize_ += size;
  }
  if (size != 0) std::memcpy(texts_ + refs_[index].offset, text.data(), size);
  refs_[index].length = size;
}

std::optional<std::string_view> CSlotStore::Get(int slot) const {
  if (slot < 0 || static_cast<uint32_t>(slot) >= refCount_) return std::nullopt;
  const CRef ref = RefAt(static_cast<uint32_t>(slot));
  if (ref.length == CRef::kEmpty) return std::nullopt;
  return std::string_view(texts_ + ref.offset, ref.length);
}

void CSlotStore::MoveTo(CArena& arena, CSpare* spare) {
  if (narrow_) BackToHeap();
  // Slots past the last one in use are not kept; texts replaced since are
  // left behind.
  uint32_t used = refCount_;
  while (used > 0 && refs_[used - 1].length == CRef::kEmpty) --used;
  uint32_t size = 0;
  for (uint32_t i = 0; i < used; ++i)
    if (refs_[i].length != CRef::kEmpty) size += refs_[i].length;
  const bool narrow = size < CNarrowRef::kEmpty;
  void* refs = nullptr;
  if (used != 0) refs = narrow ? static_cast<void*>(arena.NewArray<CNarrowRef>(used)) : arena.NewArray<CRef>(used);
  char* texts = size != 0 ? arena.NewArray<char>(size) : nullptr;
  // Texts of consecutive slots mostly lie one after the other already (a row
  // stores its fields in the order of their slots): each such run is copied
  // at once.
  uint32_t offset = 0;
  uint32_t runFrom = 0;  // where the run not copied yet starts, here and there
  uint32_t runTo = 0;
  uint32_t runLength = 0;
  for (uint32_t i = 0; i < used; ++i) {
    CRef ref = refs_[i];
    if (ref.length != CRef::kEmpty) {
      if (ref.offset != runFrom + runLength) {
        if (runLength != 0) std::memcpy(texts + runTo, texts_ + runFrom, runLength);
        runFrom = ref.offset;
        runTo = offset;
        runLength = 0;
      }
      runLength += ref.length;
      ref.offset = offset;
      offset += ref.length;
    }
    if (narrow) {
      static_cast<CNarrowRef*>(refs)[i] =
          CNarrowRef{static_cast<uint16_t>(ref.offset),
                     ref.length == CRef::kEmpty ? CNarrowRef::kEmpty : static_cast<uint16_t>(ref.length)};
    } else {
      static_cast<CRef*>(refs)[i] = ref;
    }
  }
  if (runLength != 0) std::memcpy(texts + runTo, texts_ + runFrom, runLength);
  Release(spare);
  refs_ = static_cast<CRef*>(refs);
  texts_ = texts;
  refCount_ = refCapacity_ = used;
  textSize_ = textCapacity_ = size;
  inArena_ = true;
  narrow_ = narrow;
}

}  // namespace catalog
