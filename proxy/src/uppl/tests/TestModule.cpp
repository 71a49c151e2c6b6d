// A small library for the module loader's tests.
extern "C" __attribute__((visibility("default"))) long plainEntry(long value) {
  return value + 1;
}
