// The desk program's own entries in the start lists of HKEY_LOCAL_MACHINE, kept in the
// registry store as the system writes them:
// - RunServices, value named by the product: the program's full path, so the desk starts
//   with the system. Its effect on Linux is the session's autostart entry of the same name,
//   which follows the value.
// - RunOnce, value "JV Registry Fixer": the program's folder + "JVFixReg.exe", the entry
//   that repairs the registry at the next start if the desk did not end cleanly.
#pragma once

namespace jv {

// Adds the entry when asked and not set, deletes it when not asked and set.
void SetRunServicesEntry(bool set);
// The value exists and equals the program's path, ignoring case.
bool IsRunServicesEntrySet();
void SetRegistryFixerEntry(bool set);
bool IsRegistryFixerEntrySet();

}  // namespace jv
