#include "rules/builtin_table.h"

#include <array>
#include <cstddef>

#include "rules/builtins.h"

namespace rules {
namespace {

struct Handler {
  TokenCode code;
  BuiltinRole role;  // kept beside the functions: the checks below cannot compare those
  ConditionFunction condition;
  ActionFunction action;
};

constexpr Handler Condition(TokenCode code, ConditionFunction f) {
  return {code, BuiltinRole::kCondition, f, nullptr};
}
constexpr Handler Action(TokenCode code, ActionFunction f) {
  return {code, BuiltinRole::kAction, nullptr, f};
}

// One row per implemented built-in, in the order of the files of builtins.h.
constexpr Handler kHandlers[] = {
    // context_conditions.cpp
    Condition(kBiCanExecuteRule, &builtins::CanExecuteRule),
    Condition(kBiMode, &builtins::Mode),
    // memory_actions.cpp
    Action(kBiDeleteRule, &builtins::DeleteRule),
    // deletion_actions.cpp
    Action(kBiAddMessage, &builtins::AddMessage),
};

// Built-in codes are the class bit and a number up to 0x51: the number indexes
// the table directly.
constexpr std::size_t kSlots = (kBuiltins.back().code & 0xFFFF) + 1;

constexpr BuiltinRole RoleOf(TokenCode code) {
  for (const auto& entry : kBuiltins)
    if (entry.code == code) return entry.role;
  return BuiltinRole::kNone;
}

// Each row implements a built-in of its own role, once.
consteval bool HandlersAreSound() {
  for (std::size_t i = 0; i < std::size(kHandlers); ++i) {
    const Handler& h = kHandlers[i];
    if (h.role != RoleOf(h.code)) return false;
    for (std::size_t j = i + 1; j < std::size(kHandlers); ++j)
      if (kHandlers[j].code == h.code) return false;
  }
  return true;
}
static_assert(HandlersAreSound(),
              "every row is one condition or one action of that role, and each code appears once");

constexpr std::array<Handler, kSlots> MakeSlots() {
  std::array<Handler, kSlots> slots{};
  for (Handler& slot : slots) slot = {0, BuiltinRole::kNone, nullptr, nullptr};
  for (const Handler& h : kHandlers) slots[h.code & 0xFFFF] = h;
  return slots;
}
constexpr std::array<Handler, kSlots> kSlotTable = MakeSlots();

const Handler* Slot(TokenCode code) {
  if ((code & 0xF0000000u) != kBuiltinClass) return nullptr;
  const std::size_t index = code & 0x0FFFFFFFu;
  return index < kSlots ? &kSlotTable[index] : nullptr;
}

}  // namespace

ConditionFunction FindCondition(TokenCode code) {
  const Handler* h = Slot(code);
  return h != nullptr ? h->condition : nullptr;
}

ActionFunction FindAction(TokenCode code) {
  const Handler* h = Slot(code);
  return h != nullptr ? h->action : nullptr;
}

}  // namespace rules
