/*
 * Checks how form text from a string, the command line, a query or standard input becomes raw text
 * and a list of decoded items. Each load replaces what the form held before; the raw text stays
 * encoded, while the items are split at '&' and then decoded. The query and posted-body loads also
 * print what they got as escaped HTML, so those tests capture standard output around the call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "_CGIForm.h"

namespace {

// Building a std::string needs a non-null pointer, so this relies on each index below the count
// giving text.
std::vector<std::string> Items(_CGIForm& form) {
  std::vector<std::string> items;
  for (int i = 0; i < form.getNumInterpreted(); ++i) items.push_back(form.getInterpreted(i));
  return items;
}

TEST(CGIFormTest, DecodesTheItemsOfAForm) {
  struct Case {
    const char* text;
    const char* raw;
    std::vector<std::string> items;
  };
  // One leading '?' and a trailing line end are cut from the raw text. An empty item counts at the
  // start or in the middle but not after a final '&'. A literal '+' turns into a space, while
  // "%2B" ends up as a real plus sign.
  const std::vector<Case> cases = {
      {"?a=1&b=x+y%21", "a=1&b=x+y%21", {"a=1", "b=x y!"}},
      {"a=1&&b=2", "a=1&&b=2", {"a=1", "", "b=2"}},
      {"a=1&", "a=1&", {"a=1"}},
      {"&a", "&a", {"", "a"}},
      {"x=1\r\n", "x=1", {"x=1"}},
      {"x=1\n", "x=1", {"x=1"}},
      {"??x", "?x", {"?x"}},
      {"n=%41%4a%4b%e9%2B", "n=%41%4a%4b%e9%2B", {"n=AJK\xe9+"}},
      // "%00" would cut the item short; a '%' without two hexadecimal digits stays.
      {"a=%00b&c=%4&d=%zz1&e=%", "a=%00b&c=%4&d=%zz1&e=%", {"a=%00b", "c=%4", "d=%zz1", "e=%"}},
  };
  for (const Case& c : cases) {
    _CGIForm form(c.text);
    EXPECT_STREQ(form.getRaw(), c.raw) << c.text;
    EXPECT_EQ(Items(form), c.items) << c.text;
  }
}

TEST(CGIFormTest, NothingToLoadGivesNoItemsAndNoRawText) {
  _CGIForm form("a=1");
  // The form starts with an item, so the load has to clear it. The cast is needed because a bare
  // nullptr and a string literal would not give the braced list one element type.
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(form.loadRaw(text), nullptr);
    EXPECT_EQ(form.getRaw(), nullptr);
    EXPECT_EQ(form.getNumInterpreted(), 0);
  }
  EXPECT_EQ(_CGIForm().getRaw(), nullptr);
}

TEST(CGIFormTest, LooksValuesUpByName) {
  _CGIForm form("?Url=http%3A%2F%2Fx%2F&b=x+y%21&bb=2&c");
  // Names are compared without regard to case and as a whole: "bb" gives 2 although "b" comes
  // first. An item without '=' such as "c" gives null, just like a missing name.
  EXPECT_STREQ(form.getInterpreted("B"), "x y!");
  EXPECT_STREQ(form.getInterpreted("url"), "http://x/");
  EXPECT_STREQ(form.getInterpreted("bb"), "2");
  EXPECT_EQ(form.getInterpreted("c"), nullptr);
  EXPECT_EQ(form.getInterpreted("d"), nullptr);
  EXPECT_EQ(form.getInterpreted(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(form.getInterpreted(5), nullptr);
  EXPECT_EQ(form.getInterpreted(-1), nullptr);
  // A reload decodes the new text.
  form.loadRaw("b=3");
  EXPECT_STREQ(form.getInterpreted("b"), "3");
}

TEST(CGIFormTest, ArgumentsAreJoinedWithTheirAmpersandsEscaped) {
  const char* argv[] = {"prog", "a=1&2", "b=3"};
  _CGIForm form;
  // The program name is skipped. Escaping '&' as "%26" keeps "a=1&2" one item when the joined text
  // is split again.
  EXPECT_STREQ(form.loadArgForm(3, const_cast<char**>(argv)), "a=1%262&b=3");
  EXPECT_EQ(Items(form), (std::vector<std::string>{"a=1&2", "b=3"}));

  // Together with "a=1" and the separator this is four characters over the maximum, so the joined
  // text must be cut to exactly kMaxLength.
  std::string longArgument(_CGIForm::kMaxLength, 'x');
  const char* longArgv[] = {"prog", "a=1", longArgument.c_str()};
  EXPECT_EQ(std::string(form.loadArgForm(3, const_cast<char**>(longArgv))).size(),
            static_cast<size_t>(_CGIForm::kMaxLength));
}

TEST(CGIFormTest, TheQueryIsEchoedAsText) {
  _CGIForm form;
  testing::internal::CaptureStdout();
  // The returned text has lost its '?', but the echo shows the query as it came in.
  EXPECT_STREQ(form.loadGetForm("?q=<script>alert('x')</script>&r=\"1\""),
               "q=<script>alert('x')</script>&r=\"1\"");
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "QUERY_STRING = ?q=&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;r=&quot;1&quot;\n"
      "<br>");
  EXPECT_EQ(form.loadGetForm(nullptr), nullptr);
}

// Replaces the standard input of the whole test process with a file, so a test must call feed()
// before it loads a body.
class CGIFormInputTest : public testing::Test {
 protected:
  // Standard input reads `body` from now on.
  void feed(const std::string& body) {
    path_ =
        std::filesystem::temp_directory_path() / ("cgiform-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the whole body is in the file
    // before freopen opens it.
    std::ofstream(path_, std::ios::binary) << body;
    ASSERT_NE(std::freopen(path_.c_str(), "rb", stdin), nullptr);
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::filesystem::path path_;
};

TEST_F(CGIFormInputTest, APostedBodyIsReadForItsLengthAndEchoed) {
  feed("a=<b>&c=d+e&rest");
  _CGIForm form;
  testing::internal::CaptureStdout();
  // Eleven bytes end just before "&rest", which must stay unread.
  EXPECT_STREQ(form.loadPutForm("11"), "a=<b>&c=d+e");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CONTENT_LENGTH = 11\n<br>length = 11\n<br>raw = a=&lt;b&gt;&amp;c=d+e\n<br>");
  EXPECT_EQ(Items(form), (std::vector<std::string>{"a=<b>", "c=d e"}));
}

TEST_F(CGIFormInputTest, TheLengthIsCapped) {
  feed(std::string(_CGIForm::kMaxLength + 100, 'x'));
  _CGIForm form;
  testing::internal::CaptureStdout();
  // The number is too large for 64 bits. The input holds 100 bytes more than the maximum, so the
  // cap and not the end of the input stops the read.
  const char* raw = form.loadPutForm("99999999999999999999");
  std::string echoed = testing::internal::GetCapturedStdout();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(std::string(raw).size(), static_cast<size_t>(_CGIForm::kMaxLength));
  EXPECT_NE(echoed.find("length = 65535\n<br>"), std::string::npos);
}

TEST_F(CGIFormInputTest, NoLengthReadsNothing) {
  feed("a=1");
  _CGIForm form("x=1");
  // Zero, a negative number and text that is no number all count as length 0, and the earlier item
  // "x=1" must be gone afterwards.
  for (const char* length : {"0", "-5", "<none>"}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(form.loadPutForm(length), nullptr);
    std::string echoed = testing::internal::GetCapturedStdout();
    EXPECT_NE(echoed.find("length = 0\n<br>raw = (null)\n<br>"), std::string::npos) << echoed;
    EXPECT_EQ(form.getNumInterpreted(), 0);
  }
  EXPECT_EQ(form.loadPutForm(nullptr), nullptr);
}

}  // namespace
