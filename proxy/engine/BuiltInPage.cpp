/*
 * Helpers for the built-in pages, which build small HTML answers and decide whether a posted form
 * may change state. A page calls changeAllowed first; on false the refusal has already been sent
 * in full and the page must return without answering again. On true the form is loaded, so field
 * can read it, and the page ends with a single call of answer.
 */
#include "BuiltInPage.h"

#include "DataBufferStatus.h"
#include "EngineSetting.h"
#include "HtmlEscape.h"
#include "RunToken.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_HTTPDate.h"

namespace BuiltInPage {

namespace {

constexpr int kPiece = 1023;
constexpr const char* kDefaultHomePage = "http://www.example.com/";

// Sends a complete refusal page. A status that begins with "405" also gets an Allow line, since
// HTTP asks for the permitted methods there; "403 Forbidden" gets none.
void refuse(_DataBufferWrite& response, const std::string& status, const std::string& message) {
  std::string head = "HTTP/1.0 " + status + "\r\n" + dateAndServer() +
                     (status.rfind("405", 0) == 0 ? "Allow: POST\r\n" : "") +
                     "Content-type: text/html\r\nPragma: no-cache\r\n\r\n";
  answer(response, head, pageStart("refused") + "<h3>" + message + "</h3>\n");
}

}  // namespace

std::string dateAndServer() {
  LiteString date;
  _HTTPDate().getAsHTTPString(date);
  return std::string("Date: ") + date.getStr() + "\r\nServer: " + kServerText + "\r\n";
}

// The head is set before the first byte of body is written, and allDataWritten comes last, so
// nothing may be written to the response afterwards.
void answer(_DataBufferWrite& response, const std::string& head, const std::string& body) {
  response.docInfo()->setHeader(head.c_str());
  response.write(body.data(), static_cast<int>(body.size()));
  response.allDataWritten();
}

// Only the title is escaped here. The body element stays open, and the caller appends the content.
std::string pageStart(const std::string& title) {
  return "<head><TITLE>MIQ " + HtmlEscape(title) +
         "</TITLE></head><body background=\"http://_miq/backgrnd.jpg\">";
}

std::string homePageLink() {
  std::string address = engineSetting("MIQ", "HomePage");
  if (address.empty()) address = kDefaultHomePage;
  return "Why not start at the <a href=\"" + HtmlEscape(address) + "\">Corvex Home Page</a>?\n";
}

// A status other than OK ends the loop; got counts the valid bytes of a piece, which need not be
// full.
std::string readBody(_DataBufferRead& request) {
  std::string body;
  char piece[kPiece];
  int got = 0;
  while (body.size() < static_cast<size_t>(_CGIForm::kMaxLength) &&
         request.readData(piece, kPiece, got, 0) == DataBufferStatus::OK) {
    body.append(piece, static_cast<size_t>(got));
  }
  return body;
}

// The method is compared with lower-case "post" before anything is read, so another method is
// refused without its body being touched. The token sits inside the form, so the body has to be
// loaded before it can be checked.
bool changeAllowed(_DataBufferRead& request, _DataBufferWrite& response, _CGIForm& form) {
  if (std::string(request.docInfo(1)->method()) != "post") {
    refuse(response, "405 Method Not Allowed",
           "MIQ changes its settings only through the setup form.");
    return false;
  }
  std::string body = readBody(request);
  form.loadRaw(body.c_str());
  if (!IsRunToken(form.getInterpreted("token"))) {
    refuse(response, "403 Forbidden",
           "MIQ did not make this change: the form does not come from its setup page.");
    return false;
  }
  return true;
}

// The null test matters because a std::string must not be built from a null pointer.
std::string field(_CGIForm& form, const char* name) {
  const char* value = form.getInterpreted(name);
  return value ? value : "";
}

}  // namespace BuiltInPage
