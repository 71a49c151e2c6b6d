// The messages the utilities must show the user. The desk program shows them in a message
// box; until it sets its reporter they go to the standard error stream.
#pragma once

#include <functional>
#include <string>

namespace jv {

using MessageReporter = std::function<void(const std::string& text)>;

// Replaces the reporter and returns the one it replaces.
MessageReporter SetMessageReporter(MessageReporter reporter);
void ReportMessage(const std::string& text);

}  // namespace jv
