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
  // Resolving costs a system call per path component, and this runs each time
  // a configuration is made: the folder that the files share is resolved
  // once, and a file is looked for by its exact name in it before the full
  // case-insensitive search.
  std::string folderName;  // "Rules\\" as the names spell it
  std::string folder;      // its real path, ending in "/"
  std::vector<std::unique_ptr<CRuleProgram>> programs;
  for (std::string_view name : RuleFilesOf(owner)) {
    const std::size_t split = name.find_last_of('\\') + 1;  // 0 without a folder
    if (folder.empty() || name.substr(0, split) != folderName) {
      folderName = name.substr(0, split);
      folder = platform::WithTrailingSeparator(
          platform::ResolvePath(std::string(appDir) + std::string(solutionPath) + folderName));
    }
    std::string path = folder + std::string(name.substr(split));
    if (!platform::FileExists(path)) path = RuleFilePath(appDir, solutionPath, name);

    auto program = std::make_unique<CRuleProgram>(prompt, log);
    program->Load(path);
    programs.push_back(std::move(program));
  }
  return programs;
}

}  // namespace rules
