/*
 * Builds the menu tree while "Menu.xml" is being parsed: LoadMenu starts the parse, and the
 * element callbacks open and close folders, choose the table of an entry and turn each key into a
 * component leaf. The folders under construction form a stack of plain pointers into the tree that
 * root_ owns. An entry sets the current key, file and fields that the keys inside it use. Errors
 * set abort_, which IsAborted reports and which makes LoadMenu return false; it is not cleared
 * again, so an object that failed once keeps failing.
 */
#include "catalog/menu.h"

#include "catalog/database.h"
#include "catalog/grammar_cache.h"
#include "catalog/menu_entry.h"
#include "catalog/tcomponent.h"
#include "catalog/text.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_db.h"
#include "foundation/log_file.h"
#include "platform/numbers.h"
#include "platform/paths.h"

using catalog::LogTo;
using platform::EqualsIgnoreCase;

namespace {

// What a component entry reads of its row.
constexpr std::string_view kEntryFields[] = {"active", "iconidx", "iconidxw"};
// Positions in kEntryFields, used to index currentFields_; names and enumerators must keep the
// same order.
enum { kActive, kIcon, kIconWithdrawn };

}  // namespace

CTMenu::CTMenu(CLogFile* log, CDatabase* database) : database_(database), log_(log) {}

CTMenu::~CTMenu() = default;

bool CTMenu::LoadMenu(const std::string& folder) {
  LogTo(log_, CLogFile::kInfo, "Loading menu started. path=[%s]", folder);
  const std::string file = folder + "Menu.xml";
  const std::string grammarRoot = database_ != nullptr ? database_->GetBasePath() : std::string();
  platform::FileStatus status;
  const std::string realPath =
      platform::ResolvePath(file, status, grammars_ != nullptr ? &grammars_->GetFolders() : nullptr);
  const CSaxFileResult parsed =
      ParseCatalogFile(realPath, grammarRoot, CatalogFileKind::kMenu, *this, grammars_, &status);
  // Cleared ahead of the returns below, so no outcome leaves the pointer behind for a later load.
  grammars_ = nullptr;  // they belong to one load
  if (!LogCatalogFileResult(log_, parsed, "CTMenu::LoadMenu", file)) {
    // A menu that cannot even be opened logs no end line.
    if (parsed.outcome == CSaxFileResult::kFirstStepFailed ||
        parsed.outcome == CSaxFileResult::kNotRegularFile)
      return false;
    abort_ = true;
  }
  // A file parsed to its end still fails here if a callback found an error in its content.
  const bool ok = !abort_;
  LogTo(log_, CLogFile::kInfo, "Loading menu end.");
  return ok;
}

void CTMenu::Fail(std::string_view message) {
  LogTo(log_, CLogFile::kError, message);
  abort_ = true;
}

void CTMenu::OnParserMessage(int severity, const std::string& message, long line, long column) {
  LogTo(log_, severity, "%S, line=%d, column=%d", message, line, column);
  if (severity >= CLogFile::kError) abort_ = true;
}

void CTMenu::OnRefused(Stop, const std::string& reason) {
  LogTo(log_, CLogFile::kFatal, "CTMenu::LoadMenu %s", reason);
  abort_ = true;
}

void CTMenu::OnStartElement(std::string_view name, const IXmlAttributes& attributes) {
  if (catalog::IsName(name, "DATABASE")) StartDatabase(attributes);
  else if (catalog::IsName(name, "MENU")) StartMenu(attributes);
  else if (catalog::IsName(name, "ENTRY_ID")) StartEntry(attributes);
  else if (catalog::IsName(name, "KEY")) AddKey(attributes);
}

void CTMenu::OnEndElement(std::string_view name) {
  if (catalog::IsName(name, "ENTRY_ID")) {
    // Only the flag is reset: the current key and file stay, so that a following entry of the same
    // file can reuse them.
    insideEntry_ = false;
  } else if (catalog::IsName(name, "MENU") && !openFolders_.empty()) {
    CMenuEntry* folder = openFolders_.back();
    // Popped before the removal below, because dropping what RemoveChild returns destroys the
    // folder and the stack would keep a dead pointer.
    openFolders_.pop_back();
    // A folder left empty disappears; one holding only withdrawn items stays.
    if (!folder->HasChildren() && folder->GetParent() != nullptr)
      folder->GetParent()->RemoveChild(folder);
  }
}

void CTMenu::StartDatabase(const IXmlAttributes& attributes) {
  // Also refuses a DATABASE that follows a top-level MENU, since that folder has become the root.
  if (root_ != nullptr) {
    // Replacing the root would free the folders still open below it.
    Fail("CTMenu:startElement a second root element DATABASE is not accepted.");
    return;
  }
  description_ = attributes.Get("description");
  displayText_ = attributes.Get("displayText");
  const int icon = platform::ParseInt(attributes.Get("iconIdx"));
  std::string voltage;
  if (!attributes.Find("voltage", voltage)) {
    Fail("CTMenu:startElement Error retrieving voltage/iconID from main menu.");
    return;
  }
  voltage_ = static_cast<float>(platform::ParseDouble(voltage));
  // The two texts cross over: "displayText" becomes the entry's GetDescription and "description"
  // its GetDisplayText, as CBaseEntry documents them.
  root_ = std::make_unique<CMenuEntry>(displayText_, icon);
  root_->SetDisplayText(description_);
  openFolders_.push_back(root_.get());
}

void CTMenu::StartMenu(const IXmlAttributes& attributes) {
  const std::string description = attributes.Get("description");
  const std::string displayText = attributes.Get("displayText");
  std::string iconText;
  if (!attributes.Find("iconIdx", iconText)) {
    LogTo(log_, CLogFile::kError, "CTMenu::ProcessMenuEntry iconID does not exist for menu %s[%s]",
          description, displayText);
    // No folder is pushed for this element although the end of a MENU pops one, so the stack
    // matches the elements only if the parse stops here.
    abort_ = true;
    return;
  }
  const int icon = platform::ParseInt(iconText);
  auto folder = std::make_unique<CMenuEntry>(displayText, icon);
  folder->SetDisplayText(description);
  std::string value;
  // Without attributes of their own, the withdrawn text and icon are taken from the folder's
  // displayText and icon.
  folder->SetWithdrawnDescription(attributes.Find("withdrawnDescription", value) ? value : displayText);
  if (attributes.Find("withdrawnParent", value)) folder->SetWithdrawnParent(EqualsIgnoreCase(value, "true"));
  if (attributes.Find("withdrawnHide", value)) folder->SetWithdrawnHide(EqualsIgnoreCase(value, "true"));
  folder->SetWithdrawnIconIndex(attributes.Find("withdrawnIconIdx", value) ? platform::ParseInt(value)
                                                                          : icon);
  // Taken before the moves below, which leave `folder` null.
  CMenuEntry* placed = folder.get();
  // Normally the folder goes into the innermost open one. Without a DATABASE the first top-level
  // MENU becomes the root; a second one finds the stack empty again and is put under the first.
  if (!openFolders_.empty()) {
    folder->SetParent(openFolders_.back());
    openFolders_.back()->AddChild(std::move(folder));
  } else if (root_ == nullptr) {
    root_ = std::move(folder);
  } else {
    folder->SetParent(root_.get());
    root_->AddChild(std::move(folder));
  }
  openFolders_.push_back(placed);
}

void CTMenu::StartEntry(const IXmlAttributes& attributes) {
  const std::string file(catalog::Trim(attributes.Get("file")));
  if (file.empty()) {
    Fail("CTMenu::ProcessEntry entry without file attribute.");
    return;
  }
  insideEntry_ = true;
  // Same table as the entry before: key and fields are still right, so the look-ups are saved.
  if (EqualsIgnoreCase(file, currentFile_) && currentKey_ != nullptr) return;
  CTXmlDb* table = database_ != nullptr ? database_->GetTable(file) : nullptr;
  if (table == nullptr) {
    LogTo(log_, CLogFile::kError, "CTMenu::ProcessEntry table %s was not found.", file);
    abort_ = true;
    return;
  }
  const CTKey* key = table->GetPrimaryKey();
  if (key == nullptr) {
    LogTo(log_, CLogFile::kError, "CTMenu::ProcessEntry table %s does not have primary key.", file);
    abort_ = true;
    return;
  }
  // Set only after both checks have passed, so that key, file and fields belong to one table even
  // after a failed entry.
  currentKey_ = key;
  currentFile_ = file;
  // Every key of the entry reads these fields of its row: resolved once.
  currentFields_ = table->ResolveFields(kEntryFields, std::size(kEntryFields));
}

void CTMenu::AddKey(const IXmlAttributes& attributes) {
  if (!insideEntry_ || currentKey_ == nullptr) {
    Fail("CTMenu::AddEntry key found without entry parent.");
    return;
  }
  // PlaceWithdrawn and the plain AddChild below both take openFolders_.back(), which needs a
  // folder on the stack.
  if (openFolders_.empty()) {
    Fail("CTMenu::AddEntry key found without menu parent.");
    return;
  }
  const std::string value = attributes.Get("v");
  // Matches the exact text, case included; a primary key that is not unique gives its first row.
  const CTXmlBase* row = currentKey_->Find(value);
  if (row == nullptr) {
    LogTo(log_, CLogFile::kError, "CTMenu::AddEntry record [%s] not found in table %s", value,
          currentFile_);
    abort_ = true;
    return;
  }
  const auto* component = dynamic_cast<const CTComponent*>(row);
  if (component == nullptr) {
    LogTo(log_, CLogFile::kError, "CTMenu::AddEntry record [%s] is not CTComponent in table %s",
          value, currentFile_);
    abort_ = true;
    return;
  }
  // As CTBase::IsWithdrawn and GetIconIndex, through the fields resolved for
  // the table.
  const bool withdrawn = EqualsIgnoreCase(component->GetValueView(currentFields_[kActive]), "false");
  const int icon = component->GetIntValue(currentFields_[withdrawn ? kIconWithdrawn : kIcon]);
  // The leaf keeps a pointer to the row, so the database's tables must outlive the menu.
  auto entry = std::make_unique<CComponentEntry>(component, icon);
  if (withdrawn) {
    PlaceWithdrawn(std::move(entry));
  } else {
    openFolders_.back()->AddChild(std::move(entry));
  }
}

// By default the withdrawn components of every folder are gathered under the
// root, one withdrawn folder per level mirroring the folder path;
// "withdrawnParent" keeps a folder's withdrawn folder inside it and
// "withdrawnHide" leaves its level out of the path.
void CTMenu::PlaceWithdrawn(std::unique_ptr<CBaseEntry> item) {
  // Climbs from the innermost folder, wrapping the item once per level. For component c in root R
  // > A > B without flags it builds wB{c}, then wA{wB}, then wR{wA}, and hangs wR in R. With
  // "withdrawnHide" on A the result is wR{wB}; with "withdrawnParent" on A the climb ends there,
  // with wA inside A.
  CMenuEntry* folder = openFolders_.back();
  while (folder != nullptr && item != nullptr) {
    // An earlier item has already built this level and those above it, so the climb can end: a
    // second withdrawn component of B goes straight into wB.
    if (CMenuEntry* withdrawn = folder->GetWithdrawnMenu()) {
      withdrawn->AddChild(std::move(item));
      return;
    }
    const bool isRoot = folder == root_.get();
    if (!folder->IsWithdrawnHide() || folder->IsWithdrawnParent() || isRoot) {
      auto w = std::make_unique<CMenuEntry>(folder->GetWithdrawnDescription(),
                                            folder->GetWithdrawnIconIndex());
      // Must be set before the folder is added to its parent, since AddChild reads it to put the
      // folder behind the active children.
      w->SetWithdrawn(true);
      w->SetWithdrawnHide(true);
      w->SetWithdrawnParent(folder->IsWithdrawnParent());
      if (auto* child = dynamic_cast<CMenuEntry*>(item.get())) child->SetParent(w.get());
      w->AddChild(std::move(item));
      // A plain pointer: ownership goes to the folder's children or, through `item`, to the next
      // level's wrapper. The object itself does not move, so the pointer holds.
      folder->SetWithdrawnMenu(w.get());
      if (folder->IsWithdrawnParent() || isRoot) {
        w->SetParent(folder);
        folder->AddChild(std::move(w));
        return;
      }
      item = std::move(w);
    }
    folder = folder->GetParent();
  }
  // Reached when the parents run out before the root or a "withdrawnParent" folder. The item may
  // by now be a wrapper, and then the log shows the wrapper's texts.
  if (item != nullptr) {
    LogTo(log_, CLogFile::kError,
          "CTMenu::AddEntry %s Withdrawn menu could not be added.Description=%s",
          item->GetDescription(), item->GetDisplayText());
    abort_ = true;
  }
}
