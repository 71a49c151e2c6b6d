/*
 * Edits the kind of Internet connection and the modem's hang-up rules, in a full form for the
 * preferences and a shorter one for the wizard. The constructor builds the controls, loads the
 * settings and connects the signals last, so loading does not count as an edit. After that each
 * change runs through OnControlChanged, which marks the page and has UpdateControls enable what
 * fits the connection. OnKillActive checks the minutes before the page is left, and OnApply writes
 * the values.
 */
#include "CPrefsWebPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CSite.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"

namespace {

// The minutes the browser-closed hang-up waits.
constexpr int kMinMinutes = 1;
constexpr int kMaxMinutes = 60;

}  // namespace

CPrefsWebPage::CPrefsWebPage(bool inWizard, QWidget* parent)
    : CPrefsBasePage(inWizard ? kWizardHelpContext : kHelpContext, parent), m_inWizard(inWizard) {
  if (inWizard) setTitle(QStringLiteral("Connexion Internet"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Options de connexion Internet :"), this);
  auto* groupLayout = new QVBoxLayout(group);
  // The three radio buttons share the parent group, which makes them exclusive, even though the
  // modem's check boxes stand between them in the layout.
  m_connection[kNetwork] = new QRadioButton(
      QStringLiteral("J'ai une connexion permanente (via un LAN ou réseau)."), group);
  m_connection[kModem] =
      new QRadioButton(QStringLiteral("J'utilise un modem (via une ligne téléphonique)."), group);
  m_connection[kNotConnected] =
      new QRadioButton(QStringLiteral("Cet ordinateur n'est pas connecté à Internet."), group);
  groupLayout->addWidget(m_connection[kNetwork]);
  groupLayout->addWidget(m_connection[kModem]);
  auto* modemOptions = new QVBoxLayout;
  modemOptions->setContentsMargins(20, 0, 0, 0);
  // In the wizard these controls are never created and their pointers stay null, so code that
  // touches them must test the pointer or m_inWizard first.
  if (!inWizard) {
    auto* afterBrowser = new QHBoxLayout;
    m_hangUpAfterBrowser = new QCheckBox(
        QStringLiteral("Déconnecter si le navigateur est fermé pendant (minutes) :"), group);
    m_minutes = new QSpinBox(group);
    // The field takes two digits; leaving the page checks the range.
    m_minutes->setRange(0, 99);
    afterBrowser->addWidget(m_hangUpAfterBrowser);
    afterBrowser->addWidget(m_minutes);
    afterBrowser->addStretch(1);
    modemOptions->addLayout(afterBrowser);
  }
  m_hangUpOnLeave =
      new QCheckBox(QStringLiteral("Déconnecter quand l'utilisateur quitte son bureau"), group);
  modemOptions->addWidget(m_hangUpOnLeave);
  groupLayout->addLayout(modemOptions);
  groupLayout->addWidget(m_connection[kNotConnected]);
  layout->addWidget(group);
  if (!inWizard) {
    m_visitDialog = new QCheckBox(
        QStringLiteral("Afficher la boîte de dialogue \"Paramètres de visite du site\" (après "
                       "avoir cliqué sur \"Visite du site\" sur l'onglet Sites Web)."),
        this);
    layout->addWidget(m_visitDialog);
  }
  layout->addStretch(1);

  // Without a stored choice: a permanent connection, which a home computer has; the wizard
  // takes what the system reports.
  const int type = jv::ReadGeneralInt(jv::IDS_INTERNET_CONNECTION_TYPE,
                                      inWizard ? SystemConnectionType() : kNetwork);
  // A stored value outside 0 to 2 checks no button; ConnectionType then answers kModem, and the
  // modem options are enabled.
  if (type >= kNetwork && type <= kNotConnected) m_connection[type]->setChecked(true);
  // The wizard keeps the default hang-up when the child leaves.
  m_hangUpOnLeave->setChecked(inWizard ||
                              jv::ReadGeneralInt(jv::IDS_INTERNET_AUTO_DISCONNECT, 1) != 0);
  if (!inWizard) {
    m_visitDialog->setChecked(jv::ReadGeneralInt(jv::IDS_SHOW_VISIT_SITE_DLG, 1) != 0);
    m_hangUpAfterBrowser->setChecked(
        jv::ReadGeneralInt(jv::IDS_INTERNET_AUTO_DISCONNECT_AFTER_BROWSER_CLOSED, 1) != 0);
    // The spin box clamps to its own range: a stored 150 appears as 99, which OnKillActive then
    // refuses while the hang-up is in use.
    m_minutes->setValue(
        jv::ReadGeneralInt(jv::IDS_INTERNET_TIME_DISCONNECT_AFTER_BROWSER_CLOSED, 2));
  }
  UpdateControls();

  // The list type is spelled out because radio buttons and check boxes have only the base class in
  // common. In the wizard the last two entries are null and are skipped.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           m_connection[kNetwork], m_connection[kModem], m_connection[kNotConnected],
           m_hangUpOnLeave, m_hangUpAfterBrowser, m_visitDialog}) {
    if (button) connect(button, &QAbstractButton::clicked, this, [this] { OnControlChanged(); });
  }
  if (m_minutes) {
    // valueChanged also fires for setValue, so it is connected only after the stored minutes are
    // loaded.
    connect(m_minutes, &QSpinBox::valueChanged, this, [this] { OnControlChanged(); });
  }
}

// The state is a set of flags: only the "none" bit is tested, and any other state counts as a
// permanent connection. A modem is never reported.
int CPrefsWebPage::SystemConnectionType() {
  return (CSite::ConnectionState() & CSite::kConnectionNone) ? kNotConnected : kNetwork;
}

int CPrefsWebPage::ConnectionType() const {
  for (int type : {kNetwork, kModem, kNotConnected}) {
    if (m_connection[type]->isChecked()) return type;
  }
  return kModem;
}

void CPrefsWebPage::OnInitPage() {
  UpdateControls();
}

void CPrefsWebPage::OnControlChanged() {
  if (!IsSetUp()) return;
  SetModified();
  UpdateControls();
}

// The minutes need two conditions, the modem and a ticked browser hang-up. With a network
// connection they are off even if the box is ticked.
void CPrefsWebPage::UpdateControls() {
  const bool modem = ConnectionType() == kModem;
  m_hangUpOnLeave->setEnabled(modem);
  if (m_hangUpAfterBrowser) {
    m_hangUpAfterBrowser->setEnabled(modem);
    m_minutes->setEnabled(modem && m_hangUpAfterBrowser->isChecked());
  }
}

// The range matters only while the minutes are in use. With the modem and the hang-up ticked, 0 or
// 75 keeps the user on the page and 60 passes; with a network connection 75 passes too, because
// the disabled field could not be corrected.
bool CPrefsWebPage::OnKillActive() {
  if (!m_minutes || ConnectionType() != kModem || !m_hangUpAfterBrowser->isChecked()) return true;
  const int minutes = m_minutes->value();
  if (minutes >= kMinMinutes && minutes <= kMaxMinutes) return true;
  Tell(jv::IDS_DISCONNECT_MINUTES_RANGE, QMessageBox::Critical);
  m_minutes->setFocus();
  return false;
}

bool CPrefsWebPage::OnApply() {
  jv::WriteGeneralInt(jv::IDS_INTERNET_CONNECTION_TYPE, ConnectionType());
  jv::WriteGeneralInt(jv::IDS_INTERNET_AUTO_DISCONNECT, m_hangUpOnLeave->isChecked() ? 1 : 0);
  // The wizard has no controls for these three settings, so their stored values stay as they were.
  if (!m_inWizard) {
    jv::WriteGeneralInt(jv::IDS_SHOW_VISIT_SITE_DLG, m_visitDialog->isChecked() ? 1 : 0);
    jv::WriteGeneralInt(jv::IDS_INTERNET_AUTO_DISCONNECT_AFTER_BROWSER_CLOSED,
                        m_hangUpAfterBrowser->isChecked() ? 1 : 0);
    jv::WriteGeneralInt(jv::IDS_INTERNET_TIME_DISCONNECT_AFTER_BROWSER_CLOSED, m_minutes->value());
  }
  ClearModified();
  return true;
}

void CPrefsWebPage::SaveFromWizard() {
  OnApply();
}

// Only the connection type is written here; the hang-up on leaving waits for SaveFromWizard.
bool CPrefsWebPage::validatePage() {
  jv::WriteGeneralInt(jv::IDS_INTERNET_CONNECTION_TYPE, ConnectionType());
  return true;
}

// A negative m_finishPageId means no shortcut was set, and the normal order holds. With 5 set,
// "not connected" leads to page 5 and the other two types to the usual next page.
int CPrefsWebPage::nextId() const {
  if (m_finishPageId >= 0 && ConnectionType() == kNotConnected) return m_finishPageId;
  return CPrefsBasePage::nextId();
}
