// The player's receiver for the start-up animation: each report goes to the dialog's handler
// of the same meaning.
#pragma once

#include "ZAVIPlayCallback.h"

class CDlgSplashAVI;

class ZAVICallback : public ZAVIPlayCallback {
 public:
  explicit ZAVICallback(CDlgSplashAVI* target) : m_target(target) {}

  virtual void SetTarget(CDlgSplashAVI* target) { m_target = target; }

  void OnError(const QString& text) override;
  void OnModeChange(const QString& name, unsigned mode) override;
  void OnPosition(long milliseconds) override;
  void OnMedia(const QString& name) override;
  void OnSize(QWidget* window) override;
  void OnUserInput() override;

 private:
  CDlgSplashAVI* m_target;
};
