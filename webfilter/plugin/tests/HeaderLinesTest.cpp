// Head edits match a line by its name up to the ':', ignoring case, and never the last line.
#include <gtest/gtest.h>

#include "HeaderLines.h"

namespace {

TEST(HeaderLines, RemoveMatchesWholeNamesOnly) {
  struct Case {
    const char* head;
    const char* result;  // null: no line matched
  };
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\ncontent-LENGTH: 5\r\nX: 1\r\n\r\n", "HTTP/1.0 200 OK\r\nX: 1\r\n\r\n"},
      {"HTTP/1.0 200 OK\r\nX-Content-Length: 5\r\n\r\n", nullptr},
      {"HTTP/1.0 200 OK\r\nContent-Lengthy: 5\r\n\r\n", nullptr},
      // A matching line after which nothing follows does not count.
      {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n", nullptr},
      {"HTTP/1.0 200 OK\r\nA: 1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n",
       "HTTP/1.0 200 OK\r\nA: 1\r\nContent-Length: 6\r\n\r\n"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> out = HeaderLines::remove(c.head, "Content-Length:");
    EXPECT_EQ(out.has_value(), c.result != nullptr) << c.head;
    if (out && c.result) {
      EXPECT_EQ(*out, c.result);
    }
  }
}

TEST(HeaderLines, ReplaceKeepsTheRestAndAddsTheLineEnd) {
  EXPECT_EQ(
      HeaderLines::replace("GET / HTTP/1.0\r\nuser-agent: a\r\nB: 2\r\n\r\n", "User-Agent: z"),
      "GET / HTTP/1.0\r\nUser-Agent: z\r\nB: 2\r\n\r\n");
  EXPECT_FALSE(HeaderLines::replace("GET / HTTP/1.0\r\nB: 2\r\n\r\n", "User-Agent: z"));
  EXPECT_EQ(HeaderLines::add("HTTP/1.0 200 OK\r\nA: 1\r\n\r\n", "B: 2"),
            "HTTP/1.0 200 OK\r\nA: 1\r\nB: 2\r\n\r\n");
}

}  // namespace
