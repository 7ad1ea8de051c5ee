// Structured values (CDField): attribute and subfield names matched ignoring
// case, values along a path, typed attribute getters with their type checks
// and texts, and deep copies that share nothing with their source. Faults
// caught: case-sensitive lookups, a missing attribute read as zero instead of
// refused, copies that still point into the source or its definition.
#include <gtest/gtest.h>

#include "catalog/data_field.h"
#include "catalog/xml_exception.h"
#include "catalog_test_util.h"

namespace {

using catalogtest::MakeAttribute;
using catalogtest::MakeField;

// The fixture owns one definition, "espc" with a nested "espch", built anew before each test.
// Values made from it are given a raw pointer to that definition, so `espc_` has to outlive them
// for as long as their typed getters are used.
class DataFieldTest : public catalogtest::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    espc_ = MakeField("espc", "list", log_.get());
    espc_->SetDescription("Empty space");
    espc_->AddAttribute(MakeAttribute("hsize", "float", log_.get()));
    espc_->AddAttribute(MakeAttribute("cnt", "int", log_.get()));
    espc_->AddAttribute(MakeAttribute("nm", "varchar", log_.get()));
    auto espch = MakeField("espch", "list", log_.get());
    espch->AddAttribute(MakeAttribute("dsize", "double", log_.get()));
    espc_->AddField(std::move(espch));
  }

  // Builds a fresh value over the shared definition. Spellings differ on purpose: the child
  // definition is fetched as "espch" while the children are filed under "ESPCH", and "HSize" is
  // set against a definition named "hsize". The texts are awkward on purpose too: " 12.5 " has
  // blanks around the number and "3x" has a letter after it, so that raw text and parsed number
  // can be told apart.
  std::unique_ptr<CDField> Value() const {
    auto v = std::make_unique<CDField>();
    v->SetFieldDef(espc_.get());
    v->SetValue("own");
    v->SetAttribute("HSize", " 12.5 ");
    v->SetAttribute("cnt", "3x");
    v->SetAttribute("nm", "name");
    for (const char* d : {"1", "2", "3"}) {
      auto child = std::make_unique<CDField>();
      child->SetFieldDef(espc_->GetField("espch"));
      child->SetValue(std::string("child") + d);
      child->SetAttribute("dsize", d);
      v->AddSubField("ESPCH", std::move(child));
    }
    return v;
  }

  std::unique_ptr<CTField> espc_;
};

TEST_F(DataFieldTest, NamesMatchIgnoringCase) {
  auto v = Value();
  // The raw getter hands back the text with its blanks; they are dropped only when a typed getter
  // turns it into a number.
  for (const char* n : {"hsize", "HSIZE", "HSize"}) EXPECT_EQ(v->GetAttribute(n), " 12.5 ") << n;
  // The name was set as "HSize", so reading "hsize" here shows that names are lowered when stored,
  // not just when compared.
  EXPECT_EQ(v->GetAttributeMap().front().name, "hsize");
  EXPECT_TRUE(v->HasSubField("espch"));
  EXPECT_TRUE(v->HasSubField("EspCh"));
  ASSERT_NE(v->GetSubFields("Espch"), nullptr);
  EXPECT_EQ(v->GetSubFields("espch")->size(), 3u);
  // A name without values gives null rather than an empty list, and a value without subfields
  // gives a null map, so callers must test the pointer before use.
  EXPECT_EQ(v->GetSubFields("other"), nullptr);
  EXPECT_EQ(CDField().GetSubFieldMap(), nullptr);
  v->SetAttribute("HSIZE", "1");
  EXPECT_EQ(v->GetAttributeMap().size(), 3u);  // replaced, not added
  EXPECT_EQ(v->GetAttribute("hsize"), "1");
  // A value added under a name in other capitals joins that name's values,
  // and the count it gives back is theirs.
  EXPECT_EQ(v->AddSubField("EspCh", CDField()), 4u);
  EXPECT_EQ(v->AddSubField("other", CDField()), 1u);
  EXPECT_EQ(v->AddSubField("OTHER", CDField()), 2u);
  EXPECT_EQ(v->GetSubFields("espch")->size(), 4u);
  // Three spellings of "espch" and two of "other" have been used by now, and they make two map
  // entries.
  EXPECT_EQ(v->GetSubFieldMap()->size(), 2u);
}

TEST_F(DataFieldTest, RequiredAttribute) {
  auto v = Value();
  // Without the second argument a missing attribute reads as an empty text, which a caller cannot
  // tell from an attribute that is really empty. Passing true turns the same case into an
  // exception.
  EXPECT_EQ(v->GetAttribute("missing"), "");
  try {
    v->GetAttribute("Missing", true);
    ADD_FAILURE() << "no exception";
  } catch (const CTXmlException& e) {
    // The request was for "Missing", but the message carries the name in lower case, the form in
    // which it is looked up.
    EXPECT_EQ(e.GetMessage(), "Attribute [missing] not found in Data Field");
  }
}

TEST_F(DataFieldTest, ValuesAlongAPath) {
  auto v = Value();
  // The list starts with one entry to show that GetValues appends and leaves earlier contents
  // alone. Its result counts just the values added by the call: 3, although the list then holds 4.
  std::vector<std::string> out{"kept"};
  EXPECT_EQ(v->GetValues("espch", out), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "child1", "child2", "child3"}));
  out.clear();
  // The first part of the path picks the subfields and the second is read on each of them, so
  // three children with one "dsize" each give three values in child order.
  EXPECT_EQ(v->GetValues("espch.dsize", out), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"1", "2", "3"}));
  out.clear();
  // "nm" is an attribute, which has nothing below it, so the path ends there and the remaining
  // parts are not looked at.
  EXPECT_EQ(v->GetValues("nm.rest.ignored", out), 1);
  EXPECT_EQ(out, std::vector<std::string>{"name"});
  EXPECT_EQ(v->GetValues("nothing", out), 0);
}

TEST_F(DataFieldTest, TypedAttributeGetters) {
  auto v = Value();
  EXPECT_DOUBLE_EQ(v->GetDoubleValue("hsize"), 12.5);
  EXPECT_FLOAT_EQ(v->GetFloatValue("HSIZE"), 12.5f);
  // Reading "3x" stops at the first character that is no digit and gives 3; trailing text is not
  // an error.
  EXPECT_EQ(v->GetIntValue("cnt"), 3);
  EXPECT_EQ(v->GetLongValue("cnt"), 3);
  // Index 1 is the second child, whose "dsize" was set to "2".
  const CDField& child = v->GetSubFields("espch")->at(1);
  EXPECT_DOUBLE_EQ(child.GetDoubleValue("dsize"), 2.0);

  // The check goes by the defined type, not by whether the text would parse: "3x" is refused as a
  // double because "cnt" is defined as int. A missing attribute is reported as missing, before its
  // type matters.
  struct Case {
    const char* what;
    std::function<void()> get;
    const char* exception;
  } cases[] = {
      {"int read as double", [&] { v->GetDoubleValue("cnt"); }, "Field [cnt] is not of type double"},
      {"float read as long", [&] { v->GetLongValue("hsize"); }, "Field [hsize] is not of type long"},
      {"missing attribute", [&] { v->GetDoubleValue("gone"); },
       "Attribute [gone] not found in Data Field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.get();
      ADD_FAILURE() << "no exception";
    } catch (const CTXmlException& e) {
      EXPECT_EQ(e.GetMessage(), c.exception);
    }
  }
  // Besides throwing, the first case writes to the log. That line names the field by its
  // description, "Empty space", while the exception text names just the attribute.
  EXPECT_TRUE(Logged(CLogFile::kError,
                     "CDField::GetDoubleValue() cnt field is not of double type in field Empty space"));
}

TEST_F(DataFieldTest, WithoutDefinitionEveryTypedGetterThrows) {
  CDField v;
  v.SetAttribute("n", "5");
  // Type 0 stands for an attribute whose type is unknown. The text "5" would parse, but with no
  // definition to check against, the typed getters refuse it.
  EXPECT_EQ(v.GetFieldType("n"), 0);
  EXPECT_THROW(v.GetIntValue("n"), CTXmlException);
  EXPECT_THROW(v.GetDoubleValue("n"), CTXmlException);
}

TEST_F(DataFieldTest, DeepCopySharesNothing) {
  auto source = Value();
  // Declared before the copy, so it is destroyed after it; the copy keeps a plain pointer to this
  // definition.
  CTField otherDefinition(*espc_);  // the copying table's own field of the name
  CDField copy;
  ASSERT_TRUE(copy.CopyFrom(*source, &otherDefinition));
  // Source and first definition are both destroyed before anything is read from the copy. A text,
  // child or definition pointer still shared with them would now refer to freed memory.
  source.reset();
  espc_.reset();
  EXPECT_EQ(copy.GetValue(), "own");
  EXPECT_EQ(copy.GetAttribute("hsize"), " 12.5 ");
  ASSERT_NE(copy.GetSubFields("espch"), nullptr);
  ASSERT_EQ(copy.GetSubFields("espch")->size(), 3u);
  const CDField& child = copy.GetSubFields("espch")->at(2);
  EXPECT_EQ(child.GetValue(), "child3");
  EXPECT_EQ(copy.GetFieldDef(), &otherDefinition);
  // Children are bound to the nested field of the new definition, not to the one they had in the
  // source. Their typed getters depend on it: "dsize" can be read as a double just because this
  // nested definition still exists.
  EXPECT_EQ(child.GetFieldDef(), otherDefinition.GetField("espch"));
  EXPECT_DOUBLE_EQ(child.GetDoubleValue("dsize"), 3.0);
  EXPECT_DOUBLE_EQ(copy.GetDoubleValue("hsize"), 12.5);
}

}  // namespace
