// The proxy login: credentials of the Basic scheme checked against the users' file (crypt
// hashes, or clear passwords with a warning), the login pages and the request editor in forced
// and optional mode.
#include <crypt.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Base64Decode.h"
#include "IniDatabaseFunctions.h"
#include "MEGMetaKind.h"
#include "MIQAuthorization.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MIQUserData.h"
#include "MessageManager.h"
#include "TempWorkFolder.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace fs = std::filesystem;

namespace {

// The null random bytes let libcrypt draw a fresh salt and the count 0 takes its default cost, so
// two calls for one password give different hashes. The result points into work and is copied into
// the returned string before work goes out of scope.
std::string hashOf(const char* password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  EXPECT_NE(crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt), nullptr);
  crypt_data work{};
  return crypt_r(password, salt, &work);
}

// Takes three bytes as one 24-bit number and cuts it into four 6-bit indexes; a missing second or
// third byte becomes '='. "u:p" is 0x753A70, indexes 29, 19, 41 and 48, hence "dTpw"; "a" alone
// gives "YQ==".
std::string base64(const std::string& text) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    // The cast keeps a byte above 127 from being sign-extended over the other bits of n.
    unsigned n = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size()) n |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size()) n |= static_cast<unsigned char>(text[i + 2]);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < text.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? alphabet[n & 63] : '=';
  }
  return out;
}

// Refused are the empty text, a length that is no multiple of four, a character outside the
// alphabet such as a blank or line end, padding before the last group, and "Y===", whose one
// character holds too few bits for a byte.
TEST(Base64DecodeTest, DecodesOnlyWholeGroupsOfTheAlphabet) {
  struct Case {
    const char* text;
    bool decodes;
    const char* bytes;
  };
  const Case cases[] = {
      {"dTpw", true, "u:p"},   {"YQ==", true, "a"},
      {"YWI=", true, "ab"},    {"Pz8/Pz8+", true, "\?\?\?\?\?>"},
      {"", false, ""},         {"dTp", false, ""},
      {"dTpwY", false, ""},    {"dT!w", false, ""},
      {"YQ==YQ==", false, ""}, {"Y===", false, ""},
      {"dTpw\n", false, ""},   {"d pw", false, ""},
  };
  for (const Case& c : cases) {
    // The old content shows that a refused text also empties the output, since "" is then
    // expected.
    std::string out = "old";
    EXPECT_EQ(Base64Decode(c.text, out), c.decodes) << c.text;
    EXPECT_EQ(out, c.bytes) << c.text;
  }
}

class ProxyLoginTest : public testing::Test {
 protected:
  // The stored passwords differ in kind: a hash, a clear text with a colon in it, a text of 100
  // characters, an empty value, a broken hash, and one for a user whose name is markup.
  ProxyLoginTest() {
    TempWorkFolder::write(
        kUsers, "[alice]\nPassword = " + hashOf("secret") +
                    "\n[bob]\nPassword = clear:pass\n[carol]\nPassword = " + std::string(100, 'c') +
                    "\n[dave]\nPassword =\n[eve]\nPassword = $y$broken\n"
                    "[<b>x</b>]\nPassword = tag\n");
    CreateDataBaseObject();
  }
  // Tears down in the reverse order of creation. One test has already destroyed the user data
  // itself, so that call must stand being made twice.
  ~ProxyLoginTest() override {
    DestroyStaticMIQUserData();
    ReleaseDataBaseObject();
  }

  void startLogin(const char* mode) {
    SetValue("UserAffinity", "UserAffinityMode", mode);
    InitializeStaticMIQUserData();
  }

  // The decoder has to split at the first colon: bob with "clear:pass" becomes "bob:clear:pass",
  // where a split at the last one would give the user "bob:clear".
  static std::string credentials(const std::string& user, const std::string& password) {
    return base64(user + ":" + password);
  }

  // The extra text must be whole lines with their CR LF, because the blank line that ends the head
  // follows it directly.
  static std::string request(const std::string& extra = "") {
    return "GET http://site.test/page HTTP/1.1\r\nHost: site.test\r\n" + extra + "\r\n";
  }

  static std::string basic(const std::string& user, const std::string& password) {
    return "Proxy-Authorization: Basic " + credentials(user, password) + "\r\n";
  }

  // What the request editor makes of a request: its head and user id after the editor.
  struct Edited {
    std::string head;
    std::string userid;
    std::string body;
  };
  // The input is complete, body and end included, before the editor starts, as nothing else could
  // supply it during the call. The result holds copies, since readers and writers are gone on
  // return; by the order of declaration each reader is released before its writer.
  static Edited edit(const std::string& head) {
    _DataBufferRead* inFirst = nullptr;
    _DataBufferWrite in(&inFirst, 8100);
    std::unique_ptr<_DataBufferRead> inReader(inFirst);
    in.docInfo()->setRequest(head.c_str());
    in.write("body", 4);
    in.allDataWritten();
    _DataBufferRead* outFirst = nullptr;
    _DataBufferWrite out(&outFirst, 8100);
    std::unique_ptr<_DataBufferRead> outReader(outFirst);
    // The pipeline hands the editor an output that starts with the input's facts.
    out.docInfo()->setRequest(head.c_str());
    _miqexception status{};
    _databufferread inHandle{inFirst, nullptr, &status};
    _databufferwrite outHandle{&out, nullptr, &status};
    _RequestEditorMeta descriptor("", inFirst);
    _megmeta meta{&descriptor, &status};
    // A request sent to the login page must return 0 as well; the outcome shows only in the head
    // and the user id.
    EXPECT_EQ(authorizationRequestEditor(&inHandle, &outHandle, &meta), 0);
    Edited result{out.docInfo()->request(), out.docInfo()->userid(), readAll(*outFirst)};
    return result;
  }

  // The page's head and body.
  struct Page {
    std::string head;
    std::string body;
  };
  // The page is chosen by the descriptor's name and not by the address in the head, so the tests
  // can pass their ordinary site.test request.
  static Page page(const char* which, const std::string& head) {
    _DataBufferRead* inFirst = nullptr;
    _DataBufferWrite in(&inFirst, 8100);
    std::unique_ptr<_DataBufferRead> inReader(inFirst);
    in.docInfo()->setRequest(head.c_str());
    in.allDataWritten();
    _DataBufferRead* outFirst = nullptr;
    _DataBufferWrite out(&outFirst, 8100);
    std::unique_ptr<_DataBufferRead> outReader(outFirst);
    _miqexception status{};
    _databufferread inHandle{inFirst, nullptr, &status};
    _databufferwrite outHandle{&out, nullptr, &status};
    _GeneratorMeta descriptor(which, inFirst);
    _megmeta meta{&descriptor, &status};
    EXPECT_EQ(handleMIQAuthorization(&inHandle, &outHandle, &meta), 0);
    return {out.docInfo()->header(), readAll(*outFirst)};
  }

  static std::string readAll(_DataBufferRead& reader) {
    std::string text;
    char piece[256];
    int got = 0;
    while (reader.readData(piece, sizeof piece, got, 0) == 0) text.append(piece, got);
    return text;
  }

  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  // Must stay declared before kUsers, whose initialiser asks it for the path; members are
  // initialised in the order of declaration.
  TempWorkFolder folder_;
  const fs::path kUsers = folder_.path() / "upmiquse.ini";
};

TEST_F(ProxyLoginTest, AcceptsOnlyTheRightPasswordOfAKnownUser) {
  startLogin("optional");
  MIQUserData& data = *MIQUserData::current();
  struct Case {
    std::string credentials;
    bool accepted;
  };
  // The cases of carol and eve repeat the very text of the file and still fail: neither value is
  // taken as a clear password. Dropping the first character leaves 15 of 16, no whole group; the
  // last case restores the length with '*', which is outside the alphabet.
  const Case cases[] = {
      {credentials("alice", "secret"), true},
      {credentials("alice", "Secret"), false},
      {credentials("alice", "secre"), false},
      {credentials("alice", "secret "), false},
      {credentials("Alice", "secret"), false},
      {credentials("alice", hashOf("secret")), false},
      {credentials("bob", "clear:pass"), true},
      {credentials("bob", "clear"), false},
      {credentials("carol", std::string(100, 'c')), false},
      {credentials("dave", ""), false},
      {credentials("eve", "$y$broken"), false},
      {credentials("mallory", "secret"), false},
      {credentials("", "secret"), false},
      {base64("alice"), false},
      {credentials("alice", "secret").substr(1), false},
      {"*" + credentials("alice", "secret").substr(1), false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<MIQLoginEntry> entry = data.check(c.credentials);
    EXPECT_EQ(entry != nullptr, c.accepted) << c.credentials;
    if (entry) {
      EXPECT_EQ(entry->credentials, c.credentials);
      EXPECT_EQ(entry->loggedIn, 1);
    }
  }
}

// Three checks of a clear password must leave a single warning. The user data is destroyed before
// the file is compared with its earlier text and time, so a write at shutdown would show too.
TEST_F(ProxyLoginTest, ClearPasswordsWarnOnceAndTheUsersFileIsNeverWritten) {
  std::string before = TempWorkFolder::read(kUsers);
  fs::file_time_type written = fs::last_write_time(kUsers);
  MessageManagerStart();
  startLogin("optional");
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(MIQUserData::current()->check(credentials("bob", "clear:pass")), nullptr);
  DestroyStaticMIQUserData();
  MessageManagerEnd();
  std::string log = TempWorkFolder::read("upmiq.log");
  size_t first = log.find("clear passwords");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("clear passwords", first + 1), std::string::npos) << log;
  EXPECT_EQ(TempWorkFolder::read(kUsers), before);
  EXPECT_EQ(fs::last_write_time(kUsers), written);
}

// Whatever is missing or wrong, the outcome is the same: target and version become those of the
// login page, Host and body stay, and no user id is set. The Digest case carries alice's right
// credentials, so it fails by its scheme alone.
TEST_F(ProxyLoginTest, ForcedModeSendsRequestsWithoutValidCredentialsToTheLoginPage) {
  startLogin("Forced");
  const std::string redirected = "GET http://_miq/login HTTP/1.0\r\nHost: site.test\r\n";
  struct Case {
    const char* what;
    std::string extra;
  };
  const Case cases[] = {
      {"none", ""},
      {"wrong password", basic("alice", "wrong")},
      {"unknown user", basic("mallory", "secret")},
      {"not Base64", "Proxy-Authorization: Basic abc\r\n"},
      {"another scheme", "Proxy-Authorization: Digest " + credentials("alice", "secret") + "\r\n"},
  };
  for (const Case& c : cases) {
    Edited edited = edit(request(c.extra));
    // Just the beginning is compared, so these cases do not settle whether the credentials line
    // stays in the redirected head.
    EXPECT_EQ(edited.head.substr(0, redirected.size()), redirected) << c.what;
    EXPECT_EQ(edited.userid, "") << c.what;
    EXPECT_EQ(edited.body, "body") << c.what;
  }
  Page login = page("login", request());
  EXPECT_EQ(login.head.substr(0, login.head.find("\r\n") + 2),
            "HTTP/1.0 407 Proxy Authentication Required\r\n");
  EXPECT_TRUE(contains(login.head, "\r\nProxy-Authenticate: Basic realm=\"MIQ Login\"\r\n"));
  EXPECT_TRUE(contains(login.head, "\r\nServer: MIQ Proxy Server 3.0\r\n"));
  EXPECT_TRUE(contains(login.body, "You are not logged into MIQ."));
}

// The first request with right credentials performs the login and passes without a user id; the
// second finds alice logged in. Both lose their Proxy-Authorization line, so their heads equal a
// plain request().
TEST_F(ProxyLoginTest, ForcedModeLogsInOnFirstUseAndNamesTheUserFromThenOn) {
  startLogin("forced");
  // The former options come back from exchange and are restored before the first ASSERT, which
  // would otherwise leave tracing on for later tests when it fails.
  long traceOptions = miqTraceOptions.exchange(MIQRecord::FLAVOR_TRACE | MIQRecord::TYPE_GENERAL |
                                               MIQRecord::TO_FILE);
  MessageManagerStart();
  Edited first = edit(request(basic("alice", "secret")));
  EXPECT_EQ(first.head, request());
  EXPECT_EQ(first.userid, "");
  Edited second = edit(request(basic("alice", "secret")));
  EXPECT_EQ(second.head, request());
  EXPECT_EQ(second.userid, "alice");
  MessageManagerEnd();
  miqTraceOptions = traceOptions;
  std::string trace = TempWorkFolder::read("upmiq.trc");
  size_t named = trace.find("authorizationRequestEditor() User name alice added to request.");
  ASSERT_NE(named, std::string::npos) << trace;
  // Only the second request carried a user.
  EXPECT_EQ(trace.find("User name", trace.find('\n', named)), std::string::npos) << trace;

  Page out = page("logout", request(basic("alice", "secret")));
  EXPECT_TRUE(contains(out.head, "HTTP/1.0 200 Ok\r\n"));
  EXPECT_TRUE(contains(out.body, "User <B>alice</B> is logged out of MIQ."));
  // Logged out: the next request goes to the login page without the old credentials, so the
  // login page asks the browser again.
  Edited after = edit(request(basic("alice", "secret")));
  EXPECT_EQ(after.head, "GET http://_miq/login HTTP/1.0\r\nHost: site.test\r\n\r\n");
  EXPECT_EQ(after.userid, "");
  Page again = page("logout", request(basic("alice", "secret")));
  EXPECT_TRUE(contains(again.body, "You are not currently logged into MIQ."));
}

// Requests without credentials or with wrong ones pass unchanged, the credentials line included.
// Right credentials of a user not yet logged in lead to the login page, which performs the login;
// in forced mode the editor does that itself.
TEST_F(ProxyLoginTest, OptionalModeLetsAnonymousRequestsPassAndLogsInThroughTheLoginPage) {
  startLogin("optional");
  EXPECT_EQ(edit(request()).head, request());
  EXPECT_EQ(edit(request(basic("alice", "wrong"))).head, request(basic("alice", "wrong")));

  // The credentials stay in the redirected head because the login page takes the user from them;
  // after a logout in forced mode they are removed.
  Edited known = edit(request(basic("alice", "secret")));
  EXPECT_EQ(known.head, "GET http://_miq/login HTTP/1.0\r\nHost: site.test\r\n" +
                            basic("alice", "secret") + "\r\n");
  Page login = page("login", request(basic("alice", "secret")));
  EXPECT_TRUE(contains(login.head, "HTTP/1.0 200 Ok\r\n"));
  EXPECT_TRUE(contains(login.body, "You are logged into MIQ as user <B>alice</B>."));
  EXPECT_TRUE(contains(login.body, "<TITLE>MIQ login</TITLE>"));

  Edited named = edit(request(basic("alice", "secret")));
  EXPECT_EQ(named.head, request());
  EXPECT_EQ(named.userid, "alice");
  Page who = page("logwho", request(basic("alice", "secret")));
  EXPECT_TRUE(contains(who.body, "You are logged into MIQ as user <B>alice</B>."));
}

// Even alice's right credentials get the answer "not logged in", because this page looks the user
// up and starts no login. Without credentials it answers 200, not the 407 of the login page.
TEST_F(ProxyLoginTest, WhoPageAnswersWithoutLoggingAnyoneIn) {
  startLogin("optional");
  Page nobody = page("logwho", request());
  EXPECT_TRUE(contains(nobody.head, "HTTP/1.0 200 Ok\r\n"));
  EXPECT_TRUE(contains(nobody.body, "You are not logged into MIQ."));
  Page unknown = page("logwho", request(basic("alice", "secret")));
  EXPECT_TRUE(contains(unknown.body, "You are not logged into MIQ."));
}

// The users' file has a user of this name, so the login succeeds and the name reaches the page.
// The page writes its own tag as <B>, so finding the lower-case form would mean an unescaped name.
TEST_F(ProxyLoginTest, UserNamesShowAsTextInThePages) {
  startLogin("optional");
  Page login = page("login", request(basic("<b>x</b>", "tag")));
  EXPECT_TRUE(contains(login.body, "as user <B>&lt;b&gt;x&lt;/b&gt;</B>."));
  EXPECT_FALSE(contains(login.body, "<b>x</b>"));
}

}  // namespace
