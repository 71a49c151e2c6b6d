#include "MIQAuthorization.h"

#include <mutex>
#include <string>

#include "FrameworkLog.h"
#include "HtmlEscape.h"
#include "MEGMetaFunctions.h"
#include "MIQConstants.h"
#include "MIQRecord.h"
#include "MIQUserData.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_HTTPDate.h"
#include "_ParseMime.h"

namespace {

using Guard = std::lock_guard<AMutex>;

constexpr const char* kNotLoggedIn =
    "<CENTER><p><br><br><FONT SIZE=+2>You are not logged into MIQ.</FONT></CENTER>\n";

void answer(_DataBufferWrite& response, const std::string& page, const std::string& status,
            const std::string& body) {
  LiteString date;
  _HTTPDate().getAsHTTPString(date);
  std::string head = status + "Date: " + date.getStr() +
                     "\r\nServer: MIQ Proxy Server 3.0\r\nContent-type: text/html\r\n"
                     "Pragma: no-cache\r\n\r\n";
  std::string text = "<head><TITLE>MIQ " + page +
                     "</TITLE></head><body background=\"http://_miq/backgrnd.jpg\">" + body;
  response.docInfo()->setResponseHeader(head.c_str());
  response.write(text.data(), static_cast<int>(text.size()));
  response.allDataWritten();
}

// The user whose logged-in entry the first of the credentials names, now logged out; empty
// when there is none.
std::string logOut(MIQUserData& data, const std::vector<std::string>& credentials) {
  for (const std::string& c : credentials) {
    Guard guard(data.lock());
    MIQLoginEntry* entry = data.find(c);
    if (entry && entry->loggedIn) {
      entry->loggedIn = 0;
      return entry->user;
    }
  }
  return {};
}

// The user the credentials name and whether it is logged in; with `login`, a known user who
// logged out is forgotten, and valid credentials not yet known log their user in.
bool whoIs(MIQUserData& data, const std::vector<std::string>& credentials, bool login,
           std::string& user) {
  for (const std::string& c : credentials) {
    {
      Guard guard(data.lock());
      if (MIQLoginEntry* entry = data.find(c)) {
        user = entry->user;
        if (entry->loggedIn) return true;
        // Logged out: the next attempt checks the password again.
        if (login) data.remove(c);
        return false;
      }
    }
    if (!login) continue;
    // The password is checked outside the lock: a hash takes its time.
    if (std::unique_ptr<MIQLoginEntry> entry = data.check(c)) {
      user = entry->user;
      Guard guard(data.lock());
      data.add(std::move(entry));
      return true;
    }
  }
  return false;
}

// The head as a request for the login page, the rest of its lines kept.
std::string loginRedirect(const std::string& head) {
  size_t lineEnd = head.find('\n');
  std::string rest = lineEnd == std::string::npos ? std::string() : head.substr(lineEnd + 1);
  return "GET http://_miq/login HTTP/1.0\r\n" + rest;
}

std::string withoutCredentials(const std::string& head) {
  _ParseMime mime(head.c_str());
  mime.putByKey("Proxy-Authorization", nullptr);
  return mime.getRawMime();
}

// What the editor does with the request head; the user it names, if any, goes to `user`.
std::string editedHead(MIQUserData& data, const std::vector<std::string>& credentials,
                       const std::string& head, std::string& user) {
  const bool forced = data.isForced();
  for (const std::string& c : credentials) {
    {
      Guard guard(data.lock());
      if (MIQLoginEntry* entry = data.find(c)) {
        if (entry->loggedIn) {
          user = entry->user;
          return withoutCredentials(head);
        }
        if (!forced) return withoutCredentials(head);
        data.remove(c);
        return loginRedirect(withoutCredentials(head));
      }
    }
    std::unique_ptr<MIQLoginEntry> entry = data.check(c);
    if (entry && forced) {
      // Logged in from now on; this request goes on without a user.
      Guard guard(data.lock());
      data.add(std::move(entry));
      return withoutCredentials(head);
    }
    // Optional mode: the login page logs the user in and says so.
    if (entry || forced) return loginRedirect(head);
  }
  // Forced: nothing the login knows came with the request.
  return forced ? loginRedirect(head) : head;
}

}  // namespace

int handleMIQAuthorization(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  MIQUserData* data = MIQUserData::current();
  if (!data) return REJECT_REQUEST;
  const std::string page = MEGMeta_ruleData(meta->exception, meta);
  std::vector<std::string> credentials = MIQUserData::credentialsOf(*request->object->docInfo(1));
  _DataBufferWrite& out = *response->object;
  const std::string ok = "HTTP/1.0 200 Ok\r\n";
  if (page != "login" && page != "logwho") {
    std::string user = logOut(*data, credentials);
    answer(out, page, ok,
           user.empty() ? "<CENTER><p><br><br><FONT SIZE=+2>You are not currently logged into "
                          "MIQ.</FONT></CENTER>\n"
                        : "<CENTER><p><br><br><FONT SIZE=+2>User <B>" + HtmlEscape(user) +
                              "</B> is logged out of MIQ.</FONT></CENTER>\n");
    return HANDLED_REQUEST;
  }
  std::string user;
  if (whoIs(*data, credentials, page == "login", user)) {
    answer(out, page, ok,
           "<CENTER><p><br><br><FONT SIZE=+2>You are logged into MIQ as user <B>" +
               HtmlEscape(user) + "</B>.</FONT></CENTER>\n");
  } else if (page == "login") {
    answer(out, page,
           "HTTP/1.0 407 Proxy Authentication Required\r\n"
           "Proxy-Authenticate: Basic realm=\"MIQ Login\"\r\n",
           kNotLoggedIn);
  } else {
    answer(out, page, ok, kNotLoggedIn);
  }
  return HANDLED_REQUEST;
}

int authorizationRequestEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  if (MIQUserData* data = MIQUserData::current()) {
    _DocumentInfo& facts = *in->object->docInfo(1);
    const std::string head = facts.request();
    std::string user;
    std::string edited = editedHead(*data, MIQUserData::credentialsOf(facts), head, user);
    _DocumentInfo& result = *out->object->docInfo();
    if (edited != head) result.setRequest(edited.c_str());
    if (!user.empty()) {
      result.setUserid(user.c_str());
      TraceWhenWanted(MIQRecord::TYPE_GENERAL, 0,
                      "authorizationRequestEditor() User name %s added to request.", user.c_str());
    }
  }
  out->object->writeRemaining(*in->object);
  return 0;
}
