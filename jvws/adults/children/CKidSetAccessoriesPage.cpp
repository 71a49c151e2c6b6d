/*
 * Edits several accessories through one set of controls. Each button keeps its accessory's values,
 * and `m_current` says whose values the controls hold. Selecting another button stores the
 * controls into the old one with `StoreCurrent` and then fills them from the new one with
 * `ShowCurrent`. Saving stores the current button first and then writes every button to the child.
 * `m_loading` keeps the filling of controls from being reported as an edit.
 */
#include "CKidSetAccessoriesPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ACCRES.h"
#include "AdultText.h"
#include "BrowseForProgramFile.h"
#include "CAccessoryPageButton.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidSettingsWin.h"
#include "DeskStrings.h"
#include "LaunchPath.h"
#include "ResourceLibrary.h"

namespace {

// The browse dialog's title: the product word, three points and eight blanks.
constexpr const char* kBrowseTitle = "Joyvale...        ";
// The program file dialog's form that offers programs and shortcuts.
constexpr int kProgramsAndShortcuts = 1;

// The buttons' places: 42-pixel squares 45 pixels apart from (10, 10), in rows that wrap at
// the area's width; the second row starts at 55, each further one 42 lower.
constexpr int kButtonSide = 42;
constexpr int kButtonStep = 45;
constexpr int kMargin = 10;
constexpr int kSecondRowTop = 55;
constexpr int kRowStep = 42;

}  // namespace

CKidSetAccessoriesPage::CKidSetAccessoriesPage(jv::CJoyvaleApp& app, CKidSettingsWin* sheet)
    : CKidSetBasePage(kHelpContext, sheet) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeHeading());
  m_area = new QWidget(this);
  layout->addWidget(m_area);

  m_box = new QGroupBox(this);
  auto* box = new QGridLayout(m_box);
  m_display = new QButtonGroup(this);
  const char* displays[] = {"&Afficher", "&Masquer", "&Lancer l'application"};
  // The button ids equal the `Display` values, so `checkedId` can be stored and compared as a
  // display directly.
  for (int display = 0; display < 3; ++display) {
    m_displayRadios[display] = new QRadioButton(QString::fromUtf8(displays[display]), m_box);
    m_display->addButton(m_displayRadios[display], display);
  }
  box->addWidget(m_displayRadios[0], 0, 0);
  box->addWidget(m_displayRadios[1], 0, 1);
  box->addWidget(m_displayRadios[2], 1, 0);
  auto* path = new QHBoxLayout;
  m_path = new QLineEdit(m_box);
  m_browse = new QPushButton(QStringLiteral("&Parcourir..."), m_box);
  path->addWidget(m_path, 1);
  path->addWidget(m_browse);
  box->addLayout(path, 1, 1);
  m_choice = new QButtonGroup(this);
  for (int choice = 0; choice < 3; ++choice) {
    m_choiceRadios[choice] = new QRadioButton(m_box);
    m_choice->addButton(m_choiceRadios[choice], choice);
    box->addWidget(m_choiceRadios[choice], 2 + choice, 0, 1, 2);
  }
  m_option1 = new QCheckBox(m_box);
  m_option2 = new QCheckBox(m_box);
  box->addWidget(m_option1, 5, 0, 1, 2);
  box->addWidget(m_option2, 6, 0, 1, 2);
  box->setColumnStretch(1, 1);
  layout->addWidget(m_box);
  layout->addStretch(1);

  const int accessories = app.GetAccessoryCount();
  // `n` counts installed accessories, while a button's index counts only those with a readable
  // record. If accessory 1 has none, accessories 0 and 2 become buttons 0 and 1, and the button
  // keeps both numbers.
  for (int n = 0; n < accessories && int(m_buttons.size()) < kMaxButtons; ++n) {
    const jv::ResourceLibrary* library = app.LoadAccessoryLibrary(n);
    if (!library) continue;
    const std::optional<QByteArray> bytes =
        library->data(QStringLiteral("ACCRES"), "IDR_ACC_SETTINGS");
    if (!bytes) continue;
    std::optional<ACCRES> settings = ReadACCRES(*bytes);
    if (!settings) continue;
    auto* button =
        new CAccessoryPageButton(std::move(*settings), *library, int(m_buttons.size()), n, m_area);
    connect(button, &QPushButton::clicked, this,
            [this, index = button->Index()] { SelectAccessory(index); });
    m_buttons.push_back(button);
  }
  // Without buttons there is no current accessory for the controls to edit.
  m_box->setVisible(!m_buttons.empty());

  connect(m_display, &QButtonGroup::idClicked, this, &CKidSetAccessoriesPage::OnDisplayChosen);
  connect(m_choice, &QButtonGroup::idClicked, this, &CKidSetAccessoriesPage::Changed);
  connect(m_option1, &QCheckBox::toggled, this, &CKidSetAccessoriesPage::Changed);
  connect(m_option2, &QCheckBox::toggled, this, &CKidSetAccessoriesPage::Changed);
  connect(m_path, &QLineEdit::textChanged, this, &CKidSetAccessoriesPage::Changed);
  connect(m_browse, &QPushButton::clicked, this, &CKidSetAccessoriesPage::OnBrowse);
}

void CKidSetAccessoriesPage::resizeEvent(QResizeEvent* event) {
  CKidSetBasePage::resizeEvent(event);
  LayOutButtons();
}

void CKidSetAccessoriesPage::LayOutButtons() {
  const int width = m_area->width();
  QRect place(kMargin, kMargin, kButtonSide, kButtonSide);
  bool wrapped = false;
  for (CAccessoryPageButton* button : m_buttons) {
    // With a width of 200, buttons stand at 10, 55, 100 and 145; the next would end at 190 + 42 =
    // 232 and wraps to (10, 55), and a third row starts at 97. The test on the left edge keeps the
    // first button of a row in place even if the area is narrower than a button.
    if (place.right() + 1 > width && place.left() > kMargin) {
      place.moveTo(kMargin, wrapped ? place.top() + kRowStep : kSecondRowTop);
      wrapped = true;
    }
    button->setGeometry(place);
    place.translate(kButtonStep, 0);
  }
  // `place` is still on the last button's row here, so a single row needs 10 + 42 + 10 = 62
  // pixels.
  m_area->setMinimumHeight(m_buttons.empty() ? 0 : place.top() + kButtonSide + kMargin);
}

void CKidSetAccessoriesPage::LoadFromKid(CKid& kid) {
  m_guest = kid.GetFullName() == jv::DeskString(jv::IDS_GUEST_NAME);
  for (CAccessoryPageButton* button : m_buttons) {
    button->LoadFromKid(kid, m_guest);
    button->setEnabled(true);
  }
  // Must be reset before selecting: otherwise `SelectAccessory` would return at once for index 0,
  // or store the previous child's control values into a freshly loaded button.
  m_current = -1;
  if (!m_buttons.empty()) SelectAccessory(0);
}

void CKidSetAccessoriesPage::SaveToKid(CKid& kid) {
  // The current button's fields are out of date until the controls are stored, so this comes
  // before the loop.
  StoreCurrent();
  for (const CAccessoryPageButton* button : m_buttons) button->SaveToKid(kid, m_guest);
}

bool CKidSetAccessoriesPage::ValidateLaunchPath() {
  // Only the current accessory's path is checked, as the controls show it; other accessories were
  // left through `SelectAccessory`.
  if (m_current < 0 || m_display->checkedId() != CAccessoryPageButton::kLaunch) return true;
  if (jv::adults::IsLaunchablePath(m_path->text().toStdString())) return true;
  QMessageBox::critical(this, AdultText(jv::IDS_PRODUCT_NAME),
                        AdultText(jv::IDS_LAUNCH_PATH_INVALID));
  m_path->setFocus();
  return false;
}

void CKidSetAccessoriesPage::SelectAccessory(int index) {
  if (index == m_current) return;
  if (m_current >= 0) {
    // An invalid launch path blocks the switch only if the sheet has changes, so an adult who is
    // just looking can leave an accessory whose stored path no longer works. On refusal the
    // current button and the controls stay as they are.
    if (m_display->checkedId() == CAccessoryPageButton::kLaunch && Sheet()->IsModified() &&
        !ValidateLaunchPath()) {
      return;
    }
    StoreCurrent();
    m_buttons[size_t(m_current)]->setEnabled(true);
  }
  // An index out of range leaves no button current, after the old one's values were stored and it
  // was enabled again.
  if (index < 0 || index >= int(m_buttons.size())) {
    m_current = -1;
    return;
  }
  m_current = index;
  m_buttons[size_t(index)]->setEnabled(false);
  ShowCurrent();
}

void CKidSetAccessoriesPage::StoreCurrent() {
  if (m_current < 0) return;
  CAccessoryPageButton* button = m_buttons[size_t(m_current)];
  button->m_display = m_display->checkedId();
  button->m_path = m_path->text().toStdString();
  // -1 is reserved for an accessory without a choice and is left alone. For the others,
  // `checkedId` is -1 when no radio is checked, and the lower bound stores that as 0.
  if (button->m_choice >= 0) button->m_choice = std::max(0, m_choice->checkedId());
  if (button->OffersOption1(m_guest)) button->m_option1 = m_option1->isChecked() ? 1 : 0;
  if (!button->Settings().label2.empty()) button->m_option2 = m_option2->isChecked() ? 1 : 0;
}

void CKidSetAccessoriesPage::ShowCurrent() {
  const CAccessoryPageButton* button = m_buttons[size_t(m_current)];
  const ACCRES& settings = button->Settings();
  // The setters below emit `toggled` and `textChanged`; the flag makes `Changed` ignore them until
  // the controls are filled.
  m_loading = true;
  m_box->setTitle(QString::fromStdString(settings.title));
  m_displayRadios[std::clamp(button->m_display, 0, 2)]->setChecked(true);
  m_path->setText(QString::fromStdString(button->m_path));

  m_option1->setVisible(button->OffersOption1(m_guest));
  m_option1->setText(QString::fromStdString(settings.label1));
  m_option1->setChecked(button->m_option1 != 0);
  m_option2->setVisible(!settings.label2.empty());
  m_option2->setText(QString::fromStdString(settings.label2));
  m_option2->setChecked(button->m_option2 != 0);
  for (int choice = 0; choice < 3; ++choice) {
    m_choiceRadios[choice]->setVisible(!settings.choiceLabels[size_t(choice)].empty());
    m_choiceRadios[choice]->setText(QString::fromStdString(settings.choiceLabels[size_t(choice)]));
  }
  // No radio is checked for an index the labels do not offer.
  m_choice->setExclusive(false);
  // An exclusive group refuses to uncheck its checked button, so the previous accessory's choice
  // could not be cleared without switching exclusivity off.
  for (QRadioButton* radio : m_choiceRadios) radio->setChecked(false);
  m_choice->setExclusive(true);
  if (button->m_choice >= 0 && button->m_choice < 3) {
    m_choiceRadios[button->m_choice]->setChecked(true);
  }
  // `idClicked` reports only clicks, not `setChecked`, so the enabling has to be done here as well
  // as in `OnDisplayChosen`.
  EnableForDisplay(button->m_display);
  m_loading = false;
}

void CKidSetAccessoriesPage::EnableForDisplay(int display) {
  const bool launch = display == CAccessoryPageButton::kLaunch;
  m_path->setEnabled(launch);
  m_browse->setEnabled(launch);
  // The accessory's own options can be edited only while it is shown; disabled controls keep their
  // values, which are still stored.
  const bool options = display == CAccessoryPageButton::kShow;
  for (QRadioButton* radio : m_choiceRadios) radio->setEnabled(options);
  m_option1->setEnabled(options);
  m_option2->setEnabled(options);
}

void CKidSetAccessoriesPage::OnDisplayChosen(int display) {
  EnableForDisplay(display);
  if (display == CAccessoryPageButton::kLaunch) m_path->setFocus();
  Changed();
}

void CKidSetAccessoriesPage::OnBrowse() {
  std::string chosen = m_path->text().toStdString();
  // Cancelling leaves the path and the modified state untouched.
  if (!jv::BrowseForProgramFile(kBrowseTitle, &chosen, kProgramsAndShortcuts)) return;
  m_path->setText(QString::fromStdString(chosen));
  // `textChanged` is not emitted when the same path is chosen again; this call reports the choice
  // in that case too.
  Changed();
}

void CKidSetAccessoriesPage::Changed() {
  if (!m_loading) emit modified();
}
