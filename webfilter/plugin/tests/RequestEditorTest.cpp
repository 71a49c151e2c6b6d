// The request editor marks the browser identification and asks the origin for a plain body.
#include <string>

#include "JvPluginExports.h"
#include "PluginHarness.h"

namespace {

// The base constructor has written the database by the time the plug-in starts here.
class RequestEditor : public PluginHarness {
 protected:
  RequestEditor() { startPlugin(); }

  // Sends a request without a response head through the editor, checks that the body comes out
  // unchanged and returns the new request head.
  std::string edited(const std::string& head, const std::string& body = "") {
    Stream in(head, "", body);
    MegRun run = runMeg(jvpluginRequestEditor, in);
    EXPECT_EQ(run.output->rest(), body);
    return run.output->requestHead();
  }
};

// The text from the last ")" on gives way to "; Joyvale 1.0)", so "Gecko (like) Chrome/120" loses
// " Chrome/120". An agent with no parenthesis, or with its only one at the very start, stays as it
// is.
TEST_F(RequestEditor, UserAgentGainsTheProductBeforeItsLastParenthesis) {
  struct Case {
    std::string agent;
    std::string sent;
  };
  const std::string longName(300, 'x');
  const Case cases[] = {
      {"Mozilla/4.0 (compatible; MSIE 5.0)", "Mozilla/4.0 (compatible; MSIE 5.0; Joyvale 1.0)"},
      {"Mozilla/5.0 (X11) Gecko (like) Chrome/120", "Mozilla/5.0 (X11) Gecko (like; Joyvale 1.0)"},
      {"NoParenthesis/1.0", "NoParenthesis/1.0"},
      {")Odd", ")Odd"},
      {"Long (" + longName + ")", "Long (" + longName + "; Joyvale 1.0)"},
  };
  for (const Case& c : cases) {
    std::string head = edited("GET http://open.test/ HTTP/1.0\r\nUser-Agent: " + c.agent +
                              "\r\nAccept: */*\r\n\r\n");
    // The line breaks and the Accept line are part of the search, so text left over behind the
    // agent fails the case.
    EXPECT_NE(head.find("\r\nUser-Agent: " + c.sent + "\r\nAccept: */*\r\n"), std::string::npos)
        << head;
  }
}

TEST_F(RequestEditor, OriginIsAskedForAPlainBodyThatEndsWithTheConnection) {
  std::string head = edited(
      "POST http://open.test/f HTTP/1.1\r\nHost: open.test\r\nProxy-Connection: keep-alive\r\n"
      "Keep-Alive: 300\r\nConnection: keep-alive\r\nAccept-Encoding: gzip, br\r\n"
      "Content-Length: 3\r\n\r\n",
      "a=1");
  // Comparing the whole head also proves that the keep-alive lines are gone and where the new
  // lines stand; the length stays 3 for "a=1".
  EXPECT_EQ(head,
            "POST http://open.test/f HTTP/1.0\r\nHost: open.test\r\nContent-Length: 3\r\n"
            "Accept-Encoding: identity\r\nConnection: close\r\n\r\n");
}

}  // namespace
