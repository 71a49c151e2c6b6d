// FTPDataCommand: one RETR or LIST sent on a thread of its own. In passive mode a server
// answers a data command only once the data connection stands, so the command goes out and
// its reply is read while the caller connects the data connection. A command answered 450
// (file busy) is sent again, up to six times, a second apart.
#pragma once

#include <string>

#include "AThread.h"
#include "LiteString.h"

class MIQFTPGenerator;

class FTPDataCommand {
 public:
  // Starts the thread; until wait() returns, only that thread uses the control connection.
  FTPDataCommand(MIQFTPGenerator& generator, std::string command);
  // Joins the thread when wait() has not.
  ~FTPDataCommand();
  FTPDataCommand(const FTPDataCommand&) = delete;
  FTPDataCommand& operator=(const FTPDataCommand&) = delete;

  // Joins the thread; the reply's code (0 when no reply could be read) and its text.
  int wait(LiteString& text);

 private:
  static long run(void* self);

  MIQFTPGenerator& generator_;
  std::string command_;
  LiteString text_;
  int code_ = 0;
  bool joined_ = false;
  AThread thread_;
};
