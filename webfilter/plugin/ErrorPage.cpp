/*
 * Picks a page by status code from one table and keeps in a second the pages without a code of
 * their own, so that known() accepts whatever forCode() returns. redirectHead() wraps address()
 * into a complete answer head and doesn't check the page name it is given.
 */
#include "ErrorPage.h"

#include <algorithm>
#include <iterator>

namespace ErrorPage {
namespace {

struct CodePage {
  int code;
  const char* page;
};

constexpr CodePage kCodePages[] = {{400, "err400.htm"}, {401, "err401.htm"}, {403, "err403.htm"},
                                   {404, "err404.htm"}, {500, "err500.htm"}, {501, "err501.htm"},
                                   {502, "err502.htm"}, {503, "err503.htm"}};

constexpr const char* kOtherPages[] = {kRefused, kNoDatabase, kNoUser, "err4xx.htm", "err5xx.htm"};

}  // namespace

// A code without a row falls back by its range: 504 gives err5xx.htm, 418 gives err4xx.htm. A
// fallback named here must also stand in kOtherPages, or known() refuses it.
const char* forCode(int code) {
  auto found = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                            [code](const CodePage& p) { return p.code == code; });
  if (found != std::end(kCodePages)) return found->page;
  return code >= 500 ? "err5xx.htm" : "err4xx.htm";
}

// The comparison is exact, case included: "Err404.htm" is not known.
bool known(std::string_view name) {
  return std::any_of(std::begin(kCodePages), std::end(kCodePages),
                     [name](const CodePage& p) { return name == p.page; }) ||
         std::any_of(std::begin(kOtherPages), std::end(kOtherPages),
                     [name](const char* p) { return name == p; });
}

std::string address(const char* page) {
  return std::string("http://_miq/html/") + page;
}

std::string redirectHead(const char* page) {
  return "HTTP/1.0 302 Moved Temporarily\r\nContent-Type: text/html\r\nPragma: no-cache\r\n"
         "Cache-Control: no-cache\r\nCache-Control: no-cache\r\nLocation: " +
         address(page) + "\r\n\r\n";
}

}  // namespace ErrorPage
