/*
 * Keeps links until the page's base is known, then makes full addresses of them: Resolve trims
 * blanks, joins the link to the base and has CleanPath fold any "." and ".." that remain.
 */
#include "UrlStack.h"

#include <algorithm>

#include "DotSegments.h"
#include "HtmlChars.h"
#include "ResolveUrl.h"

namespace jv {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n\f");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n\f") - start + 1);
}

void CleanPath(std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return;
  const size_t path = url.find_first_of("/?#", scheme + 3);
  if (path == std::string::npos || url[path] != '/') return;
  const size_t end = std::min(url.find_first_of("?#", path), url.size());
  std::string clean = webfilter::RemoveDotSegments(std::string_view(url).substr(path, end - path));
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
  std::string resolved = webfilter::ResolveUrl(base_, std::string(TrimBlanks(text)));
  CleanPath(resolved);
  return resolved;
}

}  // namespace jv
