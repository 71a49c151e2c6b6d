// The page for requests of a protocol the proxy does not serve.
#include <gtest/gtest.h>

#include "FTPGopherHarness.h"
#include "NetTestFolder.h"
#include "UnknownProtocolHandler.h"

namespace {

// The requested URL holds a tag on purpose: it has to come back as &lt;b&gt; in the page, while
// the markup of the protocol list has to stay as it is. The page is compared in fragments, so a
// change of its wording or line breaks shows up here.
TEST(UnknownProtocolHandlerTest, AnswersWithThePageOfTheSupportedProtocols) {
  NetTestFolder folder;
  EntryAnswer answer =
      RunProtocolEntry(DefaultUnknownProtocolHandler, ProxyRequest("news://host/<b>group"));
  EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n"));
  EXPECT_NE(
      answer.body.find("<b>Can't Access Document: </b>\n<ul>\nnews://host/&lt;b&gt;group</ul>"),
      std::string::npos)
      << answer.body;
  EXPECT_NE(answer.body.find("<B>Reason: </B><ul>\n The above request is not recognized by "
                             "MIQ<br>\n Presently only the following protocols are supported"
                             "<br>\n <ul>\n <li>HTTP\n <li>HTTPS\n"),
            std::string::npos)
      << "the proxy's own list is markup, not escaped text";
  EXPECT_NE(answer.body.find("<B>Possible Causes: </B><ul>\nThe proxy configuration on Corvex's "
                             "Navrix is often to blame when attempting one of the above "
                             "protocols.  Where typical browsers"),
            std::string::npos);
  EXPECT_TRUE(answer.body.ends_with("<B>Note the ending slash</B>\n</ul>\n </BODY>\n"));
  // What reached the browser is the head and the body and nothing more, with no second answer
  // after the page.
  EXPECT_EQ(answer.browser, answer.head + answer.body);
}

}  // namespace
