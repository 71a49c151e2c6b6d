/*
 * Passes the reader and meta on to the rule's module.
 */
#include "MonitorRule.h"

int MonitorRule::run(_databufferread* reader, _megmeta* meta) {
  return module().invokeMonitor(reader, meta);
}
