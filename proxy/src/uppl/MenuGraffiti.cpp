/*
 * Scans an HTML page through a tokenizer, records the 1-based positions a tool bar needs and
 * splices text in at them. The constructor scans, the insert methods edit while canEdit() agrees,
 * and sendAll() ends all editing. Insertions go through insertAt(), which keeps the recorded
 * positions true and counts the added bytes for the Content-length. A tool bar found by the scan
 * is extended; otherwise one is built, except on a frame set in a modern browser.
 */
#include "MenuGraffiti.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "AsciiLower.h"
#include "FrameworkLog.h"
#include "GraffitiMarkers.h"
#include "IniDatabaseFunctions.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "_BrowserSupport.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_HTMLTokenizer.h"

namespace {

constexpr int kChunk = 2048;
constexpr const char* kScriptOpen = "\n<SCRIPT LANGUAGE=\"JavaScript\">\n";
constexpr const char* kScriptClose = "</SCRIPT>\n";

// The tag's text begins with name, followed by white space or its ">".
bool named(std::string_view tag, const char* name) {
  size_t n = std::strlen(name);
  if (tag.size() <= n || strncasecmp(tag.data(), name, n) != 0) return false;
  return tag[n] == '>' || std::isspace(static_cast<unsigned char>(tag[n]));
}

// The tag is the marker, whose text is compared without its leading blanks and line end.
bool isMarker(std::string_view tag, std::string_view marker) {
  marker.remove_prefix(marker.find_first_not_of(' '));
  if (!marker.empty() && marker.back() == '\n') marker.remove_suffix(1);
  return tag == marker;
}

// A JavaScript string literal's body: the quote, the backslash and "</" (which would end the
// script element) are escaped.
std::string scriptText(std::string_view text) {
  // JavaScript reads an escaped slash as a plain one, so the text it writes is unchanged while the
  // HTML parser sees no end tag.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') out += '\\';
  }
  return out;
}

// Every non-empty line of html as a document.writeln call.
std::string writelnLines(std::string_view html) {
  // Line feeds are dropped because a quoted literal cannot span lines; writeln puts one back after
  // each piece. The lines a, empty and b give two calls.
  std::string out;
  while (!html.empty()) {
    size_t lf = html.find('\n');
    std::string_view piece = html.substr(0, lf);
    if (!piece.empty()) out += "   document.writeln('" + scriptText(piece) + "');\n";
    if (lf == std::string_view::npos) break;
    html.remove_prefix(lf + 1);
  }
  return out;
}

// An empty setting is also written back as its default; text that does not start with a number
// gives 0, as atol does.
long numberSetting(const char* key, const char* whenEmpty) {
  LiteString value;
  GetValueString("MIQ", key, value);
  if (value.isEmpty()) {
    SetValue("MIQ", key, whenEmpty);
    return std::atol(whenEmpty);
  }
  return std::atol(value.getStr());
}

}  // namespace

MenuGraffiti::MenuGraffiti() {
  readSettings();
}

MenuGraffiti::MenuGraffiti(_DataBufferRead* in, _DataBufferWrite* out) : in_(in), out_(out) {
  readSettings();
  try {
    _DocumentInfo* facts = in_->docInfo(1);
    modernBrowser_ = _BrowserSupport(facts).isModernBrowser();
    tokenizer_ = std::make_unique<_HTMLTokenizer>(in_, kChunk);
    // The head comes first: loadContents() tests the content type kept there, and a response code
    // other than 200 leaves the page uneditable.
    if (loadHeader()) editable_ = loadContents(1) != 0;
  } catch (...) {
    sendAll();
  }
}

// Defined here, where _HTMLTokenizer is a complete type, as the unique_ptr needs for its delete.
MenuGraffiti::~MenuGraffiti() = default;

void MenuGraffiti::readSettings() {
  placeToolbar_ = numberSetting("PlaceToolbarOnPage", "1");
  locationInFrames_ = numberSetting("LocationInFrames", "0");
}

int MenuGraffiti::loadHeader() {
  if (!in_) return 0;
  _DocumentInfo* facts = in_->docInfo(1);
  head_ = facts->header();
  contentType_ = facts->contentType();
  return facts->responseCode() == 200 ? 1 : 0;
}

int MenuGraffiti::loadContents(int stopEarly) {
  if (!in_ || !tokenizer_ || sent_) return 0;
  if (contentType_.find("html") == std::string::npos &&
      contentType_.find("HTML") == std::string::npos) {
    return 0;
  }
  int from = 1;
  int open = 0;
  int close = 0;
  bool stop = false;
  while (!stop && tokenizer_->nextTag(from, open, close) == 0) {
    // The tag after the insertion point still shows whether a tool bar follows.
    bool foundBefore = insertionFound_;
    from = close + 1;
    scanTag(open, close, stopEarly, from, stop);
    // A found insertion point grants one more tag: a start marker there keeps the scan going,
    // anything else ends it.
    if (stopEarly && foundBefore && !hasToolbar_) break;
  }
  return 1;
}

void MenuGraffiti::scanTag(int open, int close, int stopEarly, int& from, bool& stop) {
  LiteString& page = tokenizer_->text();
  // Positions are 1-based and close is inclusive: open 5 and close 10 give offset 4 and length 6.
  // The view points into the page's buffer, so do not use it after a call that could grow the
  // page.
  std::string_view tag(page.getStr() + open - 1, static_cast<size_t>(close - open + 1));
  int o = 0;
  int c = 0;
  if (isMarker(tag, GRAFFITI_START_MARKER)) {
    hasToolbar_ = true;
  } else if (isMarker(tag, GRAFFITI_TOP_MARKER)) {
    topPoint_ = open;
  } else if (isMarker(tag, GRAFFITI_BOTTOM_MARKER)) {
    bottomPoint_ = open;
    stop = stopEarly != 0;
  } else if (isMarker(tag, GRAFFITI_SCRIPT_FUNCTIONS_START)) {
    functionsStart_ = open;
  } else if (isMarker(tag, GRAFFITI_SCRIPT_FUNCTIONS_END)) {
    // Functions go in before the end marker's line, blanks included.
    functionsEnd_ = open;
    while (functionsEnd_ > 1 && page[static_cast<unsigned>(functionsEnd_ - 1)] == ' ') {
      --functionsEnd_;
    }
  } else if (tag.substr(0, 2) == "<!") {
    // Comments and declarations carry nothing for the tool bar.
  } else if (named(tag, "<SCRIPT")) {
    // Tags inside the script body are passed over, since they may be mere strings; a script
    // without an end tag ends the scan.
    if (tokenizer_->findTag("/SCRIPT", from, o, c)) {
      from = c + 1;
    } else {
      stop = true;
    }
  } else if (named(tag, "<TITLE") && !titleSeen_) {
    // Set before the search, so after a title without an end tag no later title is tried.
    titleSeen_ = true;
    if (tokenizer_->findTag("/TITLE", from, o, c)) {
      title_ = LiteString::subString(tokenizer_->text(), static_cast<unsigned>(from), o - from);
      title_.translate("  ", "\r\n").trim(LiteString::TRIM_BOTH);
      from = c + 1;
    }
  } else if (named(tag, "<FRAMESET") && !frameset_) {
    frameset_ = true;
    framesetStart_ = open;
    framesetEnd_ = close;
    if (tokenizer_->findEndTag("FRAMESET", from, o, c)) framesetEndTag_ = o;
  } else if (named(tag, "</HEAD")) {
    insertionPoint_ = close + 1;
  } else if (named(tag, "<BODY") && !hasToolbar_) {
    std::string at = std::to_string(open);
    std::string end = std::to_string(close);
    LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_DEVELOP, 0,
                  "MenuGraffiti::loadContents() Found Body Tag at %s ends at %s", at.c_str(),
                  end.c_str());
    // Of BODY tags that directly follow each other the last one counts. The variable from stays
    // put, so the main loop still visits the next tag itself.
    bool anotherBody =
        tokenizer_->nextTag(from, o, c) == 0 &&
        named(std::string_view(tokenizer_->text().getStr() + o - 1, static_cast<size_t>(c - o + 1)),
              "<BODY");
    if (!anotherBody) {
      insertionPoint_ = close + 1;
      insertionFound_ = true;
    }
  }
}

bool MenuGraffiti::canEdit() const {
  return placeToolbar_ != 0 && in_ && out_ && tokenizer_ && !sent_ && editable_;
}

void MenuGraffiti::insertAt(int position, const std::string& text) {
  // Position 0 means a place that was not found; the text is then dropped without an error.
  if (position < 1 || text.empty()) return;
  tokenizer_->text().insert(text.c_str(), static_cast<unsigned>(position - 1),
                            static_cast<int>(text.size()));
  int shift = static_cast<int>(text.size());
  for (int* p : {&insertionPoint_, &framesetStart_, &framesetEnd_, &framesetEndTag_, &topPoint_,
                 &bottomPoint_, &functionsStart_, &functionsEnd_}) {
    // Ten bytes inserted at 40 move a point at 40 to 50 and leave one at 39, so repeated inserts
    // at the same recorded point stay in call order. Points that are 0 stay 0.
    if (*p >= position) *p += shift;
  }
  inserted_ += shift;
}

void MenuGraffiti::buildToolbar(const std::string& html) {
  built_ = true;
  // built_ is already set, so no later call tries again; hasToolbar_ stays false, which makes the
  // script methods return without inserting.
  if (frameset_ && modernBrowser_) return;
  const char* scriptStart = locationInFrames_ == 0   ? GRAFFITI_SCRIPT_NO_FRAMES_START
                            : locationInFrames_ == 1 ? GRAFFITI_SCRIPT_TOP_FRAME_START
                                                     : GRAFFITI_SCRIPT_START;
  const std::string nl = "\n";
  std::string block = nl + GRAFFITI_START_MARKER + scriptStart +
                      "   document.writeln(\"<table><tr><td valign=top>\");\n" +
                      writelnLines(html) + GRAFFITI_SCRIPT_COMMENT_START + GRAFFITI_TABLE_START +
                      nl + html + nl + GRAFFITI_SCRIPT_COMMENT_END + GRAFFITI_SCRIPT_END;
  size_t top = block.size();
  block += std::string(GRAFFITI_TOP_MARKER) + scriptStart + GRAFFITI_TOP_SCRIPT_MARKER + nl +
           GRAFFITI_BOTTOM_SCRIPT_MARKER + "   document.writeln(\"</table>\");\n" +
           GRAFFITI_SCRIPT_COMMENT_START + GRAFFITI_TOP_HTML_MARKER + nl +
           GRAFFITI_BOTTOM_HTML_MARKER + GRAFFITI_TABLE_END + nl + GRAFFITI_SCRIPT_COMMENT_END +
           GRAFFITI_SCRIPT_END;
  size_t bottom = block.size();
  block += GRAFFITI_BOTTOM_MARKER;
  // A page without HEAD or BODY gets the tool bar at its start.
  int at = insertionPoint_ > 0 ? insertionPoint_ : 1;
  insertAt(at, block);
  // Set after insertAt(), which would have shifted them again. With the block at 300 and top 500,
  // the top marker stands at 800.
  topPoint_ = at + static_cast<int>(top);
  bottomPoint_ = at + static_cast<int>(bottom);
  hasToolbar_ = true;
}

void MenuGraffiti::ensureToolbar() {
  if (!hasToolbar_ && !built_) buildToolbar("");
}

int MenuGraffiti::findAfterTop(const char* marker) const {
  if (topPoint_ == 0) return 0;
  return static_cast<int>(tokenizer_->text().indexOf(marker, static_cast<unsigned>(topPoint_)));
}

void MenuGraffiti::addElement(const std::string& html, bool scriptOnly) {
  std::string element = std::string(GRAFFITI_ELT_START) + html;
  // Text goes in ahead of the marker, so elements keep their call order. Each marker is looked up
  // just before its own insertion, so neither position is stale.
  if (!scriptOnly) insertAt(findAfterTop(GRAFFITI_TOP_HTML_MARKER), element);
  insertAt(findAfterTop(GRAFFITI_TOP_SCRIPT_MARKER),
           scriptOnly ? writelnLines(GRAFFITI_ELT_START) + html : writelnLines(element));
}

void MenuGraffiti::insertAllGraffiti(const char* html, int send) {
  try {
    if (canEdit()) {
      if (hasToolbar_) {
        addElement(html ? html : "", false);
      } else if (!built_) {
        buildToolbar(html ? html : "");
      }
    }
  } catch (...) {
    // The page goes on as far as it was edited.
  }
  if (send) sendAll();
}

void MenuGraffiti::insertJScriptCode(const char* code, int asElement) {
  if (!canEdit()) return;
  ensureToolbar();
  if (!hasToolbar_) return;
  if (asElement) {
    addElement(code ? code : "", true);
  } else {
    insertAt(bottomPoint_, code ? code : "");
  }
}

void MenuGraffiti::insertFullScriptCode(const char* code, int atBottom) {
  if (!canEdit()) return;
  ensureToolbar();
  if (!hasToolbar_) return;
  // topPoint_ does not move when text goes in behind its marker, so of two calls at the top the
  // later one ends up first; at the bottom they keep their order.
  insertAt(atBottom ? bottomPoint_ : topPoint_ + GRAFFITI_TOP_LEN, code ? code : "");
}

void MenuGraffiti::insertScriptFunction(const char* code) {
  if (!canEdit()) return;
  if (functionsEnd_ == 0) {
    ensureToolbar();
    if (topPoint_ == 0) return;
    // The markers get a script element of their own, ahead of the scripts that call them.
    std::string open = kScriptOpen;
    // Saved because insertAt() moves topPoint_ behind the new script element.
    int at = topPoint_;
    insertAt(at,
             open + GRAFFITI_SCRIPT_FUNCTIONS_START + GRAFFITI_SCRIPT_FUNCTIONS_END + kScriptClose);
    // The opening text is 32 characters long, so with at 200 the start marker stands at 232.
    functionsStart_ = at + static_cast<int>(open.size());
    functionsEnd_ = functionsStart_ + GRAFFITI_SCRIPT_FUNCTIONS_START_LEN;
  }
  insertAt(functionsEnd_, code ? code : "");
}

std::string MenuGraffiti::correctedHead(const std::string& head) const {
  std::string lower = asciiLower(head);
  constexpr std::string_view kKey = "content-length:";
  // The key counts only at the start of a line: the head begins with it, or a line feed precedes
  // it, which ++at steps over.
  size_t at = lower.rfind(kKey, 0) == 0 ? 0 : lower.find("\ncontent-length:");
  if (at == std::string::npos) return head;
  if (at != 0) ++at;
  size_t lineEnd = head.find('\n', at);
  size_t removeTo = lineEnd == std::string::npos ? head.size() : lineEnd + 1;
  long value = std::atol(head.substr(at + kKey.size(), removeTo - at - kKey.size()).c_str());
  std::string fixed = head;
  fixed.erase(at, removeTo - at);
  // A length of 1000 with 250 bytes inserted becomes 1250; a length that reads as 0 loses its
  // line.
  if (value != 0) {
    fixed.insert(at, "Content-length: " + std::to_string(value + inserted_) + "\r\n");
  }
  return fixed;
}

void MenuGraffiti::sendAll() {
  if (sent_ || !out_) return;
  // Set first, so that a failure below cannot lead to a second sending; canEdit() refuses edits
  // from here on.
  sent_ = true;
  if (inserted_ > 0) {
    std::string head = out_->docInfo()->header();
    if (!head.empty()) out_->docInfo()->setHeader(correctedHead(head).c_str());
  }
  if (tokenizer_) tokenizer_->sendData(out_, 1);
  out_->allDataWritten();
}
