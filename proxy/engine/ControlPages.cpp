// The switches of the built-in plug-in: the framework, the task manager and the tool bar, and
// the no-cache editor.
#include <strings.h>

#include <string>

#include "BuiltInPage.h"
#include "IniDatabaseFunctions.h"
#include "MEGMetaFunctions.h"
#include "MIQServer.h"
#include "TaskManagerFunctions.h"
#include "UPMIQDefault.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

using namespace BuiltInPage;

namespace {

// Gives the empty text when there is no meta or no data, so the comparisons below need no null
// test.
std::string ruleData(_megmeta* meta) {
  const char* data = meta ? MEGMeta_ruleData(meta->exception, meta) : nullptr;
  return data ? data : "";
}

// Ignores case, so a rule may say "Enable" or "enable".
bool is(const std::string& data, const char* word) {
  return strcasecmp(data.c_str(), word) == 0;
}

}  // namespace

// The rule's data picks the action: "enable" switches on and every other text switches off. The
// page adds a "d" to the same word, giving "enabled" or "disabled". When changeAllowed is false
// the refusal has been sent, hence the plain return.
int enableMIQGen(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  _DataBufferWrite& out = *response->object;
  _CGIForm form;
  if (!changeAllowed(*request->object, out, form)) return 0;
  std::string data = ruleData(meta);
  EnableMIQ(is(data, "enable") ? 1 : 0);
  answer(out, "HTTP/1.0 200 Ok\r\n" + dateAndServer() + "Content-type: text/html\r\n\r\n",
         pageStart(data + "d") + "<h3>MIQ is now " + data + "d.</h3>\n" + homePageLink());
  return 0;
}

// Only "reload" and "signal" do anything; other data leaves the task manager alone and is reported
// on the page, still with status 200.
int taskManagerControl(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  _DataBufferWrite& out = *response->object;
  _CGIForm form;
  if (!changeAllowed(*request->object, out, form)) return 0;
  std::string data = ruleData(meta);
  const char* message = "<h3>TaskManagerControl: Unknown command, Ignored.\n";
  if (is(data, "reload") || is(data, "signal")) {
    if (is(data, "reload")) {
      TaskManagerReload();
    } else {
      TaskManagerSignal();
    }
    message = "<h3>TaskManagerControl: Valid command, Finished.\n";
  }
  answer(out,
         "HTTP/1.0 200 Ok\r\n" + dateAndServer() +
             "Content-type: text/html\r\nPragma: no-cache\r\n\r\n",
         pageStart(data) + message);
  return 0;
}

// Stores "1" for "enable" and "0" for anything else. A 204 answer has no body, and the browser
// keeps showing the page it is on.
int enableHTMLToolbarGen(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  _DataBufferWrite& out = *response->object;
  _CGIForm form;
  if (!changeAllowed(*request->object, out, form)) return 0;
  SetValue("MIQ", "PlaceToolbarOnPage", is(ruleData(meta), "enable") ? "1" : "0");
  answer(out, "HTTP/1.0 204 No Content\r\n\r\n", "");
  return 0;
}

// Adds the no-cache lines only to responses with code 200; others keep their head. The body is
// copied in either case.
int NoCacheEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  _DocumentInfo& facts = *in->object->docInfo(1);
  if (facts.responseCode() == 200) {
    std::string head = facts.header();
    size_t last = head.find_last_not_of("\r\n");
    if (last != std::string::npos) {
      // The lines go right behind the last character that is no line end, so the blank line
      // closing the head stays at the end. After "A: b\r\n\r\n" is edited, the new lines follow
      // "b" and the old "\r\n\r\n" comes after them. A head of line ends only is left alone.
      head.insert(last + 1, "\r\nPragma: no-cache\r\nCache-Control: no-cache");
      out->object->docInfo()->setHeader(head.c_str());
    }
  }
  out->object->writeRemaining(*in->object);
  return 0;
}
