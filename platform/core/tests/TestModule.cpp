// A tiny library for the module loader's tests: one function and a string table that lives
// only while the library is loaded.
#include "StringTable.h"

namespace {
const jv::StringEntry kStrings[] = {{7, "chargé"}};
JV_STRING_TABLE("JVTestMod", kStrings);
}  // namespace

extern "C" __attribute__((visibility("default"))) int jvTestModuleAnswer() {
  return 42;
}
