// The safe DOM parse under every reader of settings, messages and documents:
// the nesting limit (a document at the limit is read whole with the white
// space between its elements dropped; one level more, or a hostile depth that
// once overflowed the stack, is refused with one fatal problem naming the
// element and the limit).
#include <gtest/gtest.h>

#include <vector>

#include "foundation/xml_support.h"
#include "test_support.h"

namespace {

using foundation::kMaxXmlNestingDepth;

struct Problem {
  int severity;
  std::string message;
};

class CProblems : public foundation::IXmlProblemSink {
 public:
  void OnXmlProblem(int severity, const std::string& message, long, long) override {
    seen.push_back({severity, message});
  }
  std::vector<Problem> seen;
};

foundation::XmlParseOptions Unvalidated() {
  foundation::XmlParseOptions options;
  options.validation = foundation::XmlParseOptions::Validation::Never;
  return options;
}

// `depth` nested elements with blank lines between the tags.
std::string IndentedNesting(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "<level>\n  ";
  text += "leaf";
  for (std::size_t i = 0; i < depth; ++i) text += "\n</level>";
  return text;
}

TEST(XmlNestingLimit, DocumentAtTheLimitIsReadWholeWithoutBlankText) {
  CProblems problems;
  const std::string text = IndentedNesting(kMaxXmlNestingDepth);
  foundation::XmlDocument doc = foundation::ParseXmlBuffer(text, "deep", Unvalidated(), problems);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(problems.seen.empty());
  std::size_t depth = 0;
  const xercesc::DOMNode* node = doc->getDocumentElement();
  for (; node != nullptr && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE;
       node = node->getFirstChild()) {
    ++depth;
    ASSERT_LE(node->getChildNodes()->getLength(), 1u) << "blank text kept at depth " << depth;
  }
  EXPECT_EQ(depth, kMaxXmlNestingDepth);
  ASSERT_NE(node, nullptr);
  // The deepest element has no element child, so its text stays as written.
  EXPECT_EQ(foundation::ToUtf8(node->getNodeValue()), "\n  leaf\n");
}

TEST(XmlNestingLimit, DeeperDocumentsAreRefusedWithOneFatalProblem) {
  testsupport::TempDir tmp;
  const struct {
    const char* name;
    std::size_t depth;
    bool asFile;
  } cases[] = {
      {"one level past the limit", kMaxXmlNestingDepth + 1, false},
      // Once overflowed the stack when the blank text was dropped.
      {"hostile depth in a buffer", 200000, false},
      {"hostile depth in a file", 200000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProblems problems;
    const std::string text = testsupport::NestedElements(c.depth, "a", " ");
    foundation::XmlDocument doc =
        c.asFile ? foundation::ParseXmlFile(tmp.Write("deep.xml", text), Unvalidated(), problems)
                 : foundation::ParseXmlBuffer(text, "deep", Unvalidated(), problems);
    EXPECT_EQ(doc, nullptr);
    ASSERT_EQ(problems.seen.size(), 1u);
    EXPECT_EQ(problems.seen[0].severity, 5);
    EXPECT_EQ(problems.seen[0].message, "element <a> is nested deeper than 256 levels");
  }
}

}  // namespace
