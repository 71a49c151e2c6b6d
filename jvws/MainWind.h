// The desk's one main window, as the windows that hand over to it find it, and the private
// message that asks it for the child-selection screen.
#pragma once

class QWidget;

inline constexpr int WM_SHOWKIDCHOOSER = 1024;  // WM_USER

// The main window; null while there is none.
QWidget* TheMainWind();
// The main window sets itself here when it is made and clears it when it goes.
void SetTheMainWind(QWidget* window);
