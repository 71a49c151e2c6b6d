// Handles what is queued for the application and drops the mouse input among it: the clicks
// a child made while a program was starting must not start it a second time.
#pragma once

#include "JvwsSharedExport.h"

class QEvent;

JVWSSHARED_EXPORT void DropQueuedMouseInput();
// Whether an event is mouse input: a button, a move or the wheel.
JVWSSHARED_EXPORT bool IsMouseInput(const QEvent* event);
