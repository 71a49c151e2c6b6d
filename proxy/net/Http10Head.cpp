#include "Http10Head.h"

#include <string_view>
#include <vector>

#include "_ParseMime.h"

namespace Http10Head {

void closeConnection(_ParseMime& head) {
  std::vector<std::string> names;
  if (List<LiteString>* values = head.getAllByKey("Connection", 1)) {
    for (const LiteString& value : *values) {
      std::string_view tokens = value.getStr();
      while (!tokens.empty()) {
        size_t comma = tokens.find(',');
        std::string_view token = tokens.substr(0, comma);
        size_t first = token.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
          names.emplace_back(token.substr(first, token.find_last_not_of(" \t") + 1 - first));
        }
        tokens = comma == std::string_view::npos ? "" : tokens.substr(comma + 1);
      }
    }
  }
  for (const char* name : {"Proxy-Connection", "Keep-Alive", "TE", "Trailer", "Upgrade"}) {
    names.emplace_back(name);
  }
  for (const std::string& name : names) head.putByKey(name.c_str(), nullptr);
  head.putByKey("Connection", "close");
}

std::string request(const char* head, const std::string& requestLine) {
  _ParseMime parsed(head);
  parsed.putByKey("Accept-Encoding", "identity");
  closeConnection(parsed);
  std::string_view text = parsed.getRawMime();
  return requestLine + std::string(text.substr(text.find("\r\n")));
}

}  // namespace Http10Head
