// The messages the utilities must show the user. The desk program shows them in a message
// box; until it sets its reporter they go to the standard error stream.
#pragma once

#include <functional>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

using MessageReporter = std::function<void(const std::string& text)>;

// Replaces the reporter and returns the one it replaces.
JVWSSHARED_EXPORT MessageReporter SetMessageReporter(MessageReporter reporter);
JVWSSHARED_EXPORT void ReportMessage(const std::string& text);

}  // namespace jv
