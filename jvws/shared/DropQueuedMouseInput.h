// Handles what is queued for the application and drops the mouse input among it: the clicks
// a child made while a program was starting must not start it a second time.
#pragma once

#include "JvwsSharedExport.h"

JVWSSHARED_EXPORT void DropQueuedMouseInput();
