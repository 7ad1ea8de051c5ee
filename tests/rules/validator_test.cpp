// The validator: what "Validation.txt" and "RackValidation.txt" are given
// (every component, each rack on a cleared memory with the caller's facts,
// "AUTO_CONNECT" only while Auto Connect runs), the report of each validation
// holding its own messages only, the loose option items reduced by part
// number, and the shipped validation programs' findings on the sample
// catalog: components on the floor, empty racks, racks without power,
// overloaded racks and devices with unconnected power inputs.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "model/simple_component_record.h"
#include "model/simple_data_manager.h"
#include "rules/rule_program.h"

namespace {

// An empty `kind` lets every item through; otherwise the match is exact. Items keep their order,
// so comparing the result with a whole vector checks the count and the sequence of messages as
// well as their wording.
std::vector<std::string> Texts(const std::vector<CMessageItem>& items, const std::string& kind = "") {
  std::vector<std::string> texts;
  for (const CMessageItem& item : items)
    if (kind.empty() || item.GetKind() == kind) texts.push_back(item.GetText());
  return texts;
}

class ValidatorTest : public enginetest::CEngineFixture {
 protected:
  // The texts are copied out because `out` owns the messages and destroys them on return. `result`
  // is optional: a caller that only wants the messages leaves it null.
  std::vector<std::string> RackRuns(const std::vector<std::string>& facts, int* result = nullptr) {
    std::vector<std::unique_ptr<CMessageItem>> out;
    const int answer = configuration_->ValidateRack(facts, out);
    if (result != nullptr) *result = answer;
    std::vector<std::string> texts;
    for (const auto& item : out) texts.push_back(item->GetText());
    return texts;
  }
};

TEST_F(ValidatorTest, EachReportHoldsItsOwnValidationOnly) {
  IComponent* rack = AppendRack("R42");
  Mount(*rack, "S1U");
  OnFloor("S1U");
  // The message is added only if both servers (one mounted, one on the floor) and the rack are
  // facts of the run, so its presence also proves what the program was given.
  Rules({{"Validation.txt", R"(
    if (Find(SERVER == 2) && Find(RACK == 1) && Find(EIASPACE == 1)) { AddMessage(MESSAGE, INF_MSG_DEFVALIDATION); }
    return 9;)"}});
  EXPECT_EQ(configuration_->Validate(), 9);
  // The second run is the point of the test: had the first run's message been carried over, the
  // second report would hold the text twice.
  EXPECT_EQ(configuration_->Validate(), 9);
  ASSERT_EQ(dialogs_.reports.size(), 2u);
  EXPECT_EQ(Texts(dialogs_.reports[1]), std::vector<std::string>{doc_.Text("INF_MSG_DEFVALIDATION")});
}

TEST_F(ValidatorTest, RackValidationRunsOncePerRackOnAClearedMemory) {
  // Starting from -1 shows that the 0 below was written by the call and not left over.
  int result = -1;
  EXPECT_TRUE(RackRuns({}, &result).empty());
  EXPECT_EQ(result, 0);  // no rack, no run
  AppendRack("R42");
  AppendRack("R25");
  // Rule 1 deletes itself, and the first line wants exactly one rack. If the memory survived from
  // rack A to rack B, either test would fail there and the run would return 9 without a message.
  Rules({{"RackValidation.txt", R"(
    if (!Find(RACK == 1) || !CanExecuteRule(1)) { return 9; }
    DeleteRule(1);
    if (Mode(AUTO_CONNECT) && Mode(DO_POWER)) { AddMessage(MESSAGE, AUTO_CONNECT); }
    AddMessage(MESSAGE, INF_MSG_VAL_RACK, NAME(LOCATION_NAME, RACK));
    if (Mode(CHECKED)) { return 7; }
    return 10;)"}});
  const std::string a = doc_.Text("INF_MSG_VAL_RACK", {"A"});
  const std::string b = doc_.Text("INF_MSG_VAL_RACK", {"B"});
  EXPECT_EQ(RackRuns({"CHECKED"}, &result), (std::vector<std::string>{a, b}));
  EXPECT_EQ(result, 7);
  configuration_->SetAutoConnecting(true);
  // No facts are passed this time, so CHECKED is gone and the answer is 10. Each rack now adds two
  // messages, the AUTO_CONNECT one first, which puts rack A's own text at index 1 of four.
  const std::vector<std::string> withCabling = RackRuns({}, &result);
  EXPECT_EQ(result, 10);
  ASSERT_EQ(withCabling.size(), 4u);
  EXPECT_EQ(withCabling[1], a);
  configuration_->SetAutoConnecting(false);
}

TEST_F(ValidatorTest, TheLooseOptionItemsReachTheProgramOncePerPartNumber) {
  CSimpleDataManager& parts = configuration_->GetSimpleDataManager();
  // TR-MEM16 is added twice on purpose; both copies stay separate loose items, as the count of
  // three below confirms.
  for (const char* pn : {"TR-MEM16", "TR-DISK2", "TR-MEM16"}) {
    CSimpleComponentRecord record;
    record.partNumber = pn;
    record.componentType = "memory";
    parts.CheckLooseItem(parts.AddItem(record, true));
  }
  ASSERT_EQ(parts.GetLooseItems().size(), 3u);
  // One message is added per item seen, and EXIT (answered as 7) is reached only with exactly two.
  // An unreduced list would give three messages and 9.
  Rules({{"Validation.txt", R"(
    ForEach (SIMPLE_DATA) { AddMessage(MESSAGE, INF_MSG_DEFVALIDATION); }
    if (Find(SIMPLE_DATA == 2)) { return EXIT; }
    return 9;)"}});
  EXPECT_EQ(configuration_->Validate(), 7);
  EXPECT_EQ(Texts(dialogs_.reports.back()).size(), 2u);
}

TEST_F(ValidatorTest, OptionItemsAreReducedToOnePerPartNumber) {
  struct SItem {
    std::string pn;
  };
  SItem a{"TR-1"}, b{"TR-2"}, c{"TR-1"}, d{"TR-3"}, e{"TR-2"};
  const std::vector<SItem*> items{&a, &b, &c, &d, &e};
  // Pointers are compared, so it matters which item survives: c repeats a's number and e repeats
  // b's, leaving the earlier a and b, then d, in their original order.
  const auto kept = CValidator::FirstOfEachPartNumber(std::span<SItem* const>(items), [](const SItem& i) { return i.pn; });
  EXPECT_EQ(kept, (std::vector<SItem*>{&a, &b, &d}));
}

TEST_F(ValidatorTest, TheShippedProgramsReportWhatAPlannerMustFix) {
  // With nothing placed yet, the default message has to be the whole report.
  EXPECT_EQ(configuration_->Validate(), 7);
  EXPECT_EQ(Texts(dialogs_.reports.back()), std::vector<std::string>{doc_.Text("INF_MSG_DEFVALIDATION")});

  AppendRack("R42");                        // A: empty
  IComponent* unpowered = AppendRack("R42");  // B: a server, no power
  Mount(*unpowered, "S1U");
  IComponent* heavy = AppendRack("R25");    // C: twelve UPSs, 456 kg over a rolling capacity of 400
  // By the figures above one UPS weighs 38 kg, so eleven (418 kg) would already pass 400. Each
  // mount is asserted, so a UPS that finds no place stops the test here instead of showing up
  // later as a missing warning.
  for (int i = 0; i < 12; ++i) ASSERT_NE(Mount(*heavy, "UPS3K"), nullptr);
  OnFloor("ST2U");
  EXPECT_EQ(configuration_->Validate(), 7);
  const auto& report = dialogs_.reports.back();
  EXPECT_EQ(Texts(report, "CATEGORY"), (std::vector<std::string>{"Placement", "Racks"}));
  EXPECT_EQ(Texts(report, "SUBCATEGORY"), (std::vector<std::string>{"Rack A", "Rack B", "Rack C"}));
  // Headings are compared exactly, but warnings, notes and arrows are only searched for, so
  // further findings of the shipped programs do not break the test.
  const std::vector<std::string> warnings = Texts(report, "WARNING");
  for (const char* key : {"INF_MSG_VAL_FLOOR_STORAGE", "INF_MSG_VAL_RACK_NO_POWER", "INF_MSG_VAL_RACK_OVERLOADED"})
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), doc_.Text(key)), warnings.end()) << key;
  const std::vector<std::string> notes = Texts(report, "MESSAGE");
  EXPECT_NE(std::find(notes.begin(), notes.end(), doc_.Text("INF_MSG_VAL_RACK_EMPTY")), notes.end());
  const std::vector<std::string> arrows = Texts(report, "MESSAGE_ARROW");
  EXPECT_NE(std::find(arrows.begin(), arrows.end(),
                      doc_.Text("INF_MSG_VAL_UNUSED_POWER_INPUT", {"Rack server 1U, 2 processors, 2 x 1 GbE", "B\\U1"})),
            arrows.end());
  EXPECT_EQ(Validator().GetValidationProgram().GetCompileErrorCount(), 0u);
  EXPECT_EQ(Validator().GetRackValidationProgram().GetCompileErrorCount(), 0u);
}

TEST_F(ValidatorTest, WithoutWindowsAValidationStillRuns) {
  // This validator is separate from the fixture's and has no dialogs, so the answer must not
  // depend on a report being displayed; the messages are still available through the vector
  // overload.
  CValidator validator(*configuration_, nullptr);
  OnFloor("S1U");
  EXPECT_EQ(validator.ShowValidationReport(), 7);
  std::vector<std::unique_ptr<CMessageItem>> messages;
  EXPECT_EQ(validator.Validate(messages), 7);
  EXPECT_FALSE(messages.empty());
}

}  // namespace
