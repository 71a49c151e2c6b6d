/*
 * Shows two general switches, for sounds and display scaling, as check boxes. OnInitPage loads
 * them from the settings, a user's toggle marks the page modified, and OnApply writes both back.
 */
#include "CPrefsSoundPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "DeskStrings.h"
#include "GeneralSettings.h"

CPrefsSoundPage::CPrefsSoundPage(QWidget* parent) : CPrefsBasePage(kHelpContext, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Spécifier les options multimédia générales :"), this);
  auto* groupLayout = new QVBoxLayout(group);
  m_playSound = new QCheckBox(QStringLiteral("Jouer les sons de Joyvale"), group);
  m_scaleDisplay = new QCheckBox(
      QStringLiteral("Changer l'échelle de Joyvale en fonction de la résolution"), group);
  groupLayout->addWidget(m_playSound);
  groupLayout->addWidget(m_scaleDisplay);
  layout->addWidget(group);
  layout->addStretch(1);
  for (QCheckBox* check : {m_playSound, m_scaleDisplay}) {
    connect(check, &QCheckBox::toggled, this, [this] {
      // Unlike clicked, toggled also fires when code calls setChecked, as OnInitPage does; the
      // guard ignores changes made before the page is set up.
      if (IsSetUp()) SetModified();
    });
  }
}

void CPrefsSoundPage::OnInitPage() {
  // Both switches default to on. Any non-zero value reads as on and is written back as 1, so a
  // stored 5 becomes 1 after OnApply.
  m_playSound->setChecked(jv::ReadGeneralInt(jv::IDS_PLAY_SOUND, 1) != 0);
  m_scaleDisplay->setChecked(jv::ReadGeneralInt(jv::IDS_SCALE_DISPLAY, 1) != 0);
}

bool CPrefsSoundPage::OnApply() {
  jv::WriteGeneralInt(jv::IDS_PLAY_SOUND, m_playSound->isChecked() ? 1 : 0);
  jv::WriteGeneralInt(jv::IDS_SCALE_DISPLAY, m_scaleDisplay->isChecked() ? 1 : 0);
  ClearModified();
  return true;
}
