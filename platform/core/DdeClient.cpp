/*
 * Carries a conversation as strict pairs of one packet sent and one answer received, all through
 * transact(). Once an exchange fails there, the socket is closed and later steps fail without
 * touching it.
 */
#include "DdeClient.h"

#include <sys/socket.h>

#include "AsciiCase.h"
#include "RunSocket.h"

namespace jv {

std::unique_ptr<DdeClient> DdeClient::connect(const std::string& service, const std::string& topic,
                                              std::chrono::milliseconds timeout) {
  // Upper case makes the service name match whatever case the caller used.
  ScopedFd fd = RunSocket::connect(kDdeFolder, asciiUpper(service), SOCK_SEQPACKET);
  // The peer's user is checked before the topic is sent.
  if (!fd || !RunSocket::peerIsSameUser(fd.get())) return nullptr;
  std::unique_ptr<DdeClient> client(new DdeClient(std::move(fd)));
  std::optional<DdePacket> answer = client->transact({DdePacket::Connect, topic}, timeout);
  if (!answer || answer->kind != DdePacket::Ack) return nullptr;
  return client;
}

std::optional<std::string> DdeClient::request(const std::string& item,
                                              std::chrono::milliseconds timeout) {
  std::optional<DdePacket> answer = transact({DdePacket::Request, item}, timeout);
  // An answer of another kind means no data, but the conversation stays open for the next request.
  if (!answer || answer->kind != DdePacket::Data) return std::nullopt;
  return std::move(answer->text);
}

bool DdeClient::execute(const std::string& command, std::chrono::milliseconds timeout) {
  std::optional<DdePacket> answer = transact({DdePacket::Execute, command}, timeout);
  return answer && answer->kind == DdePacket::Ack;
}

pid_t DdeClient::serverPid() const {
  return fd_ ? RunSocket::peerPid(fd_.get()) : 0;
}

std::optional<DdePacket> DdeClient::transact(const DdePacket& packet,
                                             std::chrono::milliseconds timeout) {
  if (!fd_) return std::nullopt;
  DdePacket answer;
  // The time-out for the answer starts only after the packet has been sent.
  if (packet.send(fd_.get()) &&
      DdePacket::receive(fd_.get(), Deadline(timeout), answer) == DdePacket::Received::Packet) {
    return answer;
  }
  // A late answer would be taken for the next one's, so the conversation ends here.
  fd_.reset();
  return std::nullopt;
}

}  // namespace jv
