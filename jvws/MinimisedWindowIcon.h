// The picture of a minimised program's tile: the window's own icon as its program gives it,
// else the icon of the application entry of its window class.
#pragma once

#include <QIcon>
#include <string>

#include "WindowControl.h"

// A null icon when the window gives none and no entry of its class names one.
QIcon MinimisedWindowIcon(jv::WindowControl& windows, jv::WindowId window,
                          const std::string& windowClass);
