/*
 * Holds the desk items in memory and, separately, the paths of the item files found in the base
 * list folder. Lookups walk the items in list order and return pointers the list still owns.
 * Hiding passes through the items' shown flags: ApplyExclusions sets them from a child's names,
 * and SaveExclusions turns them back into marker files and names, then resets them. File scanning
 * and side-file cleanup share the same extension list.
 */
#include "CDeskItemList.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "AsciiCase.h"
#include "CApp.h"
#include "CJVShortcut.h"
#include "CKid.h"
#include "CShellLinkObject.h"
#include "CSite.h"
#include "DeskStrings.h"
#include "FileNames.h"
#include "FileOperations.h"
#include "SettingsFolders.h"
#include "ShortcutNames.h"
#include "SitedbUrl.h"

namespace fs = std::filesystem;

namespace {

// The names of the regular files of `folder`, in name order.
std::vector<std::string> ListFiles(const std::string& folder) {
  // The error codes replace exceptions, so a folder that is missing or unreadable yields an empty
  // or shorter list. Sorting is needed because directory iteration has no defined order.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The name's extension without its dot; empty when it has none.
std::string ExtensionOf(const std::string& name) {
  // The last dot counts: "a.b.url" has the extension "url" and the stem "a.b".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string StemOf(const std::string& name) {
  // Without a dot rfind gives npos, and substr then returns the whole name.
  return name.substr(0, name.rfind('.'));
}

// The extensions of the base list's item files: programs, sites, then ".pif" files.
std::vector<std::string> ItemExtensions() {
  // The order here decides the order of kinds in ScanBaseList, and so which files are lost when
  // the limit is reached.
  return {jv::DeskString(jv::IDS_ITEM_EXTENSION), jv::DeskString(jv::IDS_SITE_EXTENSION),
          jv::DeskString(jv::IDS_PIF)};
}

std::string WithoutCopyPrefixes(std::string title) {
  // The prefixes are stripped in place, so the title is taken by value and the caller's string
  // stays as it was.
  jv::StripShortcutPrefixes(title);
  return title;
}

std::string WithFinalSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

}  // namespace

CDeskItemList::CDeskItemList() = default;

// Destroys the items one at a time from the last to the first.
CDeskItemList::~CDeskItemList() {
  while (!m_items.empty()) m_items.pop_back();
}

void CDeskItemList::ApplyExclusions(const std::vector<std::string>& hiddenNames) {
  for (const auto& item : m_items) {
    const std::string fileName = item->GetFileName();
    // Sets the flag both ways, so the previous child's choices are overwritten; an empty list of
    // names shows everything.
    item->SetShown(std::none_of(
        hiddenNames.begin(), hiddenNames.end(),
        [&](const std::string& hidden) { return jv::EqualsIgnoringCase(hidden, fileName); }));
  }
}

// Works in a fixed order: the existing markers are listed, those of shown items removed, missing
// ones created, and the flags reset last, because the earlier steps read them.
std::string CDeskItemList::SaveExclusions(CKid& kid) {
  kid.CreateExcludedFolder();
  const std::string folder = kid.GetExcludedFolder();
  const std::vector<std::string> markers = ListFiles(folder);
  // A marker that names a shown item goes, whatever the case of its name.
  for (const std::string& marker : markers) {
    // A marker that matches no item in the list is left in the folder.
    const CJVShortcut* item = FindByFileName(marker);
    std::error_code ec;
    if (item && item->IsShown()) fs::remove(folder + "/" + marker, ec);
  }
  std::vector<std::string> hidden;
  for (const auto& item : m_items) {
    if (item->IsShown()) continue;
    const std::string fileName = item->GetFileName();
    hidden.push_back(fileName);
    // An existing marker is accepted whatever its case, so "Chess.url" on disk serves an item file
    // "chess.url" and no second one is made.
    const bool marked = std::any_of(markers.begin(), markers.end(), [&](const std::string& m) {
      return jv::EqualsIgnoringCase(m, fileName);
    });
    // The marker takes the item's own file name, the name the child's hidden names hold; a
    // shortcut to the item keeps it a shortcut file like the others.
    if (!marked) {
      jv::CShellLinkObject::CreateShortcut(item->GetBaseListPath(), folder + "/" + fileName,
                                           jv::DeskString(jv::IDS_SHORTCUT_PREFIX));
    }
  }
  // By now the hidden names are collected, so the flags can be cleared without losing the child's
  // choice.
  for (const auto& item : m_items) item->SetShown(true);
  kid.SetExcludedItemNames(hidden);
  return kid.GetExcludedItems();
}

void CDeskItemList::RemoveHidden() {
  // Erasing destroys the items, so pointers obtained earlier from the lookups to hidden items
  // become invalid, and indexes after them shift down.
  std::erase_if(m_items, [](const auto& item) { return !item->IsShown(); });
}

CJVShortcut* CDeskItemList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

bool CDeskItemList::FindSameFile(const std::string& path) const {
  return std::any_of(m_items.begin(), m_items.end(),
                     [&](const auto& item) { return item->IsSameFile(path); });
}

bool CDeskItemList::ContainsTitle(const std::string& name) const {
  // Both sides lose their copy prefixes, so a copy and its original count as the same title.
  const std::string wanted = WithoutCopyPrefixes(name);
  return std::any_of(m_items.begin(), m_items.end(), [&](const auto& item) {
    return jv::EqualsIgnoringCase(WithoutCopyPrefixes(item->GetTitle()), wanted);
  });
}

CJVShortcut* CDeskItemList::FindByFileName(const std::string& fileName) const {
  const auto at = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) {
    return jv::EqualsIgnoringCase(item->GetFileName(), fileName);
  });
  return at == m_items.end() ? nullptr : at->get();
}

bool CDeskItemList::ContainsSiteUrl(const std::string& url, const CSite* except) const {
  if (url.empty()) return false;
  const std::string wanted = WithFinalSlash(url);
  return std::any_of(m_items.begin(), m_items.end(), [&](const auto& item) {
    const auto* site = dynamic_cast<const CSite*>(item.get());
    // Empty addresses have to be skipped here, because WithFinalSlash would turn one into "/" and
    // let it match a wanted "/".
    if (!site || site == except || site->GetUrl().empty()) return false;
    // The cheap text comparison comes first: "site/x" and "SITE/X/" match once both end in a
    // slash. SitedbCompareUrl is asked just when the texts differ.
    return jv::equalsIgnoringAsciiCase(WithFinalSlash(site->GetUrl()), wanted) ||
           SitedbCompareUrl(site->GetUrl().c_str(), url.c_str()) == 0;
  });
}

int CDeskItemList::CountApps() const {
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const auto& item) {
    return dynamic_cast<const CApp*>(item.get()) != nullptr;
  }));
}

int CDeskItemList::CountSites() const {
  return static_cast<int>(GetSites().size());
}

int CDeskItemList::CountShown() const {
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                        [](const auto& item) { return item->IsShown(); }));
}

bool CDeskItemList::FindItemByFileName(const std::string& fileName, uint32_t* siteRecord) const {
  const CJVShortcut* item = FindByFileName(fileName);
  if (siteRecord) {
    // A null item passes through dynamic_cast as null, so the record is 0 when nothing is found,
    // when the item is no site, and when its record id is not positive.
    const auto* site = dynamic_cast<const CSite*>(item);
    *siteRecord = site && site->m_recordId > 0 ? static_cast<uint32_t>(site->m_recordId) : 0;
  }
  return item != nullptr;
}

CSite* CDeskItemList::FindSiteByUrl(const std::string& url) const {
  for (CSite* site : GetSites()) {
    // Case and a final slash matter here, unlike in ContainsSiteUrl.
    if (site->GetUrl() == url) return site;
  }
  return nullptr;
}

std::vector<CSite*> CDeskItemList::GetSites() const {
  std::vector<CSite*> sites;
  for (const auto& item : m_items) {
    if (auto* site = dynamic_cast<CSite*>(item.get())) sites.push_back(site);
  }
  return sites;
}

void CDeskItemList::ScanBaseList() {
  m_fileNames.clear();
  const std::string children = jv::GetChildrenFolder();
  // Parent folders are created before the base list folder inside them.
  jv::CreateFolder(children);
  jv::CreateFolder(children + jv::DeskString(jv::IDS_BASE_LIST_FOLDER));
  const std::string folder = jv::GetBaseListFolder();
  jv::CreateFolder(folder);
  const std::vector<std::string> files = ListFiles(folder);
  // One pass per extension over the sorted names groups the kinds. With 590 programs and 20 sites,
  // the first 10 sites fill the 600 places and no ".pif" file is listed.
  for (const std::string& extension : ItemExtensions()) {
    for (const std::string& name : files) {
      if (m_fileNames.size() >= static_cast<size_t>(kMaxItems)) return;
      if (jv::equalsIgnoringAsciiCase(ExtensionOf(name), extension)) {
        m_fileNames.push_back(folder + "/" + name);
      }
    }
  }
}

int CDeskItemList::GetFileCount() {
  // A filled list is reused, so files added later are not counted until ScanBaseList runs again;
  // an empty result is scanned anew at the next call.
  if (m_fileNames.empty()) ScanBaseList();
  return static_cast<int>(std::min(m_fileNames.size(), static_cast<size_t>(kMaxItems)));
}

void CDeskItemList::DeleteOrphanSideFiles(const std::string& extension) {
  const std::string folder = jv::GetBaseListFolder();
  const std::vector<std::string> files = ListFiles(folder);
  const std::vector<std::string> itemExtensions = ItemExtensions();
  // The stems of the existing item files. With "chess.url" present, a side file "chess.bmp" stays;
  // without an item named "chess" it goes.
  std::set<std::string> items;
  for (const std::string& name : files) {
    const std::string itemExtension = ExtensionOf(name);
    for (const std::string& wanted : itemExtensions) {
      if (jv::equalsIgnoringAsciiCase(itemExtension, wanted)) items.insert(StemOf(name));
    }
  }
  for (const std::string& name : files) {
    if (!jv::equalsIgnoringAsciiCase(ExtensionOf(name), extension)) continue;
    if (!items.contains(StemOf(name))) {
      // A failed removal is ignored and the loop goes on with the next file.
      std::error_code ec;
      fs::remove(folder + "/" + name, ec);
    }
  }
}
