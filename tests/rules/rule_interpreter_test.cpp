// Running rule programs (CRuleInterpreter): result codes and restarts, the
// statement forms (if without else, blocks, ForEach over option items, return,
// action calls, ignored tokens), conditions ("||" and "&&" of equal precedence
// from the left, "!" on one term, every term evaluated), the built-ins that
// need only the memory, and bad programs. Faults covered: a precedence of
// "&&" over "||", short-circuited terms, "!" taken for the whole condition, an
// unbraced statement skipped wrongly, nested braces miscounted, a return in a
// loop body ending the run or leaving the cursor inside the body, a program
// without a return or with an open block that hangs or answers 0/7/8, a
// restart loop that never ends, deep nesting that exhausts the stack, and
// nested runs of one program that move each other's place.
#include "rules/rule_interpreter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "message_doc_services.h"
#include "model/configuration.h"
#include "rules/rule_memory.h"
#include "rules/rule_program.h"
#include "test_support.h"

namespace {

// A prompt that can act while its box is "open", as a modal loop lets the
// user's next command run inside the current rule run.
class ReentrantPrompt : public testsupport::CScriptedPrompt {
 public:
  platform::PromptAnswer Show(platform::PromptStyle style, const std::string& caption,
                              const std::string& text) override {
    const platform::PromptAnswer answer = CScriptedPrompt::Show(style, caption, text);
    if (whileShown) whileShown();
    return answer;
  }
  std::function<void()> whileShown;
};

constexpr int kFailed = CRuleInterpreter::kRunFailed;

struct RunCase {
  const char* label;
  const char* program;
  int result;
  std::size_t compileErrors;
  const char* runError;  // part of the interpreter's log entry, or null for none
};

class RuleInterpreterTest : public ::testing::Test {
 protected:
  RuleInterpreterTest() : log_(dir_.dir() + "rules.log", false), program_(&prompt_, &log_) {}

  int RunText(const std::string& text, const std::vector<std::string>& facts = {}) {
    program_.Compile("Rules/Test.txt", text);
    interpreter_ = std::make_unique<CRuleInterpreter>(nullptr);
    interpreter_->AddFacts(facts);
    return interpreter_->Run(program_);
  }
  std::size_t CompileErrors() const { return program_.GetCompileErrorCount(); }
  // The interpreter's own entries (compile errors are the program's).
  std::vector<std::string> RunErrors() const {
    std::vector<std::string> entries;
    for (const std::string& line : testsupport::SplitLines(testsupport::ReadFile(log_.OpenedName())))
      if (line.find("CRuleInterpreter::") != std::string::npos)
        entries.push_back(line.substr(line.find("CRuleInterpreter::")));
    return entries;
  }
  // Runs the case's program and checks its result, its compile errors and the
  // one log entry of the interpreter it expects (or that there is none).
  void ExpectRun(const RunCase& c, const std::vector<std::string>& facts = {}) {
    SCOPED_TRACE(c.label);
    const std::size_t logged = RunErrors().size();
    EXPECT_EQ(RunText(c.program, facts), c.result);
    EXPECT_EQ(CompileErrors(), c.compileErrors);
    const std::vector<std::string> errors = RunErrors();
    if (c.runError == nullptr) {
      EXPECT_EQ(errors.size(), logged);
      return;
    }
    ASSERT_EQ(errors.size(), logged + 1);
    EXPECT_NE(errors.back().find("CRuleInterpreter::Run Rules/Test.txt: "), std::string::npos);
    EXPECT_NE(errors.back().find(c.runError), std::string::npos) << errors.back();
  }
  std::vector<std::string> MessageKinds() const {
    std::vector<std::string> kinds;
    for (const auto& item : interpreter_->GetMemory().GetMessages())
      kinds.push_back(item->GetKind());
    return kinds;
  }

  testsupport::TempDir dir_;
  ReentrantPrompt prompt_;
  CLogFile log_;
  CRuleProgram program_;
  std::unique_ptr<CRuleInterpreter> interpreter_;
};

TEST_F(RuleInterpreterTest, ResultCodes) {
  const std::vector<RunCase> cases = {
      {"1.1 EXIT", "return EXIT;", 7, 0, nullptr},
      {"1.2 HALT", "return HALT;", 8, 0, nullptr},
      {"1.3 a literal", "return 5;", 5, 0, nullptr},
      {"1.4 fifteen bits kept", "return 32773;", 5, 0, nullptr},
      {"1.5 a literal too long for an int", "return 99999999999999999999;", 0x7FFF, 0, nullptr},
      {"1.6 stray tokens before", "; } foo \"s\" 12 ] return 9;", 9, 0, nullptr},
      {"1.7 the first return ends the run", "return 3; return 4;", 3, 0, nullptr},
      {"2.1 empty program", "", kFailed, 0, "ran past its last token (line 1)"},
      {"2.2 no return", "Mode(A);\n", kFailed, 2, "ran past its last token (line 2)"},
      {"2.3 return without its ';' at the end", "return EXIT", kFailed, 0, "ran past"},
      {"2.4 rules that only start over", "return 0;", kFailed, 0, "limit of restarts"},
      {"2.5 a value that masks to 0 starts over", "return 32768;", kFailed, 0,
       "limit of restarts"},
      {"2.6 unclosed block", "{ Mode(A);\n", kFailed, 2, "ran past its last token"},
      {"2.7 unclosed skipped block", "if (Mode(A)) { return 3;", kFailed, 0, "ran past"},
      {"2.8 the error text of an unreadable file", "ERROR READING FILE: /x/Rules/Build.txt",
       kFailed, 0, "ran past"},
  };
  for (const auto& c : cases) ExpectRun(c);
}

TEST_F(RuleInterpreterTest, ReturnOfZeroStartsOverWithTheMemoryKept) {
  // The first rule runs once: it marks itself and starts the program over;
  // then only the second rule's condition holds.
  const char* program =
      "if (CanExecuteRule(1)) { AddMessage(FIRST, TEXT); DeleteRule(1); return 0; }\n"
      "if (!CanExecuteRule(1)) { return EXIT; }\n"
      "return 3;\n";
  EXPECT_EQ(RunText(program), 7);
  EXPECT_EQ(MessageKinds(), std::vector<std::string>{"FIRST"});
  EXPECT_EQ(CompileErrors(), 0u);
}

TEST_F(RuleInterpreterTest, IfWithoutElse) {
  const std::vector<RunCase> cases = {
      {"1.1 true, braced", "if (Mode(A)) { return 3; } return 4;", 3, 0, nullptr},
      {"1.2 true, unbraced", "if (Mode(A)) return 3; return 4;", 3, 0, nullptr},
      {"1.3 false, braced", "if (Mode(B)) { return 3; } return 4;", 4, 0, nullptr},
      {"1.4 false, nested braces skipped", "if (Mode(B)) { { return 1; } { { } } return 2; } return 4;",
       4, 0, nullptr},
      // The statement's first token is reported where "{" was expected, and the
      // tokens after it are passed over up to the first "}" nothing opened.
      {"1.5 false, unbraced", "if (Mode(B)) return 3; return 5; { return 6; } } return 4;", 4, 1,
       nullptr},
      {"1.6 true, an if as the statement", "if (Mode(A)) if (Mode(B)) { return 3; } return 4;", 4,
       0, nullptr},
      {"1.7 a block ends at its return", "{ { return 3; } return 5; } return 4;", 3, 0, nullptr},
  };
  for (const auto& c : cases) ExpectRun(c, {"A"});
  prompt_.Clear();
  RunText("if (Mode(B)) return 3; } return 4;");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown().back().text,
            "Compilation error in file Rules/Test.txt line 1 with the word <<<return>>>");
}

TEST_F(RuleInterpreterTest, Conditions) {
  struct Case {
    const char* label;
    const char* condition;
    bool holds;
    std::size_t compileErrors = 0;
  };
  // Facts A and C hold, B does not.
  const std::vector<Case> cases = {
      {"1.1 one term", "Mode(A)", true},
      {"1.2 facts compare exactly", "Mode(a)", false},
      {"2.1 equal precedence from the left", "Mode(A) || Mode(C) && Mode(B)", false},
      {"2.2 ... not && first", "Mode(B) && Mode(C) || Mode(A)", true},
      {"2.3 a chain of ||", "Mode(B) || Mode(B) || Mode(C)", true},
      {"3.1 ! on one term", "!Mode(A) || Mode(C)", true},
      {"3.2 ! on a group", "!(Mode(A) || Mode(B))", false},
      {"3.3 ! twice", "!!Mode(A)", true},
      {"3.4 a group changes the order", "Mode(A) || (Mode(C) && Mode(B))", true},
      {"3.5 nested groups", "((Mode(B)) || !(Mode(B) && Mode(A)))", true},
      {"4.1 a rule not yet marked", "CanExecuteRule(3)", true},
      // A word that is no built-in is reported where one is expected; an
      // action's name is no condition. Both are false.
      {"4.2 a name that is no built-in", "Find2()", false, 1},
      {"4.3 an action's name", "DeleteRule()", false},
      {"4.4 ! of a name that is no condition", "!DeleteRule()", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string program = std::string("if (") + c.condition + ") { return 1; } return 2;";
    EXPECT_EQ(RunText(program, {"A", "C"}), c.holds ? 1 : 2);
    EXPECT_EQ(CompileErrors(), c.compileErrors);
  }
}

TEST_F(RuleInterpreterTest, EveryTermIsEvaluated) {
  // The malformed second term is read (and reported) although the first has
  // already decided the condition.
  const std::vector<RunCase> cases = {
      {"1.1 false && ...", "if (Mode(B) && Mode(42)) { return 1; } return 2;", 2, 1, nullptr},
      {"1.2 true || ...", "if (Mode(A) || Mode(42)) { return 1; } return 2;", 1, 1, nullptr},
  };
  for (const auto& c : cases) ExpectRun(c, {"A"});
}

TEST_F(RuleInterpreterTest, RuleMarksLastForTheRun) {
  EXPECT_EQ(RunText("DeleteRule(3); if (CanExecuteRule(3)) { return 1; }\n"
                    "if (CanExecuteRule(4)) { return 2; } return 3;"),
            2);
  EXPECT_TRUE(interpreter_->GetMemory().IsRuleExecuted("3"));
  EXPECT_FALSE(interpreter_->GetMemory().IsRuleExecuted("4"));
}

TEST_F(RuleInterpreterTest, ForEachOverOptionItems) {
  // Option items are only handed on by the interpreter, never read, so any
  // distinct addresses stand for them.
  int storage[3] = {};
  std::vector<CSimpleData*> items;
  for (int& slot : storage) items.push_back(reinterpret_cast<CSimpleData*>(&slot));

  const auto run = [&](const std::string& text, std::size_t itemCount) {
    program_.Compile("Rules/Test.txt", text);
    interpreter_ = std::make_unique<CRuleInterpreter>(nullptr);
    for (std::size_t i = 0; i < itemCount; ++i) interpreter_->GetMemory().AddOptionItem(items[i]);
    return interpreter_->Run(program_);
  };

  struct Case {
    const char* label;
    const char* program;
    std::size_t items;
    int result;
    std::vector<std::string> kinds;
  };
  const std::vector<Case> cases = {
      {"1.1 one pass per item", "ForEach (SIMPLE_DATA) { AddMessage(PASS, T); } return 5;", 3, 5,
       {"PASS", "PASS", "PASS"}},
      {"1.2 no item: the body is skipped",
       "ForEach (SIMPLE_DATA) { AddMessage(PASS, T); { } } return 5;", 0, 5, {}},
      // A return ends only its pass; the run goes on after the body.
      {"2.1 a return in the body",
       "ForEach (SIMPLE_DATA) { AddMessage(PASS, T); return EXIT; AddMessage(LATE, T); }\n"
       "return 5;",
       2, 5, {"PASS", "PASS"}},
      {"2.2 a return of 0 in the body does not start over",
       "ForEach (SIMPLE_DATA) { if (CanExecuteRule(1)) { return 0; } } AddMessage(AFTER, T); "
       "return 6;",
       2, 6, {"AFTER"}},
      {"2.3 nested loops", "ForEach (SIMPLE_DATA) { ForEach (SIMPLE_DATA) { AddMessage(P, T); } }"
                           " return 5;",
       2, 5, {"P", "P", "P", "P"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(run(c.program, c.items), c.result);
    EXPECT_EQ(MessageKinds(), c.kinds);
    EXPECT_EQ(CompileErrors(), 0u);
  }
  run("ForEach (SIMPLE_DATA) { AddMessage(PASS, T); } return 5;", 3);
  EXPECT_EQ(interpreter_->GetMemory().GetCurrentOptionItem(), items[2]);
}

TEST_F(RuleInterpreterTest, BadProgramsEndAndSayWhy) {
  const std::vector<RunCase> cases = {
      {"1.1 a stray }", "} } return EXIT;", 7, 0, nullptr},
      // The dispatcher reads the name and "(", and the arguments then fail the
      // ")" and ";" checks; the rest of the line is read as ignored tokens.
      {"1.2 a condition as a statement", "Mode(A); return EXIT;", 7, 2, nullptr},
      {"1.3 a name no dispatcher knows", "PlaceWithAuto(); return EXIT;", 7, 0, nullptr},
      {"1.4 an unclosed parenthesis", "if (Mode(A) { return 3; } return EXIT;", 3, 1, nullptr},
      // The second ")" is the if's statement (ignored), the block a statement of its own.
      {"1.5 a parenthesis too many", "if (Mode(A))) { return 3; } return EXIT;", 3, 0, nullptr},
      {"1.6 a value that is not one", "return RACK;", kFailed, 0, "limit of restarts"},
      {"1.7 an unclosed argument list", "DeleteRule(1; return 7;", kFailed, 2, "ran past"},
  };
  for (const auto& c : cases) ExpectRun(c, {"A"});
  // However many errors, one box per program.
  EXPECT_LE(prompt_.shown().size(), cases.size());
}

TEST_F(RuleInterpreterTest, DeepNestingStopsTheRun) {
  const auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    const char* label;
    std::string program;
    int result;
  };
  const int deep = 20000;
  const int fine = CRuleInterpreter::kMaxNesting - 10;
  const std::vector<Case> cases = {
      {"1.1 braces within the limit", repeat("{", fine) + "return 3;" + repeat("}", fine), 3},
      {"1.2 braces beyond it", repeat("{", deep) + "return 3;" + repeat("}", deep), kFailed},
      {"2.1 parentheses within the limit",
       "if (" + repeat("(", fine) + "Mode(A)" + repeat(")", fine) + ") { return 3; } return 4;", 3},
      {"2.2 parentheses beyond it",
       "if (" + repeat("(", deep) + "Mode(A)" + repeat(")", deep) + ") { return 3; } return 4;",
       kFailed},
      {"3.1 ifs beyond it", repeat("if (Mode(A)) ", deep) + "return 3;", kFailed},
      {"4.1 many ! need no nesting", "if (" + repeat("!", deep) + "Mode(A)) { return 3; } return 4;",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::size_t logged = RunErrors().size();
    EXPECT_EQ(RunText(c.program, {"A"}), c.result);
    if (c.result == kFailed) {
      ASSERT_EQ(RunErrors().size(), logged + 1);
      EXPECT_NE(RunErrors().back().find("nested deeper than the limit of 200"), std::string::npos);
    }
  }
}

TEST_F(RuleInterpreterTest, NestedRunOfTheSameProgramKeepsItsOwnPlace) {
  // The compile error on line 1 opens a box; while it is open the same
  // program runs again on a new interpreter (a command run from the box's
  // loop). Both runs read the program to their own end.
  program_.Compile("Rules/Test.txt",
                   "if (CanExecuteRule(1)) { DeleteRule(1); Mode(42); return 0; }\n"
                   "AddMessage(DONE, T);\nreturn 5;\n");
  int inner = 0;
  std::size_t innerMessages = 0;
  prompt_.whileShown = [&] {
    CRuleInterpreter nested(nullptr);
    inner = nested.Run(program_);
    innerMessages = nested.GetMemory().GetMessages().size();
  };
  CRuleInterpreter outer(nullptr);
  EXPECT_EQ(outer.Run(program_), 5);
  EXPECT_EQ(inner, 5);
  EXPECT_EQ(innerMessages, 1u);
  EXPECT_EQ(outer.GetMemory().GetMessages().size(), 1u);
}

TEST_F(RuleInterpreterTest, RunsNestedTooDeepFail) {
  // Each box starts a run of a fresh program (its own first error opens its
  // own box), so the runs nest until the limit refuses one.
  std::vector<std::unique_ptr<CRuleProgram>> programs;
  std::vector<int> results;
  prompt_.whileShown = [&] {
    programs.push_back(std::make_unique<CRuleProgram>(&prompt_, &log_));
    programs.back()->Compile("Rules/Inner.txt", "Mode(42); return 5;");
    CRuleInterpreter nested(nullptr);
    results.push_back(nested.Run(*programs.back()));
  };
  EXPECT_EQ(RunText("Mode(42); return 5;"), 5);
  ASSERT_EQ(results.size(), static_cast<std::size_t>(CRuleInterpreter::kMaxRunDepth));
  EXPECT_EQ(results.front(), kFailed);  // the innermost, refused, finished first
  EXPECT_EQ(results.back(), 5);
  ASSERT_FALSE(RunErrors().empty());
  EXPECT_EQ(RunErrors().back(), "CRuleInterpreter::Run Rules/Inner.txt not run: more than 64 runs nested");
}

TEST_F(RuleInterpreterTest, AddMessageLeavesOneItemOfItsKind) {
  EXPECT_EQ(RunText("AddMessage(WARNING, ERR_MSG_X, \"a\", 12); return EXIT;"), 7);
  ASSERT_EQ(interpreter_->GetMemory().GetMessages().size(), 1u);
  EXPECT_EQ(interpreter_->GetMemory().GetMessages()[0]->GetKind(), "WARNING");
  // Without a document the text is the message texts' default.
  EXPECT_EQ(interpreter_->GetMemory().GetMessages()[0]->GetText(), CMessageList::kDefaultText);
  EXPECT_EQ(CompileErrors(), 0u);
  // The items move to whoever takes them.
  auto taken = interpreter_->GetMemory().TakeMessages();
  EXPECT_EQ(taken.size(), 1u);
  EXPECT_TRUE(interpreter_->GetMemory().GetMessages().empty());
}

TEST_F(RuleInterpreterTest, MessageTextsComeFromTheDocument) {
  testsupport::CMessageDocServices document;
  ASSERT_TRUE(document.IsLoaded());
  CConfiguration configuration(&document, nullptr, nullptr);
  const std::string missing = "The program cannot start: its settings file ";
  struct Case {
    const char* label;
    const char* arguments;
    std::string textStart;
  };
  const std::vector<Case> cases = {
      {"1.1 a key and its parameter", "ERR_MSG_SETTINGS_MISSING, \"x.xml\"", missing + "x.xml is missing."},
      {"1.2 a number's text", "ERR_MSG_SETTINGS_MISSING, 12", missing + "12 is missing."},
      {"1.3 a nested message", "ERR_MSG_SETTINGS_MISSING, AUXILIAR(ERR_MSG_SETTINGS_MISSING, a)",
       missing + missing + "a is missing."},
      {"2.1 a key the texts lack", "ERR_MSG_NO_SUCH_KEY", CMessageList::kDefaultText},
      {"2.2 a parameter too many", "ERR_MSG_SETTINGS_MISSING, a, b", CMessageList::kDefaultText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    program_.Compile("Rules/Test.txt",
                     std::string("AddMessage(WARNING, ") + c.arguments + "); return EXIT;");
    CRuleInterpreter interpreter(&configuration);
    EXPECT_EQ(interpreter.Run(program_), 7);
    ASSERT_EQ(interpreter.GetMemory().GetMessages().size(), 1u);
    EXPECT_TRUE(interpreter.GetMemory().GetMessages()[0]->GetText().starts_with(c.textStart))
        << interpreter.GetMemory().GetMessages()[0]->GetText();
    EXPECT_EQ(CompileErrors(), 0u);
  }
}

}  // namespace
