// A table keyed by object address, open-addressed in one array: a look-up
// reads a slot or a few beside it, and thousands of keys cost a few
// allocations in all rather than a hash node each. For the sets and maps of
// objects that walks and the rules' working memory ask on every step.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace foundation {

/// The value of a table that is a set.
struct SNoValue {};

template <class Value>
class CPointerTable {
 public:
  /// Adds `key` (not null) with `value`; false, and nothing changed, when
  /// the key is in the table already.
  bool Insert(const void* key, const Value& value) {
    if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
    SSlot& slot = slots_[SlotOf(key)];
    if (slot.key != nullptr) return false;
    slot.key = key;
    slot.value = value;
    ++used_;
    return true;
  }
  /// The value of `key`; null when it is not in the table.
  const Value* Find(const void* key) const {
    if (slots_.empty()) return nullptr;
    const SSlot& slot = slots_[SlotOf(key)];
    return slot.key != nullptr ? &slot.value : nullptr;
  }
  bool Contains(const void* key) const { return Find(key) != nullptr; }
  /// Takes `key` out; nothing when it is not in the table.
  void Erase(const void* key) {
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = SlotOf(key);
    if (slots_[hole].key == nullptr) return;
    // The entries after the hole move back into it unless that would put one
    // before its home: no search that passes the hole may end early.
    for (std::size_t next = (hole + 1) & mask; slots_[next].key != nullptr; next = (next + 1) & mask) {
      const std::size_t home = Home(slots_[next].key);
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = {};
    --used_;
  }
  void Clear() {
    slots_.clear();
    used_ = 0;
    shift_ = 64;
  }

 private:
  struct SSlot {
    const void* key = nullptr;
    [[no_unique_address]] Value value{};
  };

  std::size_t Home(const void* key) const {
    // The high bits of the address times the golden ratio: the addresses a
    // heap hands out differ mostly in their middle bits.
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * kGolden) >>
                                    shift_);
  }
  // The slot of `key`, or the free slot where its search ended.
  std::size_t SlotOf(const void* key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Home(key);
    while (slots_[at].key != nullptr && slots_[at].key != key) at = (at + 1) & mask;
    return at;
  }
  void Grow() {
    std::vector<SSlot> old = std::exchange(slots_, std::vector<SSlot>(slots_.empty() ? 64 : slots_.size() * 2));
    shift_ = 64 - std::countr_zero(slots_.size());
    for (const SSlot& slot : old)
      if (slot.key != nullptr) slots_[SlotOf(slot.key)] = slot;
  }

  std::vector<SSlot> slots_;  // a power of two in size, at most three quarters used
  std::size_t used_ = 0;
  int shift_ = 64;  // 64 less the bits of a slot number
};

}  // namespace foundation
