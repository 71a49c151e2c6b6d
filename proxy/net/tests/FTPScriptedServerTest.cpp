// The FTP generator against scripted servers, for the answers a real server does not give:
// hostile or malformed PASV replies, busy files, transfers that fail, replies in pieces.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "FTPGopherHarness.h"
#include "FTPScriptedSession.h"
#include "FakeServer.h"
#include "IniDatabaseFunctions.h"
#include "MIQFTPGenerator.h"
#include "NetTestFolder.h"
#include "ProtocolException.h"

namespace {

using Handler = FTPScriptedSession::Handler;

// A listener on another loopback address that closes every connection it gets and tells
// whether any came.
class Bystander {
 public:
  Bystander(const char* address, unsigned short port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    inet_pton(AF_INET, address, &where.sin_addr);
    // Stored before the thread starts, because the thread's loop reads it. When the address or
    // port cannot be had, the loop ends at once and bound() tells the test.
    bound_ =
        bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 && listen(fd_, 2) == 0;
    thread_ = std::thread([this] {
      // The loop's last clause closes each connection after it was noted; a failing accept ends
      // the loop, as happens after the shutdown in the destructor.
      for (int fd; bound_ && (fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(fd)) {
        visited_ = true;
      }
    });
  }
  ~Bystander() {
    // Wakes the accept.
    shutdown(fd_, SHUT_RDWR);
    // The descriptor is closed only after the thread has ended; its number could otherwise be
    // given to another file while the accept still uses it.
    thread_.join();
    close(fd_);
  }

  bool bound() const { return bound_; }
  bool visited() const { return visited_; }

 private:
  int fd_;
  bool bound_;
  // Set by the accepting thread and read by the test's thread.
  std::atomic<bool> visited_{false};
  std::thread thread_;
};

class FTPScriptedServerTest : public testing::Test {
 protected:
  // Runs the request for the path against a scripted server; commands() then holds what the
  // server received.
  EntryAnswer fetch(const std::string& path, const Handler& handler,
                    const std::vector<std::string>& greeting = {"220 ready\r\n"}) {
    FakeServer server([&](int fd) {
      FTPScriptedSession session(fd);
      session.run(handler, greeting);
      // Replaces the earlier list, so after several fetches count() speaks of the last one only.
      commands_ = session.commands();
    });
    std::string url = "ftp://127.0.0.1:" + std::to_string(server.port()) + path;
    return RunProtocolEntry(DefaultFTPProtocolHandler, ProxyRequest(url));
  }

  // Counts by prefix: "RETR" takes in any file name, while "PASS" does not match "PASV".
  int count(std::string_view start) const {
    int n = 0;
    for (const std::string& command : commands_) n += command.starts_with(start) ? 1 : 0;
    return n;
  }

  // The reason is looked for in the page's HTML, so a reason with markup characters has to be
  // given in its escaped form.
  static bool isErrorPage(const EntryAnswer& answer, const std::string& reason) {
    return answer.head.starts_with("HTTP/1.0 400 MIQ Server Error\r\n") &&
           answer.body.find(reason) != std::string::npos;
  }

  NetTestFolder folder_;
  std::vector<std::string> commands_;
};

// A file: its CWD fails, RETR sends it.
Handler fileServer(const std::string& name, const std::string& content) {
  // Returning true means the command was answered here; false leaves it to the session's own
  // answers, which is how login and PASV get theirs. The captures are copies because the handler
  // outlives the arguments, which are often temporaries.
  return [=](FTPScriptedSession& session, const std::string& command) {
    if (command == "CWD " + name) {
      // The generator tries a path without a final slash as a folder first; this refusal sends it
      // on to RETR.
      session.reply("550 Not a folder.");
    } else if (command == "RETR " + name) {
      session.reply("150 Here it comes.");
      session.sendData(content);
      session.reply("226 Transfer complete.");
    } else {
      return false;
    }
    return true;
  };
}

TEST_F(FTPScriptedServerTest, DataGoesToTheControlServerWhateverAddressPasvNames) {
  std::unique_ptr<Bystander> elsewhere;
  Handler serveFile = fileServer("f.bin", "the file");
  EntryAnswer answer =
      fetch("/f.bin", [&](FTPScriptedSession& session, const std::string& command) {
        if (command != "PASV") return serveFile(session, command);
        // The data listener is real, but the reply names another loopback address. The bystander
        // takes the same port number there, so a generator that followed the reply would reach it.
        session.enterPassive("127,0,0,2");
        elsewhere = std::make_unique<Bystander>("127.0.0.2", session.passivePort());
        return true;
      });
  EXPECT_EQ(answer.body, "the file");
  // Without a listening bystander, the lack of a visit below would prove nothing.
  ASSERT_TRUE(elsewhere && elsewhere->bound());
  EXPECT_FALSE(elsewhere->visited());
}

// The path is tried as a folder, then as a file, then as a folder again: CWD fails, RETR is
// refused, the second CWD succeeds and LIST follows. The first data connection is used up by the
// refused RETR, so LIST needs a PASV of its own.
TEST_F(FTPScriptedServerTest, AFileRefusedByRetrIsListedAsAFolderOverANewDataConnection) {
  int folderTries = 0;
  std::vector<unsigned short> ports;
  EntryAnswer answer = fetch("/box", [&](FTPScriptedSession& session, const std::string& command) {
    if (command == "CWD box") {
      // Not a folder at first; by the time RETR was refused it is one.
      session.reply(++folderTries == 1 ? "550 No such folder." : "250 Folder changed.");
    } else if (command == "PASV") {
      session.enterPassive();
      ports.push_back(session.passivePort());
    } else if (command == "RETR box") {
      // Takes the data connection and drops it without a byte, before the refusal goes out on the
      // control connection.
      close(session.acceptData());
      session.reply("550 Not a plain file.");
    } else if (command == "LIST") {
      session.reply("150 Listing.");
      session.sendData("-rw-r--r-- 1 u g 42 Jan 1 1998 toy.txt\r\n");
      session.reply("226 Done.");
    } else {
      return false;
    }
    return true;
  });
  EXPECT_EQ(count("PASV"), 2);
  ASSERT_EQ(ports.size(), 2u);
  // Different ports show that the listing came over the second data connection and not over a
  // leftover of the first.
  EXPECT_NE(ports[0], ports[1]);
  EXPECT_NE(answer.body.find("[TXT]<A HREF =\"/box/toy.txt\">toy.txt</A>"), std::string::npos)
      << answer.body;
}

TEST_F(FTPScriptedServerTest, ABusyFileIsAskedForAgain) {
  int asked = 0;
  Handler serveFile = fileServer("busy.txt", "at last");
  EntryAnswer answer =
      fetch("/busy.txt", [&](FTPScriptedSession& session, const std::string& command) {
        // The counter moves only for RETR, as the left side is tested first. It refuses tries 1, 2
        // and 3; the fourth goes to the file server's handler, which makes four RETR commands in
        // all.
        if (command == "RETR busy.txt" && ++asked <= 3) {
          session.reply("450 File busy.");
          return true;
        }
        return serveFile(session, command);
      });
  EXPECT_EQ(count("RETR busy.txt"), 4);
  EXPECT_EQ(answer.body, "at last");
}

// The failure comes after part of the file was sent, when a 200 head may already be with the
// browser. The answer can then only be broken off: the abort flag tells it, and no error page may
// be mixed into the file's bytes.
TEST_F(FTPScriptedServerTest, ATransferThatFailsCutsTheAnswerOff) {
  struct Case {
    const char* name;
    // The reply after the data, or none: the server closes.
    const char* reply;
  };
  const Case cases[] = {
      {"aborted by the server", "426 Connection closed; transfer aborted."},
      {"control connection lost", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryAnswer answer =
        fetch("/big.bin", [&](FTPScriptedSession& session, const std::string& command) {
          if (command == "CWD big.bin") {
            session.reply("550 Not a folder.");
          } else if (command == "RETR big.bin") {
            session.reply("150 Here it comes.");
            session.sendData("the first half");
            if (c.reply) {
              session.reply(c.reply);
            } else {
              // Closes the control connection, so the generator waits for a final reply that never
              // comes.
              session.hangUp();
            }
          } else {
            return false;
          }
          return true;
        });
    EXPECT_TRUE(answer.aborted);
    EXPECT_EQ(answer.body.find("MIQ Server Error"), std::string::npos);
  }
}

TEST_F(FTPScriptedServerTest, RepliesThatComeInPiecesAndOverSeveralLinesAreReadWhole) {
  EntryAnswer answer = fetch("/",
                             [](FTPScriptedSession& session, const std::string& command) {
                               if (command.starts_with("USER")) {
                                 // The pieces break inside a word and inside a line. "331-" opens
                                 // a reply of several lines, which only a line starting with "331
                                 // " ends; the middle line has no code and is kept with its
                                 // indent.
                                 session.sendInPieces({"331-Wel", "come <friends>\r\n  to the ",
                                                       "box\r\n331 Password.\r\n"});
                               } else if (command == "LIST") {
                                 session.reply("150 Listing.");
                                 session.sendData("drwxr-xr-x 2 u g 512 Jan 1 1998 src\r\n");
                                 session.reply("226 Done.");
                               } else {
                                 return false;
                               }
                               return true;
                             },
                             {"220-Hello,\r\n", "220-still ", "greeting\r\n220 ready\r\n"});
  // The codes are gone, the line ends stay and the markup is escaped. The block starts with the
  // reply to USER, so the greeting's text is not part of it.
  EXPECT_NE(answer.body.find("<PRE>Welcome &lt;friends&gt;\r\n  to the box\r\nPassword.\r\n</PRE>"),
            std::string::npos)
      << answer.body;
  EXPECT_NE(answer.body.find("[DIR]<A HREF =\"/src\">src</A>"), std::string::npos);
}

TEST_F(FTPScriptedServerTest, APassiveReplyThatCannotBeReadGivesTheErrorPage) {
  struct Case {
    const char* reply;
    const char* reason;
  };
  // A readable reply such as (127,0,0,1,4,5) means port 4 * 256 + 5 = 1029. The first five replies
  // each break one rule: no parentheses, five numbers, seven numbers, a number above 255, a
  // letter. The last is a plain refusal and has its own reason.
  const Case cases[] = {
      {"227 Entering Passive Mode 127,0,0,1,4,5", "Unable to interpret Server response"},
      {"227 Entering Passive Mode (127,0,0,1,4)", "Unable to interpret Server response"},
      {"227 Entering Passive Mode (127,0,0,1,4,5,6)", "Unable to interpret Server response"},
      {"227 Entering Passive Mode (127,0,0,1,999,5)", "Unable to interpret Server response"},
      {"227 Entering Passive Mode (127,0,0,1,a,5)", "Unable to interpret Server response"},
      {"500 PASV not understood.", "Server Does Not Support Passive mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Handler serveFile = fileServer("f.txt", "text");
    EntryAnswer answer =
        fetch("/f.txt", [&](FTPScriptedSession& session, const std::string& command) {
          if (command != "PASV") return serveFile(session, command);
          session.reply(c.reply);
          return true;
        });
    EXPECT_TRUE(isErrorPage(answer, c.reason)) << answer.body;
    // With no data connection to send the file over, the file must not be asked for.
    EXPECT_EQ(count("RETR"), 0);
  }
}

TEST_F(FTPScriptedServerTest, AServerThatRefusesIsQuotedEscapedAfterTheProxysOwnLead) {
  // The greeting itself is the refusal, so the handler has nothing to answer. The page drops the
  // code 421 and puts the server's words behind the proxy's, so that they cannot pass for the
  // proxy's own or act as markup.
  EntryAnswer answer =
      fetch("/f.txt", [](FTPScriptedSession&, const std::string&) { return false; },
            {"421 <script>x()</script> busy\r\n"});
  EXPECT_TRUE(isErrorPage(answer,
                          "Remote FTP Server denies connection:<p>"
                          "&lt;script&gt;x()&lt;/script&gt; busy"))
      << answer.body;
}

TEST_F(FTPScriptedServerTest, ALineEndInACommandArgumentIsNeverSent) {
  // Sent as it stands, this password would reach the server as two commands, PASS and DELE.
  SetValue("FTP", "AnonymousPassword", "me@home\r\nDELE precious.txt");
  EntryAnswer answer = fetch("/f.txt", fileServer("f.txt", "text"));
  EXPECT_TRUE(isErrorPage(answer, "Invalid character in FTP command")) << answer.body;
  // The whole command is held back, not just the part after the line end.
  EXPECT_EQ(count("PASS"), 0);
  EXPECT_EQ(count("DELE"), 0);
}

TEST(FTPCommandLineTest, ArgumentsWithLineEndsOrNulAreRefused) {
  EXPECT_EQ(MIQFTPGenerator::commandLine("CWD", "my folder"), "CWD my folder\r\n");
  // The length 3 is needed for the NUL case, because a view made from the bare literal would end
  // at the NUL and hold only "a".
  for (std::string_view argument : {std::string_view("a\rb"), std::string_view("a\nb"),
                                    std::string_view("a\0b", 3), std::string_view("\r\n")}) {
    EXPECT_THROW(MIQFTPGenerator::commandLine("RETR", argument), ProtocolException);
  }
}

TEST_F(FTPScriptedServerTest, ListingLinesBecomeEntriesWithTheirDatesAndSizes) {
  // The lines cover a total, plain entries, a link, a name over 20 characters, markup in a name,
  // the two dot folders, a DOS style line, lines with too few fields, and a last line without its
  // line end. The total, the dot folders and the unended line give no entry.
  const std::string listing =
      "total 12\r\n"
      "drwxr-xr-x 2 u g 512 Jan 1 1998 src\r\n"
      "lrwxrwxrwx 1 u g 7 Jan 1 1998 a -> b\r\n"
      "-rw-r--r-- 1 u g 1234 Feb 2 12:30 a-rather-long-file-name.tar\r\n"
      "-rw-r--r-- 1 u g 5 Mar 3 2001 <i>.txt\r\n"
      "drwxr-xr-x 2 u g 512 Jan 1 1998 .\r\n"
      "drwxr-xr-x 2 u g 512 Jan 1 1998 ..\r\n"
      "01-01-98  12:00AM  <DIR>  winfolder\r\n"
      "-rw-r--r-- x y z\r\n"
      "lrwxrwxrwx x -> y\r\n"
      "-rw-r--r-- 1 u g 9 Jan 1 1998 unfinished";
  EntryAnswer answer = fetch("/", [&](FTPScriptedSession& session, const std::string& command) {
    if (command != "LIST") return false;
    session.reply("150 Listing.");
    session.sendData(listing);
    session.reply("226 Done.");
    return true;
  });
  // Fills a column to 20 characters. pad("").substr(n) is the 20 - n blanks that follow a name of
  // n characters.
  auto pad = [](std::string text) {
    text.resize(20, ' ');
    return text;
  };
  // The long name is cut to 20 characters in the text but whole in its link. Widths count the name
  // before escaping: "<i>.txt" is 7 characters and gets 13 blanks, though its escaped form has 13
  // characters. A link's name ends at the arrow. In lines with too few fields, what stands before
  // the name lands in the date column and the size stays empty.
  const std::string entries =
      "\n<PRE>\n    File Name           Last Modified       Size<hr>\n"
      "[DIR]<A HREF =\"/src\">src</A>" +
      pad("").substr(3) + pad("Jan 1 1998") + "512<br>\n" + "[LNK]<A HREF =\"/a\">a</A>" +
      pad("").substr(1) + pad("Jan 1 1998") + "7<br>\n" +
      "[BIN]<A HREF =\"/a-rather-long-file-name.tar\">a-rather-long-file-n</A>" +
      pad("Feb 2 12:30") + "1234<br>\n" + "[TXT]<A HREF =\"/&lt;i&gt;.txt\">&lt;i&gt;.txt</A>" +
      pad("").substr(7) + pad("Mar 3 2001") + "5<br>\n" +
      "[TXT]<A HREF =\"/winfolder\">winfolder</A>" + pad("").substr(9) + pad("-") + "-<br>\n" +
      "[TXT]<A HREF =\"/z\">z</A>" + pad("").substr(1) + pad("-rw-r--r-- x y") + "<br>\n" +
      "[LNK]<A HREF =\"/x\">x</A>" + pad("").substr(1) + pad("  lrwxrwxrwx") + "<br>\n" + "</PRE>";
  ASSERT_NE(answer.body.find("</h1><PRE>"), std::string::npos);
  // The first closing tag belongs to the welcome block, which the check above makes sure of; 6 is
  // the length of "</PRE>". Everything after it has to match exactly.
  EXPECT_EQ(answer.body.substr(answer.body.find("</PRE>") + 6), entries);
}

TEST_F(FTPScriptedServerTest, AListingTooLargeToHoldGivesTheErrorPage) {
  // Each line has 31 + 200 + 2 = 233 bytes, so the loop stops after 18002 lines at 4194466 bytes,
  // just above 4 MiB (4194304).
  std::string line = "-rw-r--r-- 1 u g 42 Jan 1 1998 " + std::string(200, 'x') + "\r\n";
  std::string listing;
  while (listing.size() <= 4 * 1024 * 1024) listing += line;
  EntryAnswer answer = fetch("/", [&](FTPScriptedSession& session, const std::string& command) {
    if (command != "LIST") return false;
    session.reply("150 Listing.");
    session.sendData(listing);
    session.reply("226 Done.");
    return true;
  });
  // The status line is already that of the error, so no part of the index page went out before the
  // limit was noticed.
  EXPECT_TRUE(isErrorPage(answer, "Directory listing too large")) << answer.head;
}

TEST_F(FTPScriptedServerTest, AListingTransferThatFailsGivesTheServersReason) {
  EntryAnswer answer = fetch("/", [](FTPScriptedSession& session, const std::string& command) {
    if (command != "LIST") return false;
    session.reply("150 Listing.");
    session.sendData("-rw-r--r-- 1 u g 42 Jan 1 1998 half");
    session.reply("426 Listing <broken>.");
    return true;
  });
  // Unlike a file that breaks off, a failed listing still ends in a proper error page, with the
  // server's reason escaped and without its code.
  EXPECT_TRUE(isErrorPage(answer, "Listing &lt;broken&gt;.")) << answer.body;
}

}  // namespace
