// Feeds any bytes to _ParseMime as a head, changes and removes headers, and checks that the
// rebuilt head says exactly what was put into it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "_ParseMime.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  _ParseMime mime(text.c_str());
  check(std::strcmp(mime.getRawMime(), text.c_str()) == 0);
  for (const char* name : {"Content-Type", "Set-Cookie", "Host", "Date", "X"}) {
    List<LiteString>* values = mime.getAllByKey(name, 0);
    check(values == nullptr ? *mime.getByKey(name, 0) == '\0'
                            : values->front() == mime.getByKey(name, 0));
    mime.getByKey(name, 1);
  }

  mime.putByKey("Content-Type", "text/plain");
  mime.putByKey("Proxy-Authorization", nullptr);
  std::string rebuilt = mime.getRawMime();
  check(std::strcmp(mime.getContentType(0), "text/plain") == 0);
  check(mime.getAllByKey("Content-Type", 0)->size() == 1);

  // Read afresh, the rebuilt head says the same, and rebuilding it again changes nothing.
  _ParseMime again(rebuilt.c_str());
  check(std::strcmp(again.getContentType(0), "text/plain") == 0);
  check(again.getAllByKey("Content-Type", 1)->size() == 1);
  check(again.getAllByKey("Proxy-Authorization", 0) == nullptr);
  again.putByKey("Content-Type", "text/plain");
  check(rebuilt == again.getRawMime());
  return 0;
}
