// The rule files of a solution: the 21 names of the three owners in load
// order, their paths below the application directory and the solution path
// (found ignoring case), loading an owner's programs, and the sample
// solution's shipped files, which must all compile without a single compile
// error and end with a non-zero return. Faults covered: a file read from the
// wrong folder or missed because of its case, a missing file that drops a
// program or goes unlogged, a shipped file that is missing, misspelt, or would
// run forever (no final return) or raise a compile-error box.
#include "rules/rule_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/log_file.h"
#include "rules/rule_cursor.h"
#include "rules/rule_program.h"
#include "rules/rule_vocabulary.h"
#include "test_support.h"

namespace {

using rules::RuleOwner;
using rules::TokenCode;

constexpr RuleOwner kOwners[] = {RuleOwner::kRuleManager, RuleOwner::kAutoConnector,
                                 RuleOwner::kValidator};
const std::string kShippedSolutionPath = "GeneralPurpose\\";  // its "SOLUTION_PATH"

TEST(RuleFiles, OwnersReadTwentyOneDistinctFiles) {
  std::set<std::string_view> names;
  for (RuleOwner owner : kOwners)
    for (std::string_view name : rules::RuleFilesOf(owner)) {
      EXPECT_TRUE(name.starts_with("Rules\\") && name.ends_with(".txt")) << name;
      names.insert(name);
    }
  EXPECT_EQ(names.size(), 21u);
  EXPECT_EQ(rules::RuleFilesOf(RuleOwner::kRuleManager).size(), 16u);
  EXPECT_EQ(rules::RuleFilesOf(RuleOwner::kRuleManager)[6], "Rules\\Build.txt");
  EXPECT_EQ(rules::RuleFilesOf(RuleOwner::kAutoConnector)[1], "Rules\\AutoConnect.txt");
  EXPECT_EQ(rules::RuleFilesOf(RuleOwner::kValidator)[0], "Rules\\Validation.txt");
}

TEST(RuleFiles, PathIsFoundBelowTheSolutionIgnoringCase) {
  testsupport::TempDir dir;
  const std::string real = dir.Write("generalpurpose/RULES/build.TXT", "return EXIT;");
  EXPECT_EQ(rules::RuleFilePath(dir.dir(), "GeneralPurpose\\", "Rules\\Build.txt"), real);
  // A file that is not there keeps the spelling of what was found above it.
  EXPECT_EQ(rules::RuleFilePath(dir.dir(), "GeneralPurpose\\", "Rules\\Card.txt"),
            dir.dir() + "generalpurpose/RULES/Card.txt");
}

TEST(RuleFiles, MissingFileGivesTheErrorProgramAndALogEntry) {
  testsupport::TempDir dir;
  for (std::string_view name : rules::kValidatorFiles) {
    std::string relative(name);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (name != "Rules\\RackValidation.txt") dir.Write("Sol/" + relative, "return EXIT;");
  }
  CLogFile log(dir.dir() + "rules.log", false);
  log.SetLevel(CLogFile::kInfo);
  testsupport::CScriptedPrompt prompt;
  const auto programs =
      rules::LoadRulePrograms(RuleOwner::kValidator, dir.dir(), "Sol\\", &prompt, &log);

  ASSERT_EQ(programs.size(), 2u);
  EXPECT_EQ(programs[0]->GetFileName(), dir.dir() + "Sol/Rules/Validation.txt");
  EXPECT_EQ(programs[0]->GetTokenCount(), 3u);
  EXPECT_EQ(programs[1]->GetFileName(), dir.dir() + "Sol/Rules/RackValidation.txt");
  EXPECT_EQ(programs[1]->GetTokens()[0].GetText(), "ERROR");
  EXPECT_TRUE(prompt.shown().empty());
  const std::string logText = testsupport::ReadFile(log.OpenedName());
  EXPECT_NE(
      logText.find("Error: ERROR READING FILE: " + dir.dir() + "Sol/Rules/RackValidation.txt"),
      std::string::npos);
  EXPECT_EQ(logText.find("Error: "), logText.rfind("Error: "));  // one entry only
}

TEST(RuleFiles, OwnerLoadFindsFilesIgnoringCaseLikeRuleFilePath) {
  // The loader resolves the shared folder once and tries exact names first;
  // it must end up at the same files as the full search.
  testsupport::TempDir dir;
  dir.Write("sol/rules/validation.TXT", "return EXIT;");
  dir.Write("sol/rules/RackValidation.txt", "return HALT;");
  CLogFile log(dir.dir() + "rules.log", false);
  const auto programs =
      rules::LoadRulePrograms(RuleOwner::kValidator, dir.dir(), "Sol\\", nullptr, &log);
  ASSERT_EQ(programs.size(), 2u);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    SCOPED_TRACE(rules::kValidatorFiles[i]);
    EXPECT_EQ(programs[i]->GetFileName(),
              rules::RuleFilePath(dir.dir(), "Sol\\", rules::kValidatorFiles[i]));
    EXPECT_EQ(programs[i]->GetTokenCount(), 3u);  // read, not the error text
  }
  EXPECT_EQ(programs[0]->GetFileName(), dir.dir() + "sol/rules/validation.TXT");
}

// Reads a program the way the interpreter does (statements, conditions and
// built-in calls, each token asked for with the kind it must have), so that a
// shipped file passes the same checks a run would make. Stricter than a run:
// a token the interpreter would silently skip is a failure here.
class GrammarWalk {
 public:
  explicit GrammarWalk(const CRuleProgram& program) : cursor_(program) {}

  // program: statement* whose last top-level statement is a non-zero return
  void Program() {
    while (!cursor_.IsAtEnd()) Statement();
    EXPECT_TRUE(endsInReturn_) << "the program can run past its last token";
  }

 private:
  // statement: if | block | for-each | return | action call
  void Statement() {
    endsInReturn_ = false;
    const TokenCode kind = cursor_.NextToken(0);
    if (kind == rules::kKwIf) {
      cursor_.NextToken(rules::kOpOpenParen);
      Condition();
      cursor_.NextToken(rules::kOpCloseParen);
      Statement();
      endsInReturn_ = false;  // the condition may not hold
    } else if (kind == rules::kOpOpenBrace) {
      Block();
    } else if (kind == rules::kKwForEach) {
      cursor_.NextToken(rules::kOpOpenParen);
      SkipArguments();
      cursor_.NextToken(rules::kOpCloseParen);
      cursor_.NextToken(rules::kOpOpenBrace);
      Block();
      endsInReturn_ = false;
    } else if (kind == rules::kKwReturn) {
      const TokenCode value = cursor_.NextToken(0);
      const bool nonZero = value == rules::kKwExit || value == rules::kKwHalt ||
                           (value == rules::kInteger && cursor_.TokenText() != "0");
      cursor_.NextToken(rules::kOpSemicolon);
      endsInReturn_ = nonZero;
    } else if (rules::RoleOfBuiltin(kind) == rules::BuiltinRole::kAction) {
      cursor_.NextToken(rules::kOpOpenParen);
      SkipArguments();
      cursor_.NextToken(rules::kOpCloseParen);
      cursor_.NextToken(rules::kOpSemicolon);
    } else {
      ADD_FAILURE() << "stray token <<<" << cursor_.TokenText() << ">>> on line "
                    << (cursor_.GetCurrent() ? cursor_.GetCurrent()->GetLine() : 0);
    }
  }

  // block: "{" statement* "}" (the "{" is read)
  void Block() {
    while (cursor_.NextToken(0) != rules::kOpCloseBrace) {
      if (cursor_.GetCurrent()->GetKind() == rules::kEndOfProgram) {
        ADD_FAILURE() << "block not closed";
        return;
      }
      cursor_.Unget();
      Statement();
    }
  }

  // condition: term (("||" | "&&") term)*
  void Condition() {
    Term();
    while (true) {
      const TokenCode kind = cursor_.NextToken(0);
      if (kind != rules::kOpOr && kind != rules::kOpAnd) {
        cursor_.Unget();
        return;
      }
      Term();
    }
  }

  // term: "!"? ("(" condition ")" | condition-name "(" arguments ")")
  void Term() {
    TokenCode kind = cursor_.NextToken(0);
    if (kind == rules::kOpNot) kind = cursor_.NextToken(0);
    if (kind == rules::kOpOpenParen) {
      Condition();
      cursor_.NextToken(rules::kOpCloseParen);
      return;
    }
    cursor_.Expect(rules::kBuiltinClass);
    EXPECT_EQ(rules::RoleOfBuiltin(kind), rules::BuiltinRole::kCondition) << cursor_.TokenText();
    cursor_.NextToken(rules::kOpOpenParen);
    SkipArguments();
    cursor_.NextToken(rules::kOpCloseParen);
  }

  // Arguments up to the ")" that closes the call, which is left to be read.
  void SkipArguments() {
    for (int depth = 1;;) {
      const TokenCode kind = cursor_.NextToken(0);
      if (kind == rules::kEndOfProgram) {
        ADD_FAILURE() << "arguments not closed";
        return;
      }
      if (kind == rules::kUnrecognised)
        ADD_FAILURE() << "unrecognised <<<" << cursor_.TokenText() << ">>>";
      if (kind == rules::kOpOpenParen) ++depth;
      if (kind == rules::kOpCloseParen && --depth == 0) {
        cursor_.Unget();
        return;
      }
    }
  }

  CRuleCursor cursor_;
  bool endsInReturn_ = false;
};

TEST(ShippedRuleFiles, AllCompileWithoutErrors) {
  const std::string appDir = std::string(TOVRIN_DATA_DIR) + "/";
  testsupport::TempDir dir;
  CLogFile log(dir.dir() + "rules.log", false);
  log.SetLevel(CLogFile::kInfo);
  testsupport::CScriptedPrompt prompt;

  std::size_t loaded = 0;
  for (RuleOwner owner : kOwners) {
    const auto programs =
        rules::LoadRulePrograms(owner, appDir, kShippedSolutionPath, &prompt, &log);
    const auto names = rules::RuleFilesOf(owner);
    ASSERT_EQ(programs.size(), names.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const CRuleProgram& program = *programs[i];
      SCOPED_TRACE(program.GetFileName());
      std::string exact = appDir + "GeneralPurpose/" + std::string(names[i]);
      std::replace(exact.begin(), exact.end(), '\\', '/');
      EXPECT_EQ(program.GetFileName(), exact);  // shipped with the exact name
      ASSERT_GT(program.GetTokenCount(), 0u);
      EXPECT_NE(program.GetTokens()[0].GetText(), "ERROR") << "not read";
      GrammarWalk(program).Program();
      EXPECT_EQ(program.GetCompileErrorCount(), 0u);
      ++loaded;
    }
  }
  EXPECT_EQ(loaded, 21u);
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_EQ(testsupport::ReadFile(log.OpenedName()).find("Error: "), std::string::npos);
}

}  // namespace
