/*
 * Shows the desk items as rows and carries a row's place back into the item list and the item's
 * stored order. FillList makes the rows and notes in storedOrders_ the order each item held;
 * SetItemOrder later moves one item and writes it only when that value differs. Rows and items are
 * matched by title and name together, not by position, because sorting the rows leaves the item
 * list as it was.
 */
#include "CAdultViewPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AdultHelpButton.h"
#include "CAdultListCtrl.h"
#include "CApp.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CProcessingThread.h"
#include "CSite.h"
#include "ProgramHelp.h"
#include "WaitCursor.h"

namespace {

QString TitleOf(const CJVShortcut& item) {
  return QString::fromStdString(item.GetTitle());
}
QString NameOf(const CJVShortcut& item) {
  return QString::fromStdString(item.GetItemName());
}

// The index of the item shown with `title` and `name`, compared exactly; -1 when none.
int FindItem(const CJVShortcutList& items, const QString& title, const QString& name) {
  for (int n = 0; n < items.GetCount(); ++n) {
    const CJVShortcut* item = items.GetAt(n);
    if (TitleOf(*item) == title && NameOf(*item) == name) return n;
  }
  return -1;
}

// Programs before sites (or the reverse), each group by title ignoring case.
bool ComesFirst(const CJVShortcut* a, const CJVShortcut* b, int order) {
  const bool aIsSite = dynamic_cast<const CSite*>(a) != nullptr;
  const bool bIsSite = dynamic_cast<const CSite*>(b) != nullptr;
  // Within one group the lower-cased titles decide, so "abc" and "ABC" tie and neither comes
  // first. In a mixed pair, kProgramsFirst puts a program "Zoo" before a site "Abc"; any other
  // value puts the site first.
  if (aIsSite == bIsSite) return TitleOf(*a).toLower() < TitleOf(*b).toLower();
  return order == CAdultViewPage::kProgramsFirst ? !aIsSite : aIsSite;
}

}  // namespace

CAdultViewPage::CAdultViewPage(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultBasePage(app, jv::kDeskOrderHelpContext, true, QSize(32, 32), QSize(16, 16), parent) {
  auto* label = new QLabel(
      QStringLiteral("Faites glisser les éléments pour les ordonner sur tous les bureaux."), this);
  label->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(MakeAdultHelpButton(this, jv::kDeskOrderHelpContext));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(List(), 1);
  layout->addLayout(buttons);
}

CAdultViewPage::~CAdultViewPage() {
  // Saving belongs in this destructor: virtual calls still reach this class's overrides here, but
  // would not in the base destructor.
  if (IsSetUp() && IsChanged()) {
    SaveVisualOrder();
    return;
  }
  CJVShortcutList* items = Items();
  if (!items) return;
  // Here the orders just close up to the indexes: 0, 2, 3 become 0, 1, 2, and only the last two
  // items are written.
  for (int n = 0; n < items->GetCount(); ++n) {
    CJVShortcut* item = items->GetAt(n);
    if (item->GetOrder() == n) continue;
    item->SetOrder(n);
    item->WriteOrder();
  }
}

CJVShortcutList* CAdultViewPage::Items() const {
  return App().GetDeskItemList();
}

void CAdultViewPage::OnInitPage() {
  const WaitCursor wait;
  if (Items()) {
    App().RestorePaletteEntry();
    FillList();
  }
}

void CAdultViewPage::AddRow(CJVShortcut& item, int data) {
  AddItem(ItemPicture(item), TitleOf(item), NameOf(item), data);
}

void CAdultViewPage::FillList() {
  ClearList();
  CJVShortcutList* items = Items();
  if (!items) return;
  CProcessingThread* progress = StartProcessingThread(
      0, items->GetCount(),
      QStringLiteral("Extraction d'informations sur l'organisation du bureau"), false, true);
  storedOrders_.clear();
  for (int n = 0; n < items->GetCount(); ++n) {
    storedOrders_[items->GetAt(n)] = items->GetAt(n)->GetOrder();
    AddRow(*items->GetAt(n), n);
    progress->GetDialog()->SetPosition(n + 1);
  }
  progress->Finish();
}

bool CAdultViewPage::SetItemOrder(int row, int order) {
  CJVShortcutList* items = Items();
  if (!items) return true;
  if (order >= items->GetCount() || row < 0 || row >= Model().Count()) return false;
  const AdultListRow& shown = Model().Row(row);
  const int index = FindItem(*items, shown.title, shown.second);
  if (index < 0) return false;
  // The argument is evaluated first, so the item leaves the list before it is put back. With A, B,
  // C, D, moving D (index 3) to order 1 gives A, D, B, C. Only D gets a new order from this call;
  // B and C keep theirs until their own rows are handled.
  if (index != order) items->InsertAt(items->RemoveAt(index), order);
  CJVShortcut* item = items->GetAt(order);
  item->SetOrder(order);
  // An item added since the last fill has no entry here, so its order is written the first time
  // whatever it is.
  auto stored = storedOrders_.find(item);
  if (stored == storedOrders_.end() || stored->second != order) {
    item->WriteOrder();
    storedOrders_[item] = order;
  }
  return true;
}

void CAdultViewPage::SetSortOrder(int order) {
  if (!IsSetUp()) return;
  MarkChanged();
  if (order == kAlphabetical) {
    ResortList();
    return;
  }
  if (order != kProgramsFirst && order != kSitesFirst) return;
  CJVShortcutList* items = Items();
  if (!items) return;
  // Each row learns its item, so the rows sort by what they show.
  for (int n = 0; n < items->GetCount(); ++n) {
    // The sort below finds items by these numbers, and SetItemOrder may have moved items since the
    // rows got theirs.
    const int row = FindRow(TitleOf(*items->GetAt(n)), NameOf(*items->GetAt(n)));
    if (row >= 0) Model().SetData(row, n);
  }
  Model().Sort([items, order](const AdultListRow& a, const AdultListRow& b) {
    const CJVShortcut* first = items->GetAt(a.data.toInt());
    const CJVShortcut* second = items->GetAt(b.data.toInt());
    if (!first || !second) return false;
    return ComesFirst(first, second, order);
  });
}

void CAdultViewPage::AddDeskItem(CJVShortcut& item) {
  if (!IsSetUp()) return;
  AddRow(item, Model().Count() + 1);
  MarkChanged();
}

void CAdultViewPage::RemoveDeskItem(const CJVShortcut& item) {
  if (!IsSetUp()) return;
  const int row = FindRow(TitleOf(item), NameOf(item));
  if (row >= 0) DeleteItem(row);
  MarkChanged();
}

void CAdultViewPage::UpdateDeskItem(const QString& formerTitle, CJVShortcut& item) {
  if (!IsSetUp()) return;
  // The item already carries its new title, so the row is found by the old one; the name must
  // still be the one shown.
  const int row = FindRow(formerTitle, NameOf(item));
  if (row < 0) return;
  UpdateItem(ItemPicture(item), TitleOf(item), row);
}
