/*
 * Keeps the children found in the children folder, the guest first and the others sorted by full
 * name. Construction lists the folders, makes the guest where needed, loads a CKid for each name
 * and then purges the site database's users. The list owns its children and deletes them, except
 * one handed out by TakeFirst.
 */
#include "CKidList.h"

#include <sys/stat.h>

#include <QString>
#include <algorithm>

#include "CKid.h"
#include "CProcessingThread.h"
#include "CSiteDatabase.h"
#include "DeskStrings.h"
#include "FileOperations.h"
#include "FolderTree.h"
#include "ListKidFolders.h"
#include "SettingsFolders.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The sort key of a child: the full name in Unicode lower case, compared as UTF-8 bytes.
std::string SortKey(const CKid* kid) {
  return QString::fromStdString(kid->GetFullName()).toLower().toStdString();
}

bool IsGuest(const CKid* kid) {
  return kid->GetFullName() == jv::DeskString(jv::IDS_GUEST_NAME);
}

}  // namespace

CKidList::CKidList() {
  ScanFolders();
  CProcessingThread* progress = StartProcessingThread(
      0, static_cast<int>(m_folderNames.size()),
      QString::fromStdString(jv::DeskString(jv::IDS_CHECKING_CHILDREN)), false, true);
  int position = 0;
  // The lister leaves out the folders whose names give no first name.
  for (const std::string& name : m_folderNames) {
    AddSorted(new CKid(name.c_str()));
    progress->GetDialog()->SetPosition(++position);
  }
  // Runs after the loop because it is given this list, which must hold all the children by then.
  PurgeSiteDatabaseUsers(this);
  progress->Finish();
}

CKidList::~CKidList() {
  while (!m_kids.empty()) {
    delete m_kids.back();
    m_kids.pop_back();
  }
}

void CKidList::MakeGuest() {
  CKid guest(jv::DeskString(jv::IDS_GUEST_NAME).c_str());
  guest.InitGuest();
}

void CKidList::ScanFolders() {
  const std::string children = jv::GetChildrenFolder();
  if (!IsFolder(children)) jv::CreateFolder(children);
  const std::string guest = jv::DeskString(jv::IDS_GUEST_NAME);
  if (!IsFolder(children + guest)) MakeGuest();

  m_folderNames = jv::ListKidFolders(children);
  // The guest must be the first name. If the lister did not put it there, it is inserted and its
  // folder made anew.
  if (m_folderNames.empty() || m_folderNames.front() != guest) {
    m_folderNames.insert(m_folderNames.begin(), guest);
    MakeGuest();
  }
}

void CKidList::AddSorted(CKid* kid) {
  if (IsGuest(kid)) {
    m_kids.push_front(kid);
    return;
  }
  const std::string key = SortKey(kid);
  // Stops at the first larger key, so equal names keep their order of arrival: "Bea" goes after
  // "anna" and before "Ben". The guest is passed over.
  const auto place = std::find_if(m_kids.begin(), m_kids.end(), [&](const CKid* other) {
    return !IsGuest(other) && SortKey(other) > key;
  });
  m_kids.insert(place, kid);
}

// Call after a child's name changes, since the list does not reorder itself. A child not in the
// list is left alone.
void CKidList::Resort(CKid* kid) {
  const auto at = std::find(m_kids.begin(), m_kids.end(), kid);
  if (at == m_kids.end()) return;
  m_kids.erase(at);
  AddSorted(kid);
}

CKid* CKidList::FindByUserID(int id) const {
  const auto at = std::find_if(m_kids.begin(), m_kids.end(),
                               [id](const CKid* kid) { return kid->m_userId == id; });
  return at == m_kids.end() ? nullptr : *at;
}

void CKidList::DeleteCurrentKid(CKid*& selected) {
  if (selected == nullptr) return;
  // Never the children folder itself nor anything outside it.
  if (CKid::IsValidFolderName(selected->m_folderName)) {
    jv::DeleteFolderTree(jv::GetChildrenFolder() + selected->m_folderName);
  }
  // Unlinked before the delete, so the list never holds a dangling pointer; the caller's own
  // pointer becomes null.
  m_kids.remove(selected);
  delete selected;
  selected = nullptr;
}

// Ownership passes to the caller until PutFirst gives the child back.
CKid* CKidList::TakeFirst() {
  if (m_kids.empty()) return nullptr;
  CKid* kid = m_kids.front();
  m_kids.pop_front();
  return kid;
}

// Goes to the front without sorting, so it suits the child that TakeFirst removed.
void CKidList::PutFirst(CKid* kid) {
  if (kid) m_kids.push_front(kid);
}
