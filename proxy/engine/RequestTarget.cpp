/*
 * Checks the host and target texts of a request and rewrites them into one form, or gives nothing
 * when they do not fit. normalize cuts off the query, splits an absolute target into scheme,
 * authority and path, and hands the authority part to authority, which checks host and port
 * separately. The functions share no state, so they may be called in any order.
 */
#include "RequestTarget.h"

#include <algorithm>

#include "AsciiLower.h"
#include "RequestPath.h"

namespace RequestTarget {

namespace {

constexpr int kMaxPort = 65535;

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isNameCharacter(char c) {
  return isLetter(c) || isDigit(c) || c == '.' || c == '-' || c == '_';
}

bool isSchemeCharacter(char c) {
  return isLetter(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
}

// A host name, or an IPv6 address in brackets (it holds a ':', which no name does).
bool isHost(std::string_view text) {
  if (text.starts_with('[')) {
    if (text.size() < 3 || !text.ends_with(']')) return false;
    std::string_view address = text.substr(1, text.size() - 2);
    return address.find(':') != std::string_view::npos &&
           std::all_of(address.begin(), address.end(),
                       [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
  }
  return !text.empty() && std::all_of(text.begin(), text.end(), isNameCharacter);
}

// The port's value, or 0 when it is not one.
int portValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    if (!isDigit(c)) return 0;
    value = value * 10 + (c - '0');
    // Tested after each digit, so the value cannot overflow however long the text is: 65536 is
    // refused at its last digit, while 0080 gives 80.
    if (value > kMaxPort) return 0;
  }
  return value;
}

}  // namespace

std::optional<std::string> authority(std::string_view text, bool portRequired) {
  // The port follows the first ':' after the brackets of an address.
  const size_t bracket = text.starts_with('[') ? text.find(']') : 0;
  // In [::1]:0443 the search starts at the ']' (index 4) and finds the ':' at 5, so the host is
  // [::1] and the port becomes 443. Without a ']' it starts at 0, and isHost then refuses the
  // unclosed bracket.
  const size_t colon = text.find(':', bracket == std::string_view::npos ? 0 : bracket);
  const std::string_view host = text.substr(0, colon);
  if (!isHost(host)) return std::nullopt;
  std::string out = asciiLower(host);
  const std::string_view port =
      colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (port.empty()) {
    if (portRequired) return std::nullopt;
    return out;
  }
  const int value = portValue(port);
  if (value == 0) return std::nullopt;
  return out + ":" + std::to_string(value);
}

std::optional<std::string> normalize(std::string_view target) {
  if (target.find('#') != std::string_view::npos) return std::nullopt;
  // The query is cut off first, so a '/' or "://" inside it cannot be taken for part of the scheme
  // or the path.
  const size_t question = target.find('?');
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : target.substr(question);
  const std::string_view beforeQuery = target.substr(0, question);
  std::string start;
  std::string_view path = beforeQuery;
  if (!beforeQuery.starts_with('/')) {
    const size_t separator = beforeQuery.find("://");
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    const std::string_view scheme = beforeQuery.substr(0, separator);
    if (!isLetter(scheme.front()) || !std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter))
      return std::nullopt;
    const std::string_view rest = beforeQuery.substr(separator + 3);
    const size_t slash = rest.find('/');
    const std::optional<std::string> host = authority(rest.substr(0, slash), false);
    if (!host) return std::nullopt;
    start = asciiLower(scheme) + "://" + *host;
    path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  }
  const std::optional<std::string> normalized = webfilter::NormalizeRequestPath(path);
  if (!normalized) return std::nullopt;
  return start + *normalized + std::string(query);
}

}  // namespace RequestTarget
