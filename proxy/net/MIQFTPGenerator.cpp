#include "MIQFTPGenerator.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "DataBufferStatus.h"
#include "FTPDataCommand.h"
#include "FTPListingPage.h"
#include "HtmlEscape.h"
#include "IniDatabaseFunctions.h"
#include "PercentDecode.h"
#include "ProtocolException.h"
#include "ProtocolHandler.h"
#include "ServerDataWait.h"
#include "SocketError.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

static_assert(std::is_same_v<decltype(&DefaultFTPProtocolHandler), MEGGeneratorEntry>);

namespace {

constexpr unsigned short kDefaultPort = 21;
// The anonymous password: an e-mail address, as servers ask for one.
constexpr const char* kPasswordSection = "FTP";
constexpr const char* kPasswordKey = "AnonymousPassword";
constexpr const char* kDefaultPassword = "miq@localhost";

// A reply line has this long to begin, then 600 tries 100 ms apart to arrive whole.
constexpr int kReplyWaitSeconds = 120;
constexpr int kLineTries = 600;
constexpr auto kLinePause = std::chrono::milliseconds(100);
constexpr unsigned kLineSize = 1023;

constexpr int kFilePiece = 4000;
constexpr int kListingPiece = 1023;
// A listing beyond this size is refused rather than held in memory.
constexpr size_t kMaxListing = 4 * 1024 * 1024;

constexpr int kLoggedIn = 230;
constexpr int kNeedPassword = 331;
constexpr int kReady = 220;
constexpr int kFileActionOk = 250;
constexpr int kCommandOk = 200;
constexpr int kPassive = 227;
constexpr int kTransferStarts = 150;
constexpr int kTransferStartsOpen = 125;
constexpr int kTransferComplete = 226;
constexpr int kNotAFile = 550;

[[noreturn]] void fail(const std::string& text) {
  throw ProtocolException(ProtocolException::FAILURE, text.c_str());
}

// The server's words, shown after the proxy's own lead.
[[noreturn]] void failWithReply(const char* lead, const std::string& reply) {
  ProtocolException error(ProtocolException::FAILURE, reply.c_str());
  error.setLead(lead);
  throw error;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool transferStarts(int code) {
  return code == kTransferStarts || code == kTransferStartsOpen;
}

bool transferComplete(int code) {
  return code == kTransferComplete || code == kFileActionOk;
}

std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The port of a PASV reply's "h1,h2,h3,h4,p1,p2": six numbers of 0 to 255.
bool passivePort(std::string_view text, unsigned short& port) {
  unsigned numbers[6];
  for (unsigned& number : numbers) {
    size_t end = &number == &numbers[5] ? text.size() : text.find(',');
    std::string_view digits = trimmed(text.substr(0, end));
    if (end == std::string_view::npos || digits.empty() || digits.size() > 3) return false;
    number = 0;
    for (char c : digits) {
      if (!isDigit(c)) return false;
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > 255) return false;
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
  port = static_cast<unsigned short>(numbers[4] * 256 + numbers[5]);
  return true;
}

// The names a URL path gives, as the server knows them: its %-escapes decoded. A decoded CR,
// LF or NUL stays in, for the command line to refuse.
std::string decodedPath(const std::string& path) {
  std::vector<char> decoded(path.size() + 1);
  int length = webfilter::PercentDecode(decoded.data(), path.c_str());
  return std::string(decoded.data(), static_cast<size_t>(length));
}

}  // namespace

MIQFTPGenerator::MIQFTPGenerator(_DataBufferRead* reader, _DataBufferWrite* writer)
    : MIQProtocolGenerator(reader, writer), user_("anonymous") {
  _DocumentInfo* request = reader_->docInfo(1);
  host_ = request->server();
  port_ = request->port() ? static_cast<unsigned short>(request->port()) : kDefaultPort;
  GetValueString(kPasswordSection, kPasswordKey, password_);
  if (password_.isEmpty()) password_ = kDefaultPassword;
  // An account in the URL: ftp://user:password@host/path.
  std::string_view url = request->URL();
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    url.remove_prefix(scheme + 3);
  }
  url = url.substr(0, url.find('/'));
  if (size_t at = url.find('@'); at != std::string_view::npos) {
    std::string_view account = url.substr(0, at);
    size_t colon = account.find(':');
    user_ = std::string(account.substr(0, colon)).c_str();
    password_ =
        colon == std::string_view::npos ? "" : std::string(account.substr(colon + 1)).c_str();
  }
}

MIQFTPGenerator::~MIQFTPGenerator() = default;

int MIQFTPGenerator::generate() {
  return runGenerate("MIQFTPGenerator", [this] {
    connectServer(host_, port_, how_, MIQIPInformation::PROTOCOL_FTP);
    if (how_ == MIQIPInformation::CONNECT_PROXY) {
      getFileFromProxy();
      return;
    }
    try {
      ftpSession();
    } catch (ProtocolException&) {
      closeData();
      throw;
    }
  });
}

void MIQFTPGenerator::ftpSession() {
  std::string urlPath = reader_->docInfo(1)->path();
  std::string path = decodedPath(urlPath);
  LiteString welcome;
  ftpLogin(welcome);
  if (path != "/") welcome = "";
  int found = changeDirectory(path, 0);
  if (found < 0) found = changeDirectory(path, 1);
  if (found < 0) fail("Path Does not exist on this server");
  int type = getFileType(path.c_str(), FILETYPE_README);
  LiteString text;
  sendCommand(type >= FILETYPE_README ? "TYPE A\r\n" : "TYPE I\r\n");
  if (readReply(text) != kCommandOk) fail("Server Does Not Support BINARY transfer");
  std::string name;
  if (found == 0) {
    size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty()) {
      int code = openDataConnection(commandLine("RETR", name), text);
      if (transferStarts(code)) {
        retrieveFile(type);
        quit();
        return;
      }
      if (code != kNotAFile) fail(text.getStr());
    }
  }
  // A folder, or a name that is no file: try it as a folder.
  std::string shown = HtmlEscape(path);
  std::string header = "<TITLE>Index Of " + shown + "</TITLE><h1>Index Of " + shown + "</h1><PRE>" +
                       HtmlEscape(welcome.getStr()) + "</PRE>";
  listDirectory(urlPath, name, header);
  quit();
}

void MIQFTPGenerator::ftpLogin(LiteString& welcome) {
  LiteString text;
  if (readReply(text) != kReady) {
    failWithReply("Remote FTP Server denies connection:<p>", text.getStr());
  }
  sendCommand(commandLine("USER", user_.getStr()));
  int code = readReply(welcome);
  if (code == kLoggedIn) return;
  if (code != kNeedPassword) failWithReply("Remote FTP Server Responds:<p>", welcome.getStr());
  sendCommand(commandLine("PASS", password_.getStr()));
  if (readReply(text) != kLoggedIn) {
    failWithReply("Remote FTP Server Responds:<p>", text.getStr());
  }
}

int MIQFTPGenerator::readReply(LiteString& text) {
  text = "";
  int code = 0;
  char line[kLineSize + 1];
  for (bool first = true;; first = false) {
    int ready = server_.dataAvailable(kReplyWaitSeconds);
    if (ready == MIQSocket::WAIT_TIMEOUT) fail("Socket Read Timeout Error");
    if (ready == 0) fail("Socket Read Error");
    int got = server_.readLine(line, kLineSize);
    for (int tries = 0; got == MIQSocket::NO_LINE_YET && tries < kLineTries; ++tries) {
      std::this_thread::sleep_for(kLinePause);
      got = server_.readLine(line, kLineSize);
    }
    if (got < 0) fail("Socket Read Error");
    if (got == 0) {
      if (first) fail("FTP Server responded in undefined way");
      return code;
    }
    std::string_view view(line);
    if (view.size() >= 3 && isDigit(view[0]) && isDigit(view[1]) && isDigit(view[2])) {
      if (first) code = (view[0] - '0') * 100 + (view[1] - '0') * 10 + (view[2] - '0');
      text += std::string(view.substr(std::min<size_t>(view.size(), 4))).c_str();
      text += "\r\n";
      if (view.size() >= 4 && view[3] == ' ') return code;
    } else {
      if (first) fail("FTP Server responded in undefined way");
      text += line;
      text += "\r\n";
    }
  }
}

void MIQFTPGenerator::sendCommand(const std::string& line) {
  sendToServer(line.data(), line.size());
}

std::string MIQFTPGenerator::commandLine(const char* verb, std::string_view argument) {
  if (argument.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    fail("Invalid character in FTP command");
  }
  return std::string(verb) + " " + std::string(argument) + "\r\n";
}

int MIQFTPGenerator::changeDirectory(std::string path, int absolute) {
  if (absolute && !path.starts_with('/')) path.insert(0, "/");
  if (!absolute && path.starts_with('/')) path.erase(0, 1);
  LiteString text;
  // From the root the first part keeps its '/': "/a/b/c" enters "/a", then "b".
  size_t start = 0;
  for (size_t slash = path.find('/', absolute ? 1 : 0); slash != std::string::npos;
       slash = path.find('/', start)) {
    sendCommand(commandLine("CWD", std::string_view(path).substr(start, slash - start)));
    if (readReply(text) != kFileActionOk) return -1;
    start = slash + 1;
  }
  if (start == path.size()) return 1;
  sendCommand(commandLine("CWD", std::string_view(path).substr(start)));
  return readReply(text) == kFileActionOk ? 1 : 0;
}

void MIQFTPGenerator::enterPassiveMode(Sockaddr_in& address) {
  LiteString text;
  sendCommand("PASV\r\n");
  if (readReply(text) != kPassive) fail("Server Does Not Support Passive mode");
  std::string_view reply = text.getStr();
  size_t open = reply.find('(');
  size_t close = open == std::string_view::npos ? open : reply.find(')', open);
  unsigned short port = 0;
  if (close == std::string_view::npos ||
      !passivePort(trimmed(reply.substr(open + 1, close - open - 1)), port)) {
    fail("Unable to interpret Server response");
  }
  // The reply's own address is not trusted: data goes to the server the control connection
  // reaches, so a reply cannot point the proxy at another host or a local service.
  address = controlPeer();
  address.port(port);
}

Sockaddr_in MIQFTPGenerator::controlPeer() {
  Sockaddr_in peer;
  try {
    if (how_ == MIQIPInformation::CONNECT_DIRECT) {
      server_.getpeername(peer);
    } else {
      // Through SOCKS the peer is the SOCKS server; the target is the server's own address.
      peer.address(host_.c_str());
    }
  } catch (const SocketError&) {
    fail("Unable to resolve server " + host_);
  }
  return peer;
}

int MIQFTPGenerator::openDataConnection(const std::string& command, LiteString& text) {
  closeData();
  Sockaddr_in address;
  enterPassiveMode(address);
  data_ = std::make_unique<MIQSocket>();
  FTPDataCommand reply(*this, command);
  int connected = data_->connect(how_, address);
  int code = reply.wait(text);
  if (connected != MIQSocket::CONNECTED) throwConnectError(connected);
  return code;
}

bool MIQFTPGenerator::relayFileData() {
  std::vector<char> buffer(kFilePiece);
  for (;;) {
    if (!WaitForServerData(*data_, reader_)) return false;
    int got = data_->read(buffer.data(), kFilePiece);
    if (got == 0) return true;
    if (got < 0) {
      writer_->setAbort();
      return false;
    }
    if (writer_->write(buffer.data(), got) != DataBufferStatus::OK) {
      std::fputs("FTP write data error, aborting\n", stdout);
      return false;
    }
  }
}

void MIQFTPGenerator::retrieveFile(int fileType) {
  LiteString contentType = mimeType(fileType);
  setOKHead(contentType);
  // The generator reads no request body.
  reader_->doneReading();
  bool relayed = relayFileData();
  closeData();
  LiteString text;
  int code = 0;
  try {
    code = readReply(text);
  } catch (ProtocolException&) {
  }
  // The head and part of the file may be out already: a failed transfer can only be cut off.
  if (relayed && transferComplete(code)) {
    writer_->allDataWritten();
  } else {
    writer_->setAbort();
  }
}

void MIQFTPGenerator::listDirectory(const std::string& path, const std::string& name,
                                    const std::string& header) {
  LiteString text;
  if (!name.empty()) {
    sendCommand(commandLine("CWD", name));
    if (readReply(text) != kFileActionOk) fail("File is not found on FTP server");
  }
  sendCommand("TYPE A\r\n");
  if (readReply(text) != kCommandOk) fail(text.getStr());
  if (!transferStarts(openDataConnection("LIST\r\n", text))) fail(text.getStr());
  std::string listing = readListing();
  closeData();
  if (!transferComplete(readReply(text))) fail(text.getStr());
  writeListingPage(listing, path, header);
}

std::string MIQFTPGenerator::readListing() {
  std::string listing;
  char piece[kListingPiece];
  for (;;) {
    if (!WaitForServerData(*data_, reader_)) fail("Socket Read Error");
    int got = data_->read(piece, kListingPiece);
    if (got == 0) return listing;
    if (got < 0) fail("Socket Read Error");
    if (listing.size() + static_cast<size_t>(got) > kMaxListing)
      fail("Directory listing too large");
    listing.append(piece, static_cast<size_t>(got));
  }
}

void MIQFTPGenerator::writeListingPage(const std::string& listing, std::string path,
                                       const std::string& header) {
  if (!path.ends_with('/')) path += '/';
  LiteString contentType = "text/html";
  setOKHead(contentType);
  std::string page = header + FTPListingPage(listing, path);
  writer_->write(page.data(), static_cast<int>(page.size()));
  writer_->allDataWritten();
}

void MIQFTPGenerator::closeData() {
  try {
    if (data_ && data_->isOpen()) data_->close();
  } catch (const SocketError&) {
  }
  data_.reset();
}

void MIQFTPGenerator::quit() {
  try {
    sendCommand("QUIT\r\n");
    LiteString text;
    readReply(text);
  } catch (ProtocolException&) {
  }
  closeQuietly();
}

int DefaultFTPProtocolHandler(_databufferread* request, _databufferwrite* response, _megmeta*) {
  return RunProtocolHandler<MIQFTPGenerator>(request, response);
}
