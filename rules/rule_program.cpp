#include "rules/rule_program.h"

#include <filesystem>
#include <fstream>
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
// scanner's defaults, the twenty operators, tabs of eight.
void ConfigureScanner(CRuleScanner& scanner) {
  scanner.SetIdentifierKind(rules::kIdentifier);
  scanner.SetStringKind(rules::kString);
  scanner.SetIntegerKind(rules::kInteger);
  scanner.SetRealKind(rules::kReal);
  scanner.SetHexKind(rules::kHexNumber);
  scanner.SetUnrecognisedKind(rules::kUnrecognised);
  for (const auto& op : rules::kOperators) scanner.AddOperator(op.text, op.code);
  scanner.SetTabWidth(rules::kRuleTabWidth);
}

// The operators a program keeps under their own code; "/*", "*/" and "//" are
// not among them.
constexpr rules::TokenCode kKeptOperatorBits = 0x98FD1000;
constexpr rules::TokenCode kNumberBits = rules::kInteger | rules::kReal | rules::kHexNumber;

// The whole file, or nothing when it cannot be read (missing, a folder, a read
// error part way).
std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(fileName, ec);
  if (ec) return std::nullopt;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(in.gcount()));  // the file may have shrunk
  return bytes;
}

}  // namespace

CRuleProgram::CRuleProgram(platform::IPrompt* prompt, CLogFile* log) : prompt_(prompt), log_(log) {}

bool CRuleProgram::Load(const std::string& fileName) {
  if (std::optional<std::string> bytes = ReadWholeFile(fileName)) {
    Compile(fileName, *bytes);
    return true;
  }
  // The program becomes the tokens of its error text, which the interpreter
  // skips; the log is the only trace of a missing rule file.
  const std::string errorText = foundation::Format(kReadErrorText, fileName);
  if (log_ != nullptr) log_->Log(CLogFile::kError, errorText);
  Compile(fileName, errorText);
  return false;
}

void CRuleProgram::Compile(const std::string& fileName, std::string_view text) {
  fileName_ = fileName;
  tokens_.clear();
  compileErrors_ = 0;

  // The scanner works in place (it turns tildes into line feeds), so it gets a
  // copy that ends at the first zero byte.
  std::string buffer(text.substr(0, text.find('\0')));
  CRuleScanner scanner;
  ConfigureScanner(scanner);
  scanner.SetBuffer(buffer.data(), buffer.size());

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
    tokens_.emplace_back(code, raw->GetLine(), std::string(raw->GetText()));
  }
  end_ = CRuleToken(rules::kEndOfProgram, scanner.GetLine(), std::string());
}

void CRuleProgram::ReportCompileError(const CRuleToken& token) const {
  const std::string text =
      foundation::Format(kCompileErrorText, fileName_, token.GetLine(), token.GetText());
  if (log_ != nullptr) log_->Log(CLogFile::kError, text);
  if (compileErrors_++ == 0 && prompt_ != nullptr)
    prompt_->Show(platform::PromptStyle::Error, product::kTitle, text);
}
