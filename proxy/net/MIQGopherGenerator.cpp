/*
 * Answers a gopher URL by sending one selector line to the server and converting what comes back.
 * generate() connects first, then either leaves the request to the upstream proxy or calls
 * gopherRequest(), which splits the URL's item into a type character and a selector, checks both
 * before sending, and picks the reply's treatment by type. Text and binary items are streamed, so
 * a read error there can only abort the answer. A menu is collected whole before it is written, so
 * a bad line can still become the error page in runGenerate().
 */
#include "MIQGopherGenerator.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "DataBufferStatus.h"
#include "HtmlEscape.h"
#include "ProtocolException.h"
#include "ProtocolHandler.h"
#include "ServerDataWait.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

static_assert(std::is_same_v<decltype(&DefaultGopherProtocolHandler), MEGGeneratorEntry>);

namespace {

constexpr unsigned short kDefaultPort = 70;
// Types gopherRequest() sends to a server; case matters. menuTag() also labels '2', '8' and 'T',
// so menus can show links that are refused when followed.
constexpr std::string_view kServedTypes = "0145679gI";
constexpr int kPiece = 1024;
// Longest piece of a line taken at once; readGopherLine() keeps one more byte for the closing NUL.
constexpr unsigned kLineSize = 1023;
// A line without its end is waited for this often, a second apart, then taken as it is.
constexpr int kLineTries = 10;
constexpr auto kLinePause = std::chrono::seconds(1);

[[noreturn]] void fail(ProtocolException::errorType type, const char* text) {
  throw ProtocolException(type, text);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool escapedInLinks(unsigned char c) {
  return c <= 32 || c >= 127 ||
         std::string_view("\"#%:<>[\\]^`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

const char* menuTag(char type) {
  switch (type) {
    case '0':
      return "[TXT]";
    case '1':
      return "[DIR]";
    case '2':
      return "[CSO]";
    case '4':
      return "[HEX]";
    case '5':
    case '9':
      return "[BIN]";
    case '6':
      return "[UUE]";
    case '7':
      return "[SRC]";
    case '8':
      return "[TEL]";
    case 'I':
      return "[IMG]";
    case 'T':
      return "[327]";
    case 'g':
      return "[GIF]";
    default:
      return "[UNK]";
  }
}

bool allDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The port's value when it is not the default one: "" or ":<port>".
std::string portPart(std::string_view port) {
  // Leading zeros are dropped for the comparison only: "0070" counts as 70 and gives "", while
  // "0105" gives ":0105". The min() keeps substr() from throwing when the port has no other digit
  // than 0.
  std::string_view significant = port.substr(std::min(port.find_first_not_of('0'), port.size()));
  bool standard = significant == "70";
  return standard ? std::string() : ":" + std::string(port);
}

// Adds the page line of one menu line to out; false when the line ends the menu.
bool addMenuLine(std::string_view line, std::string& out) {
  char type = line.empty() ? '\0' : line[0];
  std::string_view rest = line.substr(line.empty() ? 0 : 1);
  // An error line: its text is shown in place of a link and nothing after it is read.
  if (type == '3') {
    out += HtmlEscape(rest) + "<br>\n";
    return false;
  }
  if (type == '.' && rest.empty()) return false;
  std::string_view fields[4];
  // For "0About<TAB>/about.txt<TAB>host<TAB>70" the fields become "About", "/about.txt" and
  // "host", and rest keeps "70".
  for (int i = 0; i < 3; ++i) {
    size_t tab = rest.find('\t');
    if (tab == std::string_view::npos)
      fail(ProtocolException::FAILURE, "Unrecognized Gopher Format");
    fields[i] = rest.substr(0, tab);
    rest.remove_prefix(tab + 1);
  }
  // A Gopher+ flag may follow the port after a fourth TAB.
  std::string_view port = rest.substr(0, rest.find('\t'));
  if (!allDigits(port)) fail(ProtocolException::FAILURE, "Unrecognized Gopher Format");
  std::string link = "gopher://" + std::string(fields[2]) + portPart(port) + "/" + type +
                     MIQGopherGenerator::escapeSelector(fields[1]);
  out += std::string(menuTag(type)) + "<A HREF=\"" + HtmlEscape(link) + "\">" +
         HtmlEscape(fields[0]) + "</A><br>\n";
  return true;
}

}  // namespace

int MIQGopherGenerator::generate() {
  return runGenerate("MIQGopherGenerator", [this] {
    _DocumentInfo* request = reader_->docInfo(1);
    std::string server = request->server();
    unsigned short port =
        request->port() ? static_cast<unsigned short>(request->port()) : kDefaultPort;
    MIQSocket::PEERCONNECT_TYPE how;
    connectServer(server, port, how, MIQIPInformation::PROTOCOL_GOPHER);
    if (how == MIQIPInformation::CONNECT_PROXY) {
      getFileFromProxy();
    } else {
      gopherRequest();
    }
  });
}

void MIQGopherGenerator::gopherRequest() {
  _DocumentInfo* request = reader_->docInfo(1);
  std::string item = std::string(request->path()) + request->query();
  // The root menu.
  if (item == "/") item = "/1";
  // "/0/about.txt" splits into type '0' and selector "/about.txt". The root menu's "/1" leaves an
  // empty selector, so only a line end is sent. An empty item gets type '\0', which is refused
  // below.
  if (item.starts_with('/')) item.erase(0, 1);
  char type = item.empty() ? '\0' : item[0];
  // Decoding has to come before the check that follows, or "%0d%0a" would pass it as ordinary
  // characters.
  std::string selector = unescapeSelector(std::string_view(item).substr(item.empty() ? 0 : 1));
  // A decoded line end would let a page make the proxy send further lines to any service.
  if (selector.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    fail(ProtocolException::FAILURE, "Invalid Gopher selector");
  }
  // No words yet: the form is the whole answer, and nothing is sent over the open connection,
  // which runGenerate() closes.
  if (type == '7' && selector.find('?') == std::string::npos) {
    writeSearchForm();
    return;
  }
  // The search words follow the selector after a TAB.
  std::replace(selector.begin(), selector.end(), '?', '\t');
  // Added only after the line end check, which would otherwise refuse every selector. "/find?cats"
  // goes out as "/find", a TAB, "cats" and CR LF.
  selector += "\r\n";
  if (type == '\0' || kServedTypes.find(type) == std::string_view::npos) {
    fail(ProtocolException::UNSUPPORTED, "Unknown Gopher Command");
  }
  sendToServer(selector.data(), selector.size());
  switch (type) {
    case '0':
    case '6':
      relayGopherText();
      break;
    case '1':
    case '7':
      writeGopherMenu();
      break;
    case 'g':
      relayGopherBinary("image/gif");
      break;
    // Types '4', '5', '9' and 'I' end here; the check above has already refused those that are not
    // served.
    default:
      relayGopherBinary("application/octet-stream");
  }
}

void MIQGopherGenerator::relayGopherBinary(const char* contentType) {
  LiteString type = contentType;
  setOKHead(type);
  std::vector<char> buffer(kPiece);
  while (WaitForServerData(server_, reader_)) {
    int got = server_.read(buffer.data(), kPiece);
    // The head gives no length, so the abort is what tells a failed read from the normal end,
    // where got is 0.
    if (got < 0) writer_->setAbort();
    if (got <= 0 || writer_->write(buffer.data(), got) != DataBufferStatus::OK) break;
  }
  writer_->allDataWritten();
}

void MIQGopherGenerator::relayGopherText() {
  LiteString type = "text/plain";
  setOKHead(type);
  try {
    std::string line;
    while (readGopherLine(line) && line != ".") {
      // Done after the test for the end line, so a line ".." is relayed as "." and does not end
      // the text.
      if (line.starts_with("..")) line.erase(0, 1);
      line += "\r\n";
      writer_->write(line.data(), static_cast<int>(line.size()));
    }
  } catch (ProtocolException&) {
    // Part of the text may be out already: the answer can only be cut off.
    writer_->setAbort();
    return;
  }
  writer_->allDataWritten();
}

void MIQGopherGenerator::writeSearchForm() {
  LiteString type = "text/html";
  setOKHead(type);
  // The browser sends the words typed into ISINDEX as the query of the same URL, which brings the
  // request back to gopherRequest() with a '?'.
  static constexpr std::string_view kForm = "<H1>Searchable Gopher Index</H1><ISINDEX>\n";
  writer_->write(kForm.data(), static_cast<int>(kForm.size()));
  writer_->allDataWritten();
}

void MIQGopherGenerator::writeGopherMenu() {
  LiteString type = "text/html";
  setOKHead(type);
  std::string page = "<TITLE>Gopher Response</TITLE>\nGOPHER Index<hr>\n<PRE>";
  std::string line;
  // Both calls can end the menu: the first when the server has no more lines, the second at an end
  // or error line.
  while (readGopherLine(line) && addMenuLine(line, page)) {
  }
  page += "</PRE>\n";
  writer_->write(page.data(), static_cast<int>(page.size()));
  writer_->allDataWritten();
}

bool MIQGopherGenerator::readGopherLine(std::string& line) {
  if (!WaitForServerData(server_, reader_)) return false;
  char buffer[kLineSize + 1];
  int got = server_.readLine(buffer, kLineSize);
  for (int tries = 0; got == MIQSocket::NO_LINE_YET && tries < kLineTries; ++tries) {
    std::this_thread::sleep_for(kLinePause);
    got = server_.readLine(buffer, kLineSize);
  }
  if (got == MIQSocket::NO_LINE_YET) {
    // Still no line end: what has come is the line.
    got = server_.read(buffer, kLineSize);
    // read() delivers bare bytes, while line is filled from a C string below. At most 1023 bytes
    // come in, so the NUL fits.
    if (got > 0) buffer[got] = '\0';
  }
  // relayGopherText() turns this into an abort; from writeGopherMenu() it goes on to the error
  // page.
  if (got < 0) fail(ProtocolException::FAILURE, "Socket Read Error");
  if (got == 0) return false;
  line = buffer;
  return true;
}

std::string MIQGopherGenerator::unescapeSelector(std::string_view selector) {
  std::string decoded;
  for (size_t i = 0; i < selector.size(); ++i) {
    if (selector[i] != '%') {
      decoded += selector[i];
      continue;
    }
    // Near the end this holds fewer than two characters, which counts as a bad escape: "a%4"
    // becomes "a" and a blank. "%2F" gives 2 * 16 + 15 = 47, a slash.
    std::string_view digits = selector.substr(i + 1, 2);
    int high = digits.size() == 2 ? hexValue(digits[0]) : -1;
    int low = digits.size() == 2 ? hexValue(digits[1]) : -1;
    decoded += high < 0 || low < 0 ? ' ' : static_cast<char>(high * 16 + low);
    i += digits.size();
  }
  return decoded;
}

std::string MIQGopherGenerator::escapeSelector(std::string_view selector) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  for (char c : selector) {
    // Without the unsigned type, a byte from 128 on could be negative and index outside kHex. Byte
    // 0xE9 gives digits 14 and 9, so "%e9".
    auto byte = static_cast<unsigned char>(c);
    if (escapedInLinks(byte)) {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int DefaultGopherProtocolHandler(_databufferread* request, _databufferwrite* response, _megmeta*) {
  return RunProtocolHandler<MIQGopherGenerator>(request, response);
}
