// The simple values of one row: for each value slot of its table, the place
// of the slot's text in one buffer of the row. While the row is read the
// buffers grow on the heap; once it is complete they move, exactly sized,
// into its table's arena, so that a row holds no heap block for its values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "catalog/arena.h"

namespace catalog {

class CSlotStore {
  struct CRef {
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    uint32_t offset = 0;
    uint32_t length = kEmpty;
  };

 public:
  /// Slots are counted in blocks of this many; slot n is in block n / 20.
  static constexpr int kSlotsPerBlock = 20;

  /// Heap buffers a store gave up once its row was complete, kept for the
  /// next row of the same table to start with: rows read one after another
  /// then share two heap blocks instead of taking two each. It serves one
  /// table's read.
  class CSpare {
   public:
    CSpare() = default;
    ~CSpare();
    CSpare(const CSpare&) = delete;
    CSpare& operator=(const CSpare&) = delete;
    /// Frees what it holds.
    void Clear();

   private:
    friend class CSlotStore;
    CRef* refs_ = nullptr;
    char* texts_ = nullptr;
    uint32_t refCapacity_ = 0;
    uint32_t textCapacity_ = 0;
  };

  CSlotStore() = default;
  ~CSlotStore();
  CSlotStore(const CSlotStore&) = delete;
  CSlotStore& operator=(const CSlotStore&) = delete;

  /// Makes room on the heap for `slots` slots and `textBytes` of text; a
  /// store that has no buffers yet first takes those `spare` holds, if any.
  void Reserve(int slots, size_t textBytes, CSpare* spare = nullptr);
  /// Stores a copy of `text` in `slot` (not negative), replacing what was there.
  void Set(int slot, std::string_view text) {
    // The store of nearly every value while a row is read: a slot Reserve
    // made empty and room left in the text buffer, which then does not move,
    // so even a text taken from it stays valid.
    const auto index = static_cast<uint32_t>(slot);
    const auto size = static_cast<uint32_t>(text.size());
    if (index < refCount_ && !inArena_ && refs_[index].length == CRef::kEmpty && size <= textCapacity_ - textSize_) {
      if (index / kSlotsPerBlock + 1 > blocks_) blocks_ = index / kSlotsPerBlock + 1;
      refs_[index] = CRef{textSize_, size};
      if (size != 0) std::memcpy(texts_ + textSize_, text.data(), size);
      textSize_ += size;
      return;
    }
    SetAny(slot, text);
  }
  /// The text of a slot; nothing when the slot is empty or beyond the row.
  /// The view lives until the next store.
  std::optional<std::string_view> Get(int slot) const;
  /// The blocks the stores so far reach into.
  int GetBlockCount() const { return blocks_; }
  /// Moves the texts still in use into `arena`, exactly sized; later stores
  /// work as before (they bring the values back to the heap when they must
  /// grow). The store must go before the arena. The heap buffers given up go
  /// to `spare` when it holds none, and are freed otherwise.
  void MoveTo(CArena& arena, CSpare* spare = nullptr);

 private:
  // In the arena a row's texts nearly always take less than 64 KB, so the
  // places are kept in half the room there.
  struct CNarrowRef {
    static constexpr uint16_t kEmpty = 0xFFFFu;
    uint16_t offset;
    uint16_t length;
  };
  void SetAny(int slot, std::string_view text);
  CRef RefAt(uint32_t i) const;
  // Frees the heap buffers, or gives them to `spare` when it holds none.
  void Release(CSpare* spare = nullptr);
  void GrowRefs(uint32_t count);
  void GrowTexts(uint32_t size);
  void BackToHeap();

  CRef* refs_ = nullptr;  // or CNarrowRef* when narrow_
  char* texts_ = nullptr;
  uint32_t refCount_ = 0;
  uint32_t refCapacity_ = 0;
  uint32_t textSize_ = 0;
  uint32_t textCapacity_ = 0;
  uint32_t blocks_ = 0;
  bool inArena_ = false;  // the buffers are the arena's, not freed here
  bool narrow_ = false;   // refs_ holds CNarrowRef (only in the arena)
};

}  // namespace catalog
