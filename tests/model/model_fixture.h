// Fixtures of the model tests: a document double that serves the shipped
// pictures, a stand-in for an area at the top of a tree, the shipped sample
// catalog loaded with the model's factory, and small catalogs written for one
// test, each with only the rows that show a fault.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/catalog_fixture.h"
#include "catalog/database.h"
#include "catalog/tcomponent.h"
#include "foundation/dib.h"
#include "model/icomponent.h"
#include "model/model_factory.h"
#include "model/model_services.h"
#include "model/rack_preferences.h"
#include "null_doc_services.h"

namespace modeltest {

/// A document that serves the pictures of the shipped "bitmaps" folder from a
/// cache, counting the reads, and holds rack preferences.
class CPictureDocument : public testsupport::CNullDocServices {
 public:
  CDib* LoadBitmapFile(const std::string& name) override {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second.get();
    ++reads_;
    auto dib = std::make_unique<CDib>();
    if (dib->Read(std::string(TOVRIN_DATA_DIR) + "/bitmaps/" + name) == 0) return nullptr;
    return cache_.emplace(name, std::move(dib)).first->second.get();
  }
  int reads() const { return reads_; }
  CRackPreferences* GetRackPreferences() override { return &preferences_; }
  CRackPreferences& preferences() { return preferences_; }

 private:
  CRackPreferences preferences_;
  std::map<std::string, std::unique_ptr<CDib>> cache_;
  int reads_ = 0;
};

/// The top of a tree in tests, standing in for an area: it owns what it
/// takes, answers `kind` (with an empty name, as the suite has) and hands
/// down the services.
class CTestArea : public CVisualObject {
 public:
  explicit CTestArea(CModelServices* services, std::string kind = "SUITE")
      : services_(services), kind_(std::move(kind)) {
    SetStatusInt(2);
  }
  ~CTestArea() override {
    std::vector<std::unique_ptr<IComponent>> objects = std::move(objects_);
    objects.clear();
  }

  void RemoveChild(IComponent* child) override {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
      if (it->get() == child) {
        it->release();
        objects_.erase(it);
        return;
      }
    }
  }
  void CollectDescendants(std::vector<IComponent*>& out, int ext, int in) const override {
    for (const auto& o : objects_) {
      if (o->MeetsMasks(ext, in)) out.push_back(o.get());
      o->CollectDescendants(out, ext, in);
    }
  }
  void CollectDescendantsAll(std::vector<IComponent*>& out, int ext, int in) const override {
    for (const auto& o : objects_) {
      if (o->MeetsMasks(ext, in)) out.push_back(o.get());
      o->CollectDescendantsAll(out, ext, in);
    }
  }
  void Select() override {}
  void AddPathStep(std::vector<SCablePoint>&, const IComponent*, SCableRoute&) const override {}
  void MoveTo(int, int) override {}
  void SelectObject(CVisualObject* object) override { selected_ = object; }
  void CopyContentsFrom(const CVisualObject&) override {}
  bool IsA(std::string_view typeName, bool) const override { return typeName == kind_; }
  bool HitTest(const model::CPoint&) const override { return false; }
  int GetHideGuiLocation() const override { return 0; }
  /// Takes the child at (0, 0 + its height) and names it with its position
  /// letter, as the suite names racks.
  int AddChild(IComponent* child, const CNameList& = {}, float = 0.0f, float = 0.0f, bool = false) override {
    if (child == nullptr || child->GetParent() != nullptr) return 0x10000001;
    objects_.emplace_back(child);
    child->SetParent(this);
    child->SetName(std::string(1, static_cast<char>('A' + objects_.size() - 1)));
    child->MoveTo(0, child->GetPixelHeight());
    return 0;
  }
  std::string GetTooltipText(const model::CPoint*) const override { return kind_ == "SUITE" ? "Suite" : "Floor"; }
  std::string GetDescription() const override { return {}; }
  CConfiguration* GetConfiguration() const override { return nullptr; }
  CVisualObject* FindDataItemHolder(const CSimpleData*) override { return nullptr; }
  CVisualObject* FindHolder(const CVisualObject* object) override {
    for (const auto& o : objects_) {
      if (CVisualObject* holder = o->FindHolder(object)) return holder;
    }
    return nullptr;
  }
  std::vector<IComponent*> GetObjectList() const override {
    std::vector<IComponent*> list;
    for (const auto& o : objects_) list.push_back(o.get());
    return list;
  }
  std::unique_ptr<CVisualObject> CreateSame() const override { return std::make_unique<CTestArea>(services_, kind_); }
  CVisualObject* ObjectFromPoint(int, int) override { return this; }
  CModelServices* GetServices() const override { return services_; }

  CVisualObject* selected() const { return selected_; }

 private:
  CModelServices* services_;
  std::string kind_;
  std::vector<std::unique_ptr<IComponent>> objects_;
  CVisualObject* selected_ = nullptr;
};

/// Makes a placed object from a row; null when the row makes none.
inline std::unique_ptr<IComponent> Make(const CTBase* row) {
  return std::unique_ptr<IComponent>(row != nullptr ? row->CreateComponent() : nullptr);
}

/// A test base with a catalog that makes the model's components: a picture
/// document, the services handed to the tree's top, and the loaded catalog.
template <class Base>
class CModelCatalog : public Base {
 public:
  /// A new component of the row; fails the test when there is none.
  std::unique_ptr<IComponent> Make(std::string_view gid) {
    const CTBase* row = db_->GetTBase(gid);
    EXPECT_NE(row, nullptr) << gid;
    return modeltest::Make(row);
  }

 protected:
  /// Loads the catalog folder (a program path) with the model's factory.
  bool LoadCatalog(const std::string& folder) {
    db_ = std::make_unique<CDatabase>(this->log_.get());
    db_->SetServices(nullptr, &document_);
    InstallModelFactory(*db_);
    return db_->SetPathAndLoad(folder, "W_W");
  }

  CPictureDocument document_;
  CModelServices services_{&document_, nullptr};
  std::unique_ptr<CDatabase> db_;
};

/// The shipped sample catalog with the model's factory and a picture document.
class CSampleCatalog : public CModelCatalog<catalogtest::LogFixture> {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    ASSERT_TRUE(LoadCatalog(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose\\Database\\")) << LogText();
  }
};

/// A value of a small catalog row, or a list of keys (a relation).
struct SValue {
  std::string name;
  std::string text;
};
using CValues = std::vector<SValue>;

/// One row of a small catalog: simple values, then lists of keys by field.
inline std::string Row(const CValues& values,
                       const std::vector<std::pair<std::string, std::vector<std::string>>>& lists = {}) {
  std::string xml = "<ROW>";
  for (const SValue& v : values) xml += "<" + v.name + ">" + v.text + "</" + v.name + ">";
  for (const auto& [field, keys] : lists) {
    if (keys.empty()) continue;  // an empty list fails the table's check of required subfields
    const std::string item = field == "fam" ? "famk" : field + "k";
    xml += "<" + field + ">";
    for (const std::string& k : keys) xml += "<" + item + ">" + k + "</" + item + ">";
    xml += "</" + field + ">";
  }
  return xml + "</ROW>";
}

/// An empty-space row: heights of widths of depths.
struct SDepth {
  float size;
  std::string gid;
  std::string family;
  std::string label;
  int guiLocation = 0;
};
struct SWidth {
  float size;
  std::vector<SDepth> depths;
};
struct SHeight {
  float size;
  std::vector<SWidth> widths;
};
/// The shortest text that reads back as the same float.
inline std::string Num(float v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

inline std::string SpaceRow(const std::string& gid, const std::vector<SHeight>& heights, int base = 0) {
  std::string xml = "<ROW><gid>" + gid + "</gid><base>" + std::to_string(base) + "</base><espc>";
  for (const SHeight& h : heights) {
    xml += "<espch hsize=\"" + Num(h.size) + "\">";
    for (const SWidth& w : h.widths) {
      xml += "<espcw wsize=\"" + Num(w.size) + "\">";
      for (const SDepth& d : w.depths) {
        xml += "<espcd dsize=\"" + Num(d.size) + "\" gid=\"" + d.gid + "\" famk=\"" + d.family +
               "\" desc=\"" + d.label + "\" hdguiloc=\"" + std::to_string(d.guiLocation) + "\"/>";
      }
      xml += "</espcw>";
    }
    xml += "</espch>";
  }
  return xml + "</espc></ROW>";
}

/// The definition of the small catalogs' component tables.
inline constexpr std::string_view kComponentDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Part" shortName="pn" type="varchar" optional="true"/>
    <FIELD name="Text" shortName="desc" type="varchar" optional="true"/>
    <FIELD name="Name" shortName="nm" type="varchar" optional="true"/>
    <FIELD name="External status" shortName="statusext" type="int" optional="true" default="1"/>
    <FIELD name="Internal status" shortName="statusint" type="int" optional="true" default="1"/>
    <FIELD name="Drawable" shortName="isdrwbl" type="varchar" optional="true"/>
    <FIELD name="Height" shortName="h" type="float" optional="true"/>
    <FIELD name="Width" shortName="w" type="float" optional="true"/>
    <FIELD name="Depth" shortName="d" type="float" optional="true"/>
    <FIELD name="Weight" shortName="wght" type="float" optional="true"/>
    <FIELD name="Capacity" shortName="wghtcap" type="float" optional="true"/>
    <FIELD name="Units" shortName="hu" type="int" optional="true"/>
    <FIELD name="Base" shortName="base" type="int" optional="true"/>
    <FIELD name="Placement" shortName="ptyp" type="int" optional="true"/>
    <FIELD name="Prefix" shortName="locpfx" type="varchar" optional="true"/>
    <FIELD name="Tooltip" shortName="tooltp" type="varchar" optional="true"/>
    <FIELD name="Print location" shortName="hdprnloc" type="int" optional="true"/>
    <FIELD name="GUI location" shortName="hdguiloc" type="int" optional="true"/>
    <FIELD name="Explorer" shortName="hidexplr" type="int" optional="true"/>
    <FIELD name="EIA D" shortName="eiadpos" type="int" optional="true"/>
    <FIELD name="EIA L" shortName="eialpos" type="int" optional="true"/>
    <FIELD name="Adjust" shortName="plcmtadj" type="float" optional="true"/>
    <FIELD name="H position" shortName="posh" type="float" optional="true"/>
    <FIELD name="D position" shortName="posd" type="float" optional="true"/>
    <!-- Declared as text, so that a row can carry a value of the wrong type. -->
    <FIELD name="W position" shortName="posw" type="varchar" optional="true"/>
    <FIELD name="Slots" shortName="scmpsize" type="int" optional="true"/>
    <FIELD name="Location" shortName="asloc" type="varchar" optional="true"/>
    <FIELD name="Options" shortName="optnm" type="varchar" optional="true"/>
    <FIELD name="Embedded" shortName="embcmpk" type="varchar" optional="true"/>
    <FIELD name="Picture" shortName="bmpnm" type="varchar" optional="true"/>
    <FIELD name="Picture 1" shortName="bmpnm1" type="varchar" optional="true"/>
    <FIELD name="Picture 2" shortName="bmpnm2" type="varchar" optional="true"/>
    <FIELD name="Families" shortName="fam" type="list" optional="true">
      <FIELD name="Family" shortName="famk" type="varchar"/>
    </FIELD>
    <FIELD name="Spaces" shortName="espcs" type="list" optional="true">
      <FIELD name="Space" shortName="espcsk" type="varchar"/>
    </FIELD>
    <FIELD name="Compartments" shortName="cmpts" type="list" optional="true">
      <FIELD name="Compartment" shortName="cmptsk" type="varchar"/>
    </FIELD>
    <FIELD name="Associated" shortName="ascs" type="list" optional="true">
      <FIELD name="Component" shortName="ascsk" type="varchar"/>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
    <FOREIGNKEY keyField="fam.famk" foreignFile="ComponentFamily" foreignKey="pk" name="Family"/>
    <FOREIGNKEY keyField="espcs.espcsk" foreignFile="EmptySpaces" foreignKey="pk" name="EmptySpaces"/>
    <FOREIGNKEY keyField="cmpts.cmptsk" foreignFile="Compartments" foreignKey="pk" name="Compartment"/>
    <FOREIGNKEY keyField="ascs.ascsk" foreignFile="Components" foreignKey="pk" name="ComponentAssociated"/>
  </DDL>)";

inline constexpr std::string_view kFamilyDdl = R"(
  <DDL type="base"><FIELD name="F" shortName="famk" type="varchar"/>
    <KEY name="pk" keyField="famk" priority="primary"/></DDL>)";

inline constexpr std::string_view kEmptySpaceDdl = R"(
  <DDL type="base">
    <FIELD name="Id" shortName="gid" type="varchar"/>
    <FIELD name="Base" shortName="base" type="int" optional="true"/>
    <FIELD name="Space" shortName="espc" type="list" optional="true">
      <FIELD name="H" shortName="espch" type="list">
        <ATTRIBUTE name="Hs" shortName="hsize" type="float"/>
        <FIELD name="W" shortName="espcw" type="list" optional="true">
          <ATTRIBUTE name="Ws" shortName="wsize" type="float"/>
          <FIELD name="D" shortName="espcd" type="varchar" optional="true">
            <ATTRIBUTE name="Ds" shortName="dsize" type="float"/>
            <ATTRIBUTE name="Gid" shortName="gid" type="varchar"/>
            <ATTRIBUTE name="Fam" shortName="famk" type="varchar"/>
            <ATTRIBUTE name="Desc" shortName="desc" type="varchar" default=""/>
            <ATTRIBUTE name="Gui" shortName="hdguiloc" type="long" default="0"/>
          </FIELD>
        </FIELD>
      </FIELD>
    </FIELD>
    <KEY name="pk" keyField="gid" priority="primary"/>
  </DDL>)";

/// A catalog written for one test: families, empty spaces, components,
/// containers, compartments and groups, loaded with the model's factory.
class CSmallCatalog : public CModelCatalog<catalogtest::CMiniCatalog> {
 protected:
  struct STables {
    std::vector<std::string> families;       // component family keys
    std::vector<std::string> spaceFamilies;  // space family keys
    std::vector<std::string> spaces;         // SpaceRow results
    std::vector<std::string> components;     // Row results, plain components
    std::vector<std::string> containers;     // Row results, containers
    std::vector<std::string> compartments;   // Row results, compartments
    std::vector<std::string> groups;         // Row results, groups
    std::string menu;                        // the menu's folders; empty: one folder "All"
  };
  /// Writes and loads the catalog; fails the test when it does not load.
  void Load(const STables& tables) {
    const auto join = [](const std::vector<std::string>& rows) {
      std::string all;
      for (const std::string& r : rows) all += r + "\n";
      return all;
    };
    const auto families = [](const std::vector<std::string>& keys) {
      std::string all;
      for (const std::string& k : keys) all += "<ROW><famk>" + k + "</famk></ROW>";
      return all;
    };
    Table("family/ComponentFamily.xml", "ComponentFamily", "CTFamily",
          catalogtest::Ddl(kFamilyDdl, families(tables.families)));
    Table("family/SpaceFamily.xml", "SpaceFamily", "CTFamily",
          catalogtest::Ddl(kFamilyDdl, families(tables.spaceFamilies)));
    Table("common/EmptySpaces.xml", "EmptySpaces", "CTEmptySpace", catalogtest::Ddl(kEmptySpaceDdl, join(tables.spaces)));
    Table("common/Components.xml", "Components", "CTComponent", catalogtest::Ddl(kComponentDdl, join(tables.components)));
    Table("common/Compartments.xml", "Compartments", "CTCompartment",
          catalogtest::Ddl(kComponentDdl, join(tables.compartments)));
    Table("common/Containers.xml", "Containers", "CTContainer", catalogtest::Ddl(kComponentDdl, join(tables.containers)));
    Table("common/Groups.xml", "Groups", "CTGroup", catalogtest::Ddl(kComponentDdl, join(tables.groups)));
    TableList(R"(
      <Table name="ComponentFamily.xml" type="family"/>
      <Table name="SpaceFamily.xml" type="family"/>
      <Table name="EmptySpaces.xml" globalIndexField="gid"/>
      <Table name="Components.xml" globalIndexField="gid"/>
      <Table name="Compartments.xml" globalIndexField="gid"/>
      <Table name="Containers.xml" globalIndexField="gid"/>
      <Table name="Groups.xml" globalIndexField="gid"/>)");
    Menu(tables.menu.empty() ? R"(<MENU displayText="All" description="All" iconIdx="1"></MENU>)" : tables.menu);
    ASSERT_TRUE(LoadCatalog(Base())) << LogText();
  }
};

}  // namespace modeltest

namespace modeltest {

/// The first object held directly by `holder` that IsA `kind`; null when none.
inline IComponent* Held(const CVisualObject& holder, std::string_view kind) {
  for (IComponent* c : holder.GetObjectList()) {
    if (c->IsA(kind, false)) return c;
  }
  return nullptr;
}

/// Places a component made from `gid` in `holder`; the result code, and the
/// component (null when refused, and then deleted).
template <class Fixture>
std::pair<int, IComponent*> Mount(Fixture& fixture, CVisualObject& holder, std::string_view gid,
                                  const CNameList& names = {}) {
  std::unique_ptr<IComponent> c = fixture.Make(gid);
  if (c == nullptr) return {-1, nullptr};
  const int result = holder.AddChild(c.get(), names);
  if (result != 0 && result != 7) return {result, nullptr};
  return {result, c.release()};
}

}  // namespace modeltest
