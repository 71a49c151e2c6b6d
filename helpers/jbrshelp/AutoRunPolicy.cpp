#include "AutoRunPolicy.h"

#include "CRegistryKey.h"
#include "RegistryStore.h"
#include "ShellKeys.h"

namespace jv {
namespace {

constexpr uint32_t kEveryDriveType = 0xFF;

}  // namespace

bool AutoRunPolicy::suppress() {
  CRegistryKey product;
  if (product.Open(Hive::LocalMachine, kProductKey) != REG_OK) return false;
  uint32_t state = 0;
  if (product.QueryDWordValue(&state, "AutoRunState") == REG_OK && state != 0) return true;

  CRegistryKey policy;
  uint32_t original = 0;
  if (policy.Open(Hive::CurrentUser, kExplorerPolicyKey) == REG_OK &&
      policy.QueryDWordValue(&original, "NoDriveTypeAutoRun") == REG_OK &&
      // Saved before it is changed, so the user's value cannot be lost.
      product.SetDWordValue(original, "OriginalAutoRunValue", REG_BINARY) == REG_OK) {
    policy.SetDWordValue(kEveryDriveType, "NoDriveTypeAutoRun", REG_BINARY);
  }
  return product.SetDWordValue(1, "AutoRunState", REG_DWORD) == REG_OK;
}

bool AutoRunPolicy::reset() {
  CRegistryKey product;
  if (product.Open(Hive::LocalMachine, kProductKey) != REG_OK) return false;
  uint32_t state = 0;
  if (product.QueryDWordValue(&state, "AutoRunState") != REG_OK || state != 1) return true;

  uint32_t original = 0;
  if (product.QueryDWordValue(&original, "OriginalAutoRunValue") == REG_OK) {
    CRegistryKey policy;
    if (policy.Open(Hive::CurrentUser, kExplorerPolicyKey) != REG_OK ||
        policy.SetDWordValue(original, "NoDriveTypeAutoRun", REG_BINARY) != REG_OK) {
      return false;  // the saved value stays for the next try
    }
    if (RegistryStore::forDataRoot().deleteValue(Hive::LocalMachine, kProductKey,
                                                 "OriginalAutoRunValue") != REG_OK) {
      return false;
    }
  }
  // With nothing saved (the user had no value) there is nothing to give back: only the state
  // goes back, so that a later suppression works again.
  return product.SetDWordValue(0, "AutoRunState", REG_DWORD) == REG_OK;
}

}  // namespace jv
