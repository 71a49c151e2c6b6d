// The general page of the child settings window: the child's first and last name, the
// guest's switch, the child's password, printing, several programs at once, and the child's
// picture, chosen in the picture chooser, and the greeting its desk plays. The page keeps its own
// copy of the picture; the sheet writes everything into the child when the adult confirms.
#pragma once

#include <QString>
#include <memory>

#include "CKidSetBasePage.h"
#include "ProgramHelp.h"

class CImage;
class CKid;
class KidPictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WelcomeSound;

namespace jv {
class CJoyvaleApp;
}

class CKidSetSettingsPage : public CKidSetBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kChildGeneralHelpContext;
  static constexpr int kMaxPasswordLength = 16;

  CKidSetSettingsPage(jv::CJoyvaleApp& app, CKidSettingsWin* sheet);
  ~CKidSetSettingsPage() override;

  // Takes the child's values into the controls, the password field empty (a child entered
  // next, too).
  void LoadFromKid(CKid* kid);
  // Puts the page into the child: the guest's switch for the guest (whose names stay), the
  // trimmed names for another child; then the password when it was typed, and the options.
  void SaveToKid(CKid& kid) const;

  bool IsGuest() const { return m_isGuest; }
  QString TypedFirstName() const;
  QString TypedLastName() const;
  // The page's picture; null when none could be made.
  const CImage* GetPicture() const { return m_picture.get(); }
  // The caption the sheet shows: "Paramètres - " or "Ajout - " and the typed names.
  QString Caption() const;

  // "&Modifier...": the picture chooser over the children's pictures of the icon editor's
  // library, starting from the page's picture; nothing without that library.
  void OnChangePicture();
  void FocusFirstName();
  void FocusLastName();

  QLineEdit* FirstNameEdit() const { return m_first; }
  QLineEdit* LastNameEdit() const { return m_last; }
  QCheckBox* GuestEnabledCheck() const { return m_guestEnabled; }
  QCheckBox* PasswordCheck() const { return m_passwordOn; }
  QLineEdit* PasswordEdit() const { return m_password; }
  QCheckBox* PrintingCheck() const { return m_printing; }
  QCheckBox* MultiAppCheck() const { return m_multiApp; }
  QPushButton* PictureButton() const;
  WelcomeSound* Greeting() const { return m_welcome; }

 signals:
  // The names changed: the sheet's caption follows.
  void namesChanged();

 private:
  void OnNameEdited(QLineEdit* edited);
  void ShowPicture();

  jv::CJoyvaleApp& m_app;
  bool m_isGuest = false;
  bool m_passwordTyped = false;
  bool m_loading = false;
  uint32_t m_captionPrefix = 0;
  std::unique_ptr<CImage> m_picture;

  QLineEdit* m_first = nullptr;
  QLineEdit* m_last = nullptr;
  QLabel* m_lastLabel = nullptr;
  QCheckBox* m_guestEnabled = nullptr;
  QCheckBox* m_passwordOn = nullptr;
  QLineEdit* m_password = nullptr;
  QCheckBox* m_printing = nullptr;
  QCheckBox* m_multiApp = nullptr;
  KidPictureBox* m_pictureBox = nullptr;
  WelcomeSound* m_welcome = nullptr;
};
