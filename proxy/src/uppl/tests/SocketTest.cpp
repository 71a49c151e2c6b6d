/*
 * Exercises stream sockets and their addresses over real loopback connections. The fixture keeps a
 * listener on a port chosen by the system, and connect() returns both ends of a new connection, so
 * one test can play client and server. Misuse and most failed system calls raise SocketError,
 * whose text errorText() returns for comparison, while a failed connect() or write() on an open
 * socket returns -1 and leaves its code in errno_code(). Tests that disturb a blocked read first
 * wait until the reading thread is asleep in the kernel.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AThreadId.h"
#include "Inet_stream_socket.h"
#include "SocketError.h"
#include "ThreadTestSupport.h"

namespace {

in_addr loopback() {
  return in_addr{htonl(INADDR_LOOPBACK)};
}

// A listener on a free loopback port and one connection to it.
class LoopbackTest : public testing::Test {
 protected:
  LoopbackTest() {
    // Port 0 lets the system pick a free port, which getsockname() then reads back.
    listener_.bind(Sockaddr_in(loopback(), 0));
    listener_.listen(4);
    Sockaddr_in bound;
    listener_.getsockname(bound);
    port_ = bound.port();
  }

  // Connects a client and accepts it: {client, server side}.
  std::pair<std::unique_ptr<Inet_stream_socket>, std::unique_ptr<Inet_stream_socket>> connect() {
    // The kernel completes the connection in the listener's queue, so connecting before accept()
    // does not block this single thread.
    auto client = std::make_unique<Inet_stream_socket>("127.0.0.1", port_, 0);
    std::unique_ptr<Inet_stream_socket> served(listener_.accept());
    return {std::move(client), std::move(served)};
  }

  static std::string errorText(const std::function<void()>& call) {
    try {
      call();
    } catch (const SocketError& error) {
      EXPECT_STREQ(error.name(), "SocketError");
      EXPECT_EQ(error.getLocation().getFileName(), "sockets");
      return std::string(error.getErrorText());
    }
    // A text that no expectation matches, so a call that raises nothing fails the comparison.
    return "(nothing raised)";
  }

  Inet_stream_socket listener_;
  unsigned short port_ = 0;
};

TEST_F(LoopbackTest, ConnectsAcceptsAndCarriesBytesBothWays) {
  ASSERT_NE(port_, 0);
  Inet_stream_socket client;
  ASSERT_EQ(client.connect("127.0.0.1", port_), 0);
  Sockaddr_in peer;
  std::unique_ptr<Inet_stream_socket> served(listener_.accept(peer));
  ASSERT_NE(served, nullptr);
  EXPECT_EQ(peer.address().s_addr, loopback().s_addr);
  Sockaddr_in clientName;
  client.getsockname(clientName);
  // The peer address filled in by accept() must be the client's own name for its end.
  EXPECT_EQ(peer.port(), clientName.port());
  Sockaddr_in servedPeer;
  served->getpeername(servedPeer);
  EXPECT_EQ(servedPeer.port(), clientName.port());

  EXPECT_EQ(client.write("ping", 4), 4);
  char text[8] = {};
  EXPECT_EQ(served->read(text, sizeof text), 4);
  EXPECT_STREQ(text, "ping");
  EXPECT_EQ(served->write("pong!", 5), 5);
  EXPECT_EQ(client.read(text, sizeof text), 5);
  EXPECT_EQ(std::string(text, 5), "pong!");
  // Accepted descriptors do not leak into started programs.
  EXPECT_TRUE(fcntl(served->descriptor(), F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(fcntl(client.descriptor(), F_GETFD) & FD_CLOEXEC);

  client.close();
  // Zero bytes is how a read reports that the peer has closed.
  EXPECT_EQ(served->read(text, sizeof text), 0);
}

TEST_F(LoopbackTest, TheStreamCarriesLinesLongerThanItsAreas) {
  auto [client, served] = connect();
  std::string line(5000, 'x');
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  // A second thread sends, so a long line cannot block the test if the socket's buffers fill up
  // before anyone reads.
  std::thread sender([&, &client = client] {
    client->stream() << line << "\nend\n" << std::flush;
  });
  std::string first, second;
  std::getline(served->stream(), first);
  std::getline(served->stream(), second);
  sender.join();
  EXPECT_EQ(first, line);
  EXPECT_EQ(second, "end");
  client->close();
  // The peer's close is the end of the stream.
  EXPECT_EQ(served->stream().get(), std::char_traits<char>::eof());
}

TEST_F(LoopbackTest, AFailedSendFailsTheFlushWithoutRaisingSigpipe) {
  auto [client, served] = connect();
  // The text stays in the stream's buffer for now, so the flush after the shutdown is the first
  // send and meets the failure.
  client->stream() << "pending";
  ::shutdown(client->descriptor(), SHUT_WR);
  client->stream().flush();
  EXPECT_TRUE(client->stream().bad());
  EXPECT_EQ(client->errno_code(), EPIPE);
  // By default SIGPIPE would end the process; getting -1 back shows that no such signal was
  // raised.
  EXPECT_EQ(client->write("x", 1), -1);
}

TEST_F(LoopbackTest, MisuseRaisesWithTheSystemsTexts) {
  Inet_stream_socket socket;
  // Noted while the socket is open, because the error text names the descriptor. After close() the
  // texts below carry no number.
  std::string fd = std::to_string(socket.descriptor());
  EXPECT_EQ(errorText([&] { socket.open(AF_INET, SOCK_STREAM, 0); }),
            "Socket  " + fd + ": Call to open() when socket already open.");
  socket.close();
  Sockaddr_in any;
  char byte = 0;
  struct Case {
    const char* call;
    std::function<void()> use;
  } cases[] = {
      {"close", [&] { socket.close(); }},
      {"bind", [&] { socket.bind(any); }},
      {"listen", [&] { socket.listen(1); }},
      {"connect", [&] { socket.connect(any); }},
      {"getsockname", [&] { socket.getsockname(any); }},
      {"getpeername", [&] { socket.getpeername(any); }},
      {"read", [&] { socket.read(&byte, 1); }},
      {"write", [&] { socket.write(&byte, 1); }},
      {"accept", [&] { delete socket.accept(); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorText(c.use), std::string("Call to ") + c.call + "() when socket not yet open.")
        << c.call;
  }
}

TEST_F(LoopbackTest, FailedSystemCallsRaiseWithTheirErrorCodes) {
  // The plain Socket has no descriptor yet, so the error text lacks the "Socket n" prefix that the
  // failed bind() below has.
  Socket unsupported;
  EXPECT_EQ(errorText([&] { unsupported.open(12345, SOCK_STREAM, 0); }),
            "Unexpected error from call to socket(): " + std::to_string(EAFNOSUPPORT));
  EXPECT_EQ(unsupported.errno_code(), EAFNOSUPPORT);

  Inet_stream_socket second;
  std::string fd = std::to_string(second.descriptor());
  EXPECT_EQ(
      errorText([&] { second.bind(Sockaddr_in(loopback(), port_)); }),
      "Socket  " + fd + ": Unexpected error from call to bind(): " + std::to_string(EADDRINUSE));
  EXPECT_EQ(second.errno_code(), EADDRINUSE);
}

TEST_F(LoopbackTest, ARefusedConnectIsAResultOrAnErrorByConstructor) {
  // With the listener gone nobody accepts on the port, so the system refuses the connection.
  listener_.close();
  Inet_stream_socket client;
  EXPECT_EQ(client.connect(Sockaddr_in(loopback(), port_)), -1);
  EXPECT_EQ(client.errno_code(), ECONNREFUSED);
  EXPECT_EQ(std::string(client.strerror()),
            "Encountered failure described by errno=" + std::to_string(ECONNREFUSED));
  std::string text = errorText([&] { Inet_stream_socket(Sockaddr_in(loopback(), port_), 0); });
  // The descriptor of the temporary object is not known here, so the text is checked around the
  // number: its first eight characters and its end.
  EXPECT_EQ(text.substr(0, 8), "Socket  ");
  EXPECT_NE(text.find(": Unexpected error from call to connect(): " + std::to_string(ECONNREFUSED)),
            std::string::npos);
}

TEST(Sockaddr_in, ResolvesAndNamesAddresses) {
  Sockaddr_in any;
  EXPECT_EQ(any.toAString(), "Any interface address");
  EXPECT_EQ(static_cast<AString>(any), "Any interface address");
  // As an int an address gives its length in bytes, here that of a sockaddr_in.
  EXPECT_EQ(static_cast<int>(any), 16);
  Sockaddr_in none(in_addr{htonl(INADDR_NONE)}, 80);
  EXPECT_EQ(none.toAString(), "No interface address");

  Sockaddr_in local("localhost", 8088);
  EXPECT_EQ(local.address().s_addr, htonl(INADDR_LOOPBACK));
  EXPECT_EQ(local.port(), 8088);
  // Numeric only: a reverse lookup could block on a slow name server.
  EXPECT_EQ(local.toAString(), "127.0.0.1");
  // The setters return the value just set.
  EXPECT_EQ(local.port(81), 81);
  EXPECT_EQ(local.address("10.1.2.3").s_addr, inet_addr("10.1.2.3"));
  EXPECT_EQ(static_cast<AString>(local), "10.1.2.3");
  EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(static_cast<const sockaddr*>(local))->sin_port,
            htons(81));
}

TEST(Sockaddr_in, AHostThatDoesNotResolveRaises) {
  try {
    // The top-level domain "invalid" is reserved for names that do not exist.
    Sockaddr_in("no-such-host.invalid", 80);
    FAIL() << "nothing raised";
  } catch (const SocketError& error) {
    EXPECT_EQ(error.getErrorText(), "Unable to resolve host name no-such-host.invalid.");
  }
  Sockaddr_in address;
  EXPECT_THROW(address.address(""), SocketError);
}

TEST_F(LoopbackTest, ClosingWakesABlockedReaderAndClosesOnlyOnce) {
  auto [client, served] = connect();
  std::atomic<uint32_t> readerId{0};
  // Neither a byte count nor the -1 of a failure, so the 0 expected later must come from read().
  int got = -2;
  std::thread reader([&, &served = served] {
    readerId = AThreadId::current().systemId();
    char byte;
    got = served->read(&byte, 1);
  });
  waitUntil([&] { return readerId != 0; });
  waitUntilBlocked(readerId);
  served->close();
  reader.join();
  EXPECT_EQ(got, 0);

  // The descriptor number may be handed out again: the closed socket never touches it.
  int reused = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  EXPECT_THROW(served->close(), SocketError);
  served.reset();
  // F_GETFD gives -1 for a closed descriptor. Any other result shows that neither the refused
  // second close() nor the destructor closed the file that may now have the old number.
  EXPECT_NE(fcntl(reused, F_GETFD), -1);
  ::close(reused);
}

TEST_F(LoopbackTest, ConcurrentClosesCloseOnce) {
  auto [client, served] = connect();
  std::atomic<int> raised{0};
  std::vector<std::thread> closers;
  for (int i = 0; i < 4; ++i) {
    closers.emplace_back([&, &client = client] {
      try {
        client->close();
      } catch (const SocketError&) {
        ++raised;
      }
    });
  }
  for (auto& closer : closers) closer.join();
  // One of the four threads closes the socket; the other three must find it closed and raise.
  EXPECT_EQ(raised, 3);
}

// At file scope because a signal handler gets no argument through which it could reach a test's
// locals.
std::atomic<int> signalsHandled{0};

extern "C" void countSignal(int) {
  ++signalsHandled;
}

TEST_F(LoopbackTest, AReadInterruptedByASignalGoesOn) {
  struct sigaction action {};
  action.sa_handler = countSignal;  // no SA_RESTART: the system call returns EINTR
  struct sigaction previous {};
  sigaction(SIGUSR1, &action, &previous);
  auto [client, served] = connect();
  std::atomic<uint32_t> readerId{0};
  int got = -2;
  std::thread reader([&, &served = served] {
    readerId = AThreadId::current().systemId();
    char text[4];
    got = served->read(text, sizeof text);
  });
  waitUntil([&] { return readerId != 0; });
  waitUntilBlocked(readerId);
  // Read before the signal is sent, so that the wait below sees the count rise however soon the
  // handler runs.
  int handled = signalsHandled;
  // Aimed at the reading thread, since a signal to the whole process could be handled by another
  // thread and interrupt nothing.
  pthread_kill(reader.native_handle(), SIGUSR1);
  // Once the handler has run, the receive it interrupted must be waiting again.
  waitUntil([&] { return signalsHandled > handled; });
  client->write("abc", 3);
  reader.join();
  // Restored only after the reader has ended, so the test's handler is in place for as long as the
  // signal can arrive.
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(got, 3);
}

// An address too short for what accept() reports.
class ShortAddress : public Sockaddr {
 public:
  operator sockaddr*() override { return reinterpret_cast<sockaddr*>(bytes_); }
  operator const sockaddr*() const override { return reinterpret_cast<const sockaddr*>(bytes_); }
  // Tells accept() that there is room for 4 bytes. The system then reports the full length of the
  // peer's address, which is greater, and that difference is what the socket must notice.
  operator int() const override { return 4; }
  operator AString() const override { return "short"; }
  AString toAString() const override { return "short"; }

 private:
  // Aligned as a sockaddr_in and larger than the 4 bytes announced, so the pointers handed out are
  // valid for the system call.
  alignas(sockaddr_in) char bytes_[16] = {};
};

TEST_F(LoopbackTest, AcceptRefusesAShortPeerAddressAndDropsTheConnection) {
  Inet_stream_socket client("127.0.0.1", port_, 0);
  ShortAddress peer;
  EXPECT_EQ(errorText([&] { delete listener_.accept(peer); }),
            "Socket  " + std::to_string(listener_.descriptor()) +
                ": Length returned by accept() is greater than length of given Sockaddr");
  char byte;
  // The end of the stream shows that the accepted connection was closed when the error was raised
  // and did not stay open without an owner.
  EXPECT_EQ(client.read(&byte, 1), 0);
}

TEST(Socket, TellsWhatItCannotExplain) {
  EXPECT_STREQ(Socket::strerror(104), "Encountered failure described by errno=104");
  Socket socket;
  EXPECT_EQ(socket.errno_code(), 0);
  testing::internal::CaptureStderr();
  socket.perror("ignored");
  // The fixed sentence appears without the argument, so a caller's prefix is not printed.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Sorry, Windows doesn't support perror for TCP/IP errors\n");
}

}  // namespace
