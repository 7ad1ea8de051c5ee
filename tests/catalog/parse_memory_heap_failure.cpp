// The load's parse memory when the heap refuses a new piece: the failure comes
// in the parser's words, and the memory stays sound for the files the load
// reads after it (no block handed out twice). And a catalog file opened when
// the heap refuses what reading it needs: its descriptor is closed. A binary
// of its own, as it replaces the global operator new to make one request fail
// on demand.
#include <gtest/gtest.h>

#include <xercesc/util/OutOfMemoryException.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "catalog/parse_memory.h"
#include "catalog/sax_file_reader.h"
#include "catalog/xml_attributes.h"
#include "tests/support/test_support.h"

namespace {

// The size of the next heap request to refuse; 0 refuses none.
std::atomic<std::size_t> gRefusedSize{0};
// Or the next request of at least this size and below gRefusedBelow.
std::atomic<std::size_t> gRefusedFrom{0};
std::atomic<std::size_t> gRefusedBelow{0};

void* Take(std::size_t size) {
  std::size_t refused = size;
  if (size != 0 && gRefusedSize.compare_exchange_strong(refused, 0)) throw std::bad_alloc();
  std::size_t below = gRefusedBelow.load();
  if (size >= gRefusedFrom.load() && size < below && gRefusedBelow.compare_exchange_strong(below, 0))
    throw std::bad_alloc();
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

void* TakeNoThrow(std::size_t size) noexcept {
  try {
    return Take(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TakeNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TakeNoThrow(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(ParseMemoryHeapFailureTest, ARefusedPieceLeavesNoBlockHandedOutTwice) {
  // The largest small blocks fill a piece but for less than one of them; the
  // next one needs a new piece, which the heap refuses.
  constexpr std::size_t kLargestSmall = 1016;
  constexpr std::size_t kPiece = 64 * 1024;
  CParseMemory memory;
  std::vector<std::pair<std::byte*, std::size_t>> blocks;
  // Nothing is written to the blocks: a block handed out twice is seen by
  // its place alone, before a write to it could spoil a list of free ones.
  const auto take = [&](std::size_t size) {
    blocks.emplace_back(static_cast<std::byte*>(memory.allocate(size)), size);
  };
  take(kLargestSmall);
  const std::size_t onePiece = memory.GetHeapBytes();
  while (memory.GetHeapBytes() == onePiece) take(kLargestSmall);
  // The last block took a second piece; it is filled as the first was.
  const std::size_t perPiece = blocks.size() - 1;
  for (std::size_t i = 1; i < perPiece; ++i) take(kLargestSmall);
  const std::size_t twoPieces = memory.GetHeapBytes();
  gRefusedSize = kPiece;
  EXPECT_THROW(memory.allocate(kLargestSmall), xercesc::OutOfMemoryException);
  ASSERT_EQ(gRefusedSize.load(), 0u) << "no piece was asked for";
  EXPECT_EQ(memory.GetHeapBytes(), twoPieces);
  // The load goes on: blocks of every class, some of them from the room left
  // at the end of each piece.
  for (int round = 0; round < 4; ++round)
    for (std::size_t size = 1; size < kLargestSmall; size += 16) take(size);
  std::vector<std::pair<std::byte*, std::size_t>> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i)
    ASSERT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first) << "blocks " << i - 1 << " and " << i;
  for (const auto& [block, size] : blocks) memory.deallocate(block);
}

class CNoEvents : public ISaxFileHandler {
 public:
  void OnStartElement(std::string_view, const IXmlAttributes&) override {}
  void OnParserMessage(int, const std::string&, long, long) override {}
  void OnRefused(Stop, const std::string&) override {}
  bool IsAborted() const override { return false; }
};

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

// The file's stream reads a small file whole on opening: the first request
// of the file's size and one byte more, once the file is open.
TEST(CatalogFileHeapFailureTest, AFileWhoseStreamCannotBeMadeIsClosed) {
  testsupport::TempDir dir;
  const std::string path = dir.dir() + "Table.xml";
  const std::string xml = "<TABLE name=\"T\"/>";
  std::ofstream(path) << xml << std::string(3000 - xml.size(), ' ');
  CNoEvents events;
  // Once as usual, so that the parser's own first-time set-up is done.
  ParseCatalogFile(path, dir.dir(), CatalogFileKind::kTable, events, nullptr);
  const size_t before = OpenDescriptors();
  gRefusedFrom = 3001;
  gRefusedBelow = 3002;
  const CSaxFileResult result = ParseCatalogFile(path, dir.dir(), CatalogFileKind::kTable, events, nullptr);
  ASSERT_EQ(gRefusedBelow.load(), 0u) << "nothing of that size was asked for";
  EXPECT_EQ(result.outcome, CSaxFileResult::kXmlException);
  EXPECT_EQ(result.message, "out of memory");
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
