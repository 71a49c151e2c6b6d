// netpoke: the driver of the AOL client program, for families that reach the internet through
// it: start the client, sign a screen name on, and sign off again. It works through AOL's
// launcher library (Launch32), loaded at run time, while the decision in win.ini gives that
// mode; the other mode, driving the client's own windows, only finds and closes its frame.
// Results that are BOOL are 0 or 1.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define NETPOKE_API __attribute__((visibility("default")))

// Bytes of the buffers for a screen name and for the client's folder.
#define AOL_SCREEN_NAME_SIZE 25
#define AOL_FOLDER_SIZE 256

// Loads the launcher library when the mode needs it; 0 only when that load failed.
NETPOKE_API int QRLY_AOLInit(void);
// Frees the launcher library; 1 when it was loaded and has been freed.
NETPOKE_API int QRLY_AOLFree(void);
NETPOKE_API int QRLY_AOLIsRunning(void);
NETPOKE_API int QRLY_AOLIsOnline(void);
// The client's folder into `folder` (at most `size` bytes, terminated); whether the client is
// installed.
NETPOKE_API int QRLY_AOLIsInstalled(char* folder, int size);
// Starts the client and signs `screenName` on with `password`; 1 once it is online (its window
// then minimised), 0 after signing it off when it does not come online.
NETPOKE_API int QRLY_AOLLaunch(const char* screenName, const char* password);
NETPOKE_API int QRLY_AOLLaunchIndex(int index, const char* password);
// Asks the client's frame to close; 1 when the client ran.
NETPOKE_API int QRLY_AOLSignOff(void);
// The number of non-empty screen names among the five.
NETPOKE_API int QRLY_AOLGetNumScreenNames(void);
// The screen name at `index` (below 0 counts as 0, above 4 as 4) into `out`, which holds
// AOL_SCREEN_NAME_SIZE bytes. Returns 1.
NETPOKE_API int QRLY_AOLGetScreenName(char* out, int index);
NETPOKE_API int QRLY_AOLGetLastUsedScreenName(char* out);
// The index of the screen name that the user picks in the client's sign-on window, or -1.
NETPOKE_API int GetInteractiveAOLScreenNameIndex(void);

#ifdef __cplusplus
}
#endif
