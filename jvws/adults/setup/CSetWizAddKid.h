// The setup wizard's page for the first children: names, password and picture of one child,
// with "Ajouter un autre enfant" to save it at once and start the next. The child on screen
// is saved at Finish when it has a first name. Names are cleaned and checked as the child
// settings window does; a password has at most 16 characters, as every child password field.
#pragma once

#include <functional>
#include <memory>

#include "CKidSetSettingsPage.h"
#include "CKidSettingsWin.h"
#include "CPrefsBasePage.h"
#include "KidNames.h"
#include "ProgramHelp.h"

class CImage;
class CKid;
class KidPictureBox;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace jv {
class CJoyvaleApp;
}

class CSetWizAddKid : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kWizardAddKidHelpContext;
  // As the child settings window: a child's password and the family's size.
  static constexpr int kMaxPasswordLength = CKidSetSettingsPage::kMaxPasswordLength;
  static constexpr int kMaxKids = CKidSettingsWin::kMaxKids;

  // `addKidItem`: the children page's list, told of each child saved.
  CSetWizAddKid(jv::CJoyvaleApp& app, std::function<void(CKid*)> addKidItem,
                QWidget* parent = nullptr);
  ~CSetWizAddKid() override;

  // With a full family the inputs are off.
  void OnSetActive() override;
  // Next: an empty first name leaves the page; other names must be usable and new.
  bool validatePage() override;
  // "Ajouter un autre enfant".
  void OnAddAnother();
  // Finish: the child on screen saved when it has a usable, new first name.
  void Apply();
  // The picture button: the picture chooser of the child settings window.
  void OnChangePicture();

  QLineEdit* FirstNameEdit() const { return m_first; }
  QLineEdit* LastNameEdit() const { return m_last; }
  QCheckBox* PasswordCheck() const { return m_passwordOn; }
  QLineEdit* PasswordEdit() const { return m_password; }
  QPushButton* PictureButton() const;
  QPushButton* AddAnotherButton() const { return m_addAnother; }

 private:
  std::string TypedFirst() const;
  std::string TypedLast() const;
  // The names' problem, told with its message and focus.
  jv::adults::NameProblem CheckNames();
  bool SaveKid();
  void StartNewKid();
  void OnNameEdited(QLineEdit* edited);
  void UpdateFamilyLimit();
  void ShowPicture();

  jv::CJoyvaleApp& m_app;
  std::function<void(CKid*)> m_addKidItem;
  std::unique_ptr<CKid> m_kid;
  std::unique_ptr<CImage> m_picture;

  QLineEdit* m_first = nullptr;
  QLineEdit* m_last = nullptr;
  QCheckBox* m_passwordOn = nullptr;
  QLineEdit* m_password = nullptr;
  KidPictureBox* m_pictureBox = nullptr;
  QPushButton* m_addAnother = nullptr;
};
