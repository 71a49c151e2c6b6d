// Feeds any bytes to the request and response facts as request head and as response head,
// and checks what the parsed values promise; the response's "Date" goes to the date reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "_BrowserSupport.h"
#include "_DocumentInfo.h"
#include "_HTTPDate.h"

namespace {

// Aborting makes the fuzzer report the input, and unlike assert it also works in builds with
// NDEBUG.
void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's bytes have no closing NUL, so they are copied into a string that adds one.
  std::string text(reinterpret_cast<const char*>(data), size);
  _DocumentInfo info;
  info.setClient(text.c_str());
  info.setRequest(text.c_str());
  info.setHeader(text.c_str());

  std::string_view head = info.request();
  std::string_view url = info.URL();
  std::string_view path = info.path();
  std::string_view query = info.query();
  int type = info.requestType();
  check(type >= _DocumentInfo::REQUESTTYPE_UNKNOWN && type <= _DocumentInfo::REQUESTTYPE_SERVER);
  // An empty URL passes too, since an empty string is found at position 0.
  check(head.find(url) != std::string_view::npos);
  check(url.find_first_of("\r\n") == std::string_view::npos);
  check(!path.empty() && url.find(query) != std::string_view::npos);
  check(query.empty() || query.front() == '?');
  check(info.port() >= 0);
  if (type == _DocumentInfo::REQUESTTYPE_SERVER) check(path.front() == '/');
  // These results are not checked; the calls just run the parsers over the input.
  info.method();
  info.protocol();
  info.server();
  info.clientNumber();
  info.responseCode();

  List<LiteString> values;
  int count = info.getValueByKey("User-Agent:", values, 1);
  check(count == static_cast<int>(values.size()));
  // A missing header must read as an empty string, not null.
  check(count == 0 ? *info.userAgent() == '\0' : values.front() == info.userAgent());
  // The list is used again, so front() is right only if the call replaces the earlier values.
  if (info.getValueByKey("content-type", values, 0) > 0) {
    // The stored type is lower-case: "Text/HTML" must read as "text/html".
    check(LiteString::lowerCase(values.front()) == info.contentType());
  }

  if (info.getValueByKey("Date", values, 0) > 0) {
    _HTTPDate date(values.front());
    LiteString printed;
    date.getAsString(printed);
    date.getAsASCTimeString(printed);
    date.getAsHTTPString(printed);
    // An unreadable date gives -1; zero and other negatives fail.
    check(date.getTimeT() == -1 || date.getTimeT() > 0);
  }

  _DocumentInfo copy;
  // Assigned rather than constructed, so that operator= is what gets tested.
  copy = info;
  check(std::string_view(copy.URL()) == url && copy.requestType() == type);
  _BrowserSupport browser(&copy);
  browser.isModernBrowser();
  return 0;
}
