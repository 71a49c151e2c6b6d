// "A window of class C" that other programs find and post messages to: a datagram socket
// <run>/wnd/<class> served by the program that owns the window.
//
// Finding the window is reaching a live server; posting sends one message and does not wait
// for it to be handled. The owner watches fd() in its event loop and takes the messages with
// receive(), so they are handled on the owner's thread. Messages from processes of another
// user are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "RunSocket.h"

namespace jv {

// One posted message: its number and two parameters, as a window message carries them.
struct WindowMessage {
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;

  bool operator==(const WindowMessage&) const = default;
};

class WindowEndpoint {
 public:
  // Serves the class; null when a live program serves it already. Throws std::system_error
  // when the system refuses, std::invalid_argument for a class name that is no file name.
  static std::unique_ptr<WindowEndpoint> serve(const std::string& className);
  // Whether a live program serves the class.
  static bool exists(const std::string& className);
  // Posts one message to the program serving the class; false when none does or its queue is
  // full.
  static bool post(const std::string& className, const WindowMessage& message);

  // Readable while messages wait.
  int fd() const { return socket_->fd(); }
  // The next message waiting, without blocking; nothing when none waits.
  std::optional<WindowMessage> receive();

 private:
  explicit WindowEndpoint(std::unique_ptr<RunSocket> socket) : socket_(std::move(socket)) {}

  std::unique_ptr<RunSocket> socket_;
};

}  // namespace jv
