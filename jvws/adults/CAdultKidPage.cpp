/*
 * Shows the application's children as rows and lets the adults add, open and remove them. Each row
 * carries its child's address as a number, and FindKidForRow and FindRowOfKid match rows to
 * children by that number, not by name. m_kids is the list as ReloadKidList last fetched it and
 * stays null until the first fetch. OnSettings and OnRemove announce the child they work on
 * through App().SetSelectedKid before they open the sheet or delete.
 */
#include "CAdultKidPage.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "AdultText.h"
#include "CAdultListCtrl.h"
#include "CImage.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "CKidSettingsWin.h"
#include "CProcessingThread.h"
#include "DeskStrings.h"
#include "WaitCursor.h"

namespace {

QVariant Identity(const CKid* kid) {
  return QVariant::fromValue(reinterpret_cast<quintptr>(kid));
}

// The guest is recognised by its shown name alone, compared in lower case with the program's text
// for it.
bool IsGuest(const CKid& kid) {
  return QString::fromStdString(kid.GetFullName()).toLower() ==
         AdultText(jv::IDS_GUEST_NAME).toLower();
}

// The child's picture; an empty one when it has none.
const CImage& KidPicture(CKid& kid) {
  static const CImage none;
  const CImage* picture = kid.GetImage();
  return picture ? *picture : none;
}

}  // namespace

CAdultKidPage::CAdultKidPage(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultBasePage(app, kHelpContext, false, QSize(48, 48), QSize(16, 16), parent) {
  m_add = new QPushButton(QStringLiteral("Ajouter..."), this);
  m_remove = new QPushButton(QStringLiteral("Supprimer"), this);
  m_settings = new QPushButton(QStringLiteral("Paramètres..."), this);
  m_remove->setEnabled(false);
  m_settings->setEnabled(false);
  LayOutPage(QStringLiteral("Cet onglet affiche tous les enfants actuellement dans Joyvale."),
             {{m_add, m_remove, m_settings}});
  connect(m_add, &QPushButton::clicked, this, &CAdultKidPage::OnAdd);
  connect(m_remove, &QPushButton::clicked, this, &CAdultKidPage::OnRemove);
  connect(m_settings, &QPushButton::clicked, this, &CAdultKidPage::OnSettings);
}

int CAdultKidPage::CompareKids(const CKid& a, const CKid& b) {
  if (IsGuest(a)) return -1;
  if (IsGuest(b)) return 1;
  // Lower-casing is done on Unicode text, but the comparison runs over UTF-8 bytes, so a name
  // starting with "é" sorts after one starting with "z".
  const std::string nameA = QString::fromStdString(a.GetFullName()).toLower().toStdString();
  const std::string nameB = QString::fromStdString(b.GetFullName()).toLower().toStdString();
  const int order = nameA.compare(nameB);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void CAdultKidPage::OnInitPage() {
  const WaitCursor wait;
  App().RestorePaletteEntry();
  // On a page that has no list yet, ReloadKidList fetches one but returns false, so RefreshList
  // fills nothing; the FillList call that follows makes the rows.
  RefreshList();
  FillList();
  UpdateAddButton();
}

// The result tells whether a list was held before this call, not whether the fetch gave one.
bool CAdultKidPage::ReloadKidList() {
  const bool had = m_kids != nullptr;
  m_kids = App().GetKidList();
  return had;
}

void CAdultKidPage::RefreshList() {
  if (ReloadKidList()) FillList();
  List()->viewport()->update();
}

void CAdultKidPage::FillList() {
  ClearList();
  if (m_kids == nullptr) return;
  const auto& kids = m_kids->Kids();
  CProcessingThread* progress =
      StartProcessingThread(0, int(kids.size()), AdultText(jv::IDS_READING_CHILDREN), false, true);
  int step = 0;
  for (CKid* kid : kids) {
    AddItem(KidPicture(*kid), QString::fromStdString(kid->GetFullName()), QString(), Identity(kid));
    // The position is raised after the row is added: three children report 1, 2 and 3 of 3.
    progress->GetDialog()->SetPosition(++step);
  }
  // Sorting comes before Finish, so the progress display covers it too.
  ResortList();
  progress->Finish();
}

// Unlike the base version this leaves the changed flag alone, as children have no saved visual
// order. The comparison reads each child through the address in its row, so every row must hold a
// child that still exists.
void CAdultKidPage::ResortList() {
  if (!IsSetUp()) return;
  ReloadKidList();
  Model().Sort([this](const AdultListRow& a, const AdultListRow& b) {
    const CKid* kidA = reinterpret_cast<const CKid*>(a.data.value<quintptr>());
    const CKid* kidB = reinterpret_cast<const CKid*>(b.data.value<quintptr>());
    return kidA && kidB && CompareKids(*kidA, *kidB) < 0;
  });
}

CKid* CAdultKidPage::FindKidForRow(int row) const {
  // The application's list as it is now: the section may have made it again.
  if (m_kids == nullptr || row < 0 || row >= Model().Count()) return nullptr;
  // The held address is only compared with the current children, not followed, so a row whose
  // child has been deleted gives null.
  const auto* held = reinterpret_cast<const CKid*>(Model().Row(row).data.value<quintptr>());
  const auto& kids = App().GetKidList()->Kids();
  const auto at = std::find(kids.begin(), kids.end(), held);
  return at == kids.end() ? nullptr : *at;
}

int CAdultKidPage::FindRowOfKid(const CKid* kid) const {
  for (int row = 0; row < Model().Count(); ++row) {
    if (Model().Row(row).data.value<quintptr>() == reinterpret_cast<quintptr>(kid)) return row;
  }
  // The row count stands for "not found", so callers must test the result against Count() before
  // using it as a row.
  return Model().Count();
}

// With nothing selected the application's selected child is cleared as well. Otherwise one guest
// among the selected rows is enough to turn removal off, and settings need a single row.
void CAdultKidPage::UpdateButtons(const std::optional<QString>& firstSelected) {
  if (!firstSelected || m_kids == nullptr) {
    App().SetSelectedKid(nullptr);
    m_remove->setEnabled(false);
    m_settings->setEnabled(false);
    return;
  }
  const std::vector<int> rows = SelectedRows();
  const bool guestSelected = std::any_of(rows.begin(), rows.end(), [this](int row) {
    const CKid* kid = FindKidForRow(row);
    return kid && IsGuest(*kid);
  });
  m_remove->setEnabled(!guestSelected);
  m_settings->setEnabled(rows.size() < 2);
}

void CAdultKidPage::UpdateAddButton() {
  // With 99 rows another child can be added; at 100 the button goes off.
  m_add->setEnabled(Model().Count() < kMaxRows);
}

void CAdultKidPage::EditSelected() {
  if (SelectedRows().size() == 1) OnSettings();
}

void CAdultKidPage::OnListKey(int key) {
  // The button's state is the test here, so the Delete key cannot remove the guest either.
  if (key == Qt::Key_Delete && m_remove->isEnabled()) {
    OnRemove();
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedRows().size() == 1) {
    OnSettings();
  }
}

void CAdultKidPage::SaveDeskOrder() {
  if (m_saveDeskOrder) m_saveDeskOrder();
}

void CAdultKidPage::AddKidItem(CKid* kid) {
  const int row = AddItem(KidPicture(*kid), QString::fromStdString(kid->GetFullName()), QString(),
                          Identity(kid));
  const QModelIndex index = Model().index(row);
  List()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  // The current index is moved with NoUpdate, since the selection has just been set by the line
  // above.
  List()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  UpdateAddButton();
}

void CAdultKidPage::OnAdd() {
  ClearSelection();
  SaveDeskOrder();
  // The sheet adds its row through the AddKidItem callback, so a different count afterwards means
  // a child was added and the rows need sorting. The new row's selection survives the sort.
  const int rows = Model().Count();
  CKidSettingsWin sheet(
      App(), nullptr, [this](CKid* kid) { AddKidItem(kid); }, 0, this);
  sheet.DoModal();
  List()->setFocus();
  if (Model().Count() != rows) ResortList();
  EnsureSelectionVisible();
}

void CAdultKidPage::OnSettings() {
  const std::vector<int> rows = SelectedRows();
  CKid* kid = rows.empty() ? nullptr : FindKidForRow(rows.front());
  SaveDeskOrder();
  if (kid == nullptr) {
    QMessageBox::information(this, AdultText(jv::IDS_PRODUCT_NAME),
                             AdultText(jv::IDS_SELECT_CHILD_FIRST));
    return;
  }
  kid->Load();
  App().SetSelectedKid(kid);
  {
    CKidSettingsWin sheet(App(), kid, {}, 0, this);
    sheet.DoModal();
  }
  // The child is asked for again after the sheet has been destroyed; null means there is no row to
  // update.
  if (CKid* saved = App().GetSelectedKid()) {
    const int row = FindRowOfKid(saved);
    if (row < Model().Count()) {
      UpdateItem(KidPicture(*saved), QString::fromStdString(saved->GetFullName()), row);
    }
    ResortList();
    EnsureSelectionVisible();
    // The picture is released only now because UpdateItem has just drawn the row's icons from it.
    saved->FreeImage();
  }
  List()->setFocus();
}

void CAdultKidPage::OnRemove() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    QMessageBox::information(this, AdultText(jv::IDS_PRODUCT_NAME),
                             AdultText(jv::IDS_SELECT_CHILD_FIRST));
    return;
  }
  const QString question =
      rows.size() == 1
          ? AdultText(jv::IDS_REMOVE_CHILD_QUESTION, Model().Row(rows.front()).title.toStdString())
          : AdultText(jv::IDS_REMOVE_CHILDREN_QUESTION, std::to_string(rows.size()));
  if (QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME), question,
                           QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
    List()->setFocus();
    return;
  }
  {
    const WaitCursor wait;
    // The selection is read again on each pass because deleting a row shifts those below it: with
    // rows 2 and 5 selected, removing 2 turns 5 into 4.
    for (std::vector<int> left = SelectedRows(); !left.empty(); left = SelectedRows()) {
      const int row = left.front();
      if (CKid* kid = FindKidForRow(row)) {
        App().SetSelectedKid(kid);
        App().GetKidList()->DeleteCurrentKid(App().SelectedKid());
      }
      // The row goes even when its child was not found; otherwise it would stay selected and the
      // loop would not end.
      DeleteItem(row);
      ReloadKidList();
    }
  }
  UpdateAddButton();
  List()->setFocus();
}
