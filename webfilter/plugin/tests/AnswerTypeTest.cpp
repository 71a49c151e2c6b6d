// The filter reads an answer's type as the browser does: from the head as Chromium reads it,
// from the body by the WHATWG rules where the head leaves it open; and it tells a navigation
// from a part of a page by the browser's Sec-Fetch headers.
#include <gtest/gtest.h>

#include <string>

#include "DeclaredType.h"
#include "MimeSniff.h"
#include "Navigation.h"

namespace {

std::string Head(const std::string& lines) {
  return "HTTP/1.1 200 OK\r\n" + lines + "\r\n";
}

TEST(DeclaredTypeTest, TheBrowsersValueCounts) {
  struct Case {
    std::string lines;
    const char* mime;
    const char* charset;
  } cases[] = {
      {"", "", ""},
      {"Content-Type: text/html\r\n", "text/html", ""},
      {"content-type:TEXT/Html ; Charset=\"UTF-8\"\r\n", "text/html", "utf-8"},
      // The last line wins, and the last value of a line.
      {"Content-Type: image/png\r\nContent-Type: text/html\r\n", "text/html", ""},
      {"Content-Type: image/png, text/html\r\n", "text/html", ""},
      {"Content-Type: text/html; charset=\"a,b\"\r\n", "text/html", "a,b"},
      // Values without a '/' and "*/*" are passed over.
      {"Content-Type: text/html\r\nContent-Type: nonsense\r\n", "text/html", ""},
      {"Content-Type: text/html\r\nContent-Type: */*\r\n", "text/html", ""},
      {"Content-Type: nonsense\r\n", "", ""},
      // The charset goes with its type, and stays when the type comes again without one.
      {"Content-Type: text/html; charset=koi8-r\r\nContent-Type: text/html\r\n", "text/html",
       "koi8-r"},
      {"Content-Type: text/html; charset=koi8-r\r\nContent-Type: text/plain\r\n", "text/plain", ""},
      {"Content-Type: text/plain\r\nContent-Type: text/html;charset=utf-8\r\n", "text/html",
       "utf-8"},
      // A name with blanks before its ':' and a continued line are read as browsers read them.
      {"Content-Type : image/gif\r\n", "image/gif", ""},
      {"Content-Type: image/gif\r\n  ; charset=x\r\n", "image/gif", "x"},
  };
  for (const Case& c : cases) {
    DeclaredType type = ReadDeclaredType(Head(c.lines));
    EXPECT_EQ(type.mime, c.mime) << c.lines;
    EXPECT_EQ(type.charset, c.charset) << c.lines;
  }
}

TEST(DeclaredTypeTest, AHeadIsRewrittenWithOneLineOfTheValue) {
  std::string head =
      Head("Content-Type: image/png\r\nX-A: 1\r\ncontent-type: text/html;\r\n x\r\n");
  DeclaredType type = ReadDeclaredType(head);
  EXPECT_EQ(type.lines, 2);
  EXPECT_EQ(WithContentType(head, type.value()),
            "HTTP/1.1 200 OK\r\nX-A: 1\r\nContent-Type: text/html\r\n\r\n");
  // A charset that is no plain token does not go on: it could read as something else.
  EXPECT_EQ((DeclaredType{"text/html", "a,b"}.value()), "text/html");
  EXPECT_EQ((DeclaredType{"text/html", "utf-8"}.value()), "text/html; charset=utf-8");
}

TEST(MimeSniffTest, TypesThatSayNothingAreLeftToTheBody) {
  for (const char* mime : {"", "unknown/unknown", "application/unknown", "*/*", "textplain"}) {
    EXPECT_TRUE(MimeSniff::LeftToSniffing(mime)) << mime;
  }
  for (const char* mime : {"text/plain", "text/html", "application/octet-stream", "image/png"}) {
    EXPECT_FALSE(MimeSniff::LeftToSniffing(mime)) << mime;
  }
}

TEST(MimeSniffTest, TheRulesForAnUnknownTypeGiveTheBrowsersType) {
  using namespace std::string_literals;
  struct Case {
    std::string start;
    const char* type;
  } cases[] = {
      {"<html>", "text/html"},
      {std::string(70, ' ') + "<html><script>x</script>", "text/html"},
      {"\t\r\n\f <!DOCTYPE html>", "text/html"},
      {"<!doctype HTML>", "text/html"},
      {"<HtMl>", "text/html"},
      {"<!-- a -->", "text/html"},
      {"<p>a", "text/html"},
      {"<h1>a", "text/html"},
      {"<script src=x>", "text/html"},
      // As Chromium reads them: a tag's name needs nothing after it, a vertical tab is white.
      {"<html\n>", "text/html"},
      {"<bogus>", "text/html"},
      {"<pre>", "text/html"},
      {"\v<html>", "text/html"},
      {"<img src=x>", "text/plain"},
      {"<x>", "text/plain"},
      {std::string(MimeSniff::kHeaderLength, ' ') + "<html>", "text/plain"},
      {"<?xml version=\"1.0\"?><svg/>", "text/xml"},
      {"%PDF-1.4", "application/pdf"},
      {"\xEF\xBB\xBFplain", "text/plain"},
      {"\x89PNG\r\n\x1A\n\0\0"s, "image/png"},
      {"GIF89a", "image/gif"},
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"PK\x03\x04", "application/zip"},
      {"just words", "text/plain"},
      {"", "text/plain"},
      {"a\x01"
       "b",
       "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(MimeSniff::TypeOf(c.start), c.type) << c.start;
}

TEST(NavigationTest, DocumentsAreToldFromPartsOfPages) {
  struct Case {
    const char* lines;
    bool navigation;
  } cases[] = {
      {"", true},
      {"Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n", true},
      {"Sec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: iframe\r\n", true},
      {"sec-fetch-dest: Frame\r\n", true},
      {"Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: embed\r\n", true},
      {"Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: object\r\n", true},
      {"Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n", false},
      {"Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: style\r\n", false},
      {"Sec-Fetch-Mode: cors\r\nSec-Fetch-Dest: empty\r\n", false},
      {"Sec-Fetch-Dest: script\r\n", false},
      {"Sec-Fetch-Mode: cors\r\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNavigation(std::string("GET http://a.test/ HTTP/1.1\r\nHost: a.test\r\n") +
                           c.lines + "\r\n"),
              c.navigation)
        << c.lines;
  }
}

}  // namespace
