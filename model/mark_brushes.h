// The colours with which an area marks its selected component: red for the
// mark, black for anything else.
#pragma once

#include <cstdint>

class CMarkBrushes {
 public:
  static constexpr int kSelection = 1;
  static constexpr std::uint32_t kRed = 0xFF0000;
  static constexpr std::uint32_t kBlack = 0x000000;

  /// Red (0x00RRGGBB) for kSelection, black for any other value.
  std::uint32_t GetBrush(int which) const { return which == kSelection ? kRed : kBlack; }
};
