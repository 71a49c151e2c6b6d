// The Gopher generator against scripted Gopher servers.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <optional>
#include <string>

#include "FTPGopherHarness.h"
#include "FakeServer.h"
#include "MIQGopherGenerator.h"
#include "NetTestFolder.h"

namespace {

// The fixed start of a menu page, to which the tests add the expected entries and the closing tag.
const char* const kMenuStart = "<TITLE>Gopher Response</TITLE>\nGOPHER Index<hr>\n<PRE>";

// Each fetch starts a server of its own on a new port and runs the Gopher handler against it.
// selector_ is not cleared between fetches, so a check that nothing was asked has to come before
// any fetch that sends a selector. A fetch that does not connect lasts until the server's wait of
// ten seconds is over.
class GopherGeneratorTest : public testing::Test {
 protected:
  // Requests the URL path from a server that answers the selector line with the reply (sent in
  // pieces that each reach the generator in a read of their own) and closes. selector_ then
  // holds the line the server received, without a value when none came.
  EntryAnswer fetch(const std::string& path, const std::vector<std::string>& reply = {}) {
    // The script writes selector_ on the server's thread. The server's destructor joins that
    // thread before fetch returns, so the tests can read the value without a lock.
    FakeServer server([&](int fd) {
      std::string line;
      char c;
      while (!line.ends_with("\r\n") && recv(fd, &c, 1, 0) == 1) line += c;
      // A connection that closes before a full line leaves selector_ as it was.
      if (!line.ends_with("\r\n")) return;
      selector_ = line;
      for (size_t i = 0; i < reply.size(); ++i) {
        if (i > 0) FakeServer::pause();
        FakeServer::send(fd, reply[i]);
      }
    });
    std::string url = "gopher://127.0.0.1:" + std::to_string(server.port()) + path;
    return RunProtocolEntry(DefaultGopherProtocolHandler, ProxyRequest(url));
  }

  static bool isErrorPage(const EntryAnswer& answer, const std::string& reason) {
    return answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n") &&
           answer.body.find(reason) != std::string::npos;
  }

  NetTestFolder folder_;
  std::optional<std::string> selector_;
};

TEST_F(GopherGeneratorTest, TheRootAsksForTheEmptySelectorAndShowsTheMenu) {
  // Port 70 is Gopher's default and is left out of the link, and the "." line ends the menu
  // without being shown.
  EntryAnswer answer = fetch("/", {"1Docs\t/docs\thost.example\t70\r\n.\r\n"});
  EXPECT_EQ(selector_, "\r\n");
  EXPECT_NE(answer.head.find("Content-type: text/html"), std::string::npos);
  EXPECT_EQ(answer.body,
            std::string(kMenuStart) +
                "[DIR]<A HREF=\"gopher://host.example/1/docs\">Docs</A><br>\n</PRE>\n");
  EXPECT_EQ(answer.browser, answer.head + answer.body);
}

TEST_F(GopherGeneratorTest, ATextItemEndsAtItsDotLine) {
  // The type digit is cut from the path, and the rest is the selector. A doubled dot at the start
  // of a line loses one dot, a lone dot ends the item, and "after" is dropped. As the page is
  // plain text, its markup passes unescaped.
  EntryAnswer answer =
      fetch("/0/docs/readme", {"line one\r\n..hidden\r\n", "<b>not markup</b>\r\n.\r\nafter\r\n"});
  EXPECT_EQ(selector_, "/docs/readme\r\n");
  EXPECT_NE(answer.head.find("Content-type: text/plain"), std::string::npos);
  EXPECT_EQ(answer.body, "line one\r\n.hidden\r\n<b>not markup</b>\r\n");
  EXPECT_FALSE(answer.aborted);
}

TEST_F(GopherGeneratorTest, ASearchWithoutWordsShowsTheFormAndWithWordsTheResults) {
  // The form is produced without asking the server, so this fetch has to come first, while
  // selector_ is still empty.
  EntryAnswer form = fetch("/7/search");
  EXPECT_FALSE(selector_.has_value());
  EXPECT_EQ(form.body, "<H1>Searchable Gopher Index</H1><ISINDEX>\n");

  EntryAnswer results = fetch("/7/search?kids", {"0Kids\t/kids.txt\thost\t70\r\n"});
  // The words after the question mark follow the selector behind a tab.
  EXPECT_EQ(selector_, "/search\tkids\r\n");
  EXPECT_NE(results.body.find("[TXT]<A HREF=\"gopher://host/0/kids.txt\">Kids</A>"),
            std::string::npos);
}

TEST_F(GopherGeneratorTest, MenuLinesBecomeEscapedLinks) {
  struct Case {
    const char* line;
    const char* entry;
  };
  // A line holds a type character and name, then selector, host and port, split by tabs. "0070"
  // counts as port 70 and is left out, and a further "+" field is ignored. The selector is
  // percent-escaped, while name and host are escaped as HTML. The selector "a b:c" has no slash,
  // so its link runs on directly after the type: "/0a%20b%3ac". An error line (type 3) is shown as
  // text, without a link.
  const Case cases[] = {
      {"1Docs\t/docs\thost\t7070", "[DIR]<A HREF=\"gopher://host:7070/1/docs\">Docs</A><br>\n"},
      {"0Odd\ta b:c\thost\t70", "[TXT]<A HREF=\"gopher://host/0a%20b%3ac\">Odd</A><br>\n"},
      {"gPicture\t/p.gif\thost\t0070\t+",
       "[GIF]<A HREF=\"gopher://host/g/p.gif\">Picture</A><br>\n"},
      {"0a<b\t/x\thost\t70", "[TXT]<A HREF=\"gopher://host/0/x\">a&lt;b</A><br>\n"},
      {"1\"><script>x</script>\t/\"s\tev\"il>\t70",
       "[DIR]<A HREF=\"gopher://ev&quot;il&gt;/1/%22s\">&quot;&gt;&lt;script&gt;x&lt;/script&gt;"
       "</A><br>\n"},
      {"iInfo\t\t\t", "[UNK]<A HREF=\"gopher://:/i\">Info</A><br>\n"},
      {"3Not <found>\t\terror.host\t1", "Not &lt;found&gt;\t\terror.host\t1<br>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Nothing after an error line or the "." line belongs to the menu.
    EntryAnswer answer = fetch("/1/menu", {std::string(c.line) + "\r\n.\r\n1After\t/a\th\t70\r\n"});
    EXPECT_EQ(answer.body, kMenuStart + std::string(c.entry) + "</PRE>\n");
  }
}

TEST_F(GopherGeneratorTest, AMalformedMenuLineGivesTheErrorPage) {
  // The rows lack all tabs, lack host and port, have text after the port's digits, and have a
  // negative port.
  for (const char* line :
       {"1NoTabs", "1Docs\t/docs", "1Docs\t/docs\thost\t70\"><b>", "1Docs\t/docs\thost\t-1"}) {
    SCOPED_TRACE(line);
    // A good line comes first and the answer must still be the error page, so no part of the menu
    // may be sent before the whole of it is parsed.
    EntryAnswer answer = fetch("/1/menu", {"0Fine\t/f\thost\t70\r\n", std::string(line) + "\r\n"});
    EXPECT_TRUE(isErrorPage(answer, "Unrecognized Gopher Format")) << answer.body;
    EXPECT_FALSE(answer.aborted);
  }
}

TEST_F(GopherGeneratorTest, SelectorsThatDecodeToLineEndsOrNulAreNeverSent) {
  // Decoded, "%0d%0a" would end the selector line early and make STAT a second line, so the
  // request must be refused before anything is sent.
  for (const char* path : {"/0/a%0d%0aSTAT", "/0/a%0aquit", "/1/a%0d", "/0/a%00b"}) {
    SCOPED_TRACE(path);
    EntryAnswer answer = fetch(path, {"should not be asked\r\n"});
    EXPECT_FALSE(selector_.has_value());
    EXPECT_TRUE(isErrorPage(answer, "Invalid Gopher selector")) << answer.body;
  }
}

TEST_F(GopherGeneratorTest, TypesThatAreNotServedGiveTheErrorPage) {
  // The first character of the path is the item type; a type that is not served must be refused
  // before the server is asked.
  for (const char* path : {"/8/telnet", "/2/phone", "/T/tn3270", "/i/info"}) {
    SCOPED_TRACE(path);
    EntryAnswer answer = fetch(path, {"should not be asked\r\n"});
    EXPECT_FALSE(selector_.has_value());
    EXPECT_TRUE(isErrorPage(answer, "Unknown Gopher Command")) << answer.body;
  }
}

TEST_F(GopherGeneratorTest, BinaryItemsAreRelayedByteForByte) {
  std::string bytes;
  // As 13 and 256 share no factor, each run of 256 bytes holds every byte value once, NUL, CR and
  // LF included, so a change made to any of them would show.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 13 % 256);
  struct Case {
    const char* path;
    const char* contentType;
  };
  for (const Case& c :
       {Case{"/g/pic.gif", "image/gif"}, Case{"/9/file.bin", "application/octet-stream"},
        Case{"/I/photo", "application/octet-stream"}}) {
    SCOPED_TRACE(c.path);
    EntryAnswer answer = fetch(c.path, {bytes.substr(0, 1000), bytes.substr(1000)});
    // substr(2) removes the slash and the type: "/g/pic.gif" asks for "/pic.gif".
    EXPECT_EQ(selector_, std::string(c.path).substr(2) + "\r\n");
    EXPECT_NE(answer.head.find(std::string("Content-type: ") + c.contentType + "\r\n"),
              std::string::npos);
    // A plain comparison keeps 5000 binary bytes out of the failure message.
    EXPECT_TRUE(answer.body == bytes);
  }
}

TEST_F(GopherGeneratorTest, ALineThatComesInPiecesIsReadWhole) {
  // Parsed alone, "1Do" has no tab and would be malformed, so the generator has to wait for the
  // line end.
  EntryAnswer answer = fetch("/1/menu", {"1Do", "cs\t/docs\thost\t70\r\n"});
  EXPECT_NE(answer.body.find("[DIR]<A HREF=\"gopher://host/1/docs\">Docs</A>"), std::string::npos)
      << answer.body;
}

TEST(GopherSelectorTest, EscapesDecodeAndEncode) {
  struct Case {
    const char* escaped;
    // A string, not a pointer, because one row decodes to a NUL that would end a C string.
    std::string decoded;
  };
  // A percent sign without two hex digits becomes a space and takes the two characters after it
  // along, or as many as are left: "%zz!" gives " !" and "end%4" gives "end ". Hex digits count in
  // either case.
  const Case cases[] = {
      {"a%20b%3Ac", "a b:c"}, {"%7e%7E", "~~"},
      {"%zz!", " !"},         {"end%4", "end "},
      {"end%", "end "},       {"%00", std::string(1, '\0')},
      {"100%", "100 "},       {"plain/sel?q=1", "plain/sel?q=1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MIQGopherGenerator::unescapeSelector(c.escaped), c.decoded) << c.escaped;

  // The length of 22 is spelled out to match the literal. Where char is signed, \x80 and \xff are
  // negative, so they have to be converted to unsigned to give the two digits 80 and ff.
  EXPECT_EQ(
      MIQGopherGenerator::escapeSelector(std::string("a b\t\"#%:<>[\\]^`{|}~\x7f\x80\xff", 22)),
      "a%20b%09%22%23%25%3a%3c%3e%5b%5c%5d%5e%60%7b%7c%7d%7e%7f%80%ff");
  // These characters pass unchanged, among them the slash and question mark that selectors use.
  EXPECT_EQ(MIQGopherGenerator::escapeSelector("!$&'()*+,-./09;=?@AZ_az"),
            "!$&'()*+,-./09;=?@AZ_az");
}

}  // namespace
