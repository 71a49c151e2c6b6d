#include <gtest/gtest.h>

#include <string>

#include "InputBuf.h"
#include "StringInputBuf.h"

namespace {

std::string ReadAll(InputBuf& input) {
  std::string text;
  for (int c; (c = input.getChar()) != InputBuf::kEndOfInput;) text += static_cast<char>(c);
  return text;
}

TEST(InputBufTest, DeliversEveryByteValueAcrossFills) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  all += all;
  for (int fill : {1, 2, 7, 256, 4096}) {
    StringInputBuf input(all, fill);
    EXPECT_EQ(ReadAll(input), all) << fill;
    // The end stays the end.
    EXPECT_EQ(input.getChar(), InputBuf::kEndOfInput);
  }
}

TEST(InputBufTest, ResetForgetsWhatWasLoaded) {
  StringInputBuf input("abcdef", 4);
  EXPECT_EQ(input.getChar(), 'a');
  input.reset();
  // The rest of the first fill is gone; the source goes on where it stood.
  EXPECT_EQ(ReadAll(input), "ef");
  input.reset();
  EXPECT_EQ(input.getChar(), InputBuf::kEndOfInput);
}

}  // namespace
