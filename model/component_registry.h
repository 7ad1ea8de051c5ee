// The process-wide registry of placed components by run-time identifier: the
// key of RUNTIME_ID in files, of connection ends and of the explorer items.
// Every operation takes the registry's one lock, so components may be made
// and destroyed on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class IComponent;

/// Gives the component the lowest identifier from 0 up that no live component
/// holds, through IComponent::SetRuntimeId. True (an identifier is always free).
bool RegisterComponentRuntimeId(IComponent* component);

/// Removes `id` when it is registered to `component`: true then, else false
/// and nothing changes (an unknown id is not added).
bool UnregisterComponentRuntimeId(IComponent* component, int id);

class ComponentRegistry {
 public:
  /// The live component registered under `id`; null when none.
  static IComponent* Find(int id);
  /// The number of the registration `id` stands for now; 0 when none. Every
  /// registration gets a number never used before in the process, so that a
  /// holder of (id, number) tells its component from a new one that took the
  /// freed id, possibly at the same address.
  static std::uint64_t SerialOf(int id);
  /// The component registered under `id` as registration `serial`; null when
  /// that registration has ended.
  static IComponent* Find(int id, std::uint64_t serial);
  /// The number of registered components.
  static std::size_t Size();
  /// The registered identifiers in ascending order.
  static std::vector<int> Ids();

 private:
  friend class IComponent;
  // IComponent::SetRuntimeId: maps `id` to `component`, first unregistering the
  // component's old id `previous` (-1 for none). A different component that
  // held `id` is given the lowest free id instead, so no two live components
  // share one.
  static void Assign(IComponent* component, int previous, int id);
};
