// The America Online page of the preferences: whether AOL is the family's Internet provider,
// the screen name the desk signs on with, and its password. The screen names come from the
// AOL client driver (netpoke), loaded by its name from the install folder when first needed.
// The password is kept as the hexadecimal text the browser reads, in the settings store's
// owner-only secret file; it is never shown back in the page.
#pragma once

#include <optional>
#include <string>

#include "CPrefsBasePage.h"
#include "ModuleLoader.h"
#include "ProgramHelp.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CPrefsAOLPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kPrefsAolHelpContext;
  static constexpr int kMaxPasswordLength = 10;

  explicit CPrefsAOLPage(QWidget* parent = nullptr);
  ~CPrefsAOLPage() override;

  bool OnApply() override;

  bool IsAolUsed() const { return m_used; }
  QCheckBox* AolCheck() const { return m_check; }
  QComboBox* ScreenNames() const { return m_screenNames; }
  QLineEdit* PasswordEdit() const { return m_password; }
  QLineEdit* ConfirmEdit() const { return m_confirm; }

 protected:
  void OnInitPage() override;

 private:
  // Loads the driver once and starts it; false (message 59379, AOL not used) when it is
  // missing or cannot drive the client.
  bool InitAolDriver();
  // Asks the driver once whether the client is installed.
  bool IsAolInstalled();
  // The client's screen names into the list, once; the stored one chosen, else the last used.
  void FillScreenNames();
  void OnCheckClicked();
  void OnScreenNameChosen(int index);
  bool ValidateAolPassword();
  // The driver's entry point `name` with `args`; 0 when the driver has none.
  template <typename... Args>
  int CallDriver(const char* name, Args... args);

  bool m_used;
  const bool m_usedAtStart;
  std::string m_storedName;
  bool m_passwordEdited = false;
  std::optional<bool> m_installed;
  bool m_namesLoaded = false;
  bool m_driverTried = false;
  jv::Module m_driver;
  int m_driverStarted = 0;
  int m_shownName = -1;

  QCheckBox* m_check = nullptr;
  QComboBox* m_screenNames = nullptr;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_confirm = nullptr;
};
