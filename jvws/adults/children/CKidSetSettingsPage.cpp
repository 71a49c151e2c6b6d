/*
 * Holds one child's general values in widgets between LoadFromKid and SaveToKid, so edits stay on
 * the page until the sheet saves. m_loading silences the check box handlers while values are
 * filled in, m_isGuest decides which controls are usable and what is saved, and m_passwordTyped
 * tells an untouched password field from an edited one. SaveToKid leaves out the picture, which
 * the sheet fetches and stores itself. Name edits also emit namesChanged, from which the sheet
 * renews its caption.
 */
#include "CKidSetSettingsPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AdultText.h"
#include "CImage.h"
#include "CKid.h"
#include "CKidSettingsWin.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "KidNameEdits.h"
#include "KidNames.h"
#include "KidPictureBox.h"
#include "KidSettingsPictures.h"
#include "MessageReport.h"
#include "StoredPassword.h"
#include "WelcomeSound.h"

CKidSetSettingsPage::CKidSetSettingsPage(jv::CJoyvaleApp& app, CKidSettingsWin* sheet)
    : CKidSetBasePage(kHelpContext, sheet), m_app(app) {
  auto* layout = new QVBoxLayout(this);

  auto* names = new QFormLayout;
  m_first = new QLineEdit(this);
  m_first->setMaxLength(CKid::kMaxNameLength);
  m_last = new QLineEdit(this);
  m_last->setMaxLength(CKid::kMaxNameLength);
  m_lastLabel = new QLabel(QStringLiteral("&Nom :"), this);
  m_lastLabel->setBuddy(m_last);
  names->addRow(QStringLiteral("&Prénom :"), m_first);
  names->addRow(m_lastLabel, m_last);
  m_guestEnabled = new QCheckBox(QStringLiteral("Invité activé"), this);
  names->addRow(m_guestEnabled);

  auto* top = new QHBoxLayout;
  top->addLayout(names, 1);
  m_pictureBox = new KidPictureBox(this);
  top->addWidget(m_pictureBox);
  layout->addLayout(top);

  auto* password = new QHBoxLayout;
  m_passwordOn = new QCheckBox(QStringLiteral("Mot de passe &requis :"), this);
  m_password = new QLineEdit(this);
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setMaxLength(kMaxPasswordLength);
  password->addWidget(m_passwordOn);
  password->addWidget(m_password, 1);
  layout->addLayout(password);

  m_printing = new QCheckBox(QStringLiteral("Autoriser l'&impression"), this);
  m_multiApp = new QCheckBox(QStringLiteral("Autoriser plusieurs &applications à la fois"), this);
  layout->addWidget(m_printing);
  layout->addWidget(m_multiApp);
  m_welcome = new WelcomeSound(app, this);
  layout->addWidget(m_welcome->MakeGroup());
  layout->addStretch(1);

  // textEdited fires for the user's typing but not for setText, so LoadFromKid can fill the fields
  // without reporting a change.
  connect(m_first, &QLineEdit::textEdited, this, [this] { OnNameEdited(m_first); });
  connect(m_last, &QLineEdit::textEdited, this, [this] { OnNameEdited(m_last); });
  // The m_loading test keeps the focus from jumping to the password field when a child with a
  // password is loaded.
  connect(m_passwordOn, &QCheckBox::toggled, this, [this](bool on) {
    m_password->setEnabled(on);
    if (on && !m_loading) m_password->setFocus();
  });
  connect(m_password, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
  for (QCheckBox* check : {m_guestEnabled, m_passwordOn, m_printing, m_multiApp}) {
    connect(check, &QCheckBox::toggled, this, [this] {
      if (!m_loading) emit modified();
    });
  }
  connect(m_password, &QLineEdit::textEdited, this, &CKidSetBasePage::modified);
  connect(m_pictureBox->Button(), &QPushButton::clicked, this,
          &CKidSetSettingsPage::OnChangePicture);
  connect(m_welcome, &WelcomeSound::modified, this, &CKidSetBasePage::modified);
}

CKidSetSettingsPage::~CKidSetSettingsPage() = default;

void CKidSetSettingsPage::LoadFromKid(CKid* kid) {
  m_loading = true;
  m_first->setText(QString::fromStdString(kid->m_firstName));
  m_last->setText(QString::fromStdString(kid->m_lastName));
  m_passwordOn->setChecked(kid->m_passwordEnabled != 0);
  // Set directly because toggled fires only when the check changes: on a first load with the
  // password off, the box stays unchecked, no signal comes, and the field would remain enabled.
  m_password->setEnabled(kid->m_passwordEnabled != 0);
  m_multiApp->setChecked(kid->m_multiApp != 0);
  m_printing->setChecked(kid->m_printingAllowed != 0);
  m_password->clear();
  m_passwordTyped = false;
  const CImage* picture = kid->GetImage();
  // The page owns a separate CImage, so choosing another picture does not touch the child's.
  // Without a loaded picture this is null, and the sheet then saves none.
  m_picture = picture && picture->IsLoaded() ? std::make_unique<CImage>(picture, nullptr) : nullptr;
  // Both conditions count: a child with the guest's first name and a last name is an ordinary
  // child.
  m_isGuest = kid->m_firstName == jv::DeskString(jv::IDS_GUEST_NAME) && kid->m_lastName.empty();
  // An empty first name marks a child not yet entered, which gets the "add" caption prefix.
  m_captionPrefix = kid->m_firstName.empty() ? jv::IDS_ADD_PREFIX : jv::IDS_SETTINGS_PREFIX;

  // The guest keeps its name and picture; only its switch is the adult's.
  m_first->setEnabled(!m_isGuest);
  m_last->setEnabled(!m_isGuest);
  m_last->setVisible(!m_isGuest);
  m_lastLabel->setVisible(!m_isGuest);
  m_guestEnabled->setVisible(m_isGuest);
  m_guestEnabled->setEnabled(m_isGuest);
  // The guest's switch is a general setting, not a value of the CKid, so it is read and written
  // apart from the other options.
  if (m_isGuest) m_guestEnabled->setChecked(jv::ReadGeneralInt(jv::IDS_IS_GUEST_ENABLED, 1) != 0);
  m_multiApp->setEnabled(!m_isGuest);
  m_pictureBox->Button()->setEnabled(!m_isGuest);
  ShowPicture();
  m_welcome->Load(*kid);
  m_loading = false;
  // Filling the fields with setText sends no textEdited, so the new names are announced here.
  emit namesChanged();
}

void CKidSetSettingsPage::SaveToKid(CKid& kid) const {
  if (m_isGuest) {
    jv::WriteGeneralInt(jv::IDS_IS_GUEST_ENABLED, m_guestEnabled->isChecked() ? 1 : 0);
  } else {
    kid.m_firstName = jv::adults::TrimBlanks(TypedFirstName().toStdString());
    kid.m_lastName = jv::adults::TrimBlanks(TypedLastName().toStdString());
  }
  // The field is emptied on load and does not show that a password exists, so an untouched field
  // has to mean "keep the stored one".
  if (m_passwordTyped) {
    // A password that cannot be hashed leaves the old one, never "no password".
    if (const auto stored = jv::StoredFormOfNewPassword(m_password->text().toStdString())) {
      kid.m_password = *stored;
    } else {
      jv::ReportMessage(jv::kPasswordNotHashed);
    }
  }
  // The switch is saved apart from the password: turning it off leaves the stored password in
  // place for when it is turned on again.
  kid.m_passwordEnabled = m_passwordOn->isChecked() ? 1 : 0;
  kid.m_printingAllowed = m_printing->isChecked() ? 1 : 0;
  kid.m_multiApp = m_multiApp->isChecked() ? 1 : 0;
}

QString CKidSetSettingsPage::TypedFirstName() const {
  return m_first->text();
}

QString CKidSetSettingsPage::TypedLastName() const {
  return m_last->text();
}

QString CKidSetSettingsPage::Caption() const {
  QString caption = AdultText(m_captionPrefix) + TypedFirstName();
  // With "Léa" and "Petit" the prefix is followed by "Léa Petit"; with no last name, no blank is
  // left at the end.
  if (!TypedLastName().isEmpty()) caption += QLatin1Char(' ') + TypedLastName();
  return caption;
}

void CKidSetSettingsPage::OnNameEdited(QLineEdit* edited) {
  // The cleaning comes before the signals, so that the sheet's caption is built from the cleaned
  // names.
  jv::adults::CleanTypedNames(m_first, m_last, edited);
  emit namesChanged();
  emit modified();
}

void CKidSetSettingsPage::OnChangePicture() {
  std::unique_ptr<CImage> chosen = jv::adults::ChooseKidPicture(m_app, this, m_picture.get());
  // Null means no new picture was chosen: the present one stays and no change is reported.
  if (!chosen) return;
  m_picture = std::move(chosen);
  ShowPicture();
  emit modified();
}

void CKidSetSettingsPage::ShowPicture() {
  m_pictureBox->ShowPicture(m_picture.get());
}

QPushButton* CKidSetSettingsPage::PictureButton() const {
  return m_pictureBox->Button();
}

void CKidSetSettingsPage::FocusFirstName() {
  m_first->setFocus();
  m_first->selectAll();
}

void CKidSetSettingsPage::FocusLastName() {
  m_last->setFocus();
  m_last->selectAll();
}
