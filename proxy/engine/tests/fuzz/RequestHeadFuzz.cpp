// Feeds any bytes to the engine's reading of a request head, in two pieces parted where the
// first byte says, and checks the one promise that keeps a child's filter whole: whatever comes,
// the request is refused, or the host and path the filter decides on are those sent upstream.
//
// The filter hands the site database the URL of the request's facts; the HTTP generator
// connects to the facts' host and port and sends the head Http10Head makes of them. So:
// - a tunnel goes to exactly the host and port of the URL the filter decides on;
// - the site database reads the decided URL and the sent one (the Host line and the request
//   line's path) as the same directory;
// - the most lenient origin (LenientPath) reads the sent path as that directory too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "HeadCollector.h"
#include "HostAndPort.h"
#include "Http10Head.h"
#include "LenientPath.h"
#include "RequestHead.h"
#include "Sitedb.h"
#include "URLPort.h"
#include "_DocumentInfo.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "request head fuzz: %s\n", what);
    std::abort();
  }
}

// The same, for two readings that must agree; they are shown when they do not.
void requireSame(const std::string& one, const std::string& other, const char* what) {
  if (one != other) std::fprintf(stderr, "'%s' against '%s'\n", one.c_str(), other.c_str());
  require(one == other, what);
}

// The site database's directory of a URL; empty when it refuses the URL.
std::string lookupDirectory(const std::string& url) {
  std::vector<char> key(url.size() + 16);
  uint32_t length = SitedbLookupDirectory(url.c_str(), key.data(), key.size());
  if (length == 0) return {};
  if (length > key.size()) {
    key.resize(length);
    SitedbLookupDirectory(url.c_str(), key.data(), key.size());
  }
  return key.data();
}

// The value of the head's only Host line; fails when there is not exactly one.
std::string onlyHost(std::string_view head) {
  std::string host;
  int count = 0;
  for (size_t at = head.find("\r\n"); at + 2 < head.size(); at = head.find("\r\n", at + 2)) {
    std::string_view line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
    if (line.size() >= 5 && (line[0] | 0x20) == 'h' && (line[1] | 0x20) == 'o' &&
        (line[2] | 0x20) == 's' && (line[3] | 0x20) == 't' && line[4] == ':') {
      ++count;
      host = line.substr(line.find_first_not_of(' ', 5));
    }
  }
  require(count == 1, "the head sent upstream has one Host line");
  return host;
}

void checkTunnel(_DocumentInfo& facts) {
  // As the engine hands it on: the filter decides on this URL, the tunnel goes to the target.
  const std::string target = facts.URL();
  _DocumentInfo decided;
  decided.setRequest(("CONNECT https://" + target + "/ HTTP/1.1\r\n\r\n").c_str());
  HostAndPort tunnel = SplitHostAndPort(target);
  require(tunnel.host == decided.server(), "the tunnel goes to the decided host");
  require(AuthorityPort(target, 443) == decided.port(), "the tunnel goes to the decided port");
}

void checkRequest(_DocumentInfo& facts) {
  const std::string decidedUrl = facts.URL();
  const std::string server = facts.server();
  // A target in origin form names no server here; nothing is fetched for it.
  require(server.empty() == decidedUrl.starts_with('/'), "a server exactly for absolute URLs");
  if (server.empty()) return;
  const std::string sent = Http10Head::request(facts, false);
  const std::string line = sent.substr(0, sent.find("\r\n"));
  const size_t first = line.find(' ');
  const size_t last = line.rfind(' ');
  require(first != last && line.substr(last) == " HTTP/1.0", "the sent line has three words");
  std::string path = line.substr(first + 1, last - first - 1);
  const std::string host = onlyHost(sent);
  const std::string scheme = facts.protocol();
  const std::string directory = lookupDirectory(decidedUrl);
  requireSame(directory, lookupDirectory(scheme + "://" + host + path),
              "the site database reads the sent URL as the decided one");
  // A URL the site database refuses is never allowed; nothing more to compare.
  if (directory.empty()) return;
  const size_t pathStart = directory.find('/', scheme.size() + 3);
  const std::string lenient = LenientPath(path.substr(0, path.find('?')));
  requireSame(directory.substr(pathStart), lenient.substr(0, lenient.rfind('/') + 1),
              "the origin reads the sent path as the decided directory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = data[0] % (bytes.size() + 1);
  HeadCollector collector;
  HeadCollector::Status status = collector.add(bytes.data(), cut);
  if (status == HeadCollector::Status::MORE)
    status = collector.add(bytes.data() + cut, bytes.size() - cut);
  if (status != HeadCollector::Status::COMPLETE) return 0;
  require(RequestHead::normalize(collector.head()) == collector.head(),
          "a head in its one form stays as it is");
  _DocumentInfo facts;
  facts.setRequest(collector.head().c_str());
  if (RequestHead::isConnect(facts.method())) {
    checkTunnel(facts);
  } else {
    checkRequest(facts);
  }
  return 0;
}
