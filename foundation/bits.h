// A view of the 32 bits of a caller's word (the Print dialog's report
// selection), which rejects bit numbers outside 0 to 31 instead of shifting out
// of range.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

template <class Word = std::uint32_t>
class BITS {
  // The selection is stored as 32 bits in the registry; a wider word would
  // accept bits that cannot be kept.
  static_assert(std::is_unsigned_v<Word> && std::numeric_limits<Word>::digits == 32,
                "BITS is a view of an unsigned 32-bit word");

 public:
  enum ERR : int { kRange = -2, kNoMemory = -3 };
  static constexpr int kBitCount = 32;

  /// A view of `*word`, which must outlive the view.
  explicit BITS(Word* word) : word_(word) {}

  /// Set or clear one bit (0 … 31); any other bit throws kRange and leaves the
  /// word unchanged.
  BITS& Set(int bit) {
    *word_ |= Mask(bit);
    return *this;
  }
  BITS& Clear(int bit) {
    *word_ &= static_cast<Word>(~Mask(bit));
    return *this;
  }
  /// 1 when the bit is set, else 0; a bit outside 0 … 31 throws kRange.
  int Test(int bit) const { return (*word_ & Mask(bit)) != 0 ? 1 : 0; }

 private:
  static Word Mask(int bit) {
    if (bit < 0 || bit >= kBitCount) throw kRange;
    return static_cast<Word>(Word{1} << bit);
  }

  Word* word_;
};
