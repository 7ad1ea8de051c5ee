// A run of items held in an arena: the lists of the catalog's rows and
// structured values, read many times and added to only while a catalog
// loads. The items grow inside the arena (the room they leave behind stays
// with it); items that are not trivially copyable are moved to their new room.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "catalog/arena.h"

namespace catalog {

template <class T>
class CItems {
 public:
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t i) const { return data_[i]; }
  /// The item at `i`; std::out_of_range beyond the end.
  const T& at(size_t i) const {
    if (i >= size_) throw std::out_of_range("CItems::at");
    return data_[i];
  }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }
  T& Mutable(size_t i) { return data_[i]; }

  /// Room for one more item at the end, where the caller constructs it: room
  /// for `first` items the first time, then twice as many as there were.
  void* AppendRoom(CArena& arena, size_t first) {
    if (size_ == capacity_) Grow(arena, capacity_ == 0 ? std::max<size_t>(first, 1) : 2 * size_t{capacity_});
    return &data_[size_++];
  }
  /// Appends a copy of `item` (trivially copyable items).
  void Push(CArena& arena, const T& item, size_t first) { new (AppendRoom(arena, first)) T(item); }
  /// Makes room for `count` more items at once.
  void Reserve(CArena& arena, size_t count) {
    if (size_ + count > capacity_) Grow(arena, std::max(size_ + count, 2 * size_t{capacity_}));
  }

 private:
  void Grow(CArena& arena, size_t capacity) {
    T* data = static_cast<T*>(arena.Allocate(sizeof(T) * capacity, alignof(T)));
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (size_ != 0) std::memcpy(static_cast<void*>(data), data_, sizeof(T) * size_);
    } else {
      for (uint32_t i = 0; i < size_; ++i) {
        new (&data[i]) T(std::move(data_[i]));
        data_[i].~T();
      }
    }
    data_ = data;
    capacity_ = static_cast<uint32_t>(capacity);
  }

  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace catalog
