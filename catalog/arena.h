// Memory that the values of one table share: handed out from large blocks and
// given back all at once when the table goes. A catalog holds tens of
// thousands of small values that live exactly as long as their table, so one
// allocation per value would cost a heap header and a call each.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace catalog {

class CArena {
 public:
  CArena() = default;
  CArena(const CArena&) = delete;
  CArena& operator=(const CArena&) = delete;

  /// `size` bytes aligned to `align` (a power of two), valid until the arena
  /// goes; never null (a failed allocation throws std::bad_alloc).
  void* Allocate(size_t size, size_t align);
  /// A T made in the arena. Its destructor runs only when its owner calls it.
  template <class T, class... Args>
  T* New(Args&&... args) {
    return new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }
  /// An uninitialised array of `count` T (trivial types only).
  template <class T>
  T* NewArray(size_t count) {
    return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
  }
  /// A copy of `text` kept in the arena; empty text needs no room.
  std::string_view Copy(std::string_view text);
  /// The bytes handed out so far (blocks not yet used up count as used).
  size_t GetSize() const { return size_; }

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
  size_t blockSize_ = 0;  // of the last block that was not a request's own
  size_t size_ = 0;
};

/// Hands a standard container's nodes out of an arena: they cost no heap block
/// each and lie together. Given-back room stays with the arena until it goes,
/// so it suits containers that mostly grow and go with their arena.
template <class T>
class CArenaAllocator {
 public:
  using value_type = T;
  explicit CArenaAllocator(CArena& arena) : arena_(&arena) {}
  template <class U>
  CArenaAllocator(const CArenaAllocator<U>& other) : arena_(other.arena_) {}  // NOLINT: rebinding
  /// Room for `count` T; never null (std::bad_alloc on failure).
  T* allocate(size_t count) { return static_cast<T*>(arena_->Allocate(sizeof(T) * count, alignof(T))); }
  void deallocate(T*, size_t) {}
  template <class U>
  bool operator==(const CArenaAllocator<U>& other) const { return arena_ == other.arena_; }

 private:
  template <class U>
  friend class CArenaAllocator;
  CArena* arena_;
};

}  // namespace catalog
