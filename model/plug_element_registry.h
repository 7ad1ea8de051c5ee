// The process-wide registry of placed cables and adapters by run-time
// identifier. The explorer enumerates it; the file readers resolve
// "MAIN_CABLE" through it. Every operation takes the registry's lock.
#pragma once

#include <cstddef>
#include <vector>

class IPlugElement;

/// Gives the cable the lowest identifier from 0 up that no live cable holds
/// (its old one is given back). True (an identifier is always free); false
/// only for null.
bool RegisterPlugElementRuntimeId(IPlugElement* cable);

/// Removes `id` when it is registered to `cable`: true then, else false and
/// nothing changes (an unknown id is not added).
bool UnregisterPlugElementRuntimeId(IPlugElement* cable, int id);

class PlugElementRegistry {
 public:
  /// The live cable registered under `id`; null when none.
  static IPlugElement* Find(int id);
  /// The number of registered cables.
  static std::size_t Size();
  /// The registered identifiers in ascending order.
  static std::vector<int> Ids();

 private:
  friend class IPlugElement;
  // IPlugElement::SetRuntimeId: maps `id` to `cable`, giving back `previous`;
  // a different cable that held `id` is moved to the lowest free id.
  static void Assign(IPlugElement* cable, int previous, int id);
};
