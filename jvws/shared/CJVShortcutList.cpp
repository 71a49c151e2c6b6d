/*
 * Keeps a list of desk items whose stored order always matches their index. Insertion, appending
 * and removal renumber the items behind the changed place. The build pass turns base list files
 * into items, sorts them by stored order through a fixed table, and feeds them one by one through
 * the same insertion code, so gaps close and a repeated site address drops out. Ownership moves
 * with the unique_ptr: into the list on insertion, back to the caller on removal.
 */
#include "CJVShortcutList.h"

#include <unistd.h>

#include <QString>
#include <algorithm>
#include <array>

#include "AsciiCase.h"
#include "CApp.h"
#include "CProcessingThread.h"
#include "CSite.h"
#include "DeskStrings.h"

CJVShortcutList::CJVShortcutList(bool build) {
  if (build) Build();
}

int CJVShortcutList::InsertAt(std::unique_ptr<CJVShortcut> item, int index) {
  if (!item) return -1;
  // An index equal to the count also appends. Inserting at 1 in a list of three gives the new item
  // order 1, and the old items 1 and 2 become 2 and 3.
  if (index < 0 || index >= GetCount()) return Append(std::move(item));
  item->SetOrder(index);
  m_items.insert(m_items.begin() + index, std::move(item));
  for (int i = index + 1; i < GetCount(); ++i) m_items[static_cast<size_t>(i)]->SetOrder(i);
  return index;
}

int CJVShortcutList::InsertSite(std::unique_ptr<CJVShortcut> item, int index) {
  const auto* site = dynamic_cast<const CSite*>(item.get());
  // A null item gives a null site here and falls through to InsertAt, which answers -1.
  if (site && ContainsSiteUrl(site->GetUrl())) {
    item->DeleteFromBaseList();
    return -1;
  }
  return InsertAt(std::move(item), index);
}

int CJVShortcutList::Append(std::unique_ptr<CJVShortcut> item) {
  if (!item) return -1;
  item->SetOrder(GetCount());
  m_items.push_back(std::move(item));
  return GetCount() - 1;
}

std::unique_ptr<CJVShortcut> CJVShortcutList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  // Orders are lowered while the old indexes still hold: taking out item 1 of four gives items 2
  // and 3 the orders 1 and 2. The removed item keeps its old order.
  for (int i = index + 1; i < GetCount(); ++i) m_items[static_cast<size_t>(i)]->SetOrder(i - 1);
  std::unique_ptr<CJVShortcut> item = std::move(m_items[static_cast<size_t>(index)]);
  m_items.erase(m_items.begin() + index);
  return item;
}

void CJVShortcutList::DeleteAt(int index) {
  // The returned pointer is dropped, so the item is destroyed here.
  RemoveAt(index);
}

int CJVShortcutList::Find(const CJVShortcut* item) const {
  const auto at = std::find_if(m_items.begin(), m_items.end(),
                               [item](const auto& held) { return held.get() == item; });
  return at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin());
}

void CJVShortcutList::Build() {
  DeleteOrphanSideFiles("ini");
  DeleteOrphanSideFiles("bmp");
  const int count = GetFileCount();
  CProcessingThread* progress = StartProcessingThread(
      0, count, QString::fromStdString(jv::DeskString(jv::IDS_CHECKING_BASE_LIST)), false, true);
  std::array<std::unique_ptr<CJVShortcut>, kMaxItems> places;
  std::vector<std::unique_ptr<CJVShortcut>> overflow;
  for (int k = 0; k < count; ++k) {
    std::unique_ptr<CJVShortcut> item = ReadItem(GetFileNames()[static_cast<size_t>(k)]);
    if (item) {
      const int order = item->GetOrder();
      // With orders 0, 3 and 3, the first two items take places 0 and 3 and the last goes to
      // overflow; they end at indexes 0, 1 and 2.
      if (order >= 0 && order < kMaxItems && !places[static_cast<size_t>(order)]) {
        places[static_cast<size_t>(order)] = std::move(item);
      } else {
        overflow.push_back(std::move(item));
      }
    }
    progress->GetDialog()->SetPosition(k + 1);
  }
  const auto place = [this](std::unique_ptr<CJVShortcut> item, bool placed) {
    // The order and the type must be read before the move: insertion overwrites the order, and the
    // pointer is null afterwards.
    const int stored = item->GetOrder();
    const bool site = dynamic_cast<const CSite*>(item.get()) != nullptr;
    const int index = site ? InsertSite(std::move(item), -1) : InsertAt(std::move(item), -1);
    // A refused site returns -1 and has no entry to write.
    if (index >= 0 && (!placed || stored != index))
      m_items[static_cast<size_t>(index)]->WriteOrder();
  };
  for (auto& item : places) {
    if (item) place(std::move(item), true);
  }
  for (auto& item : overflow) place(std::move(item), false);
  progress->Finish();
}

std::unique_ptr<CJVShortcut> CJVShortcutList::ReadItem(const std::string& path) {
  // A file that does not read is kept aside: on disk, out of the list, never deleted.
  if (::access(path.c_str(), R_OK) != 0) return nullptr;
  // Without a dot, rfind gives npos, and adding 1 wraps to 0, so the whole path is compared as the
  // extension.
  const std::string extension = path.substr(path.rfind('.') + 1);
  if (jv::equalsIgnoringAsciiCase(extension, jv::DeskString(jv::IDS_SITE_EXTENSION))) {
    auto site = std::make_unique<CSite>();
    site->CreateItem(path);
    // A site file that gives no address did not read either.
    if (site->GetUrl().empty()) return nullptr;
    return site;
  }
  auto program = std::make_unique<CApp>();
  program->InitFromPath(path, false, false);
  if (program->GetFullPath().empty()) {
    program->DeleteFromBaseList();
    return nullptr;
  }
  return program;
}
