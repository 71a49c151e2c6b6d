// The response editors: every answer that is HTML, or that a browser would take for HTML, is
// decided against the site database; error answers become the product's pages.
#include <algorithm>
#include <cctype>
#include <string>

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "DocumentInfoFunctions.h"
#include "ErrorPage.h"
#include "HeaderLines.h"
#include "JvPluginExports.h"
#include "LooksLikeHtml.h"
#include "MegStreams.h"
#include "PageDecision.h"

namespace {

// Answers that are no page of their own: interim answers, "not modified", real redirects.
bool passesUndecided(int code, const std::string& head) {
  if (code >= 100 && code < 200) return true;
  if (code == 304) return true;
  return code >= 300 && code < 400 && HeaderLines::remove(head, "Location:").has_value();
}

void editHtmlAnswer(_databufferread* in, _databufferwrite* out) {
  std::string head = MegStreams::fact(in, DocumentInfo_responseHeaderString);
  int code = MegStreams::responseCode(in);
  if (code >= 400) {
    MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::forCode(code)));
    return;
  }
  if (passesUndecided(code, head)) {
    MegStreams::passThrough(in, out, head);
    return;
  }
  PageUser user;
  PageDecision page(MegStreams::fact(in, DocumentInfo_URLString), user);
  if (!page.allowed()) {
    MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::kRefused));
    return;
  }
  // The filter changes the length; a policy of the page's own must not loosen ours.
  head = HeaderLines::removeAll(head, "Content-Length:");
  std::string policy = page.securityPolicy();
  if (!policy.empty()) head = HeaderLines::add(head, "Content-Security-Policy: " + policy);
  MegStreams::setResponseHead(out, head);
  page.filter(*DataBufferRead_UnWrap(in->exception, in),
              *DataBufferWrite_UnWrap(out->exception, out));
}

// The media type without parameters, lower-cased.
std::string mediaType(_databufferread* in) {
  std::string type = MegStreams::fact(in, DocumentInfo_contentTypeString);
  type = type.substr(0, type.find(';'));
  type.erase(
      std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
      type.end());
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type;
}

// Types that a browser sniffs, and text, which the product has always sniffed.
bool sniffed(const std::string& type) {
  return type.empty() || type.find('/') == std::string::npos || type.rfind("text/", 0) == 0 ||
         type == "unknown/unknown" || type == "application/unknown" || type == "*/*";
}

}  // namespace

extern "C" {

JVPLUGIN_EXPORT int jvpluginResponseEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  editHtmlAnswer(in, out);
  return 0;
}

JVPLUGIN_EXPORT int jvpluginNonTextResponseEditor(_databufferread* in, _databufferwrite* out,
                                                  _megmeta*) {
  if (sniffed(mediaType(in)) && looksLikeHtml(in))
    editHtmlAnswer(in, out);
  else
    MegStreams::passThrough(in, out, MegStreams::fact(in, DocumentInfo_responseHeaderString));
  return 0;
}

}  // extern "C"
