/*
 * Answers calls on an IPC channel with the web time left and passes on the news that the browser
 * closed. Handle is a static callback, so it reaches the object through gServer, under
 * gServerMutex.
 */
#include "DeskIpcServer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstring>
#include <mutex>

#include "DeskStrings.h"
#include "WebTimeBoard.h"

namespace jv {
namespace {

constexpr int kBlockSize = 1024;

// The channel's callback is a plain function: it finds the open server here.
std::mutex gServerMutex;
DeskIpcServer* gServer = nullptr;

}  // namespace

DeskIpcServer::DeskIpcServer(const WebTimeBoard& board, std::function<void()> browserClosed)
    : board_(board), browserClosed_(std::move(browserClosed)) {
  {
    std::lock_guard lock(gServerMutex);
    // Set before listening starts, so the first call already finds the server.
    gServer = this;
  }
  const std::string name = DeskString(IDS_IPC_CHANNEL);
  if (IpcServerListen(&DeskIpcServer::Handle, name.c_str(), &server_, kBlockSize) != IpcListenOk) {
    server_ = nullptr;
  }
}

DeskIpcServer::~DeskIpcServer() {
  {
    std::lock_guard lock(gServerMutex);
    if (gServer == this) gServer = nullptr;
  }
  // Done after the lock is released, so a callback waiting for it can still finish; it then finds
  // no server and answers zero.
  if (server_) IpcServerShutdown(server_);
}

int DeskIpcServer::Handle(int code, void* data, int length) {
  (void)length;
  std::lock_guard lock(gServerMutex);
  if (code == IpcTimeLeft) {
    const uint32_t seconds = gServer ? gServer->board_.SecondsLeft(WebTimeBoard::Clock::now()) : 0;
    // The caller's buffer must hold four bytes; the returned length tells how many were written.
    std::memcpy(data, &seconds, sizeof seconds);
    return sizeof seconds;
  }
  if (code == IpcBrowserClosed && gServer && QCoreApplication::instance()) {
    // Queued, so the callback runs in the application object's thread and outside this lock.
    QMetaObject::invokeMethod(QCoreApplication::instance(), gServer->browserClosed_,
                              Qt::QueuedConnection);
  }
  return 0;
}

}  // namespace jv
