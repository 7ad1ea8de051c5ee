#include "catalog/parse_memory.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <bit>
#include <cstring>
#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

// Under the address sanitizer a block that is free, or the part of a block
// beyond the size asked for, stays poisoned: the parser's own use of memory is
// checked as it is on the heap.

namespace {

// Every block is preceded by one word that names its class; the payload then
// starts 16-aligned. Pieces and kept large blocks begin with the word that
// links them for the release; a huge block keeps its size there instead.
constexpr size_t kWord = sizeof(uint64_t);
constexpr uint64_t kHugeClass = 0;
constexpr size_t kFirstLargeShift = 11;  // 2 KB
constexpr size_t kLastLargeShift = 18;   // 256 KB

void SetHeader(std::byte* header, uint64_t cls) {
  ASAN_UNPOISON_MEMORY_REGION(header, kWord);
  std::memcpy(header, &cls, kWord);
}

uint64_t HeaderOf(const void* payload) {
  uint64_t cls = 0;
  std::memcpy(&cls, static_cast<const std::byte*>(payload) - kWord, kWord);
  return cls;
}

// The heap's own failure, in the words the parser expects.
std::byte* FromHeap(size_t size) {
  try {
    return static_cast<std::byte*>(::operator new(size));
  } catch (const std::bad_alloc&) {
    throw xercesc::OutOfMemoryException();
  }
}

}  // namespace

CParseMemory::~CParseMemory() {
  for (void* piece = pieces_; piece != nullptr;) {
    void* next = nullptr;
    ASAN_UNPOISON_MEMORY_REGION(piece, kWord);
    std::memcpy(&next, piece, sizeof next);
    ::operator delete(piece);
    piece = next;
  }
}

xercesc::MemoryManager* CParseMemory::getExceptionMemoryManager() {
  return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void* CParseMemory::allocate(XMLSize_t size) {
  size_t cls;
  if (size <= kSmallClasses * kStep - kWord) {
    cls = (size + kWord + kStep - 1) / kStep;
  } else if (size <= (size_t{1} << kLastLargeShift) - kWord) {
    cls = 1 + kSmallClasses + (std::bit_width(size + kWord - 1) - kFirstLargeShift);
  } else {
    return AllocateHuge(size);
  }
  void* block;
  if (CFree* head = free_[cls]) {
    free_[cls] = head->next;
    block = head;
  } else {
    block = cls <= kSmallClasses ? AllocateSmall(cls) : AllocateLarge(cls);
  }
  ASAN_UNPOISON_MEMORY_REGION(block, size);
  return block;
}

void CParseMemory::deallocate(void* p) {
  if (p == nullptr) return;
  const uint64_t cls = HeaderOf(p);
  if (cls == kHugeClass) {
    std::byte* block = static_cast<std::byte*>(p) - 2 * kWord;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    heapBytes_ -= size;
    ::operator delete(block);
    return;
  }
  ASAN_POISON_MEMORY_REGION(p, CapacityOf(cls));
  ASAN_UNPOISON_MEMORY_REGION(p, sizeof(CFree));
  auto* block = static_cast<CFree*>(p);
  block->next = free_[cls];
  free_[cls] = block;
}

size_t CParseMemory::CapacityOf(size_t cls) {
  return cls <= kSmallClasses ? cls * kStep - kWord
                              : (size_t{1} << (cls - 1 - kSmallClasses + kFirstLargeShift)) - kWord;
}

void* CParseMemory::AllocateSmall(size_t cls) {
  const size_t stride = cls * kStep;
  if (static_cast<size_t>(end_ - next_) < stride) {
    // Taken first: when the heap refuses, the old piece's rest stays uncarved
    // and on no list, so nothing is handed out twice afterwards.
    std::byte* piece = FromHeap(kPieceSize);
    // What is left of the old piece serves the class it fits.
    if (const size_t rest = static_cast<size_t>(end_ - next_) / kStep; rest > 0) {
      SetHeader(next_, rest);
      deallocate(next_ + kWord);
    }
    std::memcpy(piece, &pieces_, sizeof pieces_);
    pieces_ = piece;
    heapBytes_ += kPieceSize;
    next_ = piece + kWord;
    end_ = piece + kPieceSize;
    ASAN_POISON_MEMORY_REGION(next_, kPieceSize - kWord);
  }
  std::byte* header = next_;
  next_ += stride;
  SetHeader(header, cls);
  return header + kWord;
}

void* CParseMemory::AllocateLarge(size_t cls) {
  const size_t size = kWord + kWord + CapacityOf(cls);
  std::byte* block = FromHeap(size);
  std::memcpy(block, &pieces_, sizeof pieces_);
  pieces_ = block;
  heapBytes_ += size;
  ASAN_POISON_MEMORY_REGION(block + kWord, size - kWord);
  SetHeader(block + kWord, cls);
  return block + 2 * kWord;
}

void* CParseMemory::AllocateHuge(size_t size) {
  const size_t total = size + 2 * kWord;
  if (total < size) throw xercesc::OutOfMemoryException();
  std::byte* block = FromHeap(total);
  std::memcpy(block, &total, sizeof total);
  SetHeader(block + kWord, kHugeClass);
  heapBytes_ += total;
  return block + 2 * kWord;
}
