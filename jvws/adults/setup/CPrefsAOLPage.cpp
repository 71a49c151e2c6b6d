/*
 * Keeps the AOL choice in m_used and talks to the driver library only once that choice is on. Both
 * the first display and a tick of the box go through InitAolDriver before any other driver call,
 * then fill the screen names once. Edits stay in the widgets and flags until OnApply stores them,
 * password first.
 */
#include "CPrefsAOLPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "Settings.h"
#include "SetupMessage.h"
#include "StoredPassword.h"

namespace {

constexpr const char* kDriverLibrary = "netpoke.dll";
// The AOL client's launcher library, which the driver needs.
constexpr const char* kLauncherLibrary = "Launch32.dll";
// The driver's buffers: a folder and a screen name.
constexpr int kFolderBuffer = 260;
// The last byte is forced to a terminator after each call, leaving at most 24 bytes of a name.
constexpr int kScreenNameBuffer = 25;

std::string GeneralString(uint32_t nameId) {
  std::string value;
  jv::ReadSettingString(jv::DeskString(jv::IDS_GENERAL_SECTION), jv::DeskString(nameId), &value,
                        "");
  return value;
}

long WriteGeneralString(uint32_t nameId, const std::string& value) {
  return jv::WriteSettingString(jv::DeskString(jv::IDS_GENERAL_SECTION), jv::DeskString(nameId),
                                value);
}

QLineEdit* PasswordField(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(CPrefsAOLPage::kMaxPasswordLength);
  // Fields start disabled; OnInitPage or OnCheckClicked opens them once the driver has started.
  edit->setEnabled(false);
  return edit;
}

}  // namespace

CPrefsAOLPage::CPrefsAOLPage(QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent),
      m_used(jv::ReadGeneralInt(jv::IDS_AOL_BEING_USED, 0) != 0),
      m_usedAtStart(m_used),
      m_storedName(GeneralString(jv::IDS_AOL_SCREEN_NAME)) {
  auto* layout = new QVBoxLayout(this);
  m_check = new QCheckBox(
      QStringLiteral("J'utilise America Online comme fournisseur d'accès Internet."), this);
  layout->addWidget(m_check);
  AddText(layout,
          QStringLiteral(
              "Les informations suivantes nous aideront à établir une connexion à Internet."));
  auto* fields = new QFormLayout;
  m_screenNames = new QComboBox(this);
  m_screenNames->setEnabled(false);
  m_password = PasswordField(this);
  m_confirm = PasswordField(this);
  auto addRow = [&](const QString& text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    fields->addRow(label, field);
  };
  addRow(QStringLiteral("&Nom d'écran :"), m_screenNames);
  addRow(QStringLiteral("&Mot de passe :"), m_password);
  addRow(QStringLiteral("&Confirmer :"), m_confirm);
  layout->addLayout(fields);
  layout->addStretch(1);

  // setChecked does not emit clicked, so restoring the stored choice here does not load the
  // driver.
  m_check->setChecked(m_used);
  connect(m_check, &QCheckBox::clicked, this, [this] { OnCheckClicked(); });
  connect(m_password, &QLineEdit::textEdited, this, [this] {
    m_passwordEdited = true;
    m_confirm->setEnabled(true);
    SetModified();
  });
  connect(m_screenNames, &QComboBox::activated, this,
          [this](int index) { OnScreenNameChosen(index); });
}

CPrefsAOLPage::~CPrefsAOLPage() {
  // Only a successful start is paired with a free call, made while m_driver still exists.
  if (m_driver.isLoaded() && m_driverStarted != 0) CallDriver("QRLY_AOLFree");
}

// The argument types deduced at the call become the entry point's signature: a char array and an
// int give int (*)(char*, int). Changing an argument's type at a call therefore changes how the
// driver is called, with no compiler error. The 0 for an absent entry reads as not started, not
// installed or no names.
template <typename... Args>
int CPrefsAOLPage::CallDriver(const char* name, Args... args) {
  auto entry = m_driver.function<int (*)(Args...)>(name);
  return entry ? entry(args...) : 0;
}

bool CPrefsAOLPage::InitAolDriver() {
  if (!m_driverTried) {
    m_driverTried = true;
    m_driver = jv::Module::load(kDriverLibrary);
    if (m_driver.isLoaded()) m_driverStarted = CallDriver("QRLY_AOLInit");
  }
  // The outcome of the single attempt is remembered, so a later tick after a failure shows the
  // message again without reloading.
  if (m_driverStarted != 0) return true;
  // The message names the library at fault: the launcher when the driver loaded but did not start,
  // otherwise the driver itself.
  Tell(jv::IDS_AOL_FILE_MISSING, QMessageBox::Warning,
       m_driver.isLoaded() ? kLauncherLibrary : kDriverLibrary);
  m_used = false;
  return false;
}

bool CPrefsAOLPage::IsAolInstalled() {
  // An empty optional means not asked yet, so a negative answer is kept as well. Only the return
  // value is used; the folder is just a buffer the driver expects.
  if (!m_installed) {
    char folder[kFolderBuffer] = {};
    m_installed = CallDriver("QRLY_AOLIsInstalled", folder, kFolderBuffer) != 0;
  }
  return *m_installed;
}

void CPrefsAOLPage::FillScreenNames() {
  if (m_namesLoaded) return;
  // Set before the installation test, so the list is filled at most once and ticking the box again
  // adds no duplicates.
  m_namesLoaded = true;
  if (!IsAolInstalled()) return;
  const int count = CallDriver("QRLY_AOLGetNumScreenNames");
  for (int index = 0; index < count; ++index) {
    char name[kScreenNameBuffer] = {};
    CallDriver("QRLY_AOLGetScreenName", name, index);
    name[kScreenNameBuffer - 1] = '\0';
    m_screenNames->addItem(QString::fromUtf8(name));
  }
  // The choice falls back in steps: with three names, a stored name not in the list and a last
  // used name in third place, chosen is 2; if that one is not found either, it is 0; with an empty
  // list it stays -1.
  int chosen = -1;
  if (!m_storedName.empty()) {
    chosen = m_screenNames->findText(QString::fromStdString(m_storedName), Qt::MatchExactly);
  }
  if (chosen < 0) {
    char lastUsed[kScreenNameBuffer] = {};
    CallDriver("QRLY_AOLGetLastUsedScreenName", lastUsed);
    lastUsed[kScreenNameBuffer - 1] = '\0';
    chosen = m_screenNames->findText(QString::fromUtf8(lastUsed), Qt::MatchExactly);
  }
  if (chosen < 0 && m_screenNames->count() > 0) chosen = 0;
  m_screenNames->setCurrentIndex(chosen);
  // Recording the index lets OnScreenNameChosen tell a real change from picking the same name
  // again. setCurrentIndex does not emit activated, so this selection leaves the password alone.
  m_shownName = chosen;
}

void CPrefsAOLPage::OnInitPage() {
  // A family that does not use AOL never causes the driver to load just by viewing the page.
  if (!m_used) return;
  if (!InitAolDriver()) {
    // InitAolDriver has already cleared m_used, so the box is brought into line with it and the
    // next apply stores 0.
    m_check->setChecked(false);
    return;
  }
  m_screenNames->setEnabled(true);
  m_password->setEnabled(true);
  m_confirm->setEnabled(true);
  FillScreenNames();
}

void CPrefsAOLPage::OnCheckClicked() {
  const bool checked = m_check->isChecked();
  if (checked) {
    bool refused = !InitAolDriver();
    if (!refused && !IsAolInstalled()) {
      Tell(jv::IDS_AOL_NOT_INSTALLED, QMessageBox::Warning);
      refused = true;
    }
    // A refused tick returns before SetModified, so it does not itself enable the sheet's apply
    // button.
    if (refused) {
      m_check->setChecked(false);
      m_used = false;
      return;
    }
    FillScreenNames();
  }
  m_used = checked;
  m_screenNames->setEnabled(checked);
  m_password->setEnabled(checked);
  // Unticking keeps the typed text and m_passwordEdited; OnApply ignores them while m_used is
  // false, and ticking again makes them count.
  if (!checked) m_confirm->setEnabled(false);
  SetModified();
}

void CPrefsAOLPage::OnScreenNameChosen(int index) {
  if (index == m_shownName) return;
  m_shownName = index;
  // Another name needs its own password.
  m_password->clear();
  // Set by hand because textEdited reports the user's typing, not a clear() made in code.
  m_passwordEdited = true;
  m_confirm->setEnabled(true);
  m_password->setFocus();
  SetModified();
}

bool CPrefsAOLPage::ValidateAolPassword() {
  // Tested first because an empty password and an empty confirmation would compare as equal in
  // CheckConfirmation.
  if (m_password->text().isEmpty()) {
    m_password->setFocus();
    Tell(jv::IDS_TYPE_PASSWORD, QMessageBox::Warning);
    return false;
  }
  return CheckConfirmation(m_password, m_confirm);
}

bool CPrefsAOLPage::OnApply() {
  // An untouched password is not validated: the field starts blank even when one is stored, so
  // requiring text would block every other change.
  if (m_passwordEdited && m_used) {
    if (!ValidateAolPassword()) return false;
    // The settings store keeps this value in the owner-only secret file.
    if (WriteGeneralString(jv::IDS_AOL_PASSWORD,
                           jv::EncodeHexText(m_password->text().toUtf8().constData())) != 0) {
      jv::adults::ShowSetupText(this, "Le mot de passe AOL n'a pas pu être enregistré.",
                                QMessageBox::Critical);
      return false;
    }
    // Cleared only after a successful write, so a failed one is tried again at the next apply and
    // a stored one is not written twice.
    m_passwordEdited = false;
    if (m_usedAtStart) Tell(jv::IDS_AOL_PASSWORD_SAVED, QMessageBox::Information);
  }
  jv::WriteGeneralInt(jv::IDS_AOL_BEING_USED, m_used ? 1 : 0);
  // With nothing selected, as when the driver never loaded, the name read at construction is
  // written back unchanged.
  if (m_screenNames->currentIndex() >= 0) {
    m_storedName = m_screenNames->currentText().toStdString();
  }
  WriteGeneralString(jv::IDS_AOL_SCREEN_NAME, m_storedName);
  ClearModified();
  return true;
}
