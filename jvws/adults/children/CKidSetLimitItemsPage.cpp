/*
 * Lays out a check list over the desk-item list and moves the shown state both ways: LoadFromKid
 * marks the items from the child's exclusions and then refreshes the checks, and ApplyChecks hands
 * the checks back. The list widget comes from the factory given to the constructor, so the same
 * page serves different kinds of item. Changes by the adult emit modified; the sort order is read
 * from a general setting on construction and written back on destruction.
 */
#include "CKidSetLimitItemsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AdultText.h"
#include "CDeskItemList.h"
#include "CJVShortcutCheckListBox.h"
#include "CKid.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"

CKidSetLimitItemsPage::CKidSetLimitItemsPage(int helpContext, CKidSettingsWin* sheet,
                                             CDeskItemList* items, uint32_t orderSetting,
                                             const QString& intro, const MakeCheckList& make)
    : CKidSetBasePage(helpContext, sheet), m_items(items), m_orderSetting(orderSetting) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading());
  auto* explanation = new QLabel(intro, this);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);
  m_list = make(items, this);
  layout->addWidget(m_list, 1);

  auto* order = new QHBoxLayout;
  order->addWidget(new QLabel(QStringLiteral("Trier :"), this));
  m_byName = new QRadioButton(QStringLiteral("par &nom"), this);
  m_deskOrder = new QRadioButton(QStringLiteral("dans l'&ordre du bureau"), this);
  order->addWidget(m_byName);
  order->addWidget(m_deskOrder);
  order->addStretch(1);
  m_show = new QPushButton(this);
  m_hide = new QPushButton(this);
  order->addWidget(m_show);
  order->addWidget(m_hide);
  layout->addLayout(order);

  // Any nonzero stored value means desk order, so a stored 5 is used as 1.
  const int sortMode = jv::ReadGeneralInt(m_orderSetting, 0) != 0 ? 1 : 0;
  (sortMode == 0 ? m_byName : m_deskOrder)->setChecked(true);
  m_list->SetSortMode(sortMode);
  m_list->FillBox();

  // Connected after the first radio is checked, so building the page does not report a change. One
  // radio is enough: the two exclude each other, so a switch either way toggles this one.
  connect(m_byName, &QRadioButton::toggled, this, &CKidSetLimitItemsPage::OnOrderChanged);
  connect(m_list, &QListWidget::itemSelectionChanged, this, &CKidSetLimitItemsPage::UpdateButtons);
  connect(m_list, &CJVShortcutCheckListBox::modified, this, [this] {
    UpdateButtons();
    emit modified();
  });
  connect(m_show, &QPushButton::clicked, this, &CKidSetLimitItemsPage::OnShow);
  connect(m_hide, &QPushButton::clicked, this, &CKidSetLimitItemsPage::OnHide);
  UpdateButtons();
}

CKidSetLimitItemsPage::~CKidSetLimitItemsPage() {
  // Written however the sheet was closed. The list still exists here, because Qt deletes child
  // widgets in the base destructor, which runs after this body.
  jv::WriteGeneralInt(m_orderSetting, m_list->GetSortMode());
}

void CKidSetLimitItemsPage::LoadFromKid(CKid& kid) {
  kid.RefreshExcludedItems();
  m_items->ApplyExclusions(kid.GetExcludedItemNames());
  m_list->RefreshChecks();
  UpdateButtons();
}

void CKidSetLimitItemsPage::ApplyChecks() {
  m_list->ApplyChecks();
}

void CKidSetLimitItemsPage::OnOrderChanged() {
  m_list->SetSortMode(m_byName->isChecked() ? 0 : 1);
  emit modified();
}

void CKidSetLimitItemsPage::OnShow() {
  SetChecks(true);
}

void CKidSetLimitItemsPage::OnHide() {
  SetChecks(false);
}

void CKidSetLimitItemsPage::SetChecks(bool check) {
  // When the list returns false, modified is not emitted and the buttons stay as they are.
  if (!m_list->SetChecks(check)) return;
  emit modified();
  UpdateButtons();
}

void CKidSetLimitItemsPage::UpdateButtons() {
  const bool empty = m_list->count() == 0;
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) {
    m_show->setText(AdultText(jv::IDS_SHOW_ALL));
    m_hide->setText(AdultText(jv::IDS_HIDE_ALL));
    m_show->setEnabled(!empty);
    m_hide->setEnabled(!empty);
    return;
  }
  m_show->setText(AdultText(jv::IDS_SHOW));
  m_hide->setText(AdultText(jv::IDS_HIDE));
  // With one item selected, only the button that would change it is enabled; a larger selection
  // may be mixed, so both are.
  if (selected.size() == 1) {
    const bool checked = selected.front()->checkState() == Qt::Checked;
    m_show->setEnabled(!checked);
    m_hide->setEnabled(checked);
  } else {
    m_show->setEnabled(true);
    m_hide->setEnabled(true);
  }
}
