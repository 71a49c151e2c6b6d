// Feeds any text to the rule parser as a condition, and checks what a parsed tree promises:
// a weight of at least 1, an evaluation against request and response facts that does not
// fail, and a listing that starts at the root.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "IFCondition.h"
#include "_DocumentInfo.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  IFCondition condition;
  int result = condition.parseIf(text.c_str());
  check(result == 0 || result == 1);
  _DocumentInfo facts;
  facts.setRequest("GET http://host.test/a/b.html?q=1 HTTP/1.0\r\nCookie: a=b\r\n\r\n");
  facts.setUserid("kid");
  facts.setHeader("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
  int matched = condition.evaluate(facts);
  std::ostringstream listing;
  condition.print(0, listing);
  check(listing.str().rfind("**Root Node**\n", 0) == 0);
  if (result == 0) {
    check(condition.weight() >= 1);
  } else {
    check(condition.weight() == 0 && matched == 0);
  }
  return 0;
}
