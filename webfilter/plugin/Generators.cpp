// The plug-in's generators: the answer of a plug-in that cannot filter, the product's pages,
// the check of HTTPS tunnels and the reserved host's control pages made harmless.
#include <string>

#include "ConnectCheck.h"
#include "DataBufferReadFunctions.h"
#include "DocumentInfoFunctions.h"
#include "ErrorPage.h"
#include "HtmlEscape.h"
#include "JvPluginExports.h"
#include "MegStreams.h"
#include "PageUser.h"
#include "PluginState.h"
#include "ProductPages.h"
#include "_CGIForm.h"

namespace {

constexpr int kHandled = 0;
// Returned without a byte written to the output, whereas kHandled follows a written answer.
constexpr int kPassedOn = 1;
constexpr int kBodyPiece = 1023;

constexpr const char* kPagePrefix = "/html/";

// The body of a request, at most `limit` bytes of it.
std::string requestBody(_databufferread* in, size_t limit) {
  std::string body;
  char piece[kBodyPiece];
  int got = 0;
  // The limit is tested before each read, so the last piece may overshoot it and is cut off
  // afterwards: with a limit of 2000, two full pieces make 2046 bytes and 46 are dropped. A read
  // that returns anything but 0 ends the body, and what was gathered until then is kept.
  while (body.size() < limit &&
         DataBufferRead_read(in->exception, in, piece, sizeof piece, &got) == 0)
    body.append(piece, static_cast<size_t>(got));
  if (body.size() > limit) body.resize(limit);
  return body;
}

}  // namespace

extern "C" {

JVPLUGIN_EXPORT int jvpluginGen(_databufferread*, _databufferwrite* out, _megmeta*) {
  // Every start state other than NoDatabase leads to the user page, so a new state needs its own
  // case here if it is to show another page.
  const char* page =
      pluginState().start == StartState::NoDatabase ? ErrorPage::kNoDatabase : ErrorPage::kNoUser;
  MegStreams::answerHead(out, ErrorPage::redirectHead(page));
  return kHandled;
}

JVPLUGIN_EXPORT int jvpluginPageGen(_databufferread* in, _databufferwrite* out, _megmeta*) {
  std::string path = MegStreams::fact(in, DocumentInfo_pathString);
  std::optional<std::string> page;
  // rfind with position 0 matches only at the very start of the path. "/html/errnot.htm" asks for
  // "errnot.htm"; a path without the prefix leaves `page` empty and gets the same 404 as a page
  // that could not be read.
  if (path.rfind(kPagePrefix, 0) == 0)
    page = ProductPages::read(path.substr(std::string_view(kPagePrefix).size()));
  if (!page) {
    MegStreams::answerHead(out, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n");
    return kHandled;
  }
  // kPolicyLine brings its own line end, so the single CR LF after it is the empty line that
  // closes the head.
  MegStreams::answer(out,
                     "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                     "Cache-Control: no-cache\r\n" +
                         std::string(ErrorPage::kPolicyLine) + "\r\n",
                     *page);
  return kHandled;
}

JVPLUGIN_EXPORT int jvpluginConnectGen(_databufferread* in, _databufferwrite* out, _megmeta*) {
  PageUser user;
  // The unreadable test comes first and refuses the tunnel by itself. It can't be left to
  // tunnelAllowed(), which lets everything through when it gets no user handle.
  if (!user.unreadable() && tunnelAllowed(pluginState().database, user.handle(),
                                          MegStreams::fact(in, DocumentInfo_URLString)))
    return kPassedOn;
  // The host name comes from the request, so it is escaped before it is put into the markup.
  MegStreams::answer(out,
                     "HTTP/1.0 403 Forbidden\r\nContent-Type: text/html; charset=utf-8\r\n"
                     "Cache-Control: no-cache\r\n\r\n",
                     "<html><head><title>Site interdit</title></head><body><h3>Tu ne peux pas "
                     "visiter ce site.</h3><p>" +
                         HtmlEscape(MegStreams::fact(in, DocumentInfo_serverString)) +
                         "</p></body></html>\n");
  return kHandled;
}

// Neither reads the request nor depends on it: whatever was asked, the answer is the redirect to
// err403.htm.
JVPLUGIN_EXPORT int jvpluginControlGen(_databufferread*, _databufferwrite* out, _megmeta*) {
  MegStreams::answerHead(out, ErrorPage::redirectHead(ErrorPage::forCode(403)));
  return kHandled;
}

JVPLUGIN_EXPORT int jvpluginKidsEyeGenerator(_databufferread* in, _databufferwrite* out,
                                             _megmeta*) {
  _CGIForm form;
  // The form gets a C string, so a NUL in the body ends what it sees.
  form.loadRaw(requestBody(in, _CGIForm::kMaxLength).c_str());
  const char* url = form.getInterpreted("url");
  // The answer is 200 whatever the form held. A missing `url` is a null pointer and is shown as
  // empty text; the value is escaped because the request chose it.
  MegStreams::answer(out,
                     "HTTP/1.0 200 Ok\r\nServer: MIQ Proxy Server 3.0\r\n"
                     "Content-type: text/html\r\n\r\n",
                     "<head><title>MIQ is Configured</title></head>\n<body><h3>MIQ is now "
                     "configured.</h3>\n<h4>" +
                         HtmlEscape(url ? url : "") + "</h4>\n");
  return kHandled;
}

}  // extern "C"
