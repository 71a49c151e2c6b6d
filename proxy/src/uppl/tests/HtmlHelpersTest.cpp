/*
 * Exercises three ways of reading HTML: a parser over a whole document in memory, a tokenizer that
 * pulls a stream in small chunks, and a reader that splits an input stream into words and tags.
 * Parser results are newly allocated strings or pointers into the document, while tokenizer
 * results are positions in the stream that count from 1. The helpers release those strings and
 * prepare a finished stream, so the tests can compare plain values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HTML_Word.h"
#include "TempWorkFolder.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_HTMLParser.h"
#include "_HTMLTokenizer.h"

namespace {

// Takes over the array and frees it, so it must get a string the caller owns. Null becomes
// "(null)", which keeps a missing result apart from an empty one.
std::string take(char* text) {
  std::string s = text ? text : "(null)";
  delete[] text;
  return s;
}

// The end pointer is one past the last character, and the document stays the owner of the text.
std::string span(char* start, char* end) {
  return start && end ? std::string(start, end) : "(null)";
}

// A stream already written in full, read through a tokenizer with small chunks.
struct Stream {
  // The writer gets the address of the reader pointer and sets up the object behind it. All text
  // is written and marked complete before a test starts to read, so no second thread is needed.
  explicit Stream(const std::string& text) : writer(&reader, 8100) {
    writer.setReady();
    writer.write(text.data(), static_cast<int>(text.size()));
    writer.allDataWritten();
  }
  // The reader belongs to this struct and is deleted first; the writer is destroyed afterwards as
  // a member.
  ~Stream() { delete reader; }
  // Has to stay declared before the writer: members are initialized in order, and a later null
  // initializer could wipe a pointer stored through its address.
  _DataBufferRead* reader = nullptr;
  _DataBufferWrite writer;
};

}  // namespace

TEST(HTMLParserTest, TextAndTagLookups) {
  _HTMLParser parser;
  char* start = nullptr;
  char* end = nullptr;
  EXPECT_EQ(parser.findTag("title", &start, &end), _HTMLParser::NO_DOCUMENT);
  EXPECT_EQ(start, nullptr);

  // Tags vanish from the text and the run of three blanks shrinks to one.
  parser.loadString("<b>Hello</b>   world");
  EXPECT_EQ(take(parser.extractText()), "Hello world");

  parser.loadString("<html><title lang=fr>A</title><TITLE>B</TITLE></html>");
  // findTag wants a tag without attributes, so it passes over "<title lang=fr>". findComplexTag
  // accepts attributes and stops right after the name, in either letter case.
  ASSERT_EQ(parser.findTag("TITLE", &start, &end), _HTMLParser::FOUND);
  EXPECT_EQ(span(start, end), "<TITLE>");
  ASSERT_EQ(parser.findComplexTag("TITLE", &start, &end), _HTMLParser::FOUND);
  EXPECT_EQ(span(start, end), "<title");
  EXPECT_EQ(take(parser.extractComplexTag("title")), "<title lang=fr>");
  // A failed search also resets both pointers, which still pointed into the document from the
  // search before.
  EXPECT_EQ(parser.findTag("h1", &start, &end), _HTMLParser::NOT_FOUND);
  EXPECT_EQ(start, nullptr);
  EXPECT_EQ(end, nullptr);

  parser.loadString("<title> Hi </title>");
  EXPECT_EQ(take(parser.extractSection("title")), "Hi");
  EXPECT_EQ(take(parser.extractSection("h1")), "(null)");

  parser.loadString("  before <hr size=2> after  ");
  EXPECT_EQ(take(parser.extractTextBeforeTag("hr")), "before");
  EXPECT_EQ(take(parser.extractTextAfterTag("hr")), "after");
  EXPECT_EQ(take(parser.extractTextAfterTag("p")), "(null)");
}

TEST(HTMLParserTest, AQuotedCloseDoesNotEndATag) {
  _HTMLParser parser;
  parser.loadString("<a title=\"x>y\">link</a>");
  EXPECT_EQ(take(parser.extractComplexTag("a")), "<a title=\"x>y\">");
  EXPECT_EQ(take(parser.extractText()), "link");
}

TEST(HTMLParserTest, LoadReadsAFileAndCutsLongDocuments) {
  TempWorkFolder folder;
  _HTMLParser parser;
  // After a failed load there is no document, so the extraction gives null.
  EXPECT_EQ(parser.load("missing.html"), _HTMLParser::CANNOT_OPEN);
  EXPECT_EQ(take(parser.extractHTML()), "(null)");
  TempWorkFolder::write("long.html", std::string(70000, 'x'));
  ASSERT_EQ(parser.load("long.html"), _HTMLParser::FOUND);
  // Of the 70000 characters 65536 are kept; the rest is cut without an error.
  EXPECT_EQ(take(parser.extractHTML()).size(), 65536u);
}

TEST(HTMLTokenizerTest, FindsTagsAcrossChunks) {
  const std::string page = "<!-- a > b --><p>text<div class=x>in<div>deep</div></div>tail";
  Stream stream(page);
  // Chunks of 3 bytes make tags and the comment straddle chunk borders.
  _HTMLTokenizer tokenizer(stream.reader, 3);
  int open = 0;
  int close = 0;
  // nextTag returns 0 when it finds a tag, whereas findTag and findEndTag return 1 for found and 0
  // for not found.
  ASSERT_EQ(tokenizer.nextTag(1, open, close), 0);
  EXPECT_EQ(open, 1);
  // The ">" at position 8 lies inside the comment and doesn't end it.
  EXPECT_EQ(close, 14);  // the '>' of "-->"
  EXPECT_EQ(tokenizer.scanNextTag(close + 1), LiteString("<p>"));
  ASSERT_EQ(tokenizer.findTag("div", 1, open, close), 1);
  EXPECT_EQ(tokenizer.scanNextTag(open), LiteString("<div class=x>"));
  int endOpen = 0;
  int endClose = 0;
  // The search starts behind the opening tag and has to count nested elements: the inner div opens
  // and closes before the end tag that is wanted.
  ASSERT_EQ(tokenizer.findEndTag("div", close + 1, endOpen, endClose), 1);
  // The outer element's end tag, not the nested one's.
  EXPECT_EQ(endOpen, static_cast<int>(page.rfind("</div>")) + 1);
  // "</div>" has six characters, so its last one is five positions after its first.
  EXPECT_EQ(endClose, endOpen + 5);
  EXPECT_EQ(tokenizer.findTag("table", 1, open, close), 0);
}

TEST(HTMLTokenizerTest, AnUnfinishedTagEndsWithTheStream) {
  for (const char* text : {"no tags at all", "text <p", "x <!-- open comment >", "a<"}) {
    SCOPED_TRACE(text);
    Stream stream(text);
    _HTMLTokenizer tokenizer(stream.reader, 4);
    // Start values that differ from 0 prove that a failed search sets both positions.
    int open = -1;
    int close = -1;
    EXPECT_EQ(tokenizer.nextTag(1, open, close), 1);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(close, 0);
    // With no complete tag left, the result is an empty pair of brackets rather than the
    // unfinished text.
    EXPECT_EQ(tokenizer.scanNextTag(1), LiteString("<>"));
    EXPECT_EQ(tokenizer.moreData(), 0);
  }
}

TEST(HTMLTokenizerTest, SendDataPassesTheWholeStreamOn) {
  std::string page = "<p>" + std::string(5000, 'x') + "</p>";
  page[10] = '\0';
  Stream stream(page);
  _HTMLTokenizer tokenizer(stream.reader, 64);
  int open = 0;
  int close = 0;
  // Reads part of the stream ahead of the transfer; sendData from position 1 must still deliver
  // that part too.
  ASSERT_EQ(tokenizer.nextTag(1, open, close), 0);
  _DataBufferRead* copy = nullptr;
  {
    // The inner block destroys the writer before the copy is read, while the reader it set up
    // lives on and is deleted by the test.
    _DataBufferWrite out(&copy, 8100);
    out.setReady();
    tokenizer.sendData(&out, 1);
  }
  // Larger than the 5007 bytes expected, so extra output would show; it is then cut to the count
  // actually read.
  std::string got(6000, '\0');
  int n = 0;
  copy->readData(got.data(), 6000, n, 0);
  delete copy;
  got.resize(static_cast<size_t>(n));
  page[10] = '\n';  // NUL bytes arrive as line feeds
  EXPECT_EQ(got, page);
}

TEST(HTMLWordTest, SplitsWordsAndTags) {
  // Blanks around the angle brackets and after the slash are dropped, but those within a tag stay
  // in the word.
  std::istringstream in("ab<i>cd  </ b>  < A  HREF = \" http://w.x/y?q\" >e");
  HTML_Word words(in);
  struct Expected {
    const char* word;
    int tag;
    int open;
  };
  const Expected expected[] = {{"ab", 0, 0},
                               {"i", 1, 1},
                               {"cd", 0, 0},
                               {"b", 1, 0},
                               {"A  HREF = \" http://w.x/y?q\" ", 1, 1},
                               {"e", 0, 0}};
  for (const Expected& e : expected) {
    const char* word = words.NextWord();
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word, e.word);
    EXPECT_EQ(words.isTag(), e.tag) << e.word;
    EXPECT_EQ(words.isOpenTag(), e.open) << e.word;
    // The link is taken from the current word, so it has to be extracted before the next NextWord
    // call.
    if (std::string(e.word).rfind("A ", 0) == 0) {
      char target[64];
      EXPECT_EQ(words.ExtractHrefFromWord(target, sizeof target), 14);
      EXPECT_STREQ(target, "http://w.x/y?q");
      char small[5];
      // Five bytes hold four characters and the terminator; the result counts the characters
      // stored, not the 14 of the full link.
      EXPECT_EQ(words.ExtractHrefFromWord(small, sizeof small), 4);
      EXPECT_STREQ(small, "http");
    }
  }
  EXPECT_EQ(words.NextWord(), nullptr);
}

TEST(HTMLWordTest, ServersAndDomains) {
  struct Case {
    const char* in;
    // Both functions share this signature, with the size of the output buffer last, so one loop
    // can run them all.
    int (*extract)(const char*, char*, int);
    const char* out;
    int result;
  };
  const Case cases[] = {
      {"http://www.example.org:8080/a?b", HTML_Word::ExtractServerFromURL, "www.example.org:8080",
       20},
      {"http://h?x", HTML_Word::ExtractServerFromURL, "h", 1},
      {"no scheme", HTML_Word::ExtractServerFromURL, "", 0},
      {nullptr, HTML_Word::ExtractServerFromURL, "", 0},
      {"w.x.y:8080", HTML_Word::ExtractDomainFromServer, "x.y", 3},
      {"localhost", HTML_Word::ExtractDomainFromServer, "localhost", 9},
      {"example.org/path", HTML_Word::ExtractDomainFromServer, "example.org", 11},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that the cases without a result prove the buffer is set to an empty
    // string.
    char out[64] = "junk";
    EXPECT_EQ(c.extract(c.in, out, sizeof out), c.result) << (c.in ? c.in : "null");
    EXPECT_STREQ(out, c.out);
  }
}
