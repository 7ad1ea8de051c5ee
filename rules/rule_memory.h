// The working memory of one rule run: the objects the program may see, the
// facts that say why it runs, registers holding the object in hand, and the
// lists in which built-ins leave their results for the next rule and for the
// owner of the run. Every list keeps insertion order, which selections and
// loops follow.
//
// The memory never creates or deletes configuration objects, catalog rows or
// connection records; it owns only its message items, until someone takes them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "rules/message_item.h"

class CConnectionInfo;
class CSimpleData;
class CTBase;

class CRuleMemory {
 public:
  CRuleMemory();
  virtual ~CRuleMemory();
  CRuleMemory(const CRuleMemory&) = delete;
  CRuleMemory& operator=(const CRuleMemory&) = delete;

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
  /// Removes `record`; nothing when absent.
  void RemoveConnectionRecord(const CConnectionInfo* record);
  const std::vector<CConnectionInfo*>& GetConnectionRecords() const { return records_; }
  void ClearConnectionRecords() { records_.clear(); }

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
  std::vector<std::string> facts_;
  std::unordered_set<std::string> executedRules_;
  std::vector<std::unique_ptr<CMessageItem>> messages_;
  std::vector<const CTBase*> compatible_;
  std::vector<CConnectionInfo*> records_;
  std::vector<CSimpleData*> optionItems_;
  CSimpleData* currentOptionItem_ = nullptr;
};
