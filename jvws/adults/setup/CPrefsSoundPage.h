// The audio/video page of the preferences: whether the desk plays its sounds and whether it
// scales itself to the screen.
#pragma once

#include "CPrefsBasePage.h"
#include "ProgramHelp.h"

class QCheckBox;

class CPrefsSoundPage : public CPrefsBasePage {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = jv::kPrefsSoundHelpContext;

  explicit CPrefsSoundPage(QWidget* parent = nullptr);

  bool OnApply() override;

  QCheckBox* PlaySoundCheck() const { return m_playSound; }
  QCheckBox* ScaleDisplayCheck() const { return m_scaleDisplay; }

 protected:
  void OnInitPage() override;

 private:
  QCheckBox* m_playSound = nullptr;
  QCheckBox* m_scaleDisplay = nullptr;
};
