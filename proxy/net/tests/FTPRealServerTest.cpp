// The FTP generator against a real FTP server (pyftpdlib) on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FTPGopherHarness.h"
#include "FTPTestServer.h"
#include "MIQFTPGenerator.h"
#include "MIQIPInformation.h"
#include "NetTestFolder.h"
#include "PeerServer.h"

namespace {

const char* const kReadme = "Read me first.\n";
// Holds the characters that HTML has to escape, both in text and inside a quoted attribute.
const char* const kMarkupName = "<b>&\"x.txt";

std::string allBytes(size_t n) {
  std::string bytes(n, '\0');
  // Since 7 and 256 share no factor, each run of 256 bytes holds every value once: 0, 7, 14 and so
  // on, with index 37 giving 259 % 256 = 3. Line feeds, carriage returns and NULs are thus among
  // them, and a transfer in text mode would show.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

// Each test gets a fresh tree below root/pub and a server of its own on it. The names are chosen
// for what they demand of the generator: a blank, an accent, markup, a missing extension, a
// symbolic link.
class FTPRealServerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path pub = folder_.path() / "root" / "pub";
    std::filesystem::create_directories(pub / "sub");
    NetTestFolder::write(pub / "file.txt", "first line\nsecond line\n");
    NetTestFolder::write(pub / "image.gif", allBytes(300000));
    NetTestFolder::write(pub / "README", kReadme);
    NetTestFolder::write(pub / "sub" / "inner.txt", "inner\n");
    NetTestFolder::write(pub / kMarkupName, "x\n");
    std::filesystem::create_directories(pub / "my dir");
    NetTestFolder::write(pub / "my dir" / "a b.txt", "inner blank\n");
    NetTestFolder::write(pub / "my file.txt", "blank\n");
    // The bytes C3 A9 are an accented e in UTF-8; the tests ask for them as %C3%A9.
    NetTestFolder::write(pub / "\xC3\xA9t\xC3\xA9.txt", "accent\n");
    // The target is relative to the link's own folder, so it means pub/file.txt.
    std::filesystem::create_symlink("file.txt", pub / "link");
    server_ = FTPTestServer::start(folder_.path() / "root", folder_.path());
    // A skip in SetUp keeps the test body from running, so fetch() can rely on server_.
    if (!server_)
      GTEST_SKIP() << "python3-pyftpdlib is not installed (apt-get install python3-pyftpdlib)";
  }

  EntryAnswer fetch(const std::string& path, const std::string& account = "") {
    std::string url =
        "ftp://" + account + FTPTestServer::kAddress + ":" + std::to_string(server_->port()) + path;
    return RunProtocolEntry(DefaultFTPProtocolHandler, ProxyRequest(url));
  }

  NetTestFolder folder_;
  // Declared after folder_, so it is destroyed first and the served tree is still there until
  // then.
  std::unique_ptr<FTPTestServer> server_;
};

TEST_F(FTPRealServerTest, TextComesInTextModeAndEverythingElseByteForByte) {
  struct Case {
    const char* path;
    const char* contentType;
    std::string body;
  };
  // Text mode gives CR LF line ends; image mode leaves every byte as it is.
  const Case cases[] = {
      {"/pub/file.txt", "text/plain", "first line\r\nsecond line\r\n"},
      {"/pub/README", "text/plain", "Read me first.\r\n"},
      {"/pub/image.gif", "image/gif", allBytes(300000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EntryAnswer answer = fetch(c.path);
    EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 200 OK\r\n"));
    EXPECT_NE(answer.head.find(std::string("\r\nContent-type: ") + c.contentType + "\r\n"),
              std::string::npos);
    EXPECT_FALSE(answer.aborted);
    // Compared as a plain condition, which keeps 300000 bytes out of a failure message.
    EXPECT_TRUE(answer.body == c.body);
    // The browser has to get exactly what the response buffer recorded, with nothing between head
    // and body.
    EXPECT_EQ(answer.browser, answer.head + c.body);
  }
}

TEST_F(FTPRealServerTest, AFolderBecomesAnEscapedIndexPage) {
  EntryAnswer answer = fetch("/pub/");
  EXPECT_NE(answer.head.find("Content-type: text/html"), std::string::npos);
  const std::string& page = answer.body;
  // The first PRE block is the place of the server's welcome and stays empty below the root.
  EXPECT_TRUE(
      page.starts_with("<TITLE>Index Of /pub/</TITLE><h1>Index Of /pub/</h1><PRE></PRE>"
                       "\n<PRE>\n    File Name           Last Modified       Size<hr>\n"
                       "    <A HREF=\"/\">Parent Directory</A><br>\n"))
      << page;
  // The name column is 20 characters wide, so "sub" is followed by 17 blanks.
  EXPECT_NE(page.find("[DIR]<A HREF =\"/pub/sub\">sub</A>                 "), std::string::npos);
  // The link points to a text file, yet it is marked as a link and keeps its own name.
  EXPECT_NE(page.find("[LNK]<A HREF =\"/pub/link\">link</A>"), std::string::npos);
  EXPECT_NE(page.find("[TXT]<A HREF =\"/pub/file.txt\">file.txt</A>"), std::string::npos);
  EXPECT_NE(page.find("[TXT]<A HREF =\"/pub/README\">README</A>"), std::string::npos);
  EXPECT_NE(page.find("[PIC]<A HREF =\"/pub/image.gif\">image.gif</A>"), std::string::npos);
  // The server's names are text on the page, never markup.
  EXPECT_NE(page.find("<A HREF =\"/pub/&lt;b&gt;&amp;&quot;x.txt\">&lt;b&gt;&amp;&quot;x.txt</A>"),
            std::string::npos);
  // The page's own "<br>" does not match this, so only an unescaped file name could.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</PRE>"));
}

TEST_F(FTPRealServerTest, OnlyTheRootShowsTheServersWelcome) {
  EntryAnswer root = fetch("/");
  // The welcome is the reply to USER.
  EXPECT_NE(root.body.find("<h1>Index Of /</h1><PRE>Username ok, send password.\r\n</PRE>"),
            std::string::npos)
      << root.body;
  EXPECT_NE(root.body.find("[DIR]<A HREF =\"/pub\">pub</A>"), std::string::npos);
  // There is nothing above the root, so the link that other folders begin with is absent.
  EXPECT_EQ(root.body.find("Parent Directory"), std::string::npos);
  EXPECT_EQ(fetch("/pub/").body.find("Username ok"), std::string::npos);
}

// Without the slash a browser would resolve a relative "inner.txt" to /pub/inner.txt. The links
// therefore carry the full path, with the slash after "sub" filled in.
TEST_F(FTPRealServerTest, AFolderNamedWithoutItsSlashIsListed) {
  EntryAnswer answer = fetch("/pub/sub");
  EXPECT_NE(answer.body.find("<A HREF=\"/pub/\">Parent Directory</A>"), std::string::npos);
  EXPECT_NE(answer.body.find("[TXT]<A HREF =\"/pub/sub/inner.txt\">inner.txt</A>"),
            std::string::npos)
      << answer.body;
}

TEST_F(FTPRealServerTest, WhatTheServerCannotGiveBecomesTheErrorPage) {
  struct Case {
    const char* path;
    const char* account;
    const char* reason;
  };
  // A missing file in an existing folder and a missing folder have different reasons. The login
  // cases ask for a file that exists, so only the account can be the cause; one has a wrong
  // password, the other none.
  const Case cases[] = {
      {"/pub/missing.txt", "", "File is not found on FTP server"},
      {"/nothing/file.txt", "", "Path Does not exist on this server"},
      {"/pub/file.txt", "kid:wrong@", "Authentication failed."},
      {"/pub/file.txt", "kid@", "Authentication failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + std::string(" as ") + c.account);
    EntryAnswer answer = fetch(c.path, c.account);
    EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n"));
    EXPECT_NE(answer.body.find(c.reason), std::string::npos) << answer.body;
    // An error page is a complete answer, not one that broke off.
    EXPECT_FALSE(answer.aborted);
  }
}

TEST_F(FTPRealServerTest, EscapedNamesReachTheServerDecoded) {
  struct Case {
    const char* path;
    const char* body;
  };
  // Each path holds escapes: a blank in a file name, two UTF-8 bytes for one letter, and blanks in
  // both the folder and the file. The bodies end in CR LF because .txt files travel in text mode.
  const Case cases[] = {
      {"/pub/my%20file.txt", "blank\r\n"},
      {"/pub/%C3%A9t%C3%A9.txt", "accent\r\n"},
      {"/pub/my%20dir/a%20b.txt", "inner blank\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EntryAnswer answer = fetch(c.path);
    EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 200 OK\r\n")) << answer.browser;
    EXPECT_EQ(answer.body, c.body);
  }
  // The page names the folder decoded; its links keep the URL's own form.
  EntryAnswer listing = fetch("/pub/my%20dir/");
  EXPECT_NE(listing.body.find("<h1>Index Of /pub/my dir/</h1>"), std::string::npos) << listing.body;
  // The link has to work as a URL when it is followed, so the blank stays %20 there while the
  // heading shows it as a blank.
  EXPECT_NE(listing.body.find("<A HREF =\"/pub/my%20dir/"), std::string::npos) << listing.body;
}

// A decoded CR LF or lone line feed would end the command early and turn the rest of the name into
// a second command. A name cut at the NUL would be the existing file.txt and bring a 200 answer,
// so the error page shows that the whole name was refused.
TEST_F(FTPRealServerTest, ADecodedLineEndOrNulIsNeverSent) {
  for (const char* path :
       {"/pub/x%0D%0ADELE%20file.txt", "/pub/x%0aNOOP", "/pub/file.txt%00.gif"}) {
    SCOPED_TRACE(path);
    EntryAnswer answer = fetch(path);
    EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n"));
    EXPECT_NE(answer.body.find("Invalid character in FTP command"), std::string::npos)
        << answer.body;
  }
}

TEST_F(FTPRealServerTest, AnAccountInTheUrlLogsIn) {
  // The same user name as in the refused logins, now with the password the server accepts.
  EntryAnswer answer = fetch("/pub/sub/inner.txt", "kid:secret@");
  EXPECT_TRUE(answer.head.starts_with("HTTP/1.0 200 OK\r\n"));
  EXPECT_EQ(answer.body, "inner\r\n");
}

TEST_F(FTPRealServerTest, ThroughSocksTheDataConnectionsReachTheFtpServerToo) {
  std::unique_ptr<PeerServer> dante = PeerServer::dante(folder_.path() / "dante");
  if (!dante) GTEST_SKIP() << "dante-server is not installed";
  MIQIPInformation::create();
  // Set after the FTP server has started and before the first fetch, so that the requests below go
  // through the SOCKS server.
  socketsInfo->setSocksServer("127.0.0.1", dante->port(), 1);
  EXPECT_EQ(fetch("/pub/sub/inner.txt").body, "inner\r\n") << dante->log();
  EXPECT_NE(fetch("/pub/").body.find("[DIR]<A HREF =\"/pub/sub\">sub</A>"), std::string::npos);
  // The fetches above would also succeed over direct connections; the FTP server's port in the log
  // shows that the SOCKS server was used. The log is written by another process, hence the wait.
  EXPECT_NE(
      dante->waitForLog(std::to_string(server_->port())).find(std::to_string(server_->port())),
      std::string::npos);
}

}  // namespace
