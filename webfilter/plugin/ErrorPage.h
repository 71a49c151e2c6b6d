// ErrorPage: the product's own pages that the plug-in sends the browser to, and the redirect
// answer that points at them. The pages lie in the install folder's html folder; the browser
// reaches them through the local proxy's reserved host (it refuses redirects from web pages to
// file: addresses), where the plug-in serves them itself.
#pragma once

#include <string>
#include <string_view>

namespace ErrorPage {

inline constexpr const char* kRefused = "errnot.htm";
inline constexpr const char* kNoDatabase = "errjvbnf.htm";
inline constexpr const char* kNoUser = "erruser.htm";
// The product's pages run nothing: the head line that tells the browser so.
inline constexpr const char* kPolicyLine =
    "Content-Security-Policy: script-src 'none'; object-src 'none'\r\n";

// The page for an origin server's error code (400 and above).
const char* forCode(int code);
// Whether `name` is one of the product's pages.
bool known(std::string_view name);
// "http://_miq/html/<page>".
std::string address(const char* page);
// The head of the redirect answer to the page; its body is empty.
std::string redirectHead(const char* page);

}  // namespace ErrorPage
