// A small document class on the XML persistence base, standing in for the real
// formats in the persistence tests and the persistence fuzz target.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/xml_persist_elements.h"
#include "foundation/xml_persistent.h"

namespace testsupport {

inline constexpr foundation::SchemaVersion kTestSchemas[] = {{1, "Settings\\testver1.xsd"}};

/// Stands in for the ".top" and Extended Topology classes: components by GID,
/// connections between read components, a multi-line comment, a creator kept
/// from an imported file and another tool's block kept unread. `appDir` holds
/// its schema, "Settings/testver1.xsd" (tests/foundation/fixtures/xml).
class CTestDocument : public IXMLPersistent {
 public:
  CTestDocument(IDocServices* doc, CLogFile* log, int version, CPreservedElements* preserved,
                std::string appDir,
                std::span<const foundation::SchemaVersion> schemas = kTestSchemas)
      : IXMLPersistent(doc, log, version, preserved),
        appDir_(std::move(appDir)),
        schemas_(schemas) {}

  using IXMLPersistent::SetErrorFlag;
  std::string GetSchemaFile() override { return ChooseSchemaFile(appDir_, schemas_); }

  // What Read found and what Write writes.
  std::string comments;
  std::vector<std::string> components;
  std::vector<std::pair<std::string, std::string>> connections;
  // Write faults.
  bool failWrite = false;
  std::string extraElement;
  std::string rootName = std::string(foundation::kTopFileRoot);

 protected:
  foundation::XmlDocument CreateDocument() override { return CreateDocumentWithRoot(rootName); }

  void Read() override {
    const xercesc::DOMElement* root = GetXmlDocument()->getDocumentElement();
    SetFileVersion(ParseVersion(LoadAttribute(root, "FILE_SYSTEM_VERSION")));
    comments = DecodeLineBreaks(LoadValue(GetFirstElement(root, "COMMENTS")));
    for (const xercesc::DOMNode* n = root->getFirstChild(); n != nullptr; n = n->getNextSibling()) {
      if (n->getNodeType() != xercesc::DOMNode::ELEMENT_NODE) continue;
      const auto* e = static_cast<const xercesc::DOMElement*>(n);
      const std::string tag = foundation::TagName(e);
      if (tag == "COMPONENT") {
        const std::string gid = LoadAttribute(e, "GID");
        if (gid.rfind("missing", 0) == 0) SetErrorKind(kComponentNotFound);
        else components.push_back(gid);
      } else if (tag == "CONNECTION") {
        const std::string from = LoadAttribute(e, "FROM");
        const std::string to = LoadAttribute(e, "TO");
        if (IsRead(from) && IsRead(to)) connections.emplace_back(from, to);
        else SetErrorKind(kConnectionNotFound);
      } else if (tag == "CREATED_BY" || tag == "OTHER_TOOL") {
        BufferElement(e, tag);
      }
    }
  }

  void Write(xercesc::DOMElement* root) override {
    xercesc::DOMDocument* doc = root->getOwnerDocument();
    SetAttribute(root, "FILE_SYSTEM_VERSION", "0.1");
    CreateValueElement(root, "COMMENTS", EncodeLineBreaks(comments));
    xercesc::DOMElement* out = nullptr;
    RestoreBufferedValueElement(doc, root, out, "CREATED_BY", "VJ", true);
    for (const std::string& gid : components) CreateAttributeElement(root, "COMPONENT", "GID", gid);
    for (const auto& [from, to] : connections) {
      xercesc::DOMElement* c = CreateElement(root, "CONNECTION");
      SetAttribute(c, "FROM", from);
      SetAttribute(c, "TO", to);
    }
    RestoreBufferedElement(doc, root, out, "OTHER_TOOL", false);
    if (!extraElement.empty()) CreateElement(root, extraElement);
    if (failWrite) SetErrorFlag(true);
  }

 private:
  bool IsRead(const std::string& gid) const {
    return std::find(components.begin(), components.end(), gid) != components.end();
  }
  std::string appDir_;
  std::span<const foundation::SchemaVersion> schemas_;
};

}  // namespace testsupport
