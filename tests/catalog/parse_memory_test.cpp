// The memory a catalog load's parser and grammars take: every block is aligned
// as the heap aligns, holds what was written to it while any number of other
// blocks come and go, and a given-back block serves a later request of its
// size instead of new heap; the largest blocks go back to the heap at once,
// and a request too large to exist fails in the parser's own words. Faults
// caught: a block handed out twice (a free list that loses or repeats an
// entry), a block too small for its request at a class boundary, a block
// given back to the list of another size, freed room never taken again.
#include <gtest/gtest.h>

#include <xercesc/util/OutOfMemoryException.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "catalog/parse_memory.h"

namespace {

struct CBlock {
  unsigned char* bytes = nullptr;
  size_t size = 0;
  unsigned char mark = 0;
};

CBlock Take(CParseMemory& memory, size_t size, unsigned char mark) {
  CBlock block{static_cast<unsigned char*>(memory.allocate(size)), size, mark};
  std::memset(block.bytes, mark, size);
  return block;
}

// True when the block still holds only its mark.
bool Holds(const CBlock& block) {
  for (size_t i = 0; i < block.size; ++i)
    if (block.bytes[i] != block.mark) return false;
  return true;
}

// Sizes on both sides of every class boundary: the 16-byte steps, the change
// to kept large blocks, the powers of two and the blocks given back at once.
std::vector<size_t> BoundarySizes() {
  std::vector<size_t> sizes = {0, 1, 7, 8, 9, 23, 24, 25, 100, 1015, 1016, 1017, 1024, 1500};
  for (size_t power = 2048; power <= 512 * 1024; power *= 2)
    for (size_t size : {power - 9, power - 8, power - 7, power + 1}) sizes.push_back(size);
  return sizes;
}

TEST(ParseMemoryTest, BlocksOfEverySizeAreAlignedAndApart) {
  CParseMemory memory;
  std::vector<CBlock> blocks;
  const std::vector<size_t> sizes = BoundarySizes();
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      blocks.push_back(Take(memory, sizes[i], static_cast<unsigned char>(blocks.size() % 251 + 1)));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back().bytes) % 16, 0u) << sizes[i];
    }
  }
  for (size_t i = 0; i < blocks.size(); ++i) EXPECT_TRUE(Holds(blocks[i])) << blocks[i].size;
  for (const CBlock& block : blocks) memory.deallocate(block.bytes);
  memory.deallocate(nullptr);
}

TEST(ParseMemoryTest, BlocksStayTheirOwnWhileOthersComeAndGo) {
  CParseMemory memory;
  const std::vector<size_t> sizes = BoundarySizes();
  std::vector<CBlock> held;
  uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  for (int step = 0; step < 8000; ++step) {
    if (held.empty() || next() % 3 != 0) {
      // Mostly small blocks, as the parser asks, with the other classes between.
      const size_t size = next() % 4 != 0 ? next() % 300 : sizes[next() % sizes.size()];
      held.push_back(Take(memory, size, static_cast<unsigned char>(step % 251 + 1)));
    } else {
      const size_t at = next() % held.size();
      ASSERT_TRUE(Holds(held[at])) << "step " << step << ", size " << held[at].size;
      memory.deallocate(held[at].bytes);
      held[at] = held.back();
      held.pop_back();
    }
  }
  for (const CBlock& block : held) {
    ASSERT_TRUE(Holds(block)) << block.size;
    memory.deallocate(block.bytes);
  }
}

TEST(ParseMemoryTest, GivenBackBlocksServeLaterRequests) {
  struct CCase {
    const char* label;
    size_t size;
    size_t count;
  };
  const CCase cases[] = {
      {"small", 40, 5000},
      {"one step below the large blocks", 1016, 300},
      {"large", 3000, 40},
      {"largest kept", 256 * 1024 - 8, 3},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.label);
    CParseMemory memory;
    std::vector<void*> blocks;
    for (size_t i = 0; i < c.count; ++i) blocks.push_back(memory.allocate(c.size));
    const size_t used = memory.GetHeapBytes();
    EXPECT_GE(used, c.size * c.count);
    for (int round = 0; round < 3; ++round) {
      for (void* block : blocks) memory.deallocate(block);
      blocks.clear();
      for (size_t i = 0; i < c.count; ++i) blocks.push_back(memory.allocate(c.size));
      EXPECT_EQ(memory.GetHeapBytes(), used) << "round " << round;
    }
    for (void* block : blocks) memory.deallocate(block);
  }
}

TEST(ParseMemoryTest, HugeBlocksGoBackToTheHeapAtOnce) {
  CParseMemory memory;
  void* small = memory.allocate(64);
  const size_t before = memory.GetHeapBytes();
  void* huge = memory.allocate(1024 * 1024);
  std::memset(huge, 7, 1024 * 1024);
  EXPECT_GE(memory.GetHeapBytes(), before + 1024 * 1024);
  memory.deallocate(huge);
  EXPECT_EQ(memory.GetHeapBytes(), before);
  memory.deallocate(small);
}

TEST(ParseMemoryTest, ARequestTooLargeToExistFailsAsTheParserExpects) {
  CParseMemory memory;
  EXPECT_THROW(memory.allocate(std::numeric_limits<size_t>::max()), xercesc::OutOfMemoryException);
  EXPECT_THROW(memory.allocate(std::numeric_limits<size_t>::max() - 8), xercesc::OutOfMemoryException);
  // Still usable afterwards.
  void* block = memory.allocate(32);
  std::memset(block, 1, 32);
  memory.deallocate(block);
}

}  // namespace
