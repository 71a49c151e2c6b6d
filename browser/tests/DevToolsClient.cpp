/*
 * Drives a page of a running browser through its debugger on a loopback port, speaking just enough
 * HTTP and WebSocket for that. The page is looked up in the debugger's target list by a part of
 * its URL; the path found there is then opened as a WebSocket for one command and its answer. A
 * new connection serves each listing and each command, so nothing but the port is kept between
 * calls. Bytes read past a head or a frame stay in a buffer handed to the next read.
 */
#include "DevToolsClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <cstdint>

#include "ScopedFd.h"

namespace jv::test {
namespace {

using namespace std::chrono_literals;
// Bounds one readUpTo call, not a whole exchange: a head or message arriving in several pieces
// restarts the wait with each call.
constexpr auto kPatience = 10s;

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A connection to the debugger, or none.
ScopedFd connectTo(int port) {
  ScopedFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address = loopback(port);
  if (!fd || ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return {};
  return fd;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed by
// the peer into a false return instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads until `buffer` holds `size` bytes; false when the peer is silent past the patience.
bool readUpTo(int fd, std::string& buffer, size_t size) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (buffer.size() < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    // A timeout and a poll error both give up here. After a successful poll the recv below has
    // data or an end of stream to report, so it does not block past the deadline.
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1) return false;
    char piece[4096];
    const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
    if (n <= 0) return false;
    // A piece may run beyond the size asked for; the surplus must stay in the buffer, as it can be
    // the start of the next frame.
    buffer.append(piece, static_cast<size_t>(n));
  }
  return true;
}

// Reads an HTTP head; the head, the bytes after it in `rest`.
std::optional<std::string> readHead(int fd, std::string& rest) {
  std::string bytes;
  size_t end;
  while ((end = bytes.find("\r\n\r\n")) == std::string::npos) {
    // Asking for one byte more than is held means "whatever comes next": with 100 bytes held it
    // waits for the 101st, and may return with many more.
    if (!readUpTo(fd, bytes, bytes.size() + 1)) return std::nullopt;
  }
  rest = bytes.substr(end + 4);
  return bytes.substr(0, end);
}

std::optional<std::string> httpGet(int port, const std::string& path) {
  ScopedFd fd = connectTo(port);
  if (!fd || !sendAll(fd.get(), "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"))
    return std::nullopt;
  std::string body;
  const std::optional<std::string> head = readHead(fd.get(), body);
  const size_t length = head ? head->find("Content-Length:") : std::string::npos;
  if (length == std::string::npos) return std::nullopt;
  // 15 is the length of "Content-Length:", and stoul skips the blank after it and stops at the
  // line end, so " 512" gives 512.
  const size_t size = std::stoul(head->substr(length + 15));
  if (!readUpTo(fd.get(), body, size)) return std::nullopt;
  return body.substr(0, size);
}

// One text frame from the client: masked (with a zero key, which leaves the bytes as they are).
std::string textFrame(const std::string& text) {
  // 0x81 is the final-fragment bit with opcode 1, text: the whole message goes out in one frame.
  std::string frame(1, '\x81');
  if (text.size() < 126) {
    frame += static_cast<char>(0x80 | text.size());
  } else {
    // 126 announces a two-byte length, high byte first: 300 bytes of text give 0xFE, 0x01, 0x2C.
    // The text must therefore be shorter than 65536 bytes.
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(text.size() >> 8);
    frame += static_cast<char>(text.size() & 0xFF);
  }
  frame += std::string(4, '\0');
  return frame + text;
}

// The next whole message from the server, its fragments joined; nothing on silence or close.
std::optional<std::string> readMessage(int fd, std::string& buffer) {
  std::string message;
  for (;;) {
    if (!readUpTo(fd, buffer, 2)) return std::nullopt;
    const bool last = buffer[0] & 0x80;
    const int opcode = buffer[0] & 0x0F;
    uint64_t size = buffer[1] & 0x7F;
    size_t header = 2;
    if (size >= 126) {
      // The length code 126 is followed by two length bytes, 127 by eight.
      const size_t bytes = size == 126 ? 2 : 8;
      if (!readUpTo(fd, buffer, 2 + bytes)) return std::nullopt;
      size = 0;
      // The cast keeps a byte of 0x80 or more from being sign-extended into the length. 0x01, 0x2C
      // gives 1 * 256 + 44 = 300.
      for (size_t i = 0; i < bytes; ++i) size = size << 8 | static_cast<uint8_t>(buffer[2 + i]);
      header += bytes;
    }
    if (!readUpTo(fd, buffer, header + size)) return std::nullopt;
    if (opcode == 0x8) return std::nullopt;  // closed
    message += buffer.substr(header, size);
    // Only this frame is removed; what follows it is left for the next round or the next call.
    buffer.erase(0, header + size);
    // A fragmented message starts with opcode 1 and continues with opcode 0, the final bit being
    // set on its last frame alone.
    if (last && (opcode == 0x1 || opcode == 0x0)) return message;
  }
}

// The text of a string as a JavaScript literal.
std::string jsString(const std::string& text) {
  // The text is wrapped in an array because a QJsonDocument holds an array or an object, not a
  // bare string. Cutting off the two brackets leaves the quoted, escaped text: say"hi becomes
  // "say\"hi".
  const QByteArray array =
      QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

}  // namespace

// An unreachable debugger gives an empty list, the same as a browser without pages.
std::vector<std::string> DevToolsClient::pageUrls() const {
  std::vector<std::string> urls;
  const std::optional<std::string> list = httpGet(port_, "/json/list");
  if (!list) return urls;
  for (const QJsonValue& target :
       QJsonDocument::fromJson(QByteArray::fromStdString(*list)).array()) {
    if (target[QStringLiteral("type")].toString() == QStringLiteral("page"))
      urls.push_back(target[QStringLiteral("url")].toString().toStdString());
  }
  return urls;
}

// The first listed page whose URL contains `urlPart` wins, so the part must be distinctive when
// several pages are open; an empty one matches any page.
std::optional<std::string> DevToolsClient::debuggerPath(const std::string& urlPart) const {
  const std::optional<std::string> list = httpGet(port_, "/json/list");
  if (!list) return std::nullopt;
  for (const QJsonValue& target :
       QJsonDocument::fromJson(QByteArray::fromStdString(*list)).array()) {
    const std::string url = target[QStringLiteral("url")].toString().toStdString();
    if (target[QStringLiteral("type")].toString() != QStringLiteral("page") ||
        url.find(urlPart) == std::string::npos)
      continue;
    const std::string socket =
        target[QStringLiteral("webSocketDebuggerUrl")].toString().toStdString();
    const size_t path = socket.find("/devtools/");
    if (path != std::string::npos) return socket.substr(path);
  }
  return std::nullopt;
}

std::optional<QJsonObject> DevToolsClient::command(const std::string& path,
                                                   const std::string& method,
                                                   const QJsonObject& params) const {
  ScopedFd fd = connectTo(port_);
  if (!fd || !sendAll(fd.get(), "GET " + path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                    "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n"))
    return std::nullopt;
  std::string buffer;
  const std::optional<std::string> head = readHead(fd.get(), buffer);
  // Status 101 confirms the switch to WebSocket; `buffer` may already hold the first frame's
  // bytes.
  if (!head || head->find(" 101 ") == std::string::npos) return std::nullopt;
  // The fixed id is enough to recognise the answer, as this connection carries a single call.
  const QJsonObject call{{QStringLiteral("id"), 1},
                         {QStringLiteral("method"), QString::fromStdString(method)},
                         {QStringLiteral("params"), params}};
  if (!sendAll(fd.get(),
               textFrame(QJsonDocument(call).toJson(QJsonDocument::Compact).toStdString())))
    return std::nullopt;
  while (std::optional<std::string> message = readMessage(fd.get(), buffer)) {
    const QJsonObject answer =
        QJsonDocument::fromJson(QByteArray::fromStdString(*message)).object();
    if (answer[QStringLiteral("id")].toInt() != 1) continue;  // an event
    // A refused command is answered with an error in place of a result.
    if (!answer.contains(QStringLiteral("result"))) return std::nullopt;
    return answer[QStringLiteral("result")].toObject();
  }
  return std::nullopt;
}

std::optional<std::string> DevToolsClient::evaluate(const std::string& urlPart,
                                                    const std::string& expression) const {
  const std::optional<std::string> path = debuggerPath(urlPart);
  if (!path) return std::nullopt;
  const std::optional<QJsonObject> result =
      command(*path, "Runtime.evaluate",
              {{QStringLiteral("expression"), QString::fromStdString("String(" + expression + ")")},
               {QStringLiteral("returnByValue"), true},
               {QStringLiteral("userGesture"), true}});
  if (!result || result->contains(QStringLiteral("exceptionDetails"))) return std::nullopt;
  return (*result)[QStringLiteral("result")][QStringLiteral("value")].toString().toStdString();
}

bool DevToolsClient::click(const std::string& urlPart, const std::string& selector) const {
  // Scrolling comes before measuring, because the rectangle and the mouse events both count from
  // the viewport's corner. A box at left 10, top 20, 100 wide and 30 high gives "60 35"; no match
  // gives an empty string, and click returns false.
  const std::optional<std::string> centre = evaluate(
      urlPart, "(() => { const e = document.querySelector(" + jsString(selector) +
                   "); if (!e) return ''; e.scrollIntoView(); const r = e.getBoundingClientRect();"
                   " return (r.left + r.width / 2) + ' ' + (r.top + r.height / 2); })()");
  const std::optional<std::string> path = debuggerPath(urlPart);
  if (!centre || centre->empty() || !path) return false;
  const size_t blank = centre->find(' ');
  const double x = std::stod(centre->substr(0, blank));
  const double y = std::stod(centre->substr(blank + 1));
  // A click takes both events at the same point. True means that the debugger accepted them, not
  // that the page has finished reacting.
  for (const char* type : {"mousePressed", "mouseReleased"}) {
    if (!command(*path, "Input.dispatchMouseEvent",
                 {{QStringLiteral("type"), QString::fromLatin1(type)},
                  {QStringLiteral("x"), x},
                  {QStringLiteral("y"), y},
                  {QStringLiteral("button"), QStringLiteral("left")},
                  {QStringLiteral("clickCount"), 1}}))
      return false;
  }
  return true;
}

}  // namespace jv::test
