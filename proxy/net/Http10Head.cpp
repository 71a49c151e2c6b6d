#include "Http10Head.h"

#include <string_view>
#include <vector>

#include "LiteString.h"
#include "ProtocolException.h"
#include "_DocumentInfo.h"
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

std::string request(_DocumentInfo& facts, bool throughProxy) {
  std::string_view head = facts.request();
  size_t first = head.find(' ');
  size_t second = first == std::string_view::npos ? first : head.find(' ', first + 1);
  if (second == std::string_view::npos) {
    throw ProtocolException(ProtocolException::FAILURE, "Invalid URL format");
  }
  std::string line = throughProxy ? std::string(head.substr(0, second))
                                  : LiteString::upperCase(facts.method()).getStr() +
                                        std::string(" ") + facts.path() + facts.query();
  _ParseMime parsed(facts.request());
  if (std::string host = facts.server(); !host.empty()) {
    // An IPv6 address goes back into its brackets.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    if (facts.port() != 0) host += ":" + std::to_string(facts.port());
    parsed.putByKey("Host", host.c_str());
  }
  parsed.putByKey("Accept-Encoding", "identity");
  closeConnection(parsed);
  std::string_view text = parsed.getRawMime();
  return line + " HTTP/1.0" + std::string(text.substr(text.find("\r\n")));
}

}  // namespace Http10Head
