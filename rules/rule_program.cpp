#include "rules/rule_program.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "foundation/format.h"
#include "foundation/log_file.h"
#include "foundation/product.h"
#include "platform/prompt.h"
#include "rules/rule_scanner.h"

namespace {

constexpr std::string_view kReadErrorText = "ERROR READING FILE: %s";
constexpr std::string_view kCompileErrorText =
    "Compilation error in file %s line %d with the word <<<%s>>>";

// The lexer as rule programs use it: the language's kinds instead of the
// scanner's defaults, the twenty operators, tabs of eight. Configured once;
// every program scans with a copy, since scanning moves the cursor.
const CRuleScanner& ConfiguredScanner() {
  static const CRuleScanner scanner = [] {
    CRuleScanner s;
    s.SetIdentifierKind(rules::kIdentifier);
    s.SetStringKind(rules::kString);
    s.SetIntegerKind(rules::kInteger);
    s.SetRealKind(rules::kReal);
    s.SetHexKind(rules::kHexNumber);
    s.SetUnrecognisedKind(rules::kUnrecognised);
    for (const auto& op : rules::kOperators) s.AddOperator(op.text, op.code);
    s.SetTabWidth(rules::kRuleTabWidth);
    return s;
  }();
  return scanner;
}

// The operators a program keeps under their own code; "/*", "*/" and "//" are
// not among them.
constexpr rules::TokenCode kKeptOperatorBits = 0x98FD1000;
constexpr rules::TokenCode kNumberBits = rules::kInteger | rules::kReal | rules::kHexNumber;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or nothing when it cannot be read (missing, a folder, a read
// error part way). stdio rather than a stream because it tells a read error
// (a folder opens but cannot be read) from the end of the file.
std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string bytes;
  std::size_t used = 0;
  for (std::size_t chunk = 4096;; chunk = std::min<std::size_t>(chunk * 2, 1 << 20)) {
    bytes.resize(used + chunk);
    const std::size_t got = std::fread(bytes.data() + used, 1, chunk, file.get());
    used += got;
    if (got < chunk) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  bytes.resize(used);
  return bytes;
}

}  // namespace

CRuleProgram::CRuleProgram(platform::IPrompt* prompt, CLogFile* log) : prompt_(prompt), log_(log) {}

bool CRuleProgram::Load(const std::string& fileName) {
  std::optional<std::string> bytes = ReadWholeFile(fileName);
  const bool read = bytes.has_value();
  if (!read) {
    // The program becomes the tokens of its error text, which the interpreter
    // skips; the log is the only trace of a missing rule file.
    bytes = foundation::Format(kReadErrorText, fileName);
    if (log_ != nullptr) log_->Log(CLogFile::kError, *bytes);
  }
  bytes->resize(std::min(bytes->size(), bytes->find('\0')));
  fileName_ = fileName;
  text_ = std::move(*bytes);
  Tokenise();
  return read;
}

void CRuleProgram::Compile(const std::string& fileName, std::string_view text) {
  fileName_ = fileName;
  text_.assign(text.substr(0, text.find('\0')));
  Tokenise();
}

void CRuleProgram::Tokenise() {
  tokens_.clear();
  compileErrors_ = 0;
  // The scanner works in place on the text (it turns the tildes of strings
  // into line feeds), and the tokens' texts are views into it.
  CRuleScanner scanner = ConfiguredScanner();
  scanner.SetBuffer(text_.data(), text_.size());

  while (std::optional<CScanToken> raw = scanner.NextToken()) {
    const rules::TokenCode kind = raw->GetKind();
    rules::TokenCode code;
    if (kind == rules::kIdentifier) {
      code = rules::LookupWord(raw->GetText());
    } else if (kind & kNumberBits) {
      code = kind;
    } else if (kind == rules::kOpLineComment) {
      scanner.SkipToEndOfLine();
      continue;
    } else if (kind & kKeptOperatorBits) {
      code = kind;
    } else if (kind == rules::kString) {
      code = rules::kString;
    } else {
      code = rules::kUnrecognised;
    }
    tokens_.emplace_back(code, raw->GetLine(), raw->GetText());
  }
  end_ = CRuleToken(rules::kEndOfProgram, scanner.GetLine(), std::string_view());
}

void CRuleProgram::ReportCompileError(const CRuleToken& token) const {
  const std::string text =
      foundation::Format(kCompileErrorText, fileName_, token.GetLine(), token.GetText());
  if (log_ != nullptr) log_->Log(CLogFile::kError, text);
  if (compileErrors_++ == 0 && prompt_ != nullptr)
    prompt_->Show(platform::PromptStyle::Error, product::kTitle, text);
}
