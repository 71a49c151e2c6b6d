// The desk program's own entries in the start lists of HKEY_LOCAL_MACHINE, kept in the
// registry store as the system writes them:
// - RunServices, value named by the product: the program's full path, so the desk starts
//   with the system. Its effect on Linux is the session's autostart entry of the same name,
//   which follows the value.
// - RunOnce, value "JV Registry Fixer": the program's folder + "JVFixReg.exe", the entry
//   that repairs the registry at the next start if the desk did not end cleanly.
#pragma once

#include "JvwsSharedExport.h"

namespace jv {

// Adds the entry when asked and not set, deletes it when not asked and set.
JVWSSHARED_EXPORT void SetRunServicesEntry(bool set);
// The value exists and equals the program's path, ignoring case.
JVWSSHARED_EXPORT bool IsRunServicesEntrySet();
JVWSSHARED_EXPORT void SetRegistryFixerEntry(bool set);
JVWSSHARED_EXPORT bool IsRegistryFixerEntrySet();

}  // namespace jv
