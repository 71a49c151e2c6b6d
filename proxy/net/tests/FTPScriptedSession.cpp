/*
 * Plays the server side of an FTP control connection: each command line is read, recorded, offered
 * to the handler and, if the handler declines it, answered from a fixed set of replies. The
 * passive listener is the state that links the data methods, so enterPassive has to come before
 * acceptData or sendData. The control descriptor is only used here and not closed.
 */
#include "FTPScriptedSession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FakeServer.h"

namespace {

// A data connection has this long to arrive.
constexpr int kAcceptMilliseconds = 10000;

}  // namespace

FTPScriptedSession::~FTPScriptedSession() {
  closePassive();
}

void FTPScriptedSession::run(const Handler& handler, const std::vector<std::string>& greeting) {
  sendInPieces(greeting);
  for (std::string command; nextCommand(command);) {
    commands_.push_back(command);
    // A true result skips the replies below, even for QUIT, so the loop then goes on until the
    // connection ends.
    if (handler && handler(*this, command)) continue;
    // Without a space find gives npos and substr takes the whole line, so "QUIT" and "USER kid"
    // both yield the bare verb.
    std::string verb = command.substr(0, command.find(' '));
    if (verb == "QUIT") {
      reply("221 Goodbye.");
      return;
    }
    if (verb == "USER") {
      reply("331 Password please.");
    } else if (verb == "PASS") {
      reply("230 Logged in.");
    } else if (verb == "TYPE") {
      reply("200 Type set.");
    } else if (verb == "CWD") {
      reply("250 Folder changed.");
    } else if (verb == "PASV") {
      enterPassive();
    } else {
      reply("502 Not implemented.");
    }
  }
}

void FTPScriptedSession::reply(std::string_view line) {
  FakeServer::send(fd_, std::string(line) + "\r\n");
}

void FTPScriptedSession::sendInPieces(const std::vector<std::string>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) FakeServer::pause();
    FakeServer::send(fd_, pieces[i]);
  }
}

void FTPScriptedSession::enterPassive(const std::string& announcedAddress) {
  closePassive();
  passive_ = FakeServer::listenOnLoopback(2, passivePort_);
  // The port goes out as two decimal bytes, high one first: 50000 becomes 195,80, as 195 * 256 +
  // 80 = 50000.
  reply("227 Entering Passive Mode (" + announcedAddress + "," +
        std::to_string(passivePort_ / 256) + "," + std::to_string(passivePort_ % 256) + ").");
}

int FTPScriptedSession::acceptData() {
  pollfd waiting{passive_, POLLIN, 0};
  if (passive_ < 0 || poll(&waiting, 1, kAcceptMilliseconds) != 1) return -1;
  return accept4(passive_, nullptr, nullptr, SOCK_CLOEXEC);
}

void FTPScriptedSession::sendData(std::string_view bytes) {
  int data = acceptData();
  if (data < 0) return;
  FakeServer::send(data, bytes);
  close(data);
}

void FTPScriptedSession::hangUp() {
  shutdown(fd_, SHUT_RDWR);
}

bool FTPScriptedSession::nextCommand(std::string& line) {
  line.clear();
  char c;
  while (!line.ends_with("\r\n")) {
    // Reading single bytes leaves a following command in the socket for the next call.
    if (recv(fd_, &c, 1, 0) != 1) return false;
    line += c;
  }
  line.resize(line.size() - 2);
  return true;
}

void FTPScriptedSession::closePassive() {
  if (passive_ >= 0) close(passive_);
  passive_ = -1;
}
