/*
 * Runs every conversation from one epoll set that holds the listening and the conversation sockets
 * alike. dispatch() looks a ready descriptor up in services_, then in conversations_, and so
 * either accepts clients or serves one packet. The descriptor is both the epoll data and the map
 * key, so the two registrations have to be kept in step.
 */
#include "DdeServer.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

#include "AsciiCase.h"
#include "DdePacket.h"

namespace jv {

DdeServer::DdeServer(Handlers handlers)
    : handlers_(std::move(handlers)), poller_(::epoll_create1(EPOLL_CLOEXEC)) {
  if (!poller_) throw std::system_error(errno, std::system_category(), "epoll_create1");
}

DdeServer::~DdeServer() = default;

bool DdeServer::registerService(const std::string& service) {
  std::unique_ptr<RunSocket> socket =
      RunSocket::serve(kDdeFolder, asciiUpper(service), SOCK_SEQPACKET);
  if (!socket) return false;
  int fd = socket->fd();
  // Watched before it is stored: when watch() throws, services_ has no entry for a socket that
  // epoll does not know.
  watch(fd);
  services_.emplace(fd, Service{service, std::move(socket)});
  return true;
}

void DdeServer::dispatch() {
  epoll_event events[16];
  // The time-out of 0 makes this return at once. With 20 descriptors ready, 16 are handled and the
  // other 4 keep fd() readable for the next call, as the events are level-triggered. A failure
  // gives -1, which skips the loop.
  int count = ::epoll_wait(poller_.get(), events, 16, 0);
  for (int i = 0; i < count; ++i) {
    int fd = events[i].data.fd;
    if (auto service = services_.find(fd); service != services_.end()) {
      accept(service->second);
    } else if (conversations_.count(fd)) {
      serve(fd);
    }
  }
}

void DdeServer::accept(const Service& service) {
  for (;;) {
    ScopedFd fd(::accept4(service.socket->fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) return;                                     // none waits any more
    if (!RunSocket::peerIsSameUser(fd.get())) continue;  // closed unheard
    watch(fd.get());
    // Read before the move below, which may empty `fd` before the other argument is evaluated.
    int key = fd.get();
    conversations_.emplace(key, Conversation{std::move(fd), service.name, std::nullopt});
  }
}

void DdeServer::serve(int fd) {
  Conversation& conversation = conversations_.at(fd);
  DdePacket packet;
  switch (DdePacket::receive(fd, Deadline(std::chrono::milliseconds(0)), packet)) {
    case DdePacket::Received::Nothing:
      return;
    case DdePacket::Received::Ended:
      end(fd);
      return;
    case DdePacket::Received::Packet:
      break;
  }

  // Starting from Nack covers a missing handler, a refusal and absent data alike.
  DdePacket answer{DdePacket::Nack, {}};
  bool keep = true;
  // Until a topic is held only Connect is taken; a second Connect later reaches the last branch
  // and ends the conversation.
  if (!conversation.topic) {
    keep = packet.kind == DdePacket::Connect && handlers_.connect &&
           handlers_.connect(conversation.service, packet.text);
    if (keep) {
      conversation.topic = packet.text;
      answer.kind = DdePacket::Ack;
    }
  } else if (packet.kind == DdePacket::Request) {
    std::optional<std::string> text;
    if (handlers_.request) {
      text = handlers_.request(conversation.service, *conversation.topic, packet.text);
    }
    if (text) answer = DdePacket{DdePacket::Data, std::move(*text)};
  } else if (packet.kind == DdePacket::Execute) {
    if (handlers_.execute &&
        handlers_.execute(conversation.service, *conversation.topic, packet.text)) {
      answer.kind = DdePacket::Ack;
    }
  } else {
    keep = false;  // the client broke the protocol
  }
  // The answer goes out first, so a refused Connect still gets its Nack. end() destroys what
  // `conversation` refers to, so nothing may use it afterwards.
  if (!answer.send(fd) || !keep) end(fd);
}

void DdeServer::watch(int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  if (::epoll_ctl(poller_.get(), EPOLL_CTL_ADD, fd, &event) != 0) {
    throw std::system_error(errno, std::system_category(), "epoll_ctl");
  }
}

// Leaves epoll while the descriptor is still open, since erasing the entry destroys its owner.
void DdeServer::end(int fd) {
  ::epoll_ctl(poller_.get(), EPOLL_CTL_DEL, fd, nullptr);
  conversations_.erase(fd);
}

}  // namespace jv
