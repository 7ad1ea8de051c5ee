/*
 * Gathers text in one growing buffer; growth moves the bytes, so earlier pointers and views into
 * it end there.
 */
#include "catalog/text_sink.h"

#include <algorithm>
#include <cstring>

void CTextSink::Append(std::string_view text) {
  if (!text.empty()) std::memcpy(Extend(text.size()), text.data(), text.size());
  size_ += text.size();
}

void CTextSink::Grow(size_t size) {
  // A full 64-byte buffer asked for 65 gets 128.
  const size_t capacity = std::max<size_t>({size, 2 * capacity_, 64});
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}
