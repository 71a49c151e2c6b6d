// The messages between the desk window and its accessories' windows, with the system's numbers.
#pragma once

// To the desk window: the child picked desk number wParam in the desk changer.
inline constexpr int WM_CHANGEDESK = 1028;
// To the desk window: an accessory's window closed; the desk leaves its accessory mode.
inline constexpr int WM_ACCESSORYCLOSED = 1029;
