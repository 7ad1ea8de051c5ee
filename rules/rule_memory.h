// The working memory of one rule run: the objects the program may see, the
// facts that say why it runs, registers holding the object in hand, and the
// lists in which built-ins leave their results for the next rule and for the
// owner of the run. Every list keeps insertion order, which selections and
// loops follow.
//
// The memory never creates or deletes configuration objects, catalog rows or
// connection records; it owns only its message items, until someone takes them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/pointer_table.h"
#include "model/connection_key.h"
#include "rules/message_item.h"
#include "model/object_ref.h"

class CConnection;
class CConnectionInfo;
class CSimpleData;
class CTBase;
class CVisualObject;
class IComponent;

class CRuleMemory {
 public:
  CRuleMemory();
  virtual ~CRuleMemory();
  CRuleMemory(const CRuleMemory&) = delete;
  CRuleMemory& operator=(const CRuleMemory&) = delete;

  // ---- Objects: areas and components the program may see, each once --------

  /// Appends `object` unless it is already listed (or null).
  void AddObject(CVisualObject* object);
  /// Takes `object` out of the list; nothing when absent.
  void RemoveObject(const CVisualObject* object);
  const std::vector<CVisualObject*>& GetObjects() const;
  /// Appends every listed object that IsA `type` (children not searched).
  void CollectByType(std::string_view type, std::vector<CVisualObject*>& out) const;
  /// For each of `within` in turn, appends in list order and once each every
  /// listed object that IsA it and one of `types` (children not searched).
  void CollectByTypes(std::span<const std::string_view> types, std::span<const std::string_view> within,
                      std::vector<CVisualObject*>& out) const;
  /// The first object CollectByTypes would append, in its order, for which
  /// `pass` holds; null when none. Stops there: the rest is not read.
  CVisualObject* FindFirstByTypes(std::span<const std::string_view> types, std::span<const std::string_view> within,
                                  const std::function<bool(const CVisualObject&)>& pass) const;
  /// Appends every listed component of `type` whose status words meet both
  /// masks ((ext & extMask) and (int & intMask) non-zero).
  void CollectByTypeAndStatus(std::string_view type, std::vector<IComponent*>& out, int extMask,
                              int intMask) const;
  /// For every listed component of `type` that meets the masks, appends its
  /// descendants that meet them (not the component itself).
  void CollectDescendantsByTypeAndStatus(std::string_view type, std::vector<IComponent*>& out,
                                         int extMask, int intMask) const;
  /// The catalog height units of the listed components of `type` (every
  /// listed object that IsA it and "COMPONENT"), summed: what summing
  /// GetHeightUnits over CollectByTypes({type}, {"COMPONENT"}) gives.
  int SumHeightUnits(std::string_view type) const;
  /// The first listed component of `type`; null when none.
  IComponent* FindFirstComponentOfType(std::string_view type) const;
  /// For "RESULT" the RESULT object, else the first listed object of that
  /// type (areas included); null when none.
  CVisualObject* FindObject(std::string_view name) const;

  // ---- Registers (none owned; components held by reference, see CObjectRef)

  /// The object a "ForEach" pass stands on; null once it has been destroyed.
  void SetResult(CVisualObject* object) { result_ = CObjectRef(object); }
  CVisualObject* GetResult() const { return result_.Get(); }
  void SetSelected(IComponent* component);
  IComponent* GetSelected() const { return selected_.GetComponent(); }
  void SetCreatedComponent(IComponent* component);
  IComponent* GetCreatedComponent() const { return created_.GetComponent(); }
  /// The two components of a pair being connected.
  void SetFirstComponent(IComponent* component);
  void SetSecondComponent(IComponent* component);
  /// 1 the first, 2 the second; null for any other number or a destroyed one.
  IComponent* GetPairComponent(int which) const;

  // ---- New components: the ones an event is about, each once --------------
  // A program may destroy one ("Delete"); only the living are handed out.

  void AddNewComponent(IComponent* component);
  /// The first new component that still exists and IsA `type`; null when none.
  IComponent* FindNewComponent(std::string_view type) const;
  /// The new components that still exist, in order.
  std::vector<IComponent*> GetNewComponents() const { return newComponents_.Living(); }
  void ClearNewComponents() { newComponents_.Clear(); }

  // ---- Deleted components, each once --------------------------------------
  // Both components still to be deleted (the rule manager's removals) and
  // components "Delete" has destroyed; only the living are handed out.

  /// Appends `component` unless it is already listed.
  void AddDeleted(IComponent* component);
  /// The listed components that still exist, in order.
  std::vector<IComponent*> GetDeleted() const;
  /// The first listed component that still exists and IsA `type`; null when none.
  IComponent* FindDeletedOfType(std::string_view type) const;
  /// True when a component at `address` was listed, destroyed since or not:
  /// the identity test for lists that may hold destroyed components.
  bool WasDeleted(const IComponent* address) const;

  // ---- Sorted components, each once ---------------------------------------

  void AddSorted(IComponent* component);
  /// The sorted components that still exist, in order.
  std::vector<IComponent*> GetSorted() const;
  void ClearSorted() { sorted_.Clear(); }

  // ---- Facts: plain names, each at most once, compared exactly -------------

  /// Appends `name` unless it is already a fact.
  void AddFact(const std::string& name);
  bool HasFact(std::string_view name) const;
  /// Removes `name`; nothing when it is not a fact.
  void RemoveFact(std::string_view name);
  const std::vector<std::string>& GetFacts() const { return facts_; }

  // ---- Executed rules: rule numbers as decimal texts -----------------------

  void MarkRuleExecuted(const std::string& key);
  bool IsRuleExecuted(const std::string& key) const;

  // ---- Messages for the validation report ---------------------------------

  /// Appends `item`; the memory owns it until TakeMessages.
  void AddMessage(std::unique_ptr<CMessageItem> item);
  const std::vector<std::unique_ptr<CMessageItem>>& GetMessages() const { return messages_; }
  /// Hands every message item over to the caller, in order, and empties the list.
  std::vector<std::unique_ptr<CMessageItem>> TakeMessages();

  // ---- Compatible catalog rows --------------------------------------------

  /// Appends `row` (duplicates are kept: "AddCompatible" may meet a row twice).
  void AddCompatible(const CTBase* row);
  /// Removes the first occurrence of `row` and answers it; null when absent.
  const CTBase* TakeCompatible(const CTBase* row);
  const std::vector<const CTBase*>& GetCompatible() const { return compatible_; }

  // ---- Connection records (owned by the auto-connector), newest first ------

  /// Puts `record` at the head of the list.
  void AddConnectionRecord(CConnectionInfo* record);
  /// Puts `records` at the head of the list as one AddConnectionRecord each
  /// in turn would (the last one first), in one step.
  void AddConnectionRecords(const std::vector<CConnectionInfo*>& records);
  /// Removes `record`; nothing when absent.
  void RemoveConnectionRecord(const CConnectionInfo* record);
  /// Removes every record of `records` in one pass; the others keep their order.
  void RemoveConnectionRecords(const std::vector<const CConnectionInfo*>& records);
  const std::vector<CConnectionInfo*>& GetConnectionRecords() const { return records_; }
  void ClearConnectionRecords() { records_.clear(); }

  // ---- The connection key: the connection the conditions are about --------

  /// Refills the key from a record or a live connection (null clears it).
  void SetKeyFromInfo(const CConnectionInfo* record) { key_.SetFromInfo(record); }
  void SetKeyFromConnection(const CConnection* connection) { key_.SetFromConnection(connection); }
  /// Exchanges the key's two ends.
  void SwapKeyEnds() { key_.SwapEnds(); }
  SConnectionKey GetConnectionKey() const { return key_; }

  // ---- Option items (owned by the configuration) ---------------------------

  void AddOptionItem(CSimpleData* item);
  const std::vector<CSimpleData*>& GetOptionItems() const { return optionItems_; }
  /// The option item a "ForEach (SIMPLE_DATA)" pass stands on; null outside.
  void SetCurrentOptionItem(CSimpleData* item) { currentOptionItem_ = item; }
  CSimpleData* GetCurrentOptionItem() const { return currentOptionItem_; }
  /// For "RESULT", the current option item; null for any other name.
  CSimpleData* GetNamedValue(std::string_view name) const;

  /// Empties the objects, the new components, the deleted list, the executed
  /// rules, the connection records, the facts, the messages and the compatible
  /// rows, and clears the selected, first, second and created components. Keeps
  /// the connection key, the sorted list, the RESULT object and the option items.
  void Clear();

 private:
  // Components held by reference, in the order added, each at most once while
  // it lives.
  class CRefList {
   public:
    // Appends `component` unless a living entry holds it; nothing for null.
    void Add(IComponent* component);
    // The entries that still live, in order.
    std::vector<IComponent*> Living() const;
    // True when an entry was made from the component at `address`, destroyed
    // since or not (addresses compared only).
    bool WasAdded(const IComponent* address) const { return addresses_.contains(address); }
    const std::vector<CObjectRef>& Entries() const { return refs_; }
    void Clear();

   private:
    std::vector<CObjectRef> refs_;
    // The addresses of every entry: most adds are of components never added,
    // and these need no walk over the entries.
    std::unordered_set<const IComponent*> addresses_;
  };

  // Objects in the order of adding, each beside its number in that order.
  // A removal leaves a gap (null), closed before the run is read again:
  // placements take out one component after another, and closing each gap at
  // once moved the rest of the list every time. The numbers rise along the
  // run, gaps included, so a removal finds its entry by halving.
  struct SObjectRun {
    std::vector<CVisualObject*> objects;
    std::vector<std::uint64_t> orders;
    // Beside each object whether it IsA "COMPONENT": the scope of nearly
    // every selection. Read here, a list by type is not merged with the list
    // of every component (the parts and all they hold) on each asking.
    std::vector<std::uint8_t> components;
    // The whole list only: beside each object the bits of its type names
    // (every bit for an area), so that a new list by type reads the names of
    // only the objects that may have it. A thousand parts do not stay in the
    // cache from one such list to the next.
    std::vector<std::uint64_t> marks;
    std::uint64_t bit = 0;  // a list by type: the bit of its type
    std::size_t gaps = 0;
    // Once its height units were summed, a list by type keeps beside each
    // object what it adds (0 for an object that is no component) and the sum,
    // kept as objects come and go: a build sums them over every part left on
    // each of its passes. Summed with wrap-around, as the int sum would be.
    std::vector<int> units;
    std::uint32_t unitsSum = 0;
    bool unitsKept = false;
    // Where the last removal stood: a placement takes out a part and then
    // what it holds, numbered just before it, and the next part a little
    // further on, so the next search starts here instead of halving the run.
    std::size_t finger = 0;

    void Append(CVisualObject* object, std::uint64_t order, bool component);
    static constexpr std::size_t kAbsent = ~std::size_t{0};
    // Leaves a gap where `order` stands and answers its place; nothing, and
    // kAbsent, when it is not in the run.
    std::size_t Remove(std::uint64_t order);
    const std::vector<CVisualObject*>& Closed();
    // Closed first when its gaps are more than half of it: for the readers
    // that skip the gaps of a list they scan again and again.
    const SObjectRun& ClosedIfSparse() {
      if (gaps * 2 > objects.size()) Closed();
      return *this;
    }

   private:
    // The first place whose number is not below `order` (std::lower_bound's
    // answer), searched outwards from the finger.
    std::size_t Seek(std::uint64_t order) const;
  };
  struct SNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  // The listed objects that IsA `type`, in list order, without gaps.
  const SObjectRun& RunOfType(std::string_view type) const;
  // The same with the gaps left since it was last closed: enough to tell
  // whether an object of a closed run is listed.
  const SObjectRun& OpenRunOfType(std::string_view type) const;
  // The same, read with its gaps (SObjectRun::ClosedIfSparse).
  const SObjectRun& ScannedRunOfType(std::string_view type) const {
    return const_cast<SObjectRun&>(OpenRunOfType(type)).ClosedIfSparse();
  }
  const std::vector<CVisualObject*>& ObjectsOfType(std::string_view type) const { return RunOfType(type).objects; }

  SConnectionKey key_;
  mutable SObjectRun objects_;
  // The objects of each type asked for so far, kept as objects come and go:
  // the built-ins ask for the same few types again and again (targets, the
  // free components of a kind) while the list holds thousands of parts. An
  // object's type names never change.
  mutable std::unordered_map<std::string, SObjectRun, SNameHash, std::equal_to<>> byType_;
  // The same lists side by side with their type's bit and name, for the
  // changes that visit each of them.
  struct SKeptRun {
    std::uint64_t bit;
    std::string_view type;  // the key in byType_
    SObjectRun* run;        // the value in byType_
    bool everyComponent;    // the list of every component: the marks tell
  };
  mutable std::vector<SKeptRun> keptRuns_;
  // The listed objects and their numbers, for the each-once test.
  foundation::CPointerTable<std::uint64_t> orderOf_;
  std::uint64_t nextOrder_ = 0;
  CObjectRef result_;
  CObjectRef selected_;
  CObjectRef created_;
  CObjectRef first_;
  CObjectRef second_;
  CRefList newComponents_;
  CRefList deleted_;
  CRefList sorted_;
  std::vector<std::string> facts_;
  std::unordered_set<std::string> executedRules_;
  std::vector<std::unique_ptr<CMessageItem>> messages_;
  std::vector<const CTBase*> compatible_;
  std::vector<CConnectionInfo*> records_;
  std::vector<CSimpleData*> optionItems_;
  CSimpleData* currentOptionItem_ = nullptr;
};
