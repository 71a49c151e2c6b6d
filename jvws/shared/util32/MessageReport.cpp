/*
 * Keeps one shared reporter and passes each message to it.
 */
#include "MessageReport.h"

#include <cstdio>
#include <utility>

namespace jv {
namespace {

MessageReporter& Reporter() {
  // Created at the first call, so static initialisers elsewhere can already use it.
  static MessageReporter reporter;
  return reporter;
}

}  // namespace

MessageReporter SetMessageReporter(MessageReporter reporter) {
  return std::exchange(Reporter(), std::move(reporter));
}

void ReportMessage(const std::string& text) {
  if (Reporter()) {
    Reporter()(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace jv
