#include "catalog/arena.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

namespace catalog {

namespace {

// Blocks double from a small first one, so that an arena of a table of ten
// rows wastes little and one of ten thousand rows takes a few dozen blocks.
constexpr size_t kFirstBlock = 512;
constexpr size_t kLargestBlock = 8 * 1024;

// The bytes from `at` to the next multiple of `align` (a power of two): a
// mask, as a division would cost more than the rest of an allocation.
size_t PadFor(const std::byte* at, size_t align) {
  return static_cast<size_t>(-reinterpret_cast<std::uintptr_t>(at)) & (align - 1);
}

}  // namespace

void* CArena::Allocate(size_t size, size_t align) {
  if (size == 0) size = 1;
  auto fits = [&] {
    const size_t pad = PadFor(next_, align);
    return next_ != nullptr && pad + size <= left_ ? pad : SIZE_MAX;
  };
  size_t pad = fits();
  if (pad == SIZE_MAX) {
    const size_t next = blockSize_ == 0 ? kFirstBlock : std::min(2 * blockSize_, kLargestBlock);
    // A request larger than a quarter block gets a block of its own, so that
    // the rest of the current block is not thrown away for it.
    const bool own = size + align > next / 4;
    const size_t blockSize = own ? size + align : next;
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize));
    if (!own || next_ == nullptr) {
      if (!own) blockSize_ = blockSize;
      next_ = blocks_.back().get();
      left_ = blockSize;
      pad = fits();
    } else {
      std::byte* room = blocks_.back().get();
      size_ += size;
      return room + PadFor(room, align);
    }
  }
  std::byte* result = next_ + pad;
  next_ = result + size;
  left_ -= pad + size;
  size_ += pad + size;
  return result;
}

std::string_view CArena::Copy(std::string_view text) {
  if (text.empty()) return {};
  char* copy = NewArray<char>(text.size());
  std::memcpy(copy, text.data(), text.size());
  return std::string_view(copy, text.size());
}

}  // namespace catalog
