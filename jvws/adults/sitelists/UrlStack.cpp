#include "UrlStack.h"

#include <algorithm>

#include "AsciiCase.h"
#include "ResolveUrl.h"

namespace jv {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n\f");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n\f") - start + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         equalsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The path without its "." and ".." segments, as a browser reads it (RFC 3986, 5.2.4): the
// resolver leaves them in a path that begins with '/' and a ".." above the root.
std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.remove_prefix(3);
    } else if (in.starts_with("./")) {
      in.remove_prefix(2);
    } else if (in.starts_with("/./")) {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../") || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      const size_t last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const size_t next = in.find('/', 1);
      const size_t length = next == std::string_view::npos ? in.size() : next;
      out += in.substr(0, length);
      in.remove_prefix(length);
    }
  }
  return out;
}

void CleanPath(std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return;
  const size_t path = url.find_first_of("/?#", scheme + 3);
  if (path == std::string::npos || url[path] != '/') return;
  const size_t end = std::min(url.find_first_of("?#", path), url.size());
  std::string clean = RemoveDotSegments(std::string_view(url).substr(path, end - path));
  if (clean.empty()) clean = "/";
  url.replace(path, end - path, clean);
}

}  // namespace

bool UrlStack::IsRelative(std::string_view text) {
  text = TrimBlanks(text);
  return !StartsWithIgnoringCase(text, "http://") && !StartsWithIgnoringCase(text, "https://");
}

std::string UrlStack::Pop() {
  if (links_.empty()) return {};
  std::string newest = std::move(links_.back());
  links_.pop_back();
  return newest;
}

void UrlStack::SetBase(std::string_view text) {
  base_ = TrimBlanks(text);
}

std::string UrlStack::Resolve(std::string_view text) const {
  const std::string relative(TrimBlanks(text));
  std::string resolved(relative.size() + base_.size() + 2, '\0');
  const int length = webfilter::ResolveUrl(resolved.data(), static_cast<int>(resolved.size()),
                                           base_.c_str(), relative.c_str());
  if (length >= static_cast<int>(resolved.size())) {
    resolved.resize(static_cast<size_t>(length) + 1);
    webfilter::ResolveUrl(resolved.data(), static_cast<int>(resolved.size()), base_.c_str(),
                          relative.c_str());
  }
  resolved.resize(static_cast<size_t>(length));
  CleanPath(resolved);
  return resolved;
}

}  // namespace jv
