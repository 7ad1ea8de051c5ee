// Catalog row base (CTXmlBase): value slots shared through the definition and
// their blocks, the value search through structured values and parent rows,
// the typed getters' conversions and type checks (with their log entries and
// exception texts), presence and numeric tests, partner merges, related rows
// and type names, values moved into a table's arena. Faults caught: wrong slot reuse, prefix conversions that
// depend on the locale or throw, paths that leak into the presence test,
// partner copies that keep pointers into the partner's definition.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/arena.h"
#include "catalog/field_types.h"
#include "catalog/xml_base.h"
#include "catalog/xml_exception.h"
#include "catalog_test_util.h"

namespace {

using catalogtest::MakeAttribute;
using catalogtest::MakeField;

class RowTest : public catalogtest::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    ddl_ = std::make_unique<CTDdl>(log_.get());
    ddl_->SetTableName("Parts");
    for (auto [name, type] : {std::pair{"pn", "varchar"}, {"qty", "long"}, {"cnt", "int"},
                              {"h", "float"}, {"w", "Double"}, {"price", "decimal"}}) {
      ASSERT_TRUE(ddl_->AddField(MakeField(name, type, log_.get())));
    }
    auto espc = MakeField("espc", "list", log_.get());
    espc->AddAttribute(MakeAttribute("hsize", "float", log_.get()));
    espc->AddField(MakeField("espch", "varchar", log_.get()));
    ASSERT_TRUE(ddl_->AddField(std::move(espc)));
  }

  std::unique_ptr<CTXmlBase> NewRow() {
    auto row = std::make_unique<CTXmlBase>();
    row->SetDdl(ddl_.get());
    return row;
  }

  static std::unique_ptr<CDField> Espc(std::string_view hsize) {
    auto v = std::make_unique<CDField>();
    v->SetValue("space");
    if (!hsize.empty()) v->SetAttribute("HSize", hsize);
    return v;
  }

  std::unique_ptr<CTDdl> ddl_;
};

TEST_F(RowTest, TypedGetterConversions) {
  struct Case {
    const char* field;
    const char* text;
    std::function<double(const CTXmlBase&, const char*)> get;
    double want;
  };
  const auto asInt = [](const CTXmlBase& r, const char* n) { return double(r.GetIntValue(n)); };
  const auto asLong = [](const CTXmlBase& r, const char* n) { return double(r.GetLongValue(n)); };
  const auto asDouble = [](const CTXmlBase& r, const char* n) { return r.GetDoubleValue(n); };
  const auto asFloat = [](const CTXmlBase& r, const char* n) { return double(r.GetFloatValue(n)); };
  const Case cases[] = {
      {"qty", " 42 ", asInt, 42},   {"qty", "4x", asInt, 4},       {"qty", "abc", asInt, 0},
      {"cnt", "-7", asLong, -7},    {"qty", "", asLong, 0},        {"h", " 1.5mm", asDouble, 1.5},
      {"w", "2e3", asDouble, 2000}, {"w", "1,5", asDouble, 1.0},   {"h", "0.25", asFloat, 0.25},
      {"h", "abc", asDouble, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.text);
    auto row = NewRow();
    ASSERT_TRUE(row->SetValue(c.field, c.text));
    EXPECT_DOUBLE_EQ(c.get(*row, c.field), c.want);
  }
}

TEST_F(RowTest, TypedGetterRefusesOtherDeclaredTypesWithLogAndException) {
  struct Case {
    const char* field;
    std::function<void(const CTXmlBase&)> get;
    const char* exception;
    const char* logged;
  };
  const Case cases[] = {
      {"pn", [](const CTXmlBase& r) { r.GetIntValue("pn"); }, "Field [pn] is not of type int",
       "CTXmlBase::GetIntValue() pn field is not of INT type in table Parts"},
      {"h", [](const CTXmlBase& r) { r.GetLongValue("h"); }, "Field [h] is not of type long",
       "CTXmlBase::GetLongValue() h field is not of LONG type in table Parts"},
      {"qty", [](const CTXmlBase& r) { r.GetDoubleValue("qty"); }, "Field [qty] is not of type double",
       "CTXmlBase::GetDoubleValue() qty field is not of double type in table Parts"},
      // "decimal" is not a number type: it reads as varchar.
      {"price", [](const CTXmlBase& r) { r.GetFloatValue("price"); },
       "Field [price] is not of type double",
       "CTXmlBase::GetDoubleValue() price field is not of double type in table Parts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto row = NewRow();
    row->SetValue(c.field, "12");
    try {
      c.get(*row);
      ADD_FAILURE() << "no exception";
    } catch (const CTXmlException& e) {
      EXPECT_EQ(e.GetMessage(), c.exception);
    }
    EXPECT_TRUE(Logged(CLogFile::kError, c.logged));
  }
}

TEST_F(RowTest, MissingFieldsReadAsZeroWithoutMessage) {
  auto row = NewRow();
  EXPECT_EQ(row->GetIntValue("pn"), 0);  // declared varchar, but absent: no check at all
  EXPECT_EQ(row->GetLongValue("nothere"), 0);
  EXPECT_EQ(row->GetDoubleValue("h"), 0.0);
  EXPECT_EQ(CountLines("Error: "), 0);
}

TEST_F(RowTest, FieldTypeCodes) {
  auto row = NewRow();
  const std::pair<const char*, int> cases[] = {
      {"pn", catalog::kVarchar}, {"qty", catalog::kLong},      {"cnt", catalog::kInt},
      {"h", catalog::kFloat},    {"w", catalog::kDouble},      {"price", catalog::kVarchar},
      {"espc", catalog::kList},  {"ESPC.HSIZE", catalog::kFloat}, {"espc.espch", catalog::kVarchar},
      {"unknown", catalog::kVarchar},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(row->GetFieldTypeCode(name), code);
  }
  CTXmlBase bare;
  EXPECT_EQ(bare.GetFieldTypeCode("qty"), catalog::kVarchar);
}

TEST_F(RowTest, SlotsAreSharedByTheTableAndGrowInBlocksOfTwenty) {
  auto first = NewRow();
  EXPECT_EQ(ddl_->FindValueSlot("pn"), -1);
  ASSERT_TRUE(first->SetValue("pn", "P1"));
  EXPECT_EQ(ddl_->FindValueSlot("pn"), 0);
  // A name the definition does not declare still gets the table's next slot.
  ASSERT_TRUE(first->SetValue("extra", "x"));
  EXPECT_EQ(ddl_->FindValueSlot("extra"), 1);
  auto second = NewRow();
  ASSERT_TRUE(second->SetValue("extra", "y"));
  EXPECT_EQ(ddl_->GetValueSlotCount(), 2);
  EXPECT_EQ(second->GetValue("extra"), "y");
  EXPECT_EQ(second->GetValue("pn"), "");
  EXPECT_EQ(first->GetValueBlockCount(), 1);

  for (int i = 2; i < 26; ++i) first->SetValue("f" + std::to_string(i), "v");
  EXPECT_EQ(ddl_->FindValueSlot("f20"), 20);  // the 21st slot opens the second block
  auto sparse = NewRow();
  sparse->SetValue("f25", "only");
  EXPECT_EQ(sparse->GetValueBlockCount(), 2);
  for (int slot = 0; slot < 25; ++slot) EXPECT_FALSE(sparse->GetSlotText(slot).has_value()) << slot;
  EXPECT_EQ(sparse->GetValue("f25"), "only");
  // Reading beyond the chain makes no block.
  EXPECT_EQ(second->GetValue("f25"), "");
  EXPECT_EQ(second->GetValueBlockCount(), 1);

  // Replacing texts of other lengths, and a text taken from the row itself.
  auto row = NewRow();
  row->SetValue("pn", "short");
  row->SetValue("pn", "a much longer part number");
  row->SetValue("pn", "x");
  EXPECT_EQ(row->GetValue("pn"), "x");
  for (int i = 0; i < 40; ++i) row->SetValue("f" + std::to_string(i % 20), std::string(i, 'v'));
  row->SetValue("copy", *row->GetSlotText(ddl_->FindValueSlot("f19")));
  EXPECT_EQ(row->GetValue("copy"), std::string(39, 'v'));

  CTXmlBase unbound;
  EXPECT_FALSE(unbound.SetValue("pn", "P"));
  EXPECT_EQ(unbound.GetValue("pn"), "");
}

TEST_F(RowTest, ValuesMovedIntoTheTableArenaStayAndTakeNewStores) {
  catalog::CArena arena;
  auto row = NewRow();
  row->SetValue("pn", "P-100");
  row->SetValue("qty", "7");
  row->SetValue("far", "far");
  row->SetValue("qty", "12");  // the old text stays behind, not moved
  const int blocks = row->GetValueBlockCount();
  row->MoveValuesTo(arena);
  EXPECT_EQ(row->GetValue("pn"), "P-100");
  EXPECT_EQ(row->GetLongValue("qty"), 12);
  EXPECT_EQ(row->GetValueBlockCount(), blocks);
  const struct {
    const char* name;
    std::string text;
  } stores[] = {
      {"pn", "P-1"},                         // shorter: written over in place
      {"qty", "123456789"},                  // longer: back on the heap
      {"f30", "new slot"},                   // beyond the moved slots
      {"pn", std::string(100, 'p')},         // and growing again
  };
  for (const auto& store : stores) {
    SCOPED_TRACE(store.name);
    row->SetValue(store.name, store.text);
    EXPECT_EQ(row->GetValue(store.name), store.text);
  }
  EXPECT_EQ(row->GetValue("far"), "far");
  row->MoveValuesTo(arena);
  EXPECT_EQ(row->GetValue("pn"), std::string(100, 'p'));
  EXPECT_EQ(row->GetValue("f30"), "new slot");
  // Texts of 64 KB and more keep their places in full.
  auto large = NewRow();
  large->SetValue("pn", std::string(70000, 'x'));
  large->SetValue("qty", "3");
  large->MoveValuesTo(arena);
  EXPECT_EQ(large->GetValue("pn").size(), 70000u);
  EXPECT_EQ(large->GetLongValue("qty"), 3);
}

// Rows of one table read one after another start from the buffers the row
// before gave up: a row must see none of the texts left in them, keep its own
// texts once it gave them up, and a row that never gives its buffers back, or
// gives back the arena's, must neither lose nor share them.
TEST_F(RowTest, RowsStartingFromBuffersAnotherRowGaveUpHoldOnlyTheirOwnValues) {
  catalog::CArena arena;
  catalog::CSlotStore::CSpare spare;
  const auto start = [&] {
    auto row = NewRow();
    row->SetCapacityHint(7, &spare);
    return row;
  };
  using Values = std::vector<std::pair<std::string, std::string>>;
  const auto expectValues = [](const CTXmlBase& row, const Values& values) {
    for (const auto& [name, text] : values) EXPECT_EQ(row.GetValue(name), text) << name;
  };
  const Values firstValues = {{"pn", "FIRST-PART"}, {"qty", "12"}, {"h", "87.5"}, {"price", "1999.99"}};
  auto first = start();
  for (const auto& [name, text] : firstValues) first->SetValue(name, text);
  first->MoveValuesTo(arena, &spare);

  // Fewer values, one of them far longer than the buffers it was given.
  const Values secondValues = {{"qty", "3"}, {"w", std::string(300, 'w')}, {"pn", ""}, {"h", ""}, {"price", ""}};
  auto second = start();
  for (int slot = 0; slot < ddl_->GetValueSlotCount(); ++slot)
    EXPECT_FALSE(second->GetSlotText(slot).has_value()) << slot;
  second->SetValue("qty", "3");
  second->SetValue("w", std::string(300, 'w'));
  expectValues(*second, secondValues);

  // A row read inside the second one finds no buffers to take; the one of the
  // two that ends first leaves its buffers for the next row, the other frees
  // its own.
  auto nested = start();
  nested->SetValue("cnt", "5");
  nested->MoveValuesTo(arena, &spare);
  second->MoveValuesTo(arena, &spare);
  auto third = start();
  EXPECT_EQ(third->GetValue("cnt"), "");
  third->SetValue("pn", "THIRD");
  // A row left out keeps the buffers it took and frees them with itself.
  third.reset();

  // Values already in the arena are not given away when they move again.
  auto large = start();
  large->SetValue("pn", std::string(70000, 'L'));
  large->MoveValuesTo(arena);
  large->MoveValuesTo(arena, &spare);
  auto last = start();
  last->SetValue("pn", "LAST");
  last->MoveValuesTo(arena, &spare);

  expectValues(*first, firstValues);
  expectValues(*second, secondValues);
  expectValues(*nested, {{"cnt", "5"}, {"pn", ""}});
  EXPECT_EQ(large->GetValue("pn"), std::string(70000, 'L'));
  expectValues(*last, {{"pn", "LAST"}, {"w", ""}, {"cnt", ""}});
  // Emptied: a later row takes fresh buffers.
  spare.Clear();
  auto fresh = start();
  fresh->SetValue("qty", "1");
  EXPECT_EQ(fresh->GetValue("qty"), "1");
}

TEST_F(RowTest, ValueSearchThroughStructuredValuesAndParents) {
  auto parent = NewRow();
  parent->SetValue("pn", "PARENT-PN");
  parent->SetValue("qty", "3");
  parent->SetDataField("espc", Espc("12.5"));
  auto child = NewRow();
  child->SetParent(parent.get());
  EXPECT_EQ(child->GetValue("pn"), "PARENT-PN");
  child->SetValue("pn", "OWN-PN");
  EXPECT_EQ(child->GetValue("pn"), "OWN-PN");
  EXPECT_EQ(child->GetIntValue("qty"), 3);
  EXPECT_EQ(child->GetValue("espc"), "space");
  EXPECT_EQ(child->GetValue("espc.hsize"), "12.5");
  EXPECT_TRUE(child->HasField("espc"));
  EXPECT_TRUE(child->HasSimpleValue("qty"));
  EXPECT_FALSE(child->HasSimpleValue("espc"));  // structured values are not simple
  EXPECT_EQ(child->GetDataField("espc"), parent->GetDataField("espc"));
  EXPECT_EQ(child->GetDataFieldMap(), nullptr);  // own values only
}

// Reads through a field resolved for the table look for a structured value of
// the name first, here and in the parent, exactly as reads by name do; so
// does a ref read by name whose name is set after it was made.
TEST_F(RowTest, ResolvedFieldsFindStructuredValuesAsNamesDo) {
  auto parent = NewRow();
  parent->SetDataField("espc", Espc("12.5"));
  parent->SetValue("qty", "3");
  auto own = std::make_unique<CDField>();
  own->SetValue("7");
  parent->SetDataField("qty", std::move(own));  // found before the slot text
  auto child = NewRow();
  child->SetParent(parent.get());
  child->SetValue("pn", "OWN-PN");
  for (const CTXmlBase* row : {parent.get(), child.get()}) {
    for (const char* name : {"espc", "qty", "pn", "cnt"}) {
      SCOPED_TRACE(name);
      const CFieldRef ref = ddl_->Resolve(name);
      EXPECT_EQ(row->GetValueView(ref), row->GetValueView(name));
    }
    EXPECT_EQ(row->GetIntValue(ddl_->Resolve("qty")), 7);
    EXPECT_EQ(row->GetValueView(ddl_->Resolve("espc")), "space");
    CFieldRef byName;
    byName.name = "espc";
    EXPECT_EQ(row->GetValueView(byName), "space");
  }
}

// A definition keeps a mark per name its rows hold structured values under,
// so that reads of plain fields skip the rows' lists; every way a row comes to
// hold one must leave the value findable, and a mark that another name or
// another row set must not make one up.
TEST_F(RowTest, StructuredValuesStayFoundHoweverARowCameToHoldThem) {
  // A name that shares the mark of "espc" without being it.
  std::string twin;
  for (int i = 0; twin.empty(); ++i) {
    const std::string name = "n" + std::to_string(i);
    if ((catalog::FieldNameHash(name) & 63) == (catalog::FieldNameHash("espc") & 63)) twin = name;
  }
  const auto held = [](const CTXmlBase& row, std::string_view name) { return row.GetDataField(name) != nullptr; };

  auto a = NewRow();
  auto b = NewRow();
  a->SetValue("qty", "3");
  EXPECT_FALSE(held(*a, "espc"));
  ASSERT_TRUE(a->SetDataField("espc", Espc("1")));  // the first of its name in the definition
  EXPECT_TRUE(held(*a, "espc"));
  EXPECT_EQ(a->GetValueView("espc.hsize"), "1");
  EXPECT_EQ(a->GetValueView("qty"), "3");  // a plain read past the marks
  EXPECT_FALSE(held(*b, "espc"));          // marked by another row only
  ASSERT_TRUE(b->SetDataField(twin, Espc("2")));
  EXPECT_TRUE(held(*b, twin));
  EXPECT_FALSE(held(*b, "espc"));  // the same mark, another name
  EXPECT_FALSE(held(*a, twin));
  ASSERT_TRUE(a->SetDataField("espc", Espc("3")));  // replaced in place
  EXPECT_EQ(a->GetValueView("espc.hsize"), "3");

  // A row that took its values under one definition and then gets another,
  // or none.
  CTDdl first(log_.get());
  CTDdl second(log_.get());
  auto moved = std::make_unique<CTXmlBase>();
  moved->SetDdl(&first);
  ASSERT_TRUE(moved->SetDataField("espc", Espc("4")));
  ASSERT_TRUE(moved->SetDataField("qty", Espc("5")));
  moved->SetDdl(&second);
  EXPECT_TRUE(held(*moved, "espc"));
  EXPECT_TRUE(held(*moved, "qty"));
  EXPECT_EQ(moved->GetValueView("qty.hsize"), "5");
  EXPECT_FALSE(held(*moved, "pn"));
  auto fresh = std::make_unique<CTXmlBase>();
  fresh->SetDdl(&second);  // marked by the moved row: found by scanning, not there
  EXPECT_FALSE(held(*fresh, "espc"));
  moved->SetDdl(nullptr);
  EXPECT_TRUE(held(*moved, "espc"));

  // Through the parent chain and a partner's copy.
  auto child = NewRow();
  child->SetParent(a.get());
  EXPECT_TRUE(held(*child, "espc"));
  CTDdl merged(log_.get());
  ASSERT_TRUE(merged.AddField(MakeField("espc", "list", log_.get())));
  auto copy = std::make_unique<CTXmlBase>();
  copy->SetDdl(&merged);
  ASSERT_TRUE(copy->MergeFrom(a.get()));
  EXPECT_TRUE(held(*copy, "espc"));
  EXPECT_EQ(copy->GetValueView("espc.hsize"), "3");
}

TEST_F(RowTest, RequiredValuesAndPaths) {
  auto row = NewRow();
  row->SetDataField("espc", Espc(""));
  // An absent attribute of a present value is empty even when required.
  EXPECT_EQ(row->GetValue("espc.hsize", true), "");
  auto bare = NewRow();
  try {
    bare->GetValue("espc.hsize", true);
    ADD_FAILURE() << "no exception";
  } catch (const CTXmlException& e) {
    EXPECT_EQ(e.GetMessage(), "Field [espc] not found in row");
  }
  auto parent = NewRow();
  bare->SetParent(parent.get());
  try {
    bare->GetValue("pn", true);
    ADD_FAILURE() << "no exception";
  } catch (const CTXmlException& e) {
    EXPECT_EQ(e.GetMessage(), "Field [pn] not found in row");
  }
  EXPECT_EQ(bare->GetValue("pn"), "");
}

TEST_F(RowTest, PathsAreNotSeenByThePresenceTest) {
  auto row = NewRow();
  row->SetDataField("espc", Espc("12.5"));
  EXPECT_FALSE(row->HasField("espc.hsize"));
  EXPECT_EQ(row->GetFloatValue("espc.hsize"), 0.0f);
}

TEST_F(RowTest, NumericTest) {
  struct Case {
    const char* field;
    const char* text;  // null: the row lacks the field
    bool numeric;
  } cases[] = {
      {"h", "1.5e3", false}, {"h", "-12.5", true}, {"cnt", "", true},  {"cnt", " +4 ", true},
      {"pn", "12", false},   {"qty", nullptr, true}, {"qty", "1 2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + (c.text ? c.text : "(none)"));
    auto row = NewRow();
    if (c.text != nullptr) row->SetValue(c.field, c.text);
    EXPECT_EQ(row->IsNumeric(c.field), c.numeric);
  }
}

TEST_F(RowTest, GetValuesCollectsSimpleStructuredAndSubfieldValues) {
  auto row = NewRow();
  row->SetValue("pn", "P");
  auto espc = Espc("4");
  for (const char* v : {"a", "b", "c"}) {
    auto sub = std::make_unique<CDField>();
    sub->SetValue(v);
    espc->AddSubField("espch", std::move(sub));
  }
  row->SetDataField("espc", std::move(espc));
  std::vector<std::string> out{"stale"};
  EXPECT_EQ(row->GetValues("pn", out), 1);
  EXPECT_EQ(out, std::vector<std::string>{"P"});
  EXPECT_EQ(row->GetValues("espc", out), 1);
  EXPECT_EQ(out, std::vector<std::string>{"space"});
  EXPECT_EQ(row->GetValues("espc.espch", out), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(row->GetValues("espc.hsize.ignored", out), 1);
  EXPECT_EQ(out, std::vector<std::string>{"4"});
  EXPECT_EQ(row->GetValues("nothing", out), 0);
  EXPECT_TRUE(out.empty());
}

TEST_F(RowTest, MergeTakesOverSimpleValuesTheRowHasAndCopiesStructuredOnes) {
  // The partner table has its own definition, gone after the load.
  auto partnerDdl = std::make_unique<CTDdl>(log_.get());
  ASSERT_TRUE(partnerDdl->AddField(MakeField("pn", "varchar")));
  ASSERT_TRUE(partnerDdl->AddField(MakeField("desc", "varchar")));
  ASSERT_TRUE(partnerDdl->AddField(MakeField("qty", "long")));
  auto partnerEspc = MakeField("espc", "list");
  partnerEspc->AddAttribute(MakeAttribute("hsize", "float"));
  partnerEspc->AddField(MakeField("espch", "varchar"));
  ASSERT_TRUE(partnerDdl->AddField(std::move(partnerEspc)));
  auto partnerParent = std::make_unique<CTXmlBase>();
  partnerParent->SetDdl(partnerDdl.get());
  partnerParent->SetValue("qty", "9");
  auto partner = std::make_unique<CTXmlBase>();
  partner->SetDdl(partnerDdl.get());
  partner->SetParent(partnerParent.get());
  partner->SetCapacityHint(33);
  partner->SetValue("pn", "NLS-PN");
  partner->SetValue("desc", "only in partner");
  auto espc = Espc("7");
  auto sub = std::make_unique<CDField>();
  sub->SetValue("s1");
  espc->AddSubField("espch", std::move(sub));
  partner->SetDataField("espc", std::move(espc));

  auto row = NewRow();
  row->SetValue("pn", "MAIN-PN");
  row->SetValue("qty", "1");
  ASSERT_TRUE(row->MergeFrom(partner.get()));
  EXPECT_EQ(row->GetCapacityHint(), 33);
  EXPECT_EQ(row->GetValue("pn"), "NLS-PN");
  EXPECT_EQ(row->GetValue("qty"), "9");          // from the partner's parent row
  EXPECT_EQ(row->GetValue("desc"), "");          // a simple value only the partner has
  const CDField* copied = row->GetDataField("espc");
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, partner->GetDataField("espc"));

  partner.reset();
  partnerParent.reset();
  partnerDdl.reset();
  // Bound to this table's definition, not the deleted one.
  EXPECT_EQ(copied->GetFieldDef(), ddl_->GetField("espc"));
  EXPECT_EQ(copied->GetSubFields("espch")->front().GetFieldDef(),
            ddl_->GetField("espc")->GetField("espch"));
  EXPECT_DOUBLE_EQ(copied->GetDoubleValue("hsize"), 7.0);
  EXPECT_EQ(row->GetValue("espc.hsize"), "7");
}

TEST_F(RowTest, RelatedRowsAndTypeNames) {
  auto row = NewRow();
  EXPECT_EQ(row->GetChildList("Connector"), nullptr);
  auto a = NewRow();
  auto b = NewRow();
  a->SetValue("pn", "A");
  ASSERT_TRUE(row->AddRelatedRows("connector", {a.get()}));
  ASSERT_TRUE(row->AddRelatedRows("CONNECTOR", {b.get()}));
  const auto* list = row->GetChildList("Connector");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(CRowList(list->begin(), list->end()), (CRowList{a.get(), b.get()}));
  EXPECT_EQ(row->GetChildList("Compartment"), nullptr);

  auto family = std::make_unique<CTDdl>(nullptr);
  auto rack = std::make_unique<CTXmlBase>();
  rack->SetDdl(family.get());
  rack->SetValue("famk", "RACK");
  ASSERT_TRUE(row->AddFamilyTypeNames({rack.get()}));
  row->AddTypeName("FIRST", true);
  row->AddTypeName("LAST", false);
  EXPECT_EQ(row->GetTypeNames(), (std::vector<std::string>{"FIRST", "RACK", "LAST"}));
  EXPECT_TRUE(row->IsOfType("RACK"));
  EXPECT_FALSE(row->IsOfType("rack"));
}

TEST_F(RowTest, ParentFlag) {
  const std::pair<const char*, bool> cases[] = {
      {"parent", true}, {"PARENT", true}, {"Parent", true}, {"", false}, {"parents", false}};
  for (const auto& [type, isParent] : cases) {
    SCOPED_TRACE(type);
    CTXmlBase row;
    row.SetParentFlag(type);
    EXPECT_EQ(row.IsParentRow(), isParent);
  }
}

}  // namespace
