/*
 * Passes the player's reports straight on to the dialog; while the target is null they are
 * dropped, so SetTarget with null detaches a dialog that is about to go.
 */
#include "ZAVICallback.h"

#include "CDlgSplashAVI.h"

void ZAVICallback::OnError(const QString& text) {
  if (m_target) m_target->OnError(text);
}

void ZAVICallback::OnModeChange(const QString& name, unsigned mode) {
  if (m_target) m_target->OnModeChange(name, mode);
}

void ZAVICallback::OnPosition(long milliseconds) {
  if (m_target) m_target->OnPosition(milliseconds);
}

void ZAVICallback::OnMedia(const QString& name) {
  if (m_target) m_target->OnMedia(name);
}

void ZAVICallback::OnSize(QWidget* window) {
  if (m_target) m_target->OnSize(window);
}

void ZAVICallback::OnUserInput() {
  if (m_target) m_target->OnUserInput();
}
