// The memory the XML parser of one catalog load and the grammars it builds
// take: blocks handed out from large pieces owned here, given back to lists of
// their size and taken from there again, all of it released when this object
// goes. A load builds its grammars and reads a hundred files with one parser,
// and the parser allocates and frees tens of thousands of small blocks on the
// way; served from here they cost no heap call each and lie together.
// Everything made with this memory must go before it (the load's parser and
// grammar pool do); one load at a time uses it (no locking).
#pragma once

#include <xercesc/framework/MemoryManager.hpp>

#include <cstddef>
#include <cstdint>

class CParseMemory : public xercesc::MemoryManager {
 public:
  CParseMemory() = default;
  ~CParseMemory() override;
  CParseMemory(const CParseMemory&) = delete;
  CParseMemory& operator=(const CParseMemory&) = delete;

  /// The global memory: an exception may outlive the load.
  xercesc::MemoryManager* getExceptionMemoryManager() override;
  /// `size` bytes aligned as the heap aligns (16), for any size, zero too;
  /// never null (xercesc::OutOfMemoryException when the heap has no room).
  void* allocate(XMLSize_t size) override;
  /// Takes back a block this memory handed out; null is ignored.
  void deallocate(void* p) override;

  /// Bytes taken from the heap and not yet given back to it.
  size_t GetHeapBytes() const { return heapBytes_; }

 private:
  struct CFree {
    CFree* next;
  };
  // Small blocks are carved from pieces by 16-byte steps; larger ones are
  // heap blocks of a power of two kept for reuse; the largest go back to the
  // heap at once.
  static constexpr size_t kStep = 16;
  static constexpr size_t kSmallClasses = 64;  // up to 1 KB with the header
  static constexpr size_t kLargeClasses = 8;   // 2 KB .. 256 KB
  static constexpr size_t kClasses = 1 + kSmallClasses + kLargeClasses;
  static constexpr size_t kPieceSize = 64 * 1024;

  static size_t CapacityOf(size_t cls);
  void* AllocateSmall(size_t cls);
  void* AllocateLarge(size_t cls);
  void* AllocateHuge(size_t size);

  CFree* free_[kClasses] = {};
  std::byte* next_ = nullptr;  // the uncarved rest of the newest piece
  std::byte* end_ = nullptr;
  void* pieces_ = nullptr;  // every piece and kept large block, linked by their first word
  size_t heapBytes_ = 0;
};
