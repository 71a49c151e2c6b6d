// The desk's end of the IPC channel "Joyvale" while a child's desk is shown: request 1 is
// answered on the channel's thread from the web-time board; request 2 (the browser closed) is
// handed to the user-interface thread by a queued call and answered at once, since waiting for
// that thread would deadlock with a shutdown of the channel.
#pragma once

#include <functional>

#include "jbrshelp.h"

namespace jv {

class WebTimeBoard;

class DeskIpcServer {
 public:
  // Opens the channel; `browserClosed` runs on the user-interface thread.
  DeskIpcServer(const WebTimeBoard& board, std::function<void()> browserClosed);
  ~DeskIpcServer();
  DeskIpcServer(const DeskIpcServer&) = delete;
  DeskIpcServer& operator=(const DeskIpcServer&) = delete;

  bool IsListening() const { return server_ != nullptr; }

  // The channel's callback: the reply's length.
  static int Handle(int code, void* data, int length);

 private:
  const WebTimeBoard& board_;
  std::function<void()> browserClosed_;
  IpcHandle server_ = nullptr;
};

}  // namespace jv
