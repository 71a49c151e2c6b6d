// What the desk shows before the child-selection screen: the start-up animation when its clip
// exists and plays, else the still start-up picture. Either way the main window is asked for
// the selection screen afterwards: at the animation's end, or when the picture closes.
#pragma once

#include <QString>

class CSplash;
class QWidget;

// Runs the animation of `clip` modally; when the clip is missing or cannot be played, shows
// the start-up picture instead, tracked through `still` (see CSplash).
void ShowStartScreen(QWidget* mainWindow, const QString& clip, CSplash** still);
