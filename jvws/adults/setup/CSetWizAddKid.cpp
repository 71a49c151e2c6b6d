/*
 * Enters children one at a time and adds each saved one to the family. m_kid and m_picture hold
 * the child being made, while names and password stay in the fields until SaveKid copies them
 * over. A successful save hands the child to the kid list and leaves m_kid null, so StartNewKid
 * must run before another SaveKid; OnAddAnother does this, while Apply ends with the save. The
 * family's size is checked for each new child and each time the page becomes active.
 */
#include "CSetWizAddKid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CImage.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "DeskStrings.h"
#include "KidNameEdits.h"
#include "KidPictureBox.h"
#include "KidSettingsPictures.h"
#include "MessageReport.h"
#include "StoredPassword.h"

CSetWizAddKid::CSetWizAddKid(jv::CJoyvaleApp& app, std::function<void(CKid*)> addKidItem,
                             QWidget* parent)
    : CPrefsBasePage(kHelpContext, parent), m_app(app), m_addKidItem(std::move(addKidItem)) {
  setTitle(QStringLiteral("Ajouter des enfants"));
  setSubTitle(
      QStringLiteral("Tapez le prénom de l'enfant, puis choisissez son image et, si "
                     "vous le souhaitez, un mot de passe."));
  auto* layout = new QHBoxLayout(this);
  auto* fields = new QFormLayout;
  m_first = new QLineEdit(this);
  m_first->setMaxLength(CKid::kMaxNameLength);
  m_last = new QLineEdit(this);
  m_last->setMaxLength(CKid::kMaxNameLength);
  auto* firstLabel = new QLabel(QStringLiteral("&Prénom :"), this);
  firstLabel->setBuddy(m_first);
  auto* lastLabel = new QLabel(QStringLiteral("&Nom :"), this);
  lastLabel->setBuddy(m_last);
  fields->addRow(firstLabel, m_first);
  fields->addRow(lastLabel, m_last);
  m_passwordOn = new QCheckBox(QStringLiteral("Mot de passe &requis :"), this);
  m_password = new QLineEdit(this);
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setMaxLength(kMaxPasswordLength);
  fields->addRow(m_passwordOn, m_password);
  m_addAnother = new QPushButton(QStringLiteral("&Ajouter un autre enfant"), this);
  m_addAnother->setEnabled(false);
  auto* addRow = new QHBoxLayout;
  addRow->addStretch(1);
  addRow->addWidget(m_addAnother);
  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addLayout(addRow);
  left->addStretch(1);
  layout->addLayout(left, 1);

  m_pictureBox = new KidPictureBox(this);
  layout->addWidget(m_pictureBox);

  // textEdited fires for typing but not for clear or setText, so emptying the fields in
  // StartNewKid neither runs the name cleaning nor marks the page modified.
  connect(m_first, &QLineEdit::textEdited, this, [this] { OnNameEdited(m_first); });
  connect(m_last, &QLineEdit::textEdited, this, [this] { OnNameEdited(m_last); });
  // clicked is not emitted by setChecked, so StartNewKid has to set the password field's state
  // itself, and the focus moves only when the user ticks the box.
  connect(m_passwordOn, &QCheckBox::clicked, this, [this](bool on) {
    m_password->setEnabled(on);
    if (on) m_password->setFocus();
    SetModified();
  });
  connect(m_password, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(m_pictureBox->Button(), &QPushButton::clicked, this, &CSetWizAddKid::OnChangePicture);
  connect(m_addAnother, &QPushButton::clicked, this, &CSetWizAddKid::OnAddAnother);
  // Comes last because it fills and enables the widgets created above.
  StartNewKid();
}

// Defined here, where CKid and CImage are complete types, as the unique_ptr members need for
// deletion.
CSetWizAddKid::~CSetWizAddKid() = default;

std::string CSetWizAddKid::TypedFirst() const {
  return jv::adults::TrimBlanks(m_first->text().toStdString());
}

std::string CSetWizAddKid::TypedLast() const {
  return jv::adults::TrimBlanks(m_last->text().toStdString());
}

// Replaces the child in progress, so an unsaved one is discarded. The limit is updated after the
// password field is enabled, because a full family must have the last word.
void CSetWizAddKid::StartNewKid() {
  m_kid = std::make_unique<CKid>(nullptr);
  const CImage* picture = m_kid->GetImage();
  // A picture that is absent or not loaded leaves m_picture null, and SaveKid then saves none.
  m_picture = picture && picture->IsLoaded() ? std::make_unique<CImage>(picture, nullptr) : nullptr;
  m_first->clear();
  m_last->clear();
  m_password->clear();
  m_passwordOn->setChecked(m_kid->m_passwordEnabled != 0);
  m_password->setEnabled(m_kid->m_passwordEnabled != 0);
  m_addAnother->setEnabled(false);
  UpdateFamilyLimit();
  ShowPicture();
}

void CSetWizAddKid::OnSetActive() {
  UpdateFamilyLimit();
}

// One child below kMaxKids there is still room; at kMaxKids the inputs go off. The add button is
// only ever switched off here, since switching it on also takes a first name, which OnNameEdited
// checks.
void CSetWizAddKid::UpdateFamilyLimit() {
  const bool room = m_app.GetKidList()->GetCount() < size_t(kMaxKids);
  for (QWidget* input :
       std::initializer_list<QWidget*>{m_first, m_last, m_passwordOn, m_pictureBox->Button()}) {
    input->setEnabled(room);
  }
  m_password->setEnabled(room && m_passwordOn->isChecked());
  if (!room) m_addAnother->setEnabled(false);
}

void CSetWizAddKid::OnNameEdited(QLineEdit* edited) {
  jv::adults::CleanTypedNames(m_first, m_last, edited);
  // The trimmed name decides: a first name of blanks alone keeps the button off.
  m_addAnother->setEnabled(!TypedFirst().empty());
  SetModified();
}

jv::adults::NameProblem CSetWizAddKid::CheckNames() {
  const jv::adults::NameProblem problem =
      jv::adults::CheckKidNames(TypedFirst(), TypedLast(), {}, {}, m_app.GetKidList());
  if (problem == jv::adults::NameProblem::None) return problem;
  Tell(
      problem == jv::adults::NameProblem::Duplicate ? jv::IDS_NAME_IN_USE : jv::IDS_TYPE_FIRST_NAME,
      QMessageBox::Warning);
  // Only a bad last name sends the focus to the last name; every other problem, a duplicate
  // included, goes back to the first name.
  QLineEdit* focus = problem == jv::adults::NameProblem::BadLastName ? m_last : m_first;
  focus->setFocus();
  focus->selectAll();
  return problem;
}

bool CSetWizAddKid::validatePage() {
  if (TypedFirst().empty()) return true;
  return CheckNames() == jv::adults::NameProblem::None;
}

void CSetWizAddKid::OnAddAnother() {
  // The fields are cleared only after a successful save, so a refused name or a failed write keeps
  // what was typed.
  if (CheckNames() != jv::adults::NameProblem::None || !SaveKid()) return;
  StartNewKid();
  m_first->setFocus();
}

// After "Ajouter un autre enfant" the fields are empty, so finishing then adds no blank child.
void CSetWizAddKid::Apply() {
  if (TypedFirst().empty() || CheckNames() != jv::adults::NameProblem::None) return;
  SaveKid();
}

bool CSetWizAddKid::SaveKid() {
  CKid& kid = *m_kid;
  // The password is converted before the child is touched, so a failure here leaves m_kid
  // unchanged.
  const std::optional<std::string> stored =
      jv::StoredFormOfNewPassword(m_password->text().toStdString());
  if (!stored) {
    jv::ReportMessage(jv::kPasswordNotHashed);
    return false;
  }
  kid.m_password = *stored;
  // The stored form is kept even when the box is not ticked; this flag alone records whether the
  // password is required.
  kid.m_passwordEnabled = m_passwordOn->isChecked() ? 1 : 0;
  kid.m_firstName = TypedFirst();
  kid.m_lastName = TypedLast();
  // After a failed Save the same m_kid is tried again with its folder name already set, so the
  // retry keeps the first folder instead of making another.
  if (kid.m_folderName.empty()) {
    kid.m_folderName = kid.GetFolderName();
    kid.CreateFolders();
  }
  if (m_picture) jv::adults::SaveKidPicture(kid, *m_picture);
  // A child that could not be written stays on the page (the adult was told).
  if (!kid.Save()) return false;
  // From here m_kid no longer deletes the child: the list and the callback receive the same
  // pointer, and it must outlive this page.
  CKid* saved = m_kid.release();
  m_app.GetKidList()->AddSorted(saved);
  if (m_addKidItem) m_addKidItem(saved);
  return true;
}

QPushButton* CSetWizAddKid::PictureButton() const {
  return m_pictureBox->Button();
}

void CSetWizAddKid::OnChangePicture() {
  std::unique_ptr<CImage> chosen = jv::adults::ChooseKidPicture(m_app, this, m_picture.get());
  // No choice keeps the present picture and does not mark the page modified.
  if (!chosen) return;
  m_picture = std::move(chosen);
  ShowPicture();
  SetModified();
}

void CSetWizAddKid::ShowPicture() {
  m_pictureBox->ShowPicture(m_picture.get());
}
