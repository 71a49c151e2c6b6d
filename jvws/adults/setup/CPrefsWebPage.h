// The Internet page, in the preferences and in the setup wizard: the kind of connection (0 a
// permanent network connection, 1 a modem, 2 none) and, with the modem, the hang-ups. In the
// wizard the page has no browser-closed hang-up and no visit-settings check, and its Next
// writes the connection at once; without a connection the wizard goes straight to its end.
#pragma once

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;

class CPrefsWebPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kPrefsWebHelpContext;
  static constexpr int kWizardHelpContext = jv::kWizardWebHelpContext;
  enum Connection { kNetwork = 0, kModem = 1, kNotConnected = 2 };

  explicit CPrefsWebPage(bool inWizard = false, QWidget* parent = nullptr);

  int ConnectionType() const;
  // What the system reports: not connected, or else a permanent connection.
  static int SystemConnectionType();
  bool OnKillActive() override;
  bool OnApply() override;
  // The wizard's Finish: the same as OnApply.
  void SaveFromWizard();
  // The wizard's Next: writes the connection type at once.
  bool validatePage() override;
  // Set by the wizard: the page after this one when there is no connection.
  void SetFinishPageId(int id) { m_finishPageId = id; }
  int nextId() const override;

  QRadioButton* ConnectionButton(int type) const { return m_connection[type]; }
  QCheckBox* HangUpOnLeaveCheck() const { return m_hangUpOnLeave; }
  QCheckBox* HangUpAfterBrowserCheck() const { return m_hangUpAfterBrowser; }
  QSpinBox* MinutesBox() const { return m_minutes; }
  QCheckBox* VisitDialogCheck() const { return m_visitDialog; }

 protected:
  void OnInitPage() override;

 private:
  void UpdateControls();
  void OnControlChanged();

  const bool m_inWizard;
  int m_finishPageId = -1;
  QRadioButton* m_connection[3] = {};
  QCheckBox* m_hangUpOnLeave = nullptr;
  QCheckBox* m_hangUpAfterBrowser = nullptr;  // null in the wizard
  QSpinBox* m_minutes = nullptr;              // null in the wizard
  QCheckBox* m_visitDialog = nullptr;         // null in the wizard
};
