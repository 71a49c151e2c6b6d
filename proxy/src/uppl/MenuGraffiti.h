// MenuGraffiti: helps editors that decorate HTML pages with a tool bar. It reads the page from
// a reader, finds where the tool bar goes (after the BODY tag, else after the end of the
// HEAD), inserts a table of HTML elements there that script-capable browsers write with
// JavaScript and others show as plain HTML, lets later editors add elements and script to a
// tool bar already there (found by its marker comments, GraffitiMarkers.h), corrects the
// response's Content-length and sends everything to the writer.
//
// Settings: MIQ.PlaceToolbarOnPage (0: insert nothing; 1 when empty) and MIQ.LocationInFrames
// (which frames show the tool bar: 0 no frame set, 1 the top frame only, else all).
#pragma once

#include <memory>
#include <string>

#include "LiteString.h"
#include "UpqExport.h"

class _DataBufferRead;
class _DataBufferWrite;
class _HTMLTokenizer;

class UPQ_EXPORT MenuGraffiti {
 public:
  // Reads the settings; no stream.
  MenuGraffiti();
  // Reads the settings, waits for the head of `in` and scans the page up to the insertion
  // point. A failure on the way sends the page unchanged.
  MenuGraffiti(_DataBufferRead* in, _DataBufferWrite* out);
  ~MenuGraffiti();
  MenuGraffiti(const MenuGraffiti&) = delete;
  MenuGraffiti& operator=(const MenuGraffiti&) = delete;

  // Keeps the response head and content type: 1 when the response code is 200.
  int loadHeader();
  // Scans the page for the title, the insertion point and an existing tool bar; with
  // stopEarly only as far as needed. 0 when there is nothing to edit (no reader, the page was
  // sent, or the content type is not HTML).
  int loadContents(int stopEarly);
  // Adds html as one more element of the tool bar on the page, or builds the tool bar around
  // it; then, with send, sends the page.
  void insertAllGraffiti(const char* html, int send);
  // Script for the tool bar: as an element of its own, or at the tool bar's end.
  void insertJScriptCode(const char* code, int asElement);
  // Script at the tool bar's end, or at its start.
  void insertFullScriptCode(const char* code, int atBottom);
  // A function between the functions markers, which are added when missing.
  void insertScriptFunction(const char* code);
  // Once: corrects the Content-length, then sends the page and the rest of the stream.
  void sendAll();

  const LiteString& title() const { return title_; }

 private:
  void readSettings();
  bool canEdit() const;
  void scanTag(int open, int close, int stopEarly, int& from, bool& stop);
  // Inserts text at a position of the page; recorded positions at or after it move along.
  void insertAt(int position, const std::string& text);
  void buildToolbar(const std::string& html);
  void ensureToolbar();
  void addElement(const std::string& html, bool scriptOnly);
  // The page position of `marker` at or after the tool bar's top; 0 when absent.
  int findAfterTop(const char* marker) const;
  std::string correctedHead(const std::string& head) const;

  _DataBufferRead* in_ = nullptr;
  _DataBufferWrite* out_ = nullptr;
  std::unique_ptr<_HTMLTokenizer> tokenizer_;
  long inserted_ = 0;
  std::string head_;
  std::string contentType_;
  LiteString title_;
  int insertionPoint_ = 0;
  int framesetStart_ = 0;
  int framesetEnd_ = 0;
  int framesetEndTag_ = 0;
  int topPoint_ = 0;
  int bottomPoint_ = 0;
  int functionsStart_ = 0;
  int functionsEnd_ = 0;
  bool insertionFound_ = false;
  bool hasToolbar_ = false;
  bool frameset_ = false;
  bool built_ = false;
  bool sent_ = false;
  bool editable_ = false;
  bool titleSeen_ = false;
  long placeToolbar_ = 1;
  long locationInFrames_ = 0;
  int modernBrowser_ = 0;
};
