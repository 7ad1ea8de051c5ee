// The arena the values of a table share: every piece it hands out is aligned
// as asked and overlaps no other, across the change to a new block and for
// requests large enough to get a block of their own. Faults caught: padding
// worked out wrongly for an alignment (a misaligned or overlapping piece).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "catalog/arena.h"

namespace {

TEST(ArenaTest, PiecesAreAlignedAndApart) {
  struct CRequest {
    size_t size;
    size_t align;
  };
  // Odd sizes between aligned ones, past several blocks, with large requests.
  std::vector<CRequest> requests;
  for (int round = 0; round < 300; ++round) {
    requests.push_back({static_cast<size_t>(1 + round % 7), 1});
    requests.push_back({8, 8});
    requests.push_back({3, 2});
    requests.push_back({16, 16});
    requests.push_back({static_cast<size_t>(5 + round % 3), 4});
    if (round % 50 == 0) requests.push_back({3000, 8});
  }
  catalog::CArena arena;
  std::vector<std::pair<unsigned char*, size_t>> pieces;
  for (size_t i = 0; i < requests.size(); ++i) {
    const CRequest& r = requests[i];
    auto* piece = static_cast<unsigned char*>(arena.Allocate(r.size, r.align));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(piece) % r.align, 0u) << i;
    std::memset(piece, static_cast<int>(i % 251), r.size);
    pieces.emplace_back(piece, r.size);
  }
  // A piece written over by a later one no longer holds its own mark.
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t b = 0; b < pieces[i].second; ++b)
      ASSERT_EQ(pieces[i].first[b], static_cast<unsigned char>(i % 251)) << i;
  }
}

}  // namespace
