#include "FTPListingPage.h"

#include "HtmlEscape.h"
#include "LiteString.h"
#include "MIQProtocolGenerator.h"

namespace {

// Names and dates take columns of this width.
constexpr size_t kColumn = 20;

// Word n of the line, empty for a number below 1.
std::string wordAt(const LiteString& line, int n) {
  return n < 1 ? std::string() : std::string(LiteString::word(line, static_cast<unsigned>(n)));
}

// The page line of one listing line; empty for lines that name no entry.
std::string entryLine(const LiteString& line, const std::string& path) {
  int n = static_cast<int>(line.words());
  if (n < 4) return {};
  std::string name = wordAt(line, n);
  if (name == "." || name == "..") return {};
  int type = -1;
  std::string date = "-";
  std::string size = "-";
  char kind = line[1u];
  if (kind == '-' || kind == 'd' || kind == 'l') {
    if (kind == 'l') {
      // "a -> b": the link's own name stands before the arrow.
      name = wordAt(line, n - 2);
      type = MIQProtocolGenerator::FILETYPE_LINK;
      n -= 2;
    }
    if (kind == 'd') type = MIQProtocolGenerator::FILETYPE_DIRECTORY;
    date = wordAt(line, n - 3) + " " + wordAt(line, n - 2) + " " + wordAt(line, n - 1);
    size = wordAt(line, n - 4);
  }
  if (type < 0) {
    type = MIQProtocolGenerator::getFileType(name.c_str(), MIQProtocolGenerator::FILETYPE_README);
  }
  std::string entry = std::string(MIQProtocolGenerator::listingTag(type)) + "<A HREF =\"" +
                      HtmlEscape(path + name) + "\">";
  if (name.size() > kColumn) {
    entry += HtmlEscape(name.substr(0, kColumn)) + "</A>";
  } else {
    entry += HtmlEscape(name) + "</A>" + std::string(kColumn - name.size(), ' ');
  }
  date.resize(kColumn, ' ');
  return entry + HtmlEscape(date) + HtmlEscape(size) + "<br>\n";
}

}  // namespace

std::string FTPListingPage(std::string_view listing, const std::string& path) {
  std::string page = "\n<PRE>\n    File Name           Last Modified       Size<hr>\n";
  if (path.size() > 1) {
    std::string parent = path.substr(0, path.size() - 1);
    parent.resize(parent.rfind('/') + 1);
    page += "    <A HREF=\"" + HtmlEscape(parent) + "\">Parent Directory</A><br>\n";
  }
  // Only lines ended by CR LF count; a last line without one is cut off.
  for (size_t end; (end = listing.find("\r\n")) != std::string_view::npos;
       listing.remove_prefix(end + 2)) {
    page += entryLine(std::string(listing.substr(0, end)).c_str(), path);
  }
  return page + "</PRE>";
}
