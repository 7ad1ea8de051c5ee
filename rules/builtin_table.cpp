/*
 * Turns a built-in's code into the function that runs it, by array index instead of a search. The
 * rows of kHandlers are checked against the vocabulary in kBuiltins and then spread over
 * kSlotTable, all at compile time, so a wrong row stops the build. At run time the two lookups go
 * through Slot and return the pointer of their own kind, which is null where nothing fits. The
 * table is constant, so lookups share no changing state and need no set-up call.
 */
#include "rules/builtin_table.h"

#include <array>
#include <cstddef>

#include "rules/builtins.h"

namespace rules {
namespace {

// At most one of the two pointers is set, the one that `role` names. An empty slot has neither,
// and this is how a lookup comes to answer null.
struct Handler {
  TokenCode code;
  BuiltinRole role;  // kept beside the functions: the checks below cannot compare those
  ConditionFunction condition;
  ActionFunction action;
};

// The parameter type already refuses a function that returns void. The role stored here covers the
// other mistake, a code listed under the wrong kind, which HandlersAreSound finds.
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
    Condition(kBiPreference, &builtins::Preference),
    Condition(kBiAskUser, &builtins::AskUser),
    Condition(kBiCurrentCountry, &builtins::CurrentCountry),
    Condition(kBiCurrentSolution, &builtins::CurrentSolution),
    Condition(kBiRackAutoConnect, &builtins::RackAutoConnect),
    Condition(kBiAddBy, &builtins::AddBy),
    Condition(kBiComponentSelected, &builtins::ComponentSelected),
    Condition(kBiSlotContainer, &builtins::SlotContainer),
    Condition(kBiCurrentContainer, &builtins::CurrentContainer),
    Condition(kBiComponentAdded, &builtins::ComponentAdded),
    Condition(kBiNotPlaced, &builtins::NotPlaced),
    Condition(kBiNotPlacedComponentAdded, &builtins::NotPlacedComponentAdded),
    Condition(kBiComponentToDelete, &builtins::ComponentToDelete),
    Condition(kBiIsImported, &builtins::IsImported),
    Condition(kBiCountUsUsed, &builtins::CountUsUsed),
    Condition(kBiFindGroup, &builtins::FindGroup),
    // search_conditions.cpp
    Condition(kBiFind, &builtins::Find),
    Condition(kBiFindIn, &builtins::FindIn),
    Condition(kBiFindInSelected, &builtins::FindInSelected),
    Condition(kBiCheckStability, &builtins::CheckStability),
    // chain_conditions.cpp
    Condition(kBiFindInChain, &builtins::FindInChain),
    Condition(kBiFindCompConnected, &builtins::FindCompConnected),
    Condition(kBiFindChainsConnected, &builtins::FindChainsConnected),
    Condition(kBiFindLevel, &builtins::FindLevel),
    Condition(kBiFindLoop, &builtins::FindLoop),
    Condition(kBiFindConDevice, &builtins::FindConDevice),
    // connection_conditions.cpp
    Condition(kBiFindConnection, &builtins::FindConnection),
    Condition(kBiFindMatch, &builtins::FindMatch),
    Condition(kBiComp1, &builtins::Comp1),
    Condition(kBiComp2, &builtins::Comp2),
    Condition(kBiComp1Conn, &builtins::Comp1Conn),
    Condition(kBiComp2Conn, &builtins::Comp2Conn),
    Condition(kBiCableConn1, &builtins::CableConn1),
    Condition(kBiCableConn2, &builtins::CableConn2),
    Condition(kBiFindCable, &builtins::FindCable),
    Condition(kBiNumCables, &builtins::NumCables),
    Condition(kBiFindCablesPerGroupUsed, &builtins::FindCablesPerGroupUsed),
    // connection_actions.cpp
    Action(kBiConnect, &builtins::Connect),
    Action(kBiConnectItSelf, &builtins::ConnectItSelf),
    Action(kBiConnectRedundant, &builtins::ConnectRedundant),
    Action(kBiConnectRack, &builtins::ConnectRack),
    Action(kBiDeleteConnection, &builtins::DeleteConnection),
    // memory_actions.cpp
    Action(kBiDeleteRule, &builtins::DeleteRule),
    Action(kBiAddToMemory, &builtins::AddToMemory),
    Action(kBiCreateComponentShell, &builtins::CreateComponentShell),
    Action(kBiExtract, &builtins::Extract),
    Action(kBiSortBy, &builtins::SortBy),
    Action(kBiSortByDensity, &builtins::SortByDensity),
    Action(kBiAddCompatible, &builtins::AddCompatible),
    Action(kBiDeleteIncompatible, &builtins::DeleteIncompatible),
    Action(kBiDeleteMatch, &builtins::DeleteMatch),
    // placement_actions.cpp
    Action(kBiPlace, &builtins::Place),
    Action(kBiPlaceAll, &builtins::PlaceAll),
    Action(kBiPlaceRotate, &builtins::PlaceRotate),
    Action(kBiPlaceAllAlt, &builtins::PlaceAllAlt),
    Action(kBiPlaceAllRotate, &builtins::PlaceAllRotate),
    Action(kBiSendToFloor, &builtins::SendToFloor),
    Action(kBiAddShelf, &builtins::AddShelf),
    Action(kBiAddGroup, &builtins::AddGroup),
    Action(kBiAddToGroup, &builtins::AddToGroup),
    Action(kBiRemoveContainer, &builtins::RemoveContainer),
    // deletion_actions.cpp
    Action(kBiDelete, &builtins::Delete),
    Action(kBiDeleteComponentInto, &builtins::DeleteComponentInto),
    Action(kBiDeleteComponentsOfFamily, &builtins::DeleteComponentsOfFamily),
    Action(kBiDeleteAutoAdded, &builtins::DeleteAutoAdded),
    Action(kBiSetNames, &builtins::SetNames),
    Action(kBiShowError, &builtins::ShowError),
    Action(kBiAddMessage, &builtins::AddMessage),
    Action(kBiValidateRack, &builtins::ValidateRack),
};

// Built-in codes are the class bit and a number up to 0x51: the number indexes
// the table directly.
constexpr std::size_t kSlots = (kBuiltins.back().code & 0xFFFF) + 1;

// A linear search, used here only during compilation. An unknown code gives kNone, which no row
// made by Condition or Action carries, so such a row fails the check.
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
    // Comparing with later rows only covers each pair once. Without this test a repeated code
    // would pass unnoticed, as MakeSlots would let the later row overwrite the earlier.
    for (std::size_t j = i + 1; j < std::size(kHandlers); ++j)
      if (kHandlers[j].code == h.code) return false;
  }
  return true;
}
// The check runs from the rows to the vocabulary, not back: a built-in in kBuiltins without a row
// passes, and its slot stays empty.
static_assert(HandlersAreSound(),
              "every row is one condition or one action of that role, and each code appears once");

constexpr std::array<Handler, kSlots> MakeSlots() {
  std::array<Handler, kSlots> slots{};
  // Writes kNone out instead of relying on the value-initialized role, which is whatever
  // enumerator has the value zero.
  for (Handler& slot : slots) slot = {0, BuiltinRole::kNone, nullptr, nullptr};
  // kSlots comes from the last entry of kBuiltins, so that entry must have the highest number:
  // 0x51 gives 82 slots, 0 to 81. A row with a higher number would index past the array, which is
  // an error in constant evaluation and stops the build.
  for (const Handler& h : kHandlers) slots[h.code & 0xFFFF] = h;
  return slots;
}
constexpr std::array<Handler, kSlots> kSlotTable = MakeSlots();

const Handler* Slot(TokenCode code) {
  // The top four bits must be exactly the built-in class, so keywords, operators and other tokens
  // are turned away before their number is used as an index.
  if ((code & 0xF0000000u) != kBuiltinClass) return nullptr;
  // Keeps 28 bits, more than the 16 used to fill the table, so a stray high bit is not lost:
  // number 0x10005 fails the range check below instead of being taken for slot 5.
  const std::size_t index = code & 0x0FFFFFFFu;
  return index < kSlots ? &kSlotTable[index] : nullptr;
}

}  // namespace

// Null arises in two ways: the code has no slot, or its slot holds an action or nothing. Callers
// have to test the result before calling it.
ConditionFunction FindCondition(TokenCode code) {
  const Handler* h = Slot(code);
  return h != nullptr ? h->condition : nullptr;
}

// Reads the same slot as FindCondition but only its action pointer, so a condition's code gives
// null here and a function is never handed out under the wrong signature.
ActionFunction FindAction(TokenCode code) {
  const Handler* h = Slot(code);
  return h != nullptr ? h->action : nullptr;
}

}  // namespace rules
