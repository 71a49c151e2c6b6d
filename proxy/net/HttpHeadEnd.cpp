#include "HttpHeadEnd.h"

#include <string>

namespace {

constexpr std::string_view kEnds[] = {"\r\r", "\r\n\r\n", "\r\n\r",   "\r\n\n",
                                      "\n\n", "\n\r\n",   "\n\r\r\n", "\n\r\r"};

}  // namespace

size_t FindHeadEnd(std::string_view text, bool final) {
  for (size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
       at = text.find_first_of("\r\n", at + 1)) {
    std::string_view rest = text.substr(at);
    for (std::string_view end : kEnds) {
      if (!rest.starts_with(end)) continue;
      size_t after = at + end.size();
      if (!final && after == text.size() && end.back() == '\r') return std::string_view::npos;
      return after;
    }
  }
  return std::string_view::npos;
}
