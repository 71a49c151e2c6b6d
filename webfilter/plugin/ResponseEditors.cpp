// The response editors: every answer that is HTML, or that a browser would take for HTML, is
// decided against the site database; error answers become the product's pages. Documents of an
// XML type are filtered as well, and every answer of a site carries the policy of its settings.
// Each editor has a start that lets an answer pass before the editor is called, when its head
// alone shows that the editor would leave it as it is.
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
#include "MIQConstants.h"
#include "MegStreams.h"
#include "PageCharset.h"
#include "PageDecision.h"
#include "TranscodedInput.h"

namespace {

// What is read of a page to learn its charset: where browsers look for a label too.
constexpr size_t kCharsetPeek = 1024;

// Answers that are no page of their own: interim answers, "not modified", real redirects.
bool passesUndecided(int code, const std::string& head) {
  if (code >= 100 && code < 200) return true;
  if (code == 304) return true;
  return code >= 300 && code < 400 && HeaderLines::remove(head, "Location:").has_value();
}

// The media type without parameters, lower-cased.
std::string mediaType(_documentinfo* facts) {
  std::string type = MegStreams::fact(facts, DocumentInfo_contentTypeString);
  type = type.substr(0, type.find(';'));
  type.erase(
      std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
      type.end());
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type;
}

std::string mediaType(_databufferread* in) {
  return mediaType(DataBufferRead_docInfo(in->exception, in));
}

bool isXmlType(const std::string& type) {
  return type == "application/xml" || type == "text/xml" || type.ends_with("+xml");
}

std::string withPolicy(const std::string& head, const PageDecision& page) {
  std::string policy = page.securityPolicy();
  return policy.empty() ? head : HeaderLines::add(head, "Content-Security-Policy: " + policy);
}

// A page, or a document of an XML type, decided and filtered as its site's settings say.
void editDocument(_databufferread* in, _databufferwrite* out, bool xml) {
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
    // An XML document of another site may be a picture of an allowed page: it comes with
    // nothing that can run. An XHTML page is a page like any other.
    if (!xml || mediaType(in) == "application/xhtml+xml") {
      MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::kRefused));
      return;
    }
    page.blockEverything();
  }
  PageReading reading{xml, {}};
  std::string contentType = MegStreams::fact(in, DocumentInfo_contentTypeString);
  reading.charset = PageCharset::transcodeFrom(contentType, MegStreams::peek(in, kCharsetPeek));
  if (!reading.charset.empty()) {
    // A page the filter cannot read never passes.
    if (!TranscodedInput::converts(reading.charset)) {
      MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::kRefused));
      return;
    }
    std::string line = "Content-Type: " + PageCharset::asUtf8(contentType);
    head = HeaderLines::replace(head, line).value_or(HeaderLines::add(head, line));
  }
  // The filter changes the length; a policy of the page's own must not loosen ours.
  head = HeaderLines::removeAll(head, "Content-Length:");
  MegStreams::setResponseHead(out, withPolicy(head, page));
  page.filter(*DataBufferRead_UnWrap(in->exception, in),
              *DataBufferWrite_UnWrap(out->exception, out), reading);
}

// Any other answer passes as it is, with the policy of its site.
void editOther(_databufferread* in, _databufferwrite* out) {
  std::string head = MegStreams::fact(in, DocumentInfo_responseHeaderString);
  PageUser user;
  PageDecision page(MegStreams::fact(in, DocumentInfo_URLString), user);
  MegStreams::passThrough(in, out, withPolicy(head, page));
}

// Types that a browser sniffs, and text, which the product has always sniffed.
bool sniffed(const std::string& type) {
  return type.empty() || type.find('/') == std::string::npos || type.rfind("text/", 0) == 0 ||
         type == "unknown/unknown" || type == "application/unknown" || type == "*/*";
}

// How an editor reads an answer of this head: surely as a page or XML document, perhaps as one
// (when its body looks like HTML), or never.
enum class Reading { Document, MaybeDocument, Other };

// Whether the answer passes as it is: only when nothing the editor does applies to it. An error
// answer that is or may be a page becomes the product's page; a redirect, "not modified" or an
// interim answer read as a document passes undecided; and with no user list to decide by, a
// page is allowed with nothing stripped, and any other answer carries no policy, so it is left
// whole (in its own charset and with its own length). A child's list, readable or not, takes
// every other answer: it is looked up for this answer, so a change of the active user counts.
int startFor(_documentinfo* facts, Reading reading) {
  int code = MegStreams::responseCode(facts);
  if (code >= 400 && reading != Reading::Other) return EDIT_RESPONSE;
  if (reading == Reading::Document &&
      passesUndecided(code, MegStreams::fact(facts, DocumentInfo_responseHeaderString)))
    return PASS_RESPONSE;
  PageUser user;
  return !user.unreadable() && !user.handle() ? PASS_RESPONSE : EDIT_RESPONSE;
}

Reading nonTextReading(const std::string& type) {
  if (isXmlType(type)) return Reading::Document;
  return sniffed(type) ? Reading::MaybeDocument : Reading::Other;
}

}  // namespace

extern "C" {

JVPLUGIN_EXPORT int jvpluginResponseEditorStart(_documentinfo* response, _megmeta*) {
  return startFor(response, Reading::Document);
}

JVPLUGIN_EXPORT int jvpluginNonTextResponseEditorStart(_documentinfo* response, _megmeta*) {
  return startFor(response, nonTextReading(mediaType(response)));
}

JVPLUGIN_EXPORT int jvpluginResponseEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  editDocument(in, out, isXmlType(mediaType(in)));
  return 0;
}

JVPLUGIN_EXPORT int jvpluginNonTextResponseEditor(_databufferread* in, _databufferwrite* out,
                                                  _megmeta*) {
  Reading reading = nonTextReading(mediaType(in));
  if (reading == Reading::Document)
    editDocument(in, out, true);
  else if (reading == Reading::MaybeDocument && looksLikeHtml(in))
    editDocument(in, out, false);
  else
    editOther(in, out);
  return 0;
}

}  // extern "C"
