/*
 * Keeps one set of handlers for the whole process and passes a request on only when its handler is
 * set.
 */
#include "ProgramHelp.h"

namespace jv {
namespace {

ProgramHelpHandlers& handlers() {
  static ProgramHelpHandlers set;
  return set;
}

}  // namespace

void SetProgramHelpHandlers(ProgramHelpHandlers set) {
  handlers() = std::move(set);
}

void ShowProgramHelp(int context) {
  if (handlers().show) handlers().show(context);
}

void QuitProgramHelp() {
  if (handlers().quit) handlers().quit();
}

}  // namespace jv
