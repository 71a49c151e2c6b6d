/*
 * Keeps the rows of the programs page in step with the desk list while the adults add, change,
 * start and remove programs. OnInitPage fills the rows from the desk list; afterwards AddAppItem,
 * OnSettings and OnRemove change single rows and pass the same change to the desk-view page, if
 * one is set. Row numbers hold only until rows are deleted or sorted again, so a program is looked
 * up before its row changes and sorting comes last. The selection decides which buttons work, and
 * the row count whether more can be added.
 */
#include "CAdultAppsPage.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "AddProgramFromPath.h"
#include "AddProgramsInteractively.h"
#include "AdultText.h"
#include "CAdultListCtrl.h"
#include "CAdultViewPage.h"
#include "CApp.h"
#include "CAppSetDlg.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CProcessingThread.h"
#include "DeskStrings.h"
#include "WaitCursor.h"

namespace {

CAdultAppsPage* current = nullptr;

}  // namespace

CAdultAppsPage::CAdultAppsPage(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultBasePage(app, kHelpContext, false, QSize(32, 32), QSize(16, 16), parent) {
  m_add = new QPushButton(QStringLiteral("Ajouter..."), this);
  m_remove = new QPushButton(QStringLiteral("Supprimer"), this);
  m_settings = new QPushButton(QStringLiteral("Paramètres..."), this);
  m_launch = new QPushButton(QStringLiteral("Lancer"), this);
  m_remove->setEnabled(false);
  m_settings->setEnabled(false);
  m_launch->setEnabled(false);
  LayOutPage(QStringLiteral(
                 "Cet onglet affiche toutes les applications actuellement dans la liste de base."),
             {{m_add, m_remove, m_settings, m_launch}});
  connect(m_add, &QPushButton::clicked, this, &CAdultAppsPage::OnAdd);
  connect(m_remove, &QPushButton::clicked, this, &CAdultAppsPage::OnRemove);
  connect(m_settings, &QPushButton::clicked, this, &CAdultAppsPage::OnSettings);
  connect(m_launch, &QPushButton::clicked, this, &CAdultAppsPage::OnLaunch);
  current = this;
}

CAdultAppsPage::~CAdultAppsPage() {
  // A newer page may already have taken the pointer over, and then it must stay.
  if (current == this) current = nullptr;
}

CAdultAppsPage* CAdultAppsPage::Current() {
  return current;
}

void CAdultAppsPage::OnInitPage() {
  const WaitCursor wait;
  if (App().GetDeskItemList()) {
    App().RestorePaletteEntry();
    FillList();
  }
  // Comes after the filling because it counts the rows.
  UpdateAddButton();
}

void CAdultAppsPage::FillList() {
  ClearList();
  CJVShortcutList* items = App().GetDeskItemList();
  if (!items) return;
  CProcessingThread* progress = StartProcessingThread(
      0, items->CountApps(), AdultText(jv::IDS_READING_PROGRAMS), false, true);
  int step = 0;
  for (int n = 0; n < items->GetCount(); ++n) {
    auto* program = dynamic_cast<CApp*>(items->GetAt(n));
    // Items that are not programs get no row and no progress step, so step keeps to the range set
    // from CountApps while n stays an index into the whole desk list. For a program, another item
    // and a program, n is 0 and 2 where step is 1 and 2.
    if (!program) continue;
    AddItem(ItemPicture(*program), QString::fromStdString(program->GetTitle()),
            QString::fromStdString(program->GetItemName()), n);
    progress->GetDialog()->SetPosition(++step);
  }
  ResortList();
  progress->Finish();
}

void CAdultAppsPage::UpdateButtons(const std::optional<QString>& firstSelected) {
  // An empty firstSelected or a missing desk list counts as nothing selected and turns all three
  // buttons off. Two selected rows leave only Supprimer on.
  const size_t selected =
      firstSelected && App().GetDeskItemList() ? SelectedRows().size() : size_t(0);
  m_remove->setEnabled(selected > 0);
  m_settings->setEnabled(selected == 1);
  m_launch->setEnabled(selected == 1);
}

void CAdultAppsPage::UpdateAddButton() {
  // 299 rows still leave room for one more; at 300 both the button and dropping are turned off.
  const bool room = Model().Count() < kMaxRows;
  m_add->setEnabled(room);
  List()->SetAcceptFiles(room);
}

void CAdultAppsPage::EditSelected() {
  if (SelectedRows().size() == 1) OnSettings();
}

void CAdultAppsPage::OnListKey(int key) {
  const size_t selected = SelectedRows().size();
  if (key == Qt::Key_Delete && selected > 0) {
    OnRemove();
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selected == 1) {
    OnSettings();
  }
}

void CAdultAppsPage::AddAppItem(CApp& program) {
  if (IsSetUp()) {
    const int row = AddItem(ItemPicture(program), QString::fromStdString(program.GetTitle()),
                            QString::fromStdString(program.GetItemName()), 1);
    const QModelIndex index = Model().index(row);
    // Select adds the row to the selection, and NoUpdate moves the current row without touching
    // the selection, so programs added in turn end up selected together.
    List()->selectionModel()->select(index, QItemSelectionModel::Select);
    List()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    UpdateAddButton();
  }
  if (m_view) m_view->AddDeskItem(program);
}

void CAdultAppsPage::OnAdd() {
  CJVShortcutList* items = App().GetDeskItemList();
  // 299 programs pass, since 299 + 1 is not above 300; with 300 the warning appears.
  if (items && items->CountApps() + 1 > kMaxRows) {
    QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME),
                         AdultText(jv::IDS_REMOVE_ITEM_BEFORE_ADDING));
  } else {
    // Cleared first so that rows selected earlier don't mix with those AddAppItem selects.
    ClearSelection();
    if (AddProgramsInteractively(App(), this)) {
      ResortList();
      EnsureSelectionVisible();
    }
  }
  List()->setFocus();
}

void CAdultAppsPage::AddDroppedFiles(const QStringList& paths) {
  if (QWidget* top = window()) top->activateWindow();
  int tried = 0;
  for (const QString& path : paths) {
    // The count is read again before each file, so a drop can stop partway: with 298 rows and five
    // files that each add a row, two are taken.
    if (Model().Count() >= kMaxRows) break;
    AddProgramFromPath(App(), path.toStdString());
    ++tried;
  }
  if (tried > 0) ResortList();
  EnsureSelectionVisible();
  List()->setFocus();
}

void CAdultAppsPage::OnLaunch() {
  const std::vector<int> rows = SelectedRows();
  if (CApp* program = rows.empty() ? nullptr : FindAppForRow(rows.front())) {
    program->Launch(true, "", {});
  }
}

void CAdultAppsPage::OnSettings() {
  const std::vector<int> rows = SelectedRows();
  CApp* program = rows.empty() ? nullptr : FindAppForRow(rows.front());
  if (program != nullptr) {
    // Kept before the dialog can change the title, because the desk-view page is told by the
    // former title which item to update.
    const QString formerTitle = QString::fromStdString(program->GetTitle());
    if (EditProgramSettings(*program, App(), this) == QDialog::Accepted) {
      if (m_view) m_view->UpdateDeskItem(formerTitle, *program);
      // The row number is still right here; ResortList may move the row, so it has to come after.
      UpdateItem(ItemPicture(*program), QString::fromStdString(program->GetTitle()), rows.front());
      ResortList();
      EnsureSelectionVisible();
    }
  }
  List()->setFocus();
}

void CAdultAppsPage::OnRemove() {
  std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    QMessageBox::information(this, AdultText(jv::IDS_PRODUCT_NAME),
                             AdultText(jv::IDS_SELECT_PROGRAM_FIRST));
    return;
  }
  const std::string question =
      rows.size() == 1
          ? jv::DeskString(jv::IDS_REMOVE_PROGRAM_QUESTION,
                           Model().Row(rows.front()).title.toStdString())
          : jv::DeskString(jv::IDS_REMOVE_PROGRAMS_QUESTION, std::to_string(rows.size()));
  if (QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME), QString::fromStdString(question),
                           QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
    List()->setFocus();
    return;
  }
  {
    const WaitCursor wait;
    CJVShortcutList* items = App().GetDeskItemList();
    // From the last row up, so that the rows still to go keep their places.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      // The row leads to the program, so it is looked up before the row is deleted. The program
      // leaves the desk list last, as the steps before still use it, and Find gets its place
      // afresh because earlier removals may have shifted it.
      CApp* program = FindAppForRow(*row);
      if (program == nullptr || items == nullptr) continue;
      if (m_view) m_view->RemoveDeskItem(*program);
      DeleteItem(*row);
      // Only the picture the item made for itself goes: a picture path may name a file the
      // adults imported from, or one other items share.
      program->ClearIcon();
      program->DeleteFromBaseList();
      items->DeleteAt(items->Find(program));
    }
  }
  List()->setFocus();
  UpdateAddButton();
}
