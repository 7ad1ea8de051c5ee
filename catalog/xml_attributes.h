// The XML attributes of one element as the catalog's handlers see them: UTF-8
// names and values, looked up by exact name or walked in document order. The
// loader adapts the parser's attribute list to it without copying; tests and
// callers that build elements by hand use CXmlAttributeList.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/paths.h"

class IXmlAttributes {
 public:
  virtual ~IXmlAttributes() = default;
  virtual size_t GetCount() const = 0;
  virtual std::string GetName(size_t index) const = 0;
  virtual std::string GetValueAt(size_t index) const = 0;
  /// The value of the attribute named exactly `name`; false (and `value`
  /// untouched) when the element has none.
  virtual bool Find(std::string_view name, std::string& value) const = 0;

  /// Calls `take(which, value)` for each attribute named exactly
  /// `names[which]` (the names distinct), in document order; the value lives
  /// during the call only, and attributes of other names are passed over
  /// unread. For readers of a fixed set of names: each name is matched as the
  /// parser gives it, and nothing is copied for the call.
  template <class Take>
  void VisitNamed(std::span<const std::string_view> names, Take&& take) const {
    VisitNamedWith(names, false, &CallTake<std::remove_reference_t<Take>>,
                   const_cast<void*>(static_cast<const void*>(&take)));
  }
  /// The same with the names compared ignoring ASCII case (the first of
  /// `names` that matches is taken).
  template <class Take>
  void VisitNamedIgnoringCase(std::span<const std::string_view> names, Take&& take) const {
    VisitNamedWith(names, true, &CallTake<std::remove_reference_t<Take>>,
                   const_cast<void*>(static_cast<const void*>(&take)));
  }

  /// VisitNamed with its callable as a function and its object.
  using TakeCall = void (*)(void* context, size_t which, std::string_view value);
  virtual void VisitNamedWith(std::span<const std::string_view> names, bool ignoreCase, TakeCall take,
                              void* context) const = 0;

  /// The value of `name`, empty when absent.
  std::string Get(std::string_view name) const {
    std::string value;
    Find(name, value);
    return value;
  }

 private:
  template <class Take>
  static void CallTake(void* context, size_t which, std::string_view value) {
    (*static_cast<Take*>(context))(which, value);
  }
};

class CXmlAttributeList : public IXmlAttributes {
 public:
  CXmlAttributeList() = default;
  CXmlAttributeList(std::initializer_list<std::pair<std::string, std::string>> list)
      : items_(list) {}
  void Add(std::string name, std::string value) {
    items_.emplace_back(std::move(name), std::move(value));
  }

  size_t GetCount() const override { return items_.size(); }
  std::string GetName(size_t index) const override { return items_.at(index).first; }
  std::string GetValueAt(size_t index) const override { return items_.at(index).second; }
  bool Find(std::string_view name, std::string& value) const override {
    for (const auto& [n, v] : items_) {
      if (n == name) {
        value = v;
        return true;
      }
    }
    return false;
  }
  void VisitNamedWith(std::span<const std::string_view> names, bool ignoreCase, TakeCall take,
                      void* context) const override {
    for (const auto& [n, v] : items_) {
      for (size_t which = 0; which < names.size(); ++which) {
        if (ignoreCase ? platform::EqualsIgnoreCase(n, names[which]) : n == names[which]) {
          take(context, which, v);
          break;
        }
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};
