// Table definitions (CTDdl, CTField, CTAttribute, CTFKey) built from the events
// of a "DDL" section: field nesting, attributes, trim and optional flags, keys
// with their checks (dotted key fields through attributes only, one primary
// key, names ignoring case), foreign keys, long-to-short paths, property
// lookups and value slots. Faults caught: subfields under a non-list field,
// a key on a subfield accepted, a second primary key accepted, duplicate names
// that differ only in case accepted, each with its exact level 5 entry.
#include <gtest/gtest.h>

#include "catalog/field_types.h"
#include "catalog_test_util.h"

namespace {

using Attrs = CXmlAttributeList;

// Each test plays the part of a parser: it feeds start and end events to one CTDdl and then reads
// back what was built. Refusals are checked in up to three places, namely the false return value,
// HasError and the text of the log that the fixture shares with the definition.
class DefinitionTest : public catalogtest::LogFixture {
 public:
  void SetUp() override {
    // The base SetUp runs first because log_ belongs to the base fixture and is handed to the
    // CTDdl on the next line.
    LogFixture::SetUp();
    ddl_ = std::make_unique<CTDdl>(log_.get());
    ddl_->SetTableName("Racks");
  }
  bool Start(std::string_view element, const Attrs& attrs) {
    return ddl_->startElement(element, attrs);
  }
  bool End(std::string_view element) { return ddl_->endElement(element); }
  /// A top-level or nested field that is closed at once.
  bool Field(const Attrs& attrs) { return Start("FIELD", attrs) && End("FIELD"); }
  /// The usual part of every case: a "DDL" start and a few fields.
  void Basics() {
    // A failed ASSERT leaves only Basics, not the test that called it. The DDL element is never
    // closed, so tests can go on adding fields and keys to the same section.
    ASSERT_TRUE(Start("DDL", {{"type", "base"}}));
    ASSERT_TRUE(Field({{"name", "Global id"}, {"shortName", "gid"}, {"type", "varchar"}}));
    // This field stays open across the next three events, which is what places Height and Child
    // inside it rather than in the table.
    ASSERT_TRUE(Start("FIELD", {{"name", "Space"}, {"shortName", "espc"}, {"type", "List"}}));
    ASSERT_TRUE(Start("ATTRIBUTE", {{"name", "Height"}, {"shortName", "hsize"}, {"type", "float"}}));
    ASSERT_TRUE(End("ATTRIBUTE"));
    ASSERT_TRUE(Field({{"name", "Child"}, {"shortName", "espch"}, {"type", "varchar"}}));
    // Closing the list field returns to table level. Without this, the next field a test starts
    // would become a subfield of espc instead of a top-level one.
    ASSERT_TRUE(End("FIELD"));
  }

  // Owned here and replaced by tests that run several cases, so that names taken in one case
  // cannot clash in the next. Pointers got from GetField or GetKey are valid only until the
  // definition is replaced or reset.
  std::unique_ptr<CTDdl> ddl_;
};

TEST_F(DefinitionTest, DdlTypeIsRequiredAndMustBeBaseOrNls) {
  // The second member is the expected log entry, or null where the type is accepted. "NLS" and
  // "Base" pin that the type is compared without regard to case.
  const std::pair<const char*, const char*> cases[] = {
      {"base", nullptr}, {"NLS", nullptr}, {"Base", nullptr},
      {"", "CTDdl::VerifyDdl. Type is required."},
      {"other", "CTDdl::VerifyDdl. Type must be nls or base."},
  };
  for (const auto& [type, error] : cases) {
    SCOPED_TRACE(type);
    CTDdl ddl(log_.get());
    // The element name is lower case here and upper case elsewhere, and both spellings have to be
    // recognised.
    EXPECT_EQ(ddl.startElement("ddl", Attrs{{"type", type}}), error == nullptr);
    EXPECT_EQ(ddl.HasError(), error != nullptr);
    if (error != nullptr) {
      EXPECT_TRUE(Logged(CLogFile::kFatal, error));
    }
  }
  // A missing type attribute is refused just like the empty one in the table above.
  CTDdl none(log_.get());
  EXPECT_FALSE(none.startElement("DDL", Attrs{}));
}

TEST_F(DefinitionTest, FieldsAttributesAndSubfields) {
  Basics();
  // The odd values are deliberate inputs: size "12x" must be read as 12 from its leading digits,
  // and "FULL" and "TRUE" must be understood in upper case.
  ASSERT_TRUE(Field({{"name", "Part"}, {"shortName", "PN"}, {"type", "varchar"}, {"size", "12x"},
                     {"default", "none"}, {"trim", "FULL"}, {"optional", "TRUE"}, {"syn", "v"}}));
  EXPECT_EQ(ddl_->GetFieldCount(), 3);
  // Names come back in order of definition, not sorted, and in lower case: "PN" is listed as "pn",
  // while the field itself keeps "PN" as its short name.
  EXPECT_EQ(ddl_->GetFieldNames(), (std::vector<std::string>{"gid", "espc", "pn"}));
  const CTField* pn = ddl_->GetField("pn");
  ASSERT_NE(pn, nullptr);
  EXPECT_EQ(pn->GetShortName(), "PN");
  EXPECT_EQ(pn->GetSize(), 12);
  EXPECT_TRUE(pn->HasDefault());
  EXPECT_EQ(pn->GetDefault(), "none");
  EXPECT_EQ(pn->GetTrimMode(), catalog::kTrimFull);
  EXPECT_TRUE(pn->IsOptional());
  EXPECT_EQ(pn->GetSyn(), "v");
  // Fields that gave neither attribute are mandatory and have no default.
  EXPECT_FALSE(ddl_->GetField("gid")->IsOptional());
  EXPECT_FALSE(ddl_->GetField("gid")->HasDefault());

  const CTField* espc = ddl_->GetField("ESPC");
  ASSERT_NE(espc, nullptr);
  EXPECT_TRUE(espc->IsList());
  EXPECT_TRUE(espc->HasChildren());
  EXPECT_TRUE(espc->HasAttribute("hsize"));
  EXPECT_FALSE(espc->HasAttribute("HSIZE"));  // exact lookup
  // GetAttrib ignores case where HasAttribute does not, so one cannot replace the other for names
  // in mixed case.
  EXPECT_NE(espc->GetAttrib("HSize"), nullptr);
  EXPECT_NE(espc->GetField("ESPCH"), nullptr);
  // One lookup serves both kinds of member: hsize is found among the attributes and espch among
  // the subfields. An unknown name gives an empty string, the same answer as a property that was
  // not set.
  EXPECT_EQ(espc->GetFieldProperty("hsize", catalog::kPropType), "float");
  EXPECT_EQ(espc->GetFieldProperty("espch", catalog::kPropName), "Child");
  EXPECT_EQ(espc->GetFieldProperty("nothing", catalog::kPropType), "");
  EXPECT_EQ(espc->GetAttrib("hsize")->GetProperty(catalog::kPropSyn), "");
  EXPECT_EQ(pn->GetProperty(catalog::kPropSyn), "v");
  EXPECT_EQ(pn->GetProperty(5), "");

  std::string path;
  // Each step is translated within the level reached so far: "Space" gives espc in the table, then
  // "Height" gives hsize inside espc, joined with a dot. An unknown name at either level makes the
  // whole call fail.
  EXPECT_TRUE(ddl_->GetShortPath(path, "Space.Height"));
  EXPECT_EQ(path, "espc.hsize");
  EXPECT_TRUE(ddl_->GetShortPath(path, "Space.Child"));
  EXPECT_EQ(path, "espc.espch");
  EXPECT_FALSE(ddl_->GetShortPath(path, "Space.Unknown"));
  EXPECT_FALSE(ddl_->GetShortPath(path, "Unknown"));
  EXPECT_EQ(ddl_->GetShortName("Global id"), "gid");
  // Long names are matched exactly, unlike short names, and a miss gives an empty string.
  EXPECT_EQ(ddl_->GetShortName("global id"), "");
}

TEST_F(DefinitionTest, TrimModes) {
  const std::pair<const char*, int> cases[] = {
      {"right", catalog::kTrimRight}, {"LEFT", catalog::kTrimLeft}, {"Full", catalog::kTrimFull},
      {"both", catalog::kTrimNone},   {"", catalog::kTrimNone}};
  for (const auto& [trim, mode] : cases) {
    SCOPED_TRACE(trim);
    // A field can be built without a log, which is enough for tests that only set values.
    CTField f(nullptr);
    f.SetTrim(trim);
    EXPECT_EQ(f.GetTrimMode(), mode);
    // The text is kept as given even when it names no known mode: "both" reads back as "both"
    // although its mode is none.
    EXPECT_EQ(f.GetTrim(), trim);
  }
  // Tabs, carriage returns and line feeds count as blanks at the ends, while the blank between a
  // and b stays.
  EXPECT_EQ(catalog::TrimByMode(" \t a b \r\n", catalog::kTrimFull), "a b");
  EXPECT_EQ(catalog::TrimByMode("  a  ", catalog::kTrimRight), "  a");
  EXPECT_EQ(catalog::TrimByMode("  a  ", catalog::kTrimLeft), "a  ");
  EXPECT_EQ(catalog::TrimByMode("  a  ", catalog::kTrimNone), "  a  ");
}

TEST_F(DefinitionTest, RefusedElements) {
  struct Case {
    const char* what;
    // The steps receive the fixture as a DefinitionTest reference, so its helpers must be public:
    // a test class derived from the fixture could not reach protected members through a base
    // reference.
    std::function<bool(DefinitionTest&)> step;
    const char* logged;
  } cases[] = {
      {"subfield under a non-list field",
       [](DefinitionTest& t) {
         // The first field is left open so that the second one nests under it. As && stops at the
         // first refusal, the expected log text is what shows which event was refused.
         return t.Start("FIELD", {{"shortName", "pn"}, {"type", "varchar"}}) &&
                t.Start("FIELD", {{"shortName", "sub"}, {"type", "varchar"}});
       },
       "CTDdl::startElement pn is not list and has subfields."},
      {"attribute outside a field",
       [](DefinitionTest& t) { return t.Start("ATTRIBUTE", {{"shortName", "hsize"}}); },
       "CTDdl::startElement. Attribute [hsize] without field."},
      {"field end without field", [](DefinitionTest& t) { return t.End("field"); },
       "CTDdl::endElement End_Field found without Field."},
      {"short names differing only in case",
       [](DefinitionTest& t) { return t.Field({{"name", "Other"}, {"shortName", "GID"}}); },
       "CTDdl::AddField. Field[gid] is duplicated"},
      {"field without short name", [](DefinitionTest& t) { return t.Field({{"name", "Nameless"}}); },
       "CTDdl::AddField. Field is null or invalid"},
      {"duplicate attribute",
       [](DefinitionTest& t) {
         // The second attribute is refused as soon as it starts, since "A" and "a" count as the
         // same name. The entry gives the name in lower case.
         return t.Start("FIELD", {{"shortName", "x"}, {"type", "list"}}) &&
                t.Start("ATTRIBUTE", {{"shortName", "a"}}) &&
                t.Start("ATTRIBUTE", {{"name", "n2"}, {"shortName", "A"}});
       },
       "CTField::AddAttribute. Attribute[a] is duplicated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some steps leave a field open or a name taken, so each case needs a new definition.
    ddl_ = std::make_unique<CTDdl>(log_.get());
    Basics();
    EXPECT_FALSE(c.step(*this));
    EXPECT_TRUE(ddl_->HasError());
    EXPECT_TRUE(Logged(CLogFile::kFatal, c.logged));
  }
}

TEST_F(DefinitionTest, DuplicateLongNameIsReportedAndTheLaterShortNameWins) {
  Basics();
  // The entry is logged at the fatal level, yet the field is accepted, because only short names
  // must be unique. The long name then leads to gid2 instead of gid.
  EXPECT_TRUE(Field({{"name", "Global id"}, {"shortName", "gid2"}}));
  EXPECT_TRUE(Logged(CLogFile::kFatal, "CTDdl::AddField. FieldLongName[Global id] is duplicated."));
  EXPECT_EQ(ddl_->GetShortName("Global id"), "gid2");
}

// A top-level field refused for its short name whose long name is taken too:
// both entries, the short name's first, and the long name now gives the
// refused field's short name, as for any later field of that long name.
TEST_F(DefinitionTest, FieldRefusedForBothNamesReportsBothInOrder) {
  Basics();
  EXPECT_FALSE(Field({{"name", "Global id"}, {"shortName", "GID"}}));
  const std::string text = LogText();
  const size_t shortEntry = text.find("CTDdl::AddField. Field[gid] is duplicated");
  const size_t longEntry = text.find("CTDdl::AddField. FieldLongName[Global id] is duplicated.");
  ASSERT_NE(shortEntry, std::string::npos) << text;
  ASSERT_NE(longEntry, std::string::npos) << text;
  EXPECT_LT(shortEntry, longEntry);
  EXPECT_EQ(ddl_->GetShortName("Global id"), "GID");
  // The refused field changes only the long name lookup: the table still holds gid and espc, and
  // gid is still the first definition.
  EXPECT_EQ(ddl_->GetFieldCount(), 2);
  EXPECT_EQ(ddl_->GetField("gid")->GetShortName(), "gid");
}

// A subfield or attribute refused for its short name still records its long
// name, read from the refused definition itself.
TEST_F(DefinitionTest, RefusedSubfieldsAndAttributesStillRecordTheirLongNames) {
  Basics();
  // Ports stays open to the end of the test, so the fields and attributes that follow attach to
  // it.
  ASSERT_TRUE(Start("FIELD", {{"name", "Ports"}, {"shortName", "ports"}, {"type", "list"}}));
  ASSERT_TRUE(Field({{"name", "A port"}, {"shortName", "prt"}, {"type", "varchar"}}));
  EXPECT_FALSE(Field({{"name", "Another port, refused for its short name"}, {"shortName", "PRT"}}));
  ASSERT_TRUE(Start("ATTRIBUTE", {{"name", "Kind"}, {"shortName", "knd"}}));
  ASSERT_TRUE(End("ATTRIBUTE"));
  EXPECT_FALSE(Start("ATTRIBUTE", {{"name", "Another kind, refused for its short name"}, {"shortName", "KND"}}));
  // The field can already be looked up in the table although its end event has not come.
  const CTField* ports = ddl_->GetField("ports");
  ASSERT_NE(ports, nullptr);
  // Neither refused definition was added, so each collection keeps its single accepted entry while
  // the long names below lead to all four short names.
  EXPECT_EQ(ports->GetSubfields().size(), 1u);
  EXPECT_EQ(ports->GetAttributes().size(), 1u);
  EXPECT_EQ(ports->GetShortName("A port"), "prt");
  EXPECT_EQ(ports->GetShortName("Another port, refused for its short name"), "PRT");
  EXPECT_EQ(ports->GetShortName("Kind"), "knd");
  EXPECT_EQ(ports->GetShortName("Another kind, refused for its short name"), "KND");
}

TEST_F(DefinitionTest, Keys) {
  struct Case {
    const char* what;
    Attrs key;
    const char* refused;  // null: accepted
  } cases[] = {
      {"plain field", {{"name", "pk"}, {"keyField", "GID"}, {"priority", "primary"}}, nullptr},
      {"dotted through an attribute", {{"name", "byh"}, {"KEYFIELD", "espc.hsize"}}, nullptr},
      {"dotted through a subfield", {{"name", "bysub"}, {"keyField", "espc.espch"}},
       "CTDdl::AddKey Key field [espch] does not exist."},
      {"unknown field", {{"name", "k"}, {"keyField", "nope"}}, "CTDdl::AddKey Key field [nope] does not exist."},
      {"unknown head of a path", {{"name", "k"}, {"keyField", "nope.hsize"}},
       "CTDdl::AddKey Key field [nope] does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ddl_ = std::make_unique<CTDdl>(log_.get());
    Basics();
    // For "espc.hsize" the head must be a field and the rest one of its attributes. "espc.espch"
    // fails because espch is a subfield, and the entry names only that part; for "nope.hsize" it
    // names the head.
    EXPECT_EQ(Start("KEY", c.key), c.refused == nullptr);
    if (c.refused != nullptr) {
      EXPECT_TRUE(Logged(CLogFile::kFatal, c.refused));
    }
  }

  // From here one definition is kept for the whole sequence, since the duplicate and primary
  // checks depend on the keys accepted earlier.
  ddl_ = std::make_unique<CTDdl>(log_.get());
  Basics();
  EXPECT_FALSE(ddl_->HasPrimaryKey());
  ASSERT_TRUE(Start("KEY", {{"name", "PK"}, {"keyField", "gid"}, {"priority", "PRIMARY"}}));
  EXPECT_TRUE(ddl_->HasPrimaryKey());
  EXPECT_EQ(ddl_->GetPrimaryKey(), ddl_->GetKey("pk"));
  EXPECT_FALSE(Start("KEY", {{"name", "pk"}, {"keyField", "gid"}}));
  EXPECT_TRUE(Logged(CLogFile::kFatal, "CTDdl::AddKey Keys duplicated.pk"));
  // The name is new, so this key gets past the duplicate check and is refused only because PK is
  // already primary.
  EXPECT_FALSE(Start("KEY", {{"name", "second"}, {"keyField", "gid"}, {"priority", "primary"}}));
  EXPECT_TRUE(Logged(CLogFile::kFatal, "CTDdl::AddKey there are more than one primary keys."));
  // A key can still be added after earlier refusals.
  ASSERT_TRUE(Start("KEY", {{"name", "Multi"}, {"keyField", "gid"}, {"type", "multiple"}}));
  EXPECT_FALSE(ddl_->GetKey("MULTI")->IsUnique());
  EXPECT_FALSE(ddl_->GetKey("multi")->IsPrimary());
  EXPECT_EQ(ddl_->GetKey("none"), nullptr);
}

TEST_F(DefinitionTest, KeyParameters) {
  struct Case {
    Attrs attrs;
    bool unique;
    bool primary;
  } cases[] = {
      {{}, true, false},
      {{{"type", "UNIQUE"}}, true, false},
      {{{"type", "secondary"}}, false, false},
      {{{"priority", "Primary"}, {"other", "x"}}, true, true},
      {{{"priority", "secondary"}}, true, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    CTKey key;
    // Parameters are passed one by one as name and value, without a CTDdl. A key starts as unique
    // and not primary; a type other than "unique" clears the first, "primary" in any case sets the
    // second, and an unknown name such as "other" changes nothing.
    for (size_t a = 0; a < cases[i].attrs.GetCount(); ++a) {
      key.SetKeyParam(cases[i].attrs.GetName(a), cases[i].attrs.GetValueAt(a));
    }
    EXPECT_EQ(key.IsUnique(), cases[i].unique);
    EXPECT_EQ(key.IsPrimary(), cases[i].primary);
  }
}

TEST_F(DefinitionTest, ForeignKeys) {
  struct Case {
    const char* keyField;
    const char* refused;
  } cases[] = {
      {"gid", nullptr},
      {"espc.hsize", nullptr},
      {"ESPC.ESPCH", nullptr},  // unlike a key, a subfield is enough
      {"nope", "CTDdl::AddFKey Key field does not exist.nope"},
      {"espc.nope", "CTDdl::AddFKey Key field [nope] does not exist."},
      {"espc.hsize.deeper", "CTDdl::AddFKey Key field [hsize.deeper] does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyField);
    ddl_ = std::make_unique<CTDdl>(log_.get());
    Basics();
    // The path is split at its first dot only: "espc.hsize.deeper" becomes espc and
    // "hsize.deeper", and the latter is looked up as a single name, so deeper paths are refused.
    // The foreign table is not defined here and is accepted by name alone.
    EXPECT_EQ(Start("FOREIGNKEY", {{"keyfield", c.keyField}, {"foreignFile", "Connectors"},
                                    {"foreignKey", "byowner"}}),
              c.refused == nullptr);
    if (c.refused != nullptr) {
      EXPECT_TRUE(Logged(CLogFile::kFatal, c.refused));
    }
    // A refused foreign key must not be kept.
    EXPECT_EQ(ddl_->HasForeignKeys(), c.refused == nullptr);
  }

  CTFKey named(nullptr);
  named.SetKeyParam("FOREIGNFILE", "RackFamily");
  // A name given explicitly takes precedence over the foreign file, which serves as the name only
  // when none was set, as for the unnamed key below.
  named.SetKeyParam("Name", "Families");
  named.SetKeyParam("size", "10");
  EXPECT_TRUE(named.IsFamily());
  EXPECT_EQ(named.GetName(), "Families");
  EXPECT_EQ(named.GetSize(), 10);
  CTFKey unnamed(nullptr);
  unnamed.SetKeyParam("foreignFile", "Connectors");
  EXPECT_FALSE(unnamed.IsFamily());
  EXPECT_EQ(unnamed.GetName(), "Connectors");
}

TEST_F(DefinitionTest, DeepCopyOfAFieldOutlivesItsSource) {
  Basics();
  auto copy = std::make_unique<CTField>(*ddl_->GetField("espc"));
  // The source is destroyed before the copy is read, so attributes, subfields and the long name
  // lookup must all belong to the copy. Anything still shared by plain pointer would dangle here.
  ddl_.reset();
  EXPECT_EQ(copy->GetShortName(), "espc");
  ASSERT_NE(copy->GetAttrib("hsize"), nullptr);
  EXPECT_EQ(copy->GetAttrib("hsize")->GetType(), "float");
  ASSERT_NE(copy->GetField("espch"), nullptr);
  EXPECT_EQ(copy->GetShortName("Child"), "espch");
}

}  // namespace
