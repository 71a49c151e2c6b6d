// guardhook: while a child's desk is shown, other programs' top-level windows that are
// minimised are hidden and reported to the desk window, which shows them as tiles on the desk;
// requests to restore them are reported too.
//
// X11 lets no library into other processes, so the desk process watches the other clients'
// windows through the platform's window control, the one the desk uses to hide windows.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GUARDHOOK_API __attribute__((visibility("default")))

// Posts the registered message `message` ("AppletMinimized" or "AppletQueried") with the
// process id of the window's owner and the window to the desk window, as an event. Called on
// the window watch thread, so it must only queue the event.
typedef void (*AppletPostFunction)(void* context, const char* message, int pid, uint32_t window);

// The desk window that receives the reports: its poster and the poster's context.
typedef struct AppletNotifyWindow {
  AppletPostFunction post;
  void* context;
} AppletNotifyWindow;

// Starts the watch on the first call, with `notify` as the desk window; later calls only change
// the mode (the second one saves the first one's mode). In mode 0 a minimised window is shown
// again at once; in any other mode it is hidden and reported. Returns 1.
GUARDHOOK_API int SetAppletSecurityHook(int mode, AppletNotifyWindow notify);
// Undoes one SetAppletSecurityHook: the last one ends the watch (nothing is posted after it
// returns), the one back to the first level puts the first level's mode back. Returns 1.
GUARDHOOK_API int UnhookAppletSecurityHook(void);

#ifdef __cplusplus
}
#endif
