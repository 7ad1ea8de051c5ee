// A compiled rule program: one rule file cut into an immutable list of tokens.
// There is no syntax tree; the interpreter walks the list through a
// CRuleCursor, one per run, so nested runs of one program never move each
// other's place.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rule_token.h"
#include "rules/rule_vocabulary.h"

class CLogFile;

namespace platform {
class IPrompt;
}

class CRuleProgram {
 public:
  /// Compile errors are shown through `prompt` under the product's title and
  /// logged to `log`; either may be null (then nothing is shown or logged).
  /// Both must outlive the program.
  CRuleProgram(platform::IPrompt* prompt, CLogFile* log);
  CRuleProgram(const CRuleProgram&) = delete;
  CRuleProgram& operator=(const CRuleProgram&) = delete;

  /// Reads the rule file at the real path `fileName` whole and tokenises it up
  /// to its first zero byte. A file that cannot be read is logged at level 4
  /// and becomes the program of the text "ERROR READING FILE: <fileName>";
  /// false then. Replaces whatever an earlier load made, so cursors and token
  /// texts taken before must not be used afterwards.
  bool Load(const std::string& fileName);

  /// Tokenises `text` (up to its first zero byte) as if it had been read from
  /// the file `fileName`, the name that compile errors show.
  void Compile(const std::string& fileName, std::string_view text);

  /// The name given to Load or Compile.
  const std::string& GetFileName() const { return fileName_; }
  /// The log and the prompt given at construction; either may be null.
  CLogFile* GetLog() const { return log_; }
  platform::IPrompt* GetPrompt() const { return prompt_; }

  /// The tokens in file order, without the end token.
  std::span<const CRuleToken> GetTokens() const { return tokens_; }
  std::size_t GetTokenCount() const { return tokens_.size(); }
  /// The token at `position`; the end token at and after the last position.
  const CRuleToken& TokenAt(std::size_t position) const {
    return position < tokens_.size() ? tokens_[position] : end_;
  }
  /// The token that stands after the last one: kind rules::kEndOfProgram, no
  /// text, the last line of the file.
  const CRuleToken& GetEndToken() const { return end_; }

  /// Reports `token` as not being what the program's reader expected, with
  /// the text "Compilation error in file <name> line <n> with the word
  /// <<<text>>>". Every report is logged at level 4; only the first one after
  /// a load is shown as an error box, so a broken program costs the user one
  /// box rather than one per bad token.
  void ReportCompileError(const CRuleToken& token) const;
  /// Reports made since the last load.
  std::size_t GetCompileErrorCount() const { return compileErrors_; }

 private:
  // Cuts text_ into tokens_ and starts a new count of compile errors.
  void Tokenise();

  platform::IPrompt* prompt_;
  CLogFile* log_;
  std::string fileName_;
  // The file's text as the lexer left it (tildes of strings turned into line
  // feeds); the tokens' texts are views into it, so it is never touched
  // between loads.
  std::string text_;
  std::vector<CRuleToken> tokens_;
  CRuleToken end_{rules::kEndOfProgram, 1, std::string_view()};
  // Reporting state, not program content: reports come from readers that only
  // see a const program.
  mutable std::size_t compileErrors_ = 0;
};
