#include "rules/rule_files.h"

#include "platform/paths.h"
#include "rules/rule_program.h"

namespace rules {

std::span<const std::string_view> RuleFilesOf(RuleOwner owner) {
  switch (owner) {
    case RuleOwner::kRuleManager:
      return kRuleManagerFiles;
    case RuleOwner::kAutoConnector:
      return kAutoConnectorFiles;
    case RuleOwner::kValidator:
      return kValidatorFiles;
  }
  return {};
}

std::string RuleFilePath(std::string_view appDir, std::string_view solutionPath,
                         std::string_view name) {
  std::string programPath;
  programPath.reserve(appDir.size() + solutionPath.size() + name.size());
  programPath.append(appDir).append(solutionPath).append(name);
  return platform::ResolvePath(programPath);
}

std::vector<std::unique_ptr<CRuleProgram>> LoadRulePrograms(RuleOwner owner,
                                                            std::string_view appDir,
                                                            std::string_view solutionPath,
                                                            platform::IPrompt* prompt,
                                                            CLogFile* log) {
  std::vector<std::unique_ptr<CRuleProgram>> programs;
  for (std::string_view name : RuleFilesOf(owner)) {
    auto program = std::make_unique<CRuleProgram>(prompt, log);
    program->Load(RuleFilePath(appDir, solutionPath, name));
    programs.push_back(std::move(program));
  }
  return programs;
}

}  // namespace rules
