// SiteChooserLinks: the web addresses the site chooser offers for a set of files: the
// addresses of Internet shortcuts (".url") and the links of saved web pages.
//
// A page is read as a browser reads it (the web filter's tokenizer): links in comments and
// script bodies are no links; the first <base href> gives the address relative links are
// resolved against, wherever it stands in the page (a page without one offers only its
// absolute links). Offered are http and https addresses with a host, without a query ('?':
// a page made for one visit), once each ignoring letter case, and none a site of the desk
// already has.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "UrlStack.h"

class OutputBuf;

namespace jv {

class SiteChooserLinks {
 public:
  // Whether a site of the desk has exactly this address.
  using OnDesk = std::function<bool(const std::string& url)>;
  // Told the name of each file that cannot be opened.
  using OnUnreadable = std::function<void(const std::string& name)>;

  explicit SiteChooserLinks(OnDesk onDesk = {}) : onDesk_(std::move(onDesk)) {}

  // Reads every named file that has an extension: "url" (any case) as an Internet shortcut,
  // any other as a web page; a name
  // whose file name has no extension is skipped. False when the last web page examined could not be
  // opened.
  bool ReadFiles(const std::vector<std::string>& names, const OnUnreadable& onUnreadable = {});
  // False when the file cannot be read.
  bool ReadShortcutFile(const std::string& path);
  bool ReadHtmlFile(const std::string& path);
  // Offers `url` unless it is no site address, has a query, is offered already or is on the
  // desk.
  void AddUrl(const std::string& url);

  // The addresses offered, in the order found.
  const std::vector<std::string>& Addresses() const { return addresses_; }

 private:
  static bool OnAnchorTag(OutputBuf& output, const char* tag, void* context);
  static bool OnBaseTag(OutputBuf& output, const char* tag, void* context);
  // A link of the page: offered now, or held until the base is known.
  void AddLink(const std::string& link);

  OnDesk onDesk_;
  UrlStack stack_;
  bool baseSeen_ = false;  // the page's first <base href> was read
  std::vector<std::string> addresses_;
  std::unordered_set<std::string> offered_;  // in lower case
};

}  // namespace jv
