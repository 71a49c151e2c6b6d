/*
 * Serves files beneath the data folder, and turns a failure into an HTML error page. The request
 * path is first resolved as text, then the result is checked on disk with its links followed,
 * since either step alone would miss a way out of the folder. A folder is answered by its
 * index.html or by a redirect to the path with a slash. Every refusal is thrown before the
 * response head is set, so filegen() can still put its error page into an untouched response.
 */
#include "FileServer.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AsciiLower.h"
#include "DataRoot.h"
#include "FileExt.h"
#include "FileExtException.h"
#include "HtmlEscape.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_HTTPHeader.h"

namespace {

constexpr int kBlock = 4000;
constexpr const char* kServerName = "MIQ Proxy Server 3.0";

[[noreturn]] void refuse(const std::string& message) {
  throw FileExtException(message.c_str(), FileExtException::FILE_ERROR);
}

// The path's components beneath the folder, after "." and ".."; refuses a climb above it.
// `name` receives the last component as written (empty when the path ends in a separator).
std::vector<std::string> walk(const std::string& path, std::string& name) {
  // For "/a/./b/../c.txt" the parts end as a and c.txt, and `name` as c.txt; empty components from
  // leading or doubled separators are dropped.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = path.find_first_of("/\\", start);
    name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (name == "..") {
      // Checked at each step, not on the final result: "/a/../../b" is refused at its second "..",
      // although a later component would lead down again.
      if (parts.empty()) refuse("Not Authorized for directory");
      parts.pop_back();
    } else if (!name.empty() && name != ".") {
      parts.push_back(name);
    }
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string realPath(const std::string& path) {
  // Given no buffer, realpath allocates one with malloc, so it is released with free; a path that
  // cannot be resolved gives the empty text.
  std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
  return real ? real.get() : "";
}

// Links inside the data folder may not lead out of it.
void checkBeneath(const std::string& folder, const std::string& full) {
  std::string base = realPath(folder);
  std::string target = realPath(full);
  // The slash belongs to the comparison: with the base /srv/data, a target /srv/data2/x shares the
  // first nine characters but is still refused.
  if (base.empty() || target.empty() ||
      (target != base && target.compare(0, base.size() + 1, base + "/") != 0)) {
    refuse("Not Authorized for directory");
  }
}

// Follows links: what a link leads to is what is served.
struct stat statOf(const std::string& full) {
  struct stat info {};
  if (stat(full.c_str(), &info) != 0) refuse("HEAD: File Not Found");
  return info;
}

void redirectToFolder(_DocumentInfo& facts, const std::string& path, _DataBufferWrite* response) {
  std::string target = std::string("http://") + facts.server();
  // Port 0 is left out; a request for /docs on port 8080 is sent to a target ending in
  // ":8080/docs/".
  if (facts.port() != 0) target += ":" + std::to_string(facts.port());
  target += path + "/";
  std::string head = "HTTP/1.0 301 Moved Permanently\r\nLocation: " + target +
                     "\r\nContent-Type: text/html\r\n\r\n";
  std::string shown = HtmlEscape(target);
  std::string body = "<TITLE>Document Moved</TITLE>\r\n<BODY>\r\nMoved to<br>\r\n<a href = \"" +
                     shown + "\">" + shown + "</a></body>";
  response->docInfo()->setHeader(head.c_str());
  response->write(body.data(), static_cast<int>(body.size()));
  response->allDataWritten();
}

}  // namespace

LiteString DataFolder() {
  return LiteString((jv::dataRoot() / "data").c_str());
}

void serveFile(const LiteString& folder, const LiteString& path, _DataBufferRead* request,
               _DataBufferWrite* response) {
  _DocumentInfo& facts = *request->docInfo(1);
  std::string method = facts.method();
  // The method arrives in lower case and is raised again only for the message.
  if (method != "get") {
    refuse(std::string(LiteString::upperCase(method.c_str()).getStr()) + " is not supported");
  }
  std::string name;
  std::string full = folder.getStr();
  for (const std::string& part : walk(path.getStr(), name)) full += "/" + part;
  // Looked up before checkBeneath(), so a missing file is reported as not found; there it would
  // fail to resolve and read as not authorized.
  struct stat info = statOf(full);
  checkBeneath(folder.getStr(), full);
  if (S_ISDIR(info.st_mode)) {
    // A name left over means the path had no trailing slash. The browser would then resolve the
    // page's relative links against the parent folder, hence the redirect.
    if (!name.empty()) return redirectToFolder(facts, path.getStr(), response);
    name = "index.html";
    full += "/" + name;
    info = statOf(full);
    // Checked again because index.html may itself be a link that leads elsewhere.
    checkBeneath(folder.getStr(), full);
  }
  if (!S_ISREG(info.st_mode)) refuse("HEAD: Not a regular file");
  std::ifstream file(full, std::ios::binary);
  if (!file) refuse("Unable to open file");
  // The type follows the requested name, or index.html, not the name of a link's target.
  int type = FileExt::getFileType(name.c_str(), FileExt::FILETYPE_README);
  response->docInfo()->setHeader(
      _HTTPHeader(kServerName, FileExt::contentType(type), 0).getHeader());
  char block[kBlock];
  // The last read usually comes up short and fails, yet gcount() still holds its bytes: 9000 bytes
  // go out as 4000, 4000 and 1000. The next read yields 0 and ends the loop.
  while (file.read(block, kBlock) || file.gcount() > 0) {
    response->write(block, static_cast<int>(file.gcount()));
  }
  response->allDataWritten();
}

int filegen(_databufferread* request, _databufferwrite* response, _megmeta*) {
  _DataBufferWrite* out = response->object;
  std::string path = request->object->docInfo(1)->path();
  try {
    serveFile(DataFolder(), path.c_str(), request->object, out);
  } catch (const FileExtException& e) {
    std::cout << "In catch" << std::endl;
    std::string shown = path;
    for (char& c : shown) {
      if (c == '/') c = '\\';
    }
    out->docInfo()->setHeader(_HTTPHeader("Corvex MIQ", "text/html", 1).getHeader());
    // Path and message may both hold text from the request, so they are escaped before they enter
    // the page.
    std::string body = "<TITLE>MIQ File Server Error</TITLE>\n<body>\nCould Not Access File: " +
                       HtmlEscape(shown) + "<br>\n" + HtmlEscape(e.message()) + "\n</body>";
    out->write(body.data(), static_cast<int>(body.size()));
  }
  out->allDataWritten();
  return 0;
}
