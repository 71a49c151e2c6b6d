/*
 * Tries the animation first and falls back to the still picture, so only one of the two leads on
 * to the selection screen.
 */
#include "StartScreen.h"

#include <QFileInfo>

#include "CDlgSplashAVI.h"
#include "CSplash.h"
#include "CSystemInfo.h"
#include "DeskMessages.h"
#include "MainWind.h"

void ShowStartScreen(QWidget* mainWindow, const QString& clip, CSplash** still) {
  if (jv::CSystemInfo::CanPlayAvi() && QFileInfo::exists(clip)) {
    CDlgSplashAVI animation(mainWindow, true);
    animation.SetClipName(clip);
    // After kNotPlayed control falls through to the picture.
    if (animation.DoModal() != CDlgSplashAVI::kNotPlayed) {
      PostDeskMessage(mainWindow, WM_SHOWKIDCHOOSER);
      return;
    }
  }
  new CSplash(still, mainWindow, CSplash::kStartPicture, false);
}
