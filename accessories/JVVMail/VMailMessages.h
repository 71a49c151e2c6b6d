// The voice-mail window's own messages, with the system's numbers.
#pragma once

// Posted by the window to itself: close everything.
inline constexpr int WM_VMAILCLOSE = 1037;
// Makes the window reload the player's list.
inline constexpr int WM_VMAILRELOAD = 1046;
