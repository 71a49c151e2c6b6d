// The response editors. Every answer is read as the browser will read it: its type from its
// head as Chromium reads the head, from its first bytes where the head leaves the type open.
// An answer the browser shows as an HTML page or an XML document is decided against the site
// database and filtered, and becomes the product's page when it is an error; a document the
// child navigates to on a site he may not visit is refused whatever its type; every answer of
// a site carries the policy of its settings. Both editors do the same, so which one the
// engine picks by the head's first Content-Type line does not matter. Each has a start that
// lets an answer pass before the editor is called, when its head alone shows that the editor
// would leave it as it is.
#include <string>
#include <string_view>

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "DeclaredType.h"
#include "DocumentInfoFunctions.h"
#include "ErrorPage.h"
#include "HeaderLines.h"
#include "HttpHeadLines.h"
#include "JvPluginExports.h"
#include "MIQConstants.h"
#include "MegStreams.h"
#include "MimeSniff.h"
#include "Navigation.h"
#include "PageCharset.h"
#include "PageDecision.h"
#include "TranscodedInput.h"

namespace {

// What is read of a page to learn its charset: where browsers look for a label too.
constexpr size_t kCharsetPeek = 1024;

// Answers browsers never show: interim answers, "no content", "not modified", and the
// redirects they follow (a redirect status with a Location that is not blank). Any other
// answer with a body is shown, a 3xx too.
bool passesUndecided(int code, std::string_view head) {
  if ((code >= 100 && code < 200) || code == 204 || code == 304) return true;
  if (code != 301 && code != 302 && code != 303 && code != 307 && code != 308) return false;
  HttpHeadLines lines(head);
  for (std::string_view line; lines.next(line);) {
    if (HttpHeadLines::hasName(line, "Location") &&
        HttpHeadLines::value(line).find_first_not_of(" \t") != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool isXmlType(std::string_view type) {
  return type == "application/xml" || type == "text/xml" || type.ends_with("+xml");
}

// How the browser shows an answer of that type. Chromium shows a style sheet for XSLT as an HTML
// page; it shows some XML types as text, which is filtered as XML all the same.
enum class Kind { Page, XmlDocument, Other };

Kind kindOf(std::string_view type) {
  if (type == "text/html" || type == "text/xsl") return Kind::Page;
  return isXmlType(type) ? Kind::XmlDocument : Kind::Other;
}

// An answer as the browser takes it.
struct Answer {
  std::string head;
  int code = 0;
  DeclaredType declared;
  bool sniffed = false;  // the type is the one the rules for an unknown type give its body
  Kind kind = Kind::Other;
  bool navigation = false;

  const std::string& type() const { return declared.mime; }
};

Answer readAnswer(_databufferread* in, std::string head, int code) {
  Answer answer{std::move(head), code, {}};
  answer.declared = ReadDeclaredType(answer.head);
  if (MimeSniff::LeftToSniffing(answer.declared.mime)) {
    answer.declared.mime = MimeSniff::TypeOf(MegStreams::peek(in, MimeSniff::kHeaderLength));
    answer.sniffed = true;
  }
  answer.kind = kindOf(answer.type());
  answer.navigation = IsNavigation(MegStreams::fact(in, DocumentInfo_requestHeaderString));
  return answer;
}

// The head with the one type the browser is to take: one Content-Type line of one value where
// the head had several, or where the type of a document the browser shows was decided here, which
// it then may not decide otherwise. Parts of pages are left to the browser's own rules (a style
// sheet or a script served with no type still works).
std::string typedHead(const Answer& answer) {
  const bool decidedHere = answer.sniffed && answer.navigation;
  if (!answer.declared.several() && !decidedHere) return answer.head;
  std::string head = WithContentType(answer.head, answer.declared.value());
  if (decidedHere && answer.kind == Kind::Other &&
      !HeaderLines::remove(head, "X-Content-Type-Options:")) {
    head = HeaderLines::add(head, "X-Content-Type-Options: nosniff");
  }
  return head;
}

std::string withPolicy(const std::string& head, const PageDecision& page) {
  std::string policy = page.securityPolicy();
  return policy.empty() ? head : HeaderLines::add(head, "Content-Security-Policy: " + policy);
}

void refuse(_databufferwrite* out) {
  MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::kRefused));
}

// A page, or a document of an XML type, decided and filtered as its site's settings say.
void editDocument(_databufferread* in, _databufferwrite* out, const Answer& answer) {
  if (answer.code >= 400) {
    MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::forCode(answer.code)));
    return;
  }
  const bool xml = answer.kind == Kind::XmlDocument;
  PageUser user;
  PageDecision page(MegStreams::fact(in, DocumentInfo_URLString), user);
  if (!page.allowed()) {
    // An XML document of another site may be a picture of an allowed page: it comes with
    // nothing that can run. Shown as a document of its own, it is refused like a page.
    if (!xml || answer.navigation || answer.type() == "application/xhtml+xml") return refuse(out);
    page.blockEverything();
  }
  std::string head = typedHead(answer);
  PageReading reading{xml, {}};
  const std::string contentType = answer.declared.value();
  reading.charset = PageCharset::transcodeFrom(contentType, MegStreams::peek(in, kCharsetPeek));
  if (!reading.charset.empty()) {
    // A page the filter cannot read never passes.
    if (!TranscodedInput::converts(reading.charset)) return refuse(out);
    std::string line = "Content-Type: " + PageCharset::asUtf8(contentType);
    head = HeaderLines::replace(head, line).value_or(HeaderLines::add(head, line));
  }
  // The filter changes the length; a policy of the page's own must not loosen ours.
  head = HeaderLines::removeAll(head, "Content-Length:");
  MegStreams::setResponseHead(out, withPolicy(head, page));
  page.filter(*DataBufferRead_UnWrap(in->exception, in),
              *DataBufferWrite_UnWrap(out->exception, out), reading);
}

// Any other answer passes as it is, with the policy of its site, unless the child navigates to
// it on a site he may not visit.
void editOther(_databufferread* in, _databufferwrite* out, const Answer& answer) {
  PageUser user;
  PageDecision page(MegStreams::fact(in, DocumentInfo_URLString), user);
  if (answer.navigation && !page.allowed()) return refuse(out);
  MegStreams::passThrough(in, out, withPolicy(typedHead(answer), page));
}

void edit(_databufferread* in, _databufferwrite* out) {
  std::string head = MegStreams::fact(in, DocumentInfo_responseHeaderString);
  const int code = MegStreams::responseCode(in);
  if (passesUndecided(code, head)) return MegStreams::passThrough(in, out, head);
  Answer answer = readAnswer(in, std::move(head), code);
  if (answer.kind == Kind::Other) return editOther(in, out, answer);
  editDocument(in, out, answer);
}

// Whether the answer passes as it is: only when nothing the editor does applies to it. An error
// answer that is or may be a document becomes the product's page; an answer browsers never
// show passes undecided; and with no user list to decide by, a document is allowed with
// nothing stripped, and any other answer carries no policy, so it is left whole (in its own
// charset and with its own length). A child's list, readable or not, takes every other answer:
// it is looked up for this answer, so a change of the active user counts.
int startFor(_documentinfo* facts) {
  const int code = MegStreams::responseCode(facts);
  const std::string head = MegStreams::fact(facts, DocumentInfo_responseHeaderString);
  if (passesUndecided(code, head)) return PASS_RESPONSE;
  const std::string type = ReadDeclaredType(head).mime;
  if (code >= 400 && (MimeSniff::LeftToSniffing(type) || kindOf(type) != Kind::Other)) {
    return EDIT_RESPONSE;
  }
  PageUser user;
  return !user.unreadable() && !user.handle() ? PASS_RESPONSE : EDIT_RESPONSE;
}

}  // namespace

extern "C" {

JVPLUGIN_EXPORT int jvpluginResponseEditorStart(_documentinfo* response, _megmeta*) {
  return startFor(response);
}

JVPLUGIN_EXPORT int jvpluginNonTextResponseEditorStart(_documentinfo* response, _megmeta*) {
  return startFor(response);
}

JVPLUGIN_EXPORT int jvpluginResponseEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  edit(in, out);
  return 0;
}

JVPLUGIN_EXPORT int jvpluginNonTextResponseEditor(_databufferread* in, _databufferwrite* out,
                                                  _megmeta*) {
  edit(in, out);
  return 0;
}

}  // extern "C"
