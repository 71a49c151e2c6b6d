// The message the reading window sends the mailbox to delete the message being read.
#pragma once

inline constexpr int WM_DELETEMAIL = 1031;
