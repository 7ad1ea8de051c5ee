#include "rules/rule_memory.h"

#include <algorithm>

CRuleMemory::CRuleMemory() = default;
CRuleMemory::~CRuleMemory() = default;

void CRuleMemory::AddFact(const std::string& name) {
  if (!HasFact(name)) facts_.push_back(name);
}

bool CRuleMemory::HasFact(std::string_view name) const {
  return std::find(facts_.begin(), facts_.end(), name) != facts_.end();
}

void CRuleMemory::RemoveFact(std::string_view name) {
  const auto it = std::find(facts_.begin(), facts_.end(), name);
  if (it != facts_.end()) facts_.erase(it);
}

void CRuleMemory::MarkRuleExecuted(const std::string& key) { executedRules_.insert(key); }

bool CRuleMemory::IsRuleExecuted(const std::string& key) const {
  return executedRules_.contains(key);
}

void CRuleMemory::AddMessage(std::unique_ptr<CMessageItem> item) {
  if (item) messages_.push_back(std::move(item));
}

std::vector<std::unique_ptr<CMessageItem>> CRuleMemory::TakeMessages() {
  return std::exchange(messages_, {});
}

void CRuleMemory::AddCompatible(const CTBase* row) { compatible_.push_back(row); }

const CTBase* CRuleMemory::TakeCompatible(const CTBase* row) {
  const auto it = std::find(compatible_.begin(), compatible_.end(), row);
  if (it == compatible_.end()) return nullptr;
  compatible_.erase(it);
  return row;
}

void CRuleMemory::AddConnectionRecord(CConnectionInfo* record) {
  records_.insert(records_.begin(), record);
}

void CRuleMemory::RemoveConnectionRecord(const CConnectionInfo* record) {
  const auto it = std::find(records_.begin(), records_.end(), record);
  if (it != records_.end()) records_.erase(it);
}

void CRuleMemory::AddOptionItem(CSimpleData* item) { optionItems_.push_back(item); }

CSimpleData* CRuleMemory::GetNamedValue(std::string_view name) const {
  return name == "RESULT" ? currentOptionItem_ : nullptr;
}

void CRuleMemory::Clear() {
  executedRules_.clear();
  records_.clear();
  facts_.clear();
  messages_.clear();
  compatible_.clear();
}
