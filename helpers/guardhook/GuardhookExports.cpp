// The exports of guardhook over the process's one hook.
#include "AppletSecurityHook.h"
#include "guardhook.h"

namespace {

jv::AppletSecurityHook& processHook() {
  static jv::AppletSecurityHook hook;
  return hook;
}

}  // namespace

int SetAppletSecurityHook(int mode, AppletNotifyWindow notify) {
  processHook().set(mode, notify);
  return 1;
}

int UnhookAppletSecurityHook(void) {
  processHook().unhook();
  return 1;
}
