// The family: one CKid per folder of the children folder, the guest first and the others in
// name order. Building it repairs the family on disk (the children folder and the guest are
// made when missing) and drops the site-database users no child holds.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "JvwsSharedExport.h"

class CKid;
class CObject;

class JVWSSHARED_EXPORT CKidList {
 public:
  // Scans the children folder and builds the list (behind a progress window).
  CKidList();
  ~CKidList();
  CKidList(const CKidList&) = delete;
  CKidList& operator=(const CKidList&) = delete;

  void ScanFolders();
  // Takes the child into the list at its place.
  void AddSorted(CKid* kid);
  // Puts a child whose names changed at its new place; nothing for a child not in the list.
  void Resort(CKid* kid);
  CKid* FindByUserID(int id) const;
  // Deletes the selected child, its folder with all it holds, and empties `selected`. Only a
  // folder directly below the children folder, named by a valid folder name, is removed.
  void DeleteCurrentKid(CKid*& selected);

  // Takes the first child out of the list (null for an empty list), and puts one back first.
  CKid* TakeFirst();
  void PutFirst(CKid* kid);

  const std::list<CKid*>& Kids() const { return m_kids; }
  const std::vector<std::string>& FolderNames() const { return m_folderNames; }
  size_t GetCount() const { return m_kids.size(); }

 private:
  void MakeGuest();

  std::list<CKid*> m_kids;  // owned
  std::vector<std::string> m_folderNames;
};
