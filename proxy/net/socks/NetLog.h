// Records of the socket layer and the protocol generators, built only when a mask wants them.
#pragma once

#include "UpqsocksExport.h"

// An error record (no area) to the log and to the trace, each when its mask has the error
// type; the text's %s takes arg.
UPQSOCKS_EXPORT void NetLogError(const char* format, const char* arg = nullptr);
// A trace record of the type (no area) when the trace mask has the type.
UPQSOCKS_EXPORT void NetTrace(long type, const char* format, const char* arg = nullptr);
