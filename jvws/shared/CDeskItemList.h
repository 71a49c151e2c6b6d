// The desk items of the base list folder in the order the adults gave them: the programs and
// web sites that every child's desk shows, each marked shown or hidden for the current child,
// with the lookups the desk window and the adults' section use. The list owns its items.
// CJVShortcutList builds it and keeps the items' stored order equal to their index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DeskItemLookup.h"
#include "JvwsSharedExport.h"

class CJVShortcut;
class CKid;
class CSite;

class JVWSSHARED_EXPORT CDeskItemList : public jv::DeskItemLookup {
 public:
  // At most this many files of the base list take part; stored orders 0 to kMaxItems - 1
  // give places.
  static constexpr int kMaxItems = 600;

  CDeskItemList();
  ~CDeskItemList() override;
  CDeskItemList(const CDeskItemList&) = delete;
  CDeskItemList& operator=(const CDeskItemList&) = delete;

  // Shows every item but those whose file name is one of `hiddenNames`, compared whole and
  // ignoring case (a child's hidden names, CKid::GetExcludedItemNames).
  void ApplyExclusions(const std::vector<std::string>& hiddenNames);
  // Writes `kid`'s hidden-items folder from the shown flags: a marker named as the item's
  // file for each hidden item, none for a shown one. The child takes the hidden items' names,
  // then every item is shown again. Returns the child's new excluded-items string.
  std::string SaveExclusions(CKid& kid);
  // Deletes the items that are not shown.
  void RemoveHidden();

  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The item at `index`; null when there is none.
  CJVShortcut* GetAt(int index) const;
  // Whether an item's program has the file name of `path` (CJVShortcut::IsSameFile).
  bool FindSameFile(const std::string& path) const;
  // Whether an item's title, without the copy prefixes, is `name` without them, ignoring case.
  bool ContainsTitle(const std::string& name) const;
  // The first item whose file is named `fileName`, ignoring case; null when none.
  CJVShortcut* FindByFileName(const std::string& fileName) const;
  // Whether a site's address is `url`, ignoring case and a final '/', or is the same site for
  // the site database (SitedbCompareUrl); `except` (when not null) is not asked. An empty
  // address, one that did not read, is never anyone's duplicate.
  bool ContainsSiteUrl(const std::string& url, const CSite* except = nullptr) const;
  int CountApps() const;
  int CountSites() const;
  int CountShown() const;

  // The desk-item lookup of the children's records and the site database.
  bool IsEmpty() const override { return m_items.empty(); }
  bool FindItemByFileName(const std::string& fileName, uint32_t* siteRecord) const override;
  // The first site whose address is exactly `url`, or null.
  CSite* FindSiteByUrl(const std::string& url) const;
  std::vector<CSite*> GetSites() const override;

  // Lists the base list's item files, making the base list folder when it is missing:
  // programs (the desk's shortcut extension), then sites (".url"), then ".pif" files, each
  // extension found ignoring case and each kind in name order; at most kMaxItems paths.
  void ScanBaseList();
  // The number of item files, scanning first when none are listed.
  int GetFileCount();
  const std::vector<std::string>& GetFileNames() const { return m_fileNames; }
  // Deletes the base list's side files with `extension` (found ignoring case) whose item is
  // gone: no program, site or ".pif" file of the same name is left.
  static void DeleteOrphanSideFiles(const std::string& extension);

 protected:
  std::vector<std::unique_ptr<CJVShortcut>> m_items;

 private:
  std::vector<std::string> m_fileNames;  // full paths
};
