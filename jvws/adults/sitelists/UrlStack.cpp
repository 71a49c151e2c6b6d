#include "UrlStack.h"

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
  return resolved;
}

}  // namespace jv
