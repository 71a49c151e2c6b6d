/*
 * Runs menu editors over small HTTP responses and compares the edited header and body with golden
 * files or with texts built in the test. Each page goes through edit(), which feeds a finished
 * response to a MenuGraffiti, lets the test's callback make its insertions, and collects the
 * output after sendAll(). The result has the same shape as the input, so one edited page can be
 * fed to a second editor. Some tests also create the settings database in a temporary folder,
 * because settings decide whether a toolbar is placed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "GraffitiMarkers.h"
#include "IniDatabaseFunctions.h"
#include "MenuGraffiti.h"
#include "StreamText.h"
#include "TempWorkFolder.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace {

struct Page {
  std::string head;
  std::string body;
};

// Runs a graffiti editor over a response as the engine would: the output's facts start as a
// copy of the input's.
Page edit(const Page& page, const std::function<void(MenuGraffiti&)>& change,
          const char* userAgent = "Mozilla/4.0 (compatible)") {
  // The writer gets the address of this pointer, and the reader found there afterwards is the
  // editor's input. This function owns it and deletes it last.
  _DataBufferRead* in = nullptr;
  _DataBufferWrite response(&in, 8100);
  std::string request =
      std::string("GET http://h/ HTTP/1.0\r\nUser-Agent: ") + userAgent + "\r\n\r\n";
  response.docInfo()->setRequest(request.c_str());
  response.docInfo()->setHeader(page.head.c_str());
  response.setReady();
  response.write(page.body.data(), static_cast<int>(page.body.size()));
  // The body is complete before the editor exists, so on this single thread no read has to wait
  // for bytes still to come.
  response.allDataWritten();
  _DataBufferRead* result = nullptr;
  auto* out = new _DataBufferWrite(&result, 8100);
  *out->docInfo() = *in->docInfo(1);
  out->setReady();
  {
    // The inner scope ends the editor before its output writer is deleted below.
    MenuGraffiti graffiti(in, out);
    change(graffiti);
    graffiti.sendAll();
  }
  delete out;
  Page edited{result->docInfo(1)->header(), ReadToEnd(*result)};
  delete result;
  delete in;
  return edited;
}

std::string golden(const char* name) {
  return TempWorkFolder::read(std::filesystem::path(JV_SOURCE_DIR) / "proxy/src/uppl/tests/golden" /
                              name);
}

// The length of 20 is not the size of kPage. The editor is expected to add its growth to the
// stated number, not to measure the body.
const char* kHtmlHead = "HTTP/1.0 200 OK\r\nContent-type: text/html\r\nContent-length: 20\r\n\r\n";
const char* kPage = "<html><head><title>A\r\nB </title></head><body>x</body></html>";

}  // namespace

TEST(MenuGraffitiTest, AToolbarGoesAfterTheBodyTagAndTheLengthGrows) {
  std::string title;
  Page edited = edit({kHtmlHead, kPage}, [&](MenuGraffiti& g) {
    title = g.title().getStr();
    g.insertAllGraffiti("<a href='home.html'>Home \\ \"house\"</a>\n<b>2</b>", 0);
  });
  // The CR and the LF inside the title each become a blank, and the blank at its end is dropped.
  EXPECT_EQ(title, "A  B");
  EXPECT_EQ(edited.body, golden("graffiti-toolbar.html"));
  long grown = static_cast<long>(edited.body.size() - std::string(kPage).size());
  EXPECT_EQ(edited.head, "HTTP/1.0 200 OK\r\nContent-type: text/html\r\nContent-length: " +
                             std::to_string(20 + grown) + "\r\n\r\n");
}

TEST(MenuGraffitiTest, ASecondEditorAddsAnElementToTheToolbarThere) {
  Page first =
      edit({kHtmlHead, kPage}, [](MenuGraffiti& g) { g.insertAllGraffiti("<b>one</b>", 0); });
  Page second = edit(first, [](MenuGraffiti& g) {
    g.insertAllGraffiti("<i>two</i>", 0);
    g.insertJScriptCode("   var three = 3;\n", 1);
  });
  EXPECT_EQ(second.body, golden("graffiti-second.html"));
  // Equal first and last positions mean that the start marker occurs once: the second editor
  // extended the toolbar it found and did not place another.
  EXPECT_EQ(second.body.find(GRAFFITI_START_MARKER), second.body.rfind(GRAFFITI_START_MARKER));
}

TEST(MenuGraffitiTest, ScriptGoesToTheToolbarsEndsAndFunctionsBetweenTheirMarkers) {
  Page edited =
      edit({"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n", "<body>x"}, [](MenuGraffiti& g) {
        g.insertScriptFunction("function f() {}\n");
        g.insertScriptFunction("function g() {}\n");
        g.insertFullScriptCode("// at the top\n", 0);
        g.insertFullScriptCode("// at the bottom\n", 1);
        g.insertJScriptCode("// last\n", 0);
      });
  EXPECT_EQ(edited.body, golden("graffiti-script.html"));
  // Without a Content-length none is added.
  EXPECT_EQ(edited.head, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n");
}

TEST(MenuGraffitiTest, PagesThatAreNotEditedPassUnchanged) {
  const std::string body = "<body>x</body>";
  struct Case {
    const char* name;
    std::string head;
    const char* placeToolbar;
  };
  // Each case has one reason to leave the page alone: the content type, the status, or the setting
  // "0". The stated length of 14 is the true size of the body, and it must come out unchanged too.
  const Case cases[] = {
      {"picture", "HTTP/1.0 200 OK\r\nContent-type: image/gif\r\nContent-length: 14\r\n\r\n", "1"},
      {"not found", "HTTP/1.0 404 Not Found\r\nContent-type: text/html\r\n\r\n", "1"},
      {"switched off", "HTTP/1.0 200 OK\r\nContent-type: text/html\r\nContent-length: 14\r\n\r\n",
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkFolder folder;
    CreateDataBaseObject();
    // The setting must be stored before edit() makes the editor, and the database is released only
    // after the edit.
    SetValue("MIQ", "PlaceToolbarOnPage", c.placeToolbar);
    Page edited = edit({c.head, body}, [](MenuGraffiti& g) {
      g.insertAllGraffiti("<b>bar</b>", 0);
      g.insertJScriptCode("x();", 1);
    });
    ReleaseDataBaseObject();
    EXPECT_EQ(edited.head, c.head);
    EXPECT_EQ(edited.body, body);
  }
}

TEST(MenuGraffitiTest, EmptySettingsAreWrittenWithTheirDefaults) {
  TempWorkFolder folder;
  CreateDataBaseObject();
  // Making the editor is enough to store the defaults; nothing else runs before the values are
  // read back.
  MenuGraffiti graffiti;
  LiteString place;
  LiteString frames;
  GetValueString("MIQ", "PlaceToolbarOnPage", place);
  GetValueString("MIQ", "LocationInFrames", frames);
  ReleaseDataBaseObject();
  EXPECT_EQ(place, LiteString("1"));
  EXPECT_EQ(frames, LiteString("0"));
}

TEST(MenuGraffitiTest, OnlyTheContentLengthHeaderAtALineStartIsCorrected) {
  // The X- line contains the header's name but does not start with it, so its 7 stays. The real
  // header has other capitals, two blanks before the 14 and one after it, and is rewritten in the
  // editor's own form.
  const std::string head =
      "HTTP/1.0 200 OK\r\nX-Content-length: 7\r\nContent-type: text/html\r\nContent-Length:  14 "
      "\r\n"
      "\r\n";
  Page edited =
      edit({head, "<body>x</body>"}, [](MenuGraffiti& g) { g.insertAllGraffiti("b", 0); });
  long grown = static_cast<long>(edited.body.size() - 14);
  EXPECT_EQ(edited.head,
            "HTTP/1.0 200 OK\r\nX-Content-length: 7\r\nContent-type: text/html\r\n"
            "Content-length: " +
                std::to_string(14 + grown) + "\r\n\r\n");
}

TEST(MenuGraffitiTest, AModernBrowserGetsNoToolbarInAFrameSet) {
  const std::string page = "<html><frameset cols=2><frame src=a></frameset><body>x</body></html>";
  Page modern = edit({kHtmlHead, page}, [](MenuGraffiti& g) { g.insertAllGraffiti("b", 0); });
  EXPECT_EQ(modern.body, page);
  // The same page with an older user agent does get the toolbar, so the browser's version decides
  // and not the frame set alone.
  Page old = edit(
      {kHtmlHead, page}, [](MenuGraffiti& g) { g.insertAllGraffiti("b", 0); }, "Mozilla/1.1");
  EXPECT_NE(old.body.find(GRAFFITI_START_MARKER), std::string::npos);
}

TEST(MenuGraffitiTest, MarkerLengthsHoldTheirTexts) {
  // Literal numbers pin these lengths; only the last two are measured against their texts.
  EXPECT_EQ(GRAFFITI_START_LEN, 39);
  EXPECT_EQ(GRAFFITI_TOP_LEN, 44);
  EXPECT_EQ(GRAFFITI_BOTTOM_LEN, 47);
  EXPECT_EQ(GRAFFITI_FRAME_START_LEN, 40);
  EXPECT_EQ(GRAFFITI_FRAME_TOP_LEN, 45);
  EXPECT_EQ(GRAFFITI_FRAME_BOTTOM_LEN, 48);
  EXPECT_EQ(GRAFFITI_TABLE_START_LEN, 26);
  EXPECT_EQ(GRAFFITI_TABLE_END_LEN, 8);
  EXPECT_EQ(GRAFFITI_ELT_LEN, 17);
  EXPECT_EQ(GRAFFITI_TITLE_LEN, 29);
  EXPECT_EQ(GRAFFITI_SCRIPT_FUNCTIONS_START_LEN, std::strlen(GRAFFITI_SCRIPT_FUNCTIONS_START));
  EXPECT_EQ(GRAFFITI_SCRIPT_FUNCTIONS_END_LEN, std::strlen(GRAFFITI_SCRIPT_FUNCTIONS_END));
}
