// The control connection of a scripted FTP server (run on a FakeServer) for the answers a
// real server does not give. It greets, then answers each command: first through the test's
// handler, else with the ordinary replies of a server that accepts every login, folder and
// type. It keeps every command it received.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FTPScriptedSession {
 public:
  // True when the handler answered the command.
  using Handler = std::function<bool(FTPScriptedSession& session, const std::string& command)>;

  explicit FTPScriptedSession(int fd) : fd_(fd) {}
  ~FTPScriptedSession();

  // Sends the greeting, then answers until QUIT or the peer closes.
  void run(const Handler& handler,
           const std::vector<std::string>& greeting = {"220 scripted server ready\r\n"});

  // Sends one reply line (CR LF added).
  void reply(std::string_view line);
  // Sends the bytes in pieces that each reach the peer in a read of their own.
  void sendInPieces(const std::vector<std::string>& pieces);
  // Opens a new passive listener on 127.0.0.1 and answers 227 with its port and the given
  // address ("h1,h2,h3,h4").
  void enterPassive(const std::string& announcedAddress = "127,0,0,1");
  // Accepts the data connection on the current passive listener (-1 when none comes within a
  // few seconds).
  int acceptData();
  // Accepts the data connection, sends the bytes and closes it.
  void sendData(std::string_view bytes);
  unsigned short passivePort() const { return passivePort_; }

  // Ends the control connection, as a server that fails does.
  void hangUp();

  const std::vector<std::string>& commands() const { return commands_; }

 private:
  // The next command line without its line end; false when the peer closed.
  bool nextCommand(std::string& line);
  void closePassive();

  int fd_;
  int passive_ = -1;
  unsigned short passivePort_ = 0;
  std::vector<std::string> commands_;
};
