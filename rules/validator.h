// The validator: checks a configuration with the solution's two validation
// programs and shows what they report in the Validation Report window.
// "Validation.txt" checks the whole configuration; "RackValidation.txt"
// checks the racks of the suite one at a time (for the action "ValidateRack").
// The programs report by leaving message items (a kind and a text, made by
// "AddMessage") in the working memory; the validator collects them.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/rule_engines.h"
#include "rules/message_item.h"

class CConfiguration;
class CRuleInterpreter;
class CRuleProgram;
class IRuleDialogs;
class IValidationReport;

class CValidator : public IValidator {
 public:
  /// Reads and compiles both programs below the application directory and
  /// the current solution's path (a file that cannot be read leaves its
  /// program holding its error text), and makes the hidden report window
  /// through `dialogs` (may be null: no window, reports go nowhere).
  CValidator(CConfiguration& configuration, IRuleDialogs* dialogs);
  ~CValidator() override;
  CValidator(const CValidator&) = delete;
  CValidator& operator=(const CValidator&) = delete;

  CConfiguration& GetConfiguration() const { return configuration_; }
  const CRuleProgram& GetValidationProgram() const { return *validation_; }
  const CRuleProgram& GetRackValidationProgram() const { return *rackValidation_; }

  /// Runs "Validation.txt" over every component of the suite and the floor
  /// (each after its descendants) and the suite's appended objects, and
  /// appends the message items it produced, in order. The run's result.
  int Validate(std::vector<std::unique_ptr<CMessageItem>>& out);
  /// Runs "RackValidation.txt" once for every object of the suite, each time
  /// on a cleared working memory with the object, its descendants and the
  /// facts (and "AUTO_CONNECT" with the cabling choices while Auto Connect
  /// runs); the message items are appended. The last run's result, 0 for an
  /// empty suite.
  int ValidateRacks(const std::vector<std::string>& facts,
                    std::vector<std::unique_ptr<CMessageItem>>& out) override;
  /// Validates into a fresh list and shows its messages in the report window,
  /// which keeps its own copies. The validation's result.
  int ShowValidationReport() override;

  /// The items with only the first of each part number kept, in order: the
  /// loose option items the validation program sees.
  template <class Item, class PartNumberOf>
  static std::vector<Item*> FirstOfEachPartNumber(std::span<Item* const> items, PartNumberOf partNumberOf);

 private:
  // Adds the object's descendants, then the object (each once).
  static void AddObjectWithDescendants(CVisualObject& object, CRuleInterpreter& in);

  std::unique_ptr<IValidationReport> report_;
  std::unique_ptr<CRuleProgram> validation_;
  std::unique_ptr<CRuleProgram> rackValidation_;
  CConfiguration& configuration_;
};

template <class Item, class PartNumberOf>
std::vector<Item*> CValidator::FirstOfEachPartNumber(std::span<Item* const> items, PartNumberOf partNumberOf) {
  std::vector<Item*> kept;
  std::vector<std::string> seen;
  for (Item* item : items) {
    std::string number = partNumberOf(*item);
    if (std::find(seen.begin(), seen.end(), number) != seen.end()) continue;
    seen.push_back(std::move(number));
    kept.push_back(item);
  }
  return kept;
}
