// The web-page handler and autorun exports.
#include "AutoRunPolicy.h"
#include "BrowserShellHandler.h"
#include "jbrshelp.h"

// Each export forwards to one static call and turns its bool into the C result, 1 for success and
// 0 for failure.
int JoyBrowserShellRegister(void) {
  return jv::BrowserShellHandler::registerHandler() ? 1 : 0;
}

int JoyBrowserShellUnregister(void) {
  return jv::BrowserShellHandler::unregisterHandler() ? 1 : 0;
}

int JVSupressAutoRun(void) {
  return jv::AutoRunPolicy::suppress() ? 1 : 0;
}

int JVResetAutoRun(void) {
  return jv::AutoRunPolicy::reset() ? 1 : 0;
}
