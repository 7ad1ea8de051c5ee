// The rule files of a solution: which files each owner reads, in which order,
// and where they are found (below the application directory and the
// solution's path, names matched ignoring case).
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CLogFile;
class CRuleProgram;

namespace platform {
class IPrompt;
}

namespace rules {

enum class RuleOwner { kRuleManager, kAutoConnector, kValidator };

/// The rule manager's sixteen programs in load order.
inline constexpr std::array<std::string_view, 16> kRuleManagerFiles = {
    "Rules\\Import.txt",
    "Rules\\ImportDeletion.txt",
    "Rules\\AutoOnDelete.txt",
    "Rules\\AutoOnPlacement.txt",
    "Rules\\AutoOn.txt",
    "Rules\\AutoOff.txt",
    "Rules\\Build.txt",
    "Rules\\AutoOffDrag.txt",
    "Rules\\Card.txt",
    "Rules\\Floor.txt",
    "Rules\\RackAutoConnect.txt",
    "Rules\\AutoConnectPlacement.txt",
    "Rules\\Naming.txt",
    "Rules\\Drag.txt",
    "Rules\\PasteValidation.txt",
    "Rules\\CopyValidation.txt",
};
/// The auto-connector's three programs in load order.
inline constexpr std::array<std::string_view, 3> kAutoConnectorFiles = {
    "Rules\\Connect.txt", "Rules\\AutoConnect.txt", "Rules\\RackConnect.txt"};
/// The validator's two programs in load order.
inline constexpr std::array<std::string_view, 2> kValidatorFiles = {"Rules\\Validation.txt",
                                                                    "Rules\\RackValidation.txt"};
inline constexpr std::size_t kRuleFileCount =
    kRuleManagerFiles.size() + kAutoConnectorFiles.size() + kValidatorFiles.size();
static_assert(kRuleFileCount == 21);

/// The files of `owner` in its load order.
std::span<const std::string_view> RuleFilesOf(RuleOwner owner);

/// The real path of a rule file: `appDir` + `solutionPath` + `name` as the
/// program spells them ("GeneralPurpose\\", "Rules\\Build.txt"), with each
/// component found ignoring case. A file that does not exist keeps the name
/// as written.
std::string RuleFilePath(std::string_view appDir, std::string_view solutionPath,
                         std::string_view name);

/// One program per file of `owner`, each loaded from RuleFilePath, in load
/// order. A file that cannot be read gives the program of its error text (and
/// a level-4 log entry), never a missing program. `prompt` and `log` are
/// handed to every program.
std::vector<std::unique_ptr<CRuleProgram>> LoadRulePrograms(RuleOwner owner,
                                                            std::string_view appDir,
                                                            std::string_view solutionPath,
                                                            platform::IPrompt* prompt,
                                                            CLogFile* log);

}  // namespace rules
