/*
 * Gathers web addresses from shortcuts and saved pages into one list. A page's tags come back
 * through static handlers that find their object in the context pointer; absolute links go on to
 * AddUrl at once, relative ones are resolved against the base or wait on the stack until the scan
 * ends. All sources pass through AddUrl, so its tests hold for the whole list, which grows from
 * call to call.
 */
#include "SiteChooserLinks.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "AsciiCase.h"
#include "CharacterReferences.h"
#include "InternetShortcut.h"
#include "ScanHtmlFile.h"
#include "SiteUrl.h"
#include "SplitTagAttributes.h"
#include "TagHandler.h"

namespace jv {
namespace {

std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return text;
}

// The href of the tag as a browser takes it: references decoded, tabs and line ends gone.
std::optional<std::string> HrefOf(const char* tag) {
  for (const TagAttribute& attribute : SplitTagAttributes(tag)) {
    if (!equalsIgnoringAsciiCase(attribute.name, "href")) continue;
    std::string value = DecodeCharacterReferences(attribute.value);
    // Done after decoding, so that a line end written as a character reference goes too.
    std::erase_if(value, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    return value;
  }
  return std::nullopt;
}

}  // namespace

bool SiteChooserLinks::ReadFiles(const std::vector<std::string>& names,
                                 const OnUnreadable& onUnreadable) {
  bool lastPageRead = true;
  for (const std::string& name : names) {
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: in "/home/a.b/page" the dot is at 7 and the
    // slash at 9, so the name is skipped.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) continue;
    stack_.SetBase({});
    const bool shortcut = equalsIgnoringAsciiCase(std::string_view(name).substr(dot + 1), "url");
    const bool read = shortcut ? ReadShortcutFile(name) : ReadHtmlFile(name);
    // A shortcut that fails is reported but does not change the result.
    if (!shortcut) lastPageRead = read;
    if (!read && onUnreadable) onUnreadable(name);
  }
  return lastPageRead;
}

bool SiteChooserLinks::ReadShortcutFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  AddUrl(InternetShortcut::url(path));
  return true;
}

bool SiteChooserLinks::ReadHtmlFile(const std::string& path) {
  static const TagHandler kChooserTags[] = {
      {"a", &SiteChooserLinks::OnAnchorTag},
      {"base", &SiteChooserLinks::OnBaseTag},
      {nullptr, nullptr},
  };
  stack_.SetBase({});
  baseSeen_ = false;
  const bool opened = ScanHtmlFile(path, kChooserTags, this);
  // The links held during the scan are popped even when no base turned up, so none is left for the
  // next page. An empty string ends the loop, which is why AddLink must not push one.
  for (std::string link = stack_.Pop(); !link.empty(); link = stack_.Pop()) {
    if (stack_.HasBase()) AddUrl(stack_.Resolve(link));
  }
  return opened;
}

void SiteChooserLinks::AddUrl(const std::string& url) {
  if (!IsValidSiteUrl(url) || url.find('?') != std::string::npos) return;
  if (onDesk_ && onDesk_(url)) return;
  if (!offered_.insert(AsciiLower(url)).second) return;
  addresses_.push_back(url);
}

void SiteChooserLinks::AddLink(const std::string& link) {
  if (link.empty() || link.find('?') != std::string::npos) return;
  if (!UrlStack::IsRelative(link)) {
    AddUrl(stack_.Resolve(link));  // only trims it, as there is no base to apply
  } else if (stack_.HasBase()) {
    AddUrl(stack_.Resolve(link));
  } else if (!baseSeen_) {
    // Held only while a base may still come; after a relative base, relative links are dropped.
    stack_.Push(link);
  }
}

bool SiteChooserLinks::OnAnchorTag(OutputBuf&, const char* tag, void* context) {
  auto* self = static_cast<SiteChooserLinks*>(context);
  if (std::optional<std::string> href = HrefOf(tag)) self->AddLink(*href);
  return false;
}

bool SiteChooserLinks::OnBaseTag(OutputBuf&, const char* tag, void* context) {
  auto* self = static_cast<SiteChooserLinks*>(context);
  std::optional<std::string> href = HrefOf(tag);
  // As in a browser, the first base with an address counts. A saved page has no web address of
  // its own, so a relative base leaves its relative links unresolvable.
  if (!href || self->baseSeen_) return false;
  self->baseSeen_ = true;
  if (UrlStack::IsRelative(*href)) return false;
  self->stack_.SetBase(*href);
  self->AddUrl(self->stack_.Base());
  return false;
}

}  // namespace jv
