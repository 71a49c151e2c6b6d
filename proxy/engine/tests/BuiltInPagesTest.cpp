/*
 * Checks the pages and editors of the UPMIQDefault plug-in. Most tests start an engine with
 * EngineHarness, send requests through it with curl, and compare the answers and the stored
 * settings; the engine runs in the test's own process, so SetValue and setting() work on the same
 * settings as the pages. Two tests call an entry directly through runEntry, which builds the
 * streams and handles by hand. Settings and plug-in records that the start itself depends on are
 * written in the function given to the harness.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>

#include "EngineHarness.h"
#include "IniDatabaseFunctions.h"
#include "MEGMetaFunctions.h"
#include "MEGRegistrationFunctions.h"
#include "MIQHandles.h"
#include "MIQPlugins.h"
#include "PluginRecordFunctions.h"
#include "RegisteredPlugin.h"
#include "StreamText.h"
#include "TempWorkFolder.h"
#include "UPMIQDefault.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace fs = std::filesystem;

namespace {

std::string setting(const char* section, const char* key) {
  LiteString value;
  GetValueString(section, key, value);
  return value.getStr();
}

// The status code of a head curl wrote.
int status(const EngineHarness::CurlRun& run) {
  // The code starts at offset 9, after "HTTP/1.0 ", so "HTTP/1.0 403 Forbidden" gives 403. A head
  // too short to hold one gives 0.
  return run.head.size() > 12 ? std::atoi(run.head.c_str() + 9) : 0;
}

std::string runToken(const EngineHarness& engine) {
  std::string token = TempWorkFolder::read(engine.folder() / "run" / "miq.token");
  // The token is the first line of the file; without a line break the whole text is taken.
  return token.substr(0, token.find('\n'));
}

unsigned long pluginId(const char* name) {
  // The lock is held for the whole walk, because the engine's threads share this map.
  std::lock_guard<AMutex> guard(mtxPlugins);
  for (const auto& [id, plugin] : MIQPlugins) {
    if (plugin->name() == name) return id;
  }
  // 0 stands for "not found", so callers check for it before they use the id.
  return 0;
}

// The page without what changes from run to run: the token and the plug-ins' ids.
std::string masked(const std::string& page) {
  std::string text = std::regex_replace(page, std::regex("name=token value=\"[0-9a-f]+\""),
                                        "name=token value=\"TOKEN\"");
  // Only names made wholly of digits are masked: name="12" becomes name="ID", while a name with
  // letters stays and is compared with the golden page.
  return std::regex_replace(text, std::regex("name=\"[0-9]+\""), "name=\"ID\"");
}

std::string golden(const char* name) {
  return TempWorkFolder::read(fs::path(JV_SOURCE_DIR) / "proxy/engine/tests/golden" / name);
}

// Adds a registered instance beside the built-in one. It must run before the engine starts, so
// tests pass it to the harness or call it from their start function.
void registerDefaultPlugin() {
  MIQPluginRecord record{44,
                         1,
                         const_cast<char*>("UPMIQDefault"),
                         const_cast<char*>("MIQ Base plugin"),
                         const_cast<char*>("Default MIQ plugin"),
                         nullptr,
                         const_cast<char*>("upqmegl"),
                         nullptr,
                         1,
                         0,
                         0};
  MIQRegisterPlugin(&record, 1);
}

}  // namespace

TEST(BuiltInPagesTest, SetupPageShowsTheSettingsEscapedAndTheTokenInItsForm) {
  EngineHarness engine([] {
    registerDefaultPlugin();
    SetValue("TCPIP", "Socks", "s\"><script>x</script>");
    SetValue("TCPIP", "NoProxy", "*.example.net:80");
    SetValue("MIQ", "ExampleDomain", "famille.example");
    SetValue("MIQ", "HomePage", "http://corvex.example/");
  });
  ASSERT_TRUE(engine.started());
  struct Case {
    const char* showToolbarOptions;
    const char* url;
    const char* page;
  };
  // The first and last rows share a golden page: a javascript: address must leave the page just as
  // it is without a return address.
  const Case cases[] = {
      {"", "http://_miq/setup", "setup.html"},
      {"0", "http://_miq/setup", "setup-no-toolbar.html"},
      {"", "http://_miq/setup?http://example.org/a?b=1&c=\"2\"", "setup-return.html"},
      {"", "http://_miq/setup?javascript:alert(1)", "setup.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Changed while the engine runs, so the page has to take the setting anew for each request.
    SetValue("MIQ", "ShowToolbarOptions", c.showToolbarOptions);
    EngineHarness::CurlRun run = engine.curl({c.url});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(status(run), 200);
    EXPECT_EQ(masked(run.body), golden(c.page));
    // masked() hid the token from the comparison above, so it is checked here against this run's
    // token file.
    EXPECT_NE(run.body.find("value=\"" + runToken(engine) + "\""), std::string::npos);
    // Measured on the body as received, not on the masked text, whose length differs.
    EXPECT_NE(run.head.find("Content-Length: " + std::to_string(run.body.size()) + "\r\n"),
              std::string::npos);
  }
  EXPECT_EQ(setting("MIQ", "HasSeenSetup"), "1");
  // The token lets a POST change state, so only the file's owner may read or write it.
  EXPECT_EQ(fs::status(engine.folder() / "run" / "miq.token").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Sends each page the same five requests in order. The first four must be refused and leave the
// state as it was; the last carries the right token and must change it. The refused ones come
// first, so a change they caused would show before the allowed one runs.
TEST(BuiltInPagesTest, OnlyAPostWithThisRunsTokenChangesState) {
  // The registered instance answers while the framework is on, the built-in one while it is off.
  EngineHarness engine(registerDefaultPlugin);
  ASSERT_TRUE(engine.started());
  const std::string token = runToken(engine);
  ASSERT_EQ(token.size(), 32u);
  const unsigned long e2e = pluginId("E2E");
  ASSERT_NE(e2e, 0u);
  struct Request {
    const char* label;
    std::vector<std::string> form;  // empty: a GET
    int status;
  };
  // Status 0 marks the one allowed request, whose expected status then comes from the page's
  // success field. The 32 zeros have the right length but the wrong value; the token with an added
  // "0" has 33 characters.
  auto requests = [&](const std::string& fields) {
    return std::vector<Request>{
        {"GET", {}, 405},
        {"POST without token", {"--data", fields}, 403},
        {"POST with a wrong token", {"--data", fields + "&token=" + std::string(32, '0')}, 403},
        {"POST with a token of the wrong length",
         {"--data", fields + "&token=" + token + "0"},
         403},
        {"POST with the token", {"--data", fields + "&token=" + token}, 0},
    };
  };
  struct Page {
    const char* url;
    std::string fields;
    int success;
    std::function<bool(const EngineHarness::CurlRun&)> changed;
  };
  // The order matters: /disable leaves IsEnabled at "0", which is the state that /enable needs to
  // show a change. The second /setup/change row imitates a click on an image button named after
  // the plug-in's id, which a browser sends as id.x and id.y.
  const Page pages[] = {
      {"http://_miq/disable", "x=1", 200,
       [](const auto&) { return setting("MIQ", "IsEnabled") == "0"; }},
      {"http://_miq/enable", "x=1", 200,
       [](const auto&) { return setting("MIQ", "IsEnabled") == "1"; }},
      {"http://_miq/setup/change", "Socks=socks.example&SocksPort=1081&MaxEntries=7", 200,
       [](const auto&) {
         // SocksEnabled is not among the posted fields; the handler is expected to switch it on
         // along with the Socks host.
         return setting("TCPIP", "Socks") == "socks.example" &&
                setting("TCPIP", "SocksEnabled") == "1" && setting("MIQCache", "MaxEntries") == "7";
       }},
      {"http://_miq/setup/change", std::to_string(e2e) + ".x=4&" + std::to_string(e2e) + ".y=5",
       302, [&](const auto&) { return isPluginEnabled(e2e) == 0; }},
      {"http://_miq/taskmanager/reload", "x=1", 200,
       [](const EngineHarness::CurlRun& run) {
         // A reload leaves no setting to look at, so the answer's text shows whether the command
         // ran.
         return run.body.find("TaskManagerControl: Valid command, Finished.") != std::string::npos;
       }},
  };
  // Starts from "1", or the refused /disable requests would already seem to have changed the
  // state.
  SetValue("MIQ", "IsEnabled", "1");
  for (const Page& page : pages) {
    for (const Request& request : requests(page.fields)) {
      SCOPED_TRACE(std::string(page.url) + " " + page.fields + ": " + request.label);
      // curl sends a POST when --data is given and a GET when the form is empty.
      std::vector<std::string> arguments = request.form;
      arguments.push_back(page.url);
      EngineHarness::CurlRun run = engine.curl(arguments);
      ASSERT_EQ(run.exitCode, 0) << run.errors;
      bool allowed = request.status == 0;
      EXPECT_EQ(status(run), allowed ? page.success : request.status) << run.head << run.body;
      EXPECT_EQ(page.changed(run), allowed);
      // A 405 answer has to name the method that is allowed.
      if (request.status == 405) {
        EXPECT_NE(run.head.find("Allow: POST\r\n"), std::string::npos);
      }
    }
  }
}

// A good return address gives a redirect; a refused one must leave no Location header and show the
// "configured" page instead.
TEST(BuiltInPagesTest, SetupFormGoesOnToASafeReturnAddressOnly) {
  EngineHarness engine(registerDefaultPlugin);
  ASSERT_TRUE(engine.started());
  const std::string token = runToken(engine);
  struct Case {
    const char* returnurl;
    int status;
    const char* location;
  };
  // In the last row %0D%0A decodes to a line break, which in a Location header would start a new
  // Set-Cookie line.
  const Case cases[] = {
      {"http%3A%2F%2Fexample.org%2Fpage", 302, "Location: http://example.org/page\r\n"},
      {"javascript%3Aalert(1)", 200, nullptr},
      {"http%3A%2F%2Fexample.org%2F%0D%0ASet-Cookie%3A%20x", 200, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returnurl);
    EngineHarness::CurlRun run =
        engine.curl({"--data", std::string("returnurl=") + c.returnurl + "&token=" + token,
                     "http://_miq/setup/change"});
    EXPECT_EQ(status(run), c.status) << run.head;
    if (c.location) {
      EXPECT_NE(run.head.find(c.location), std::string::npos) << run.head;
    } else {
      EXPECT_EQ(run.head.find("Location:"), std::string::npos) << run.head;
      EXPECT_NE(run.body.find("<h3>MIQ is now configured.</h3>"), std::string::npos);
    }
  }
}

// Crosses the two kinds of instance with login off and on, and tells from the answers which rules
// were registered. "Optional" has a capital letter to show that case does not matter.
TEST(BuiltInPagesTest, RegistrationsFollowTheInstanceAndTheLoginMode) {
  // The built-in instance's rules answer while the framework is off; a registered instance's
  // while it is on.
  struct Case {
    bool registryInstance;
    const char* loginMode;
  };
  const Case cases[] = {{false, ""}, {false, "Optional"}, {true, ""}, {true, "forced"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.registryInstance ? "registry" : "built-in") + " " + c.loginMode);
    EngineHarness engine([&] {
      // Must be set before the start and fit the instance: "1" for a registered one, "0" for the
      // built-in one.
      SetValue("MIQ", "IsEnabled", c.registryInstance ? "1" : "0");
      SetValue("UserAffinity", "UserAffinityMode", c.loginMode);
      if (c.registryInstance) registerDefaultPlugin();
    });
    ASSERT_TRUE(engine.started());
    ASSERT_NE(engine.nginx(), nullptr) << "nginx is needed";
    std::ofstream(engine.nginx()->folder() / "www" / "page.html") << "<p>page</p>";
    fs::create_directories(engine.folder() / "data");
    std::ofstream(engine.folder() / "data" / "backgrnd.jpg") << "jpeg";

    EngineHarness::CurlRun who = engine.curl({"http://_miq/logwho"});
    bool login = *c.loginMode != 0;
    EXPECT_EQ(who.body.find("You are not logged into MIQ.") != std::string::npos, login)
        << who.body;
    // Without the login rules the address falls to the data file rule, which finds no file called
    // logwho.
    EXPECT_EQ(who.body.find("Could Not Access File: \\logwho") != std::string::npos, !login);

    // The page background is served to everyone, logged in or not.
    EngineHarness::CurlRun background = engine.curl({"http://_miq/backgrnd.jpg"});
    EXPECT_EQ(background.body, "jpeg");
    EXPECT_NE(background.head.find("Content-type: image/jpeg"), std::string::npos);

    // Left out with login on, because the authorization request editor then applies to this
    // address as well.
    if (!login) {
      std::string url = "http://127.0.0.1:" + std::to_string(engine.nginx()->port()) + "/page.html";
      EngineHarness::CurlRun page = engine.curl({url});
      EXPECT_EQ(page.body, "<p>page</p>");
      // The no-cache editor is added by a registered instance only, so the two header lines must
      // appear just in that case.
      EXPECT_EQ(
          page.head.find("Pragma: no-cache\r\nCache-Control: no-cache\r\n") != std::string::npos,
          c.registryInstance)
          << page.head;
    }
    // The setup page never lists the engine's own plug-in.
    EXPECT_EQ(engine.curl({"http://_miq/setup"}).body.find("MIQ Base plugin"), std::string::npos);
  }
}

namespace {

struct Edited {
  std::string head;
  std::string body;
};

// Calls an entry as the engine would, but on streams built here: the input gets a request line, a
// response head and a body, the output starts with a copy of the input's document facts, and what
// the entry wrote comes back as head and body. The entry must return 0.
template <typename Entry>
Edited runEntry(Entry entry, const std::string& method, const std::string& head,
                const std::string& body, const char* ruleData = nullptr) {
  _DataBufferRead* in = nullptr;
  _DataBufferWrite input(&in, 8100);
  input.docInfo()->setRequest((method + " http://_miq/x HTTP/1.0\r\n\r\n").c_str());
  input.docInfo()->setHeader(head.c_str());
  input.write(body.data(), static_cast<int>(body.size()));
  // The input is complete before the entry runs, since writer and reader share this one thread.
  input.allDataWritten();
  _DataBufferRead* result = nullptr;
  // Created with new so that it can be deleted before the result is read.
  auto* output = new _DataBufferWrite(&result, 8100);
  *output->docInfo() = *in->docInfo(1);
  _miqexception status{};
  // The handles and the meta record share one status record.
  _databufferread inHandle{in, nullptr, &status};
  _databufferwrite outHandle{output, nullptr, &status};
  _megmeta meta{nullptr, &status};
  // Without rule data the meta record keeps a null object, which is enough for NoCacheEditor. With
  // it, the initialisation here is paired with the release after the call.
  if (ruleData) GeneratorMeta_Initialize(&status, &meta, ruleData, &inHandle);
  EXPECT_EQ(entry(&inHandle, &outHandle, &meta), 0);
  if (ruleData) MEGMeta_Uninitialize(&status, &meta);
  delete output;
  Edited edited{result->docInfo(1)->header(), ReadToEnd(*result)};
  delete result;
  delete in;
  return edited;
}

}  // namespace

// The new lines go in before the blank line that ends the head. In the second row they are joined
// with CR LF although the head uses bare LF, and the existing line ends stay. The 304 head must
// come out unchanged.
TEST(BuiltInPagesTest, NoCacheEditorMarksOnlySuccessfulAnswers) {
  struct Case {
    std::string head;
    std::string expected;
  };
  const Case cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n",
       "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nPragma: no-cache\r\nCache-Control: "
       "no-cache\r\n\r\n"},
      {"HTTP/1.0 200 OK\nContent-Type: text/html\n\n",
       "HTTP/1.0 200 OK\nContent-Type: text/html\r\nPragma: no-cache\r\nCache-Control: "
       "no-cache\n\n"},
      {"HTTP/1.0 304 Not Modified\r\nDate: x\r\n\r\n",
       "HTTP/1.0 304 Not Modified\r\nDate: x\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Edited edited = runEntry(NoCacheEditor, "GET", c.head, "<p>body</p>");
    EXPECT_EQ(edited.head, c.expected);
    EXPECT_EQ(edited.body, "<p>body</p>");
  }
}

// The engine is started for its settings and its run token; the entry is called directly, as no
// rule row of the plug-in names it.
TEST(BuiltInPagesTest, ToolbarSwitchNeedsTheToken) {
  EngineHarness engine;
  ASSERT_TRUE(engine.started());
  // Starts at "1", so the refused call must leave it and the accepted "disable" must turn it to
  // "0".
  SetValue("MIQ", "PlaceToolbarOnPage", "1");
  Edited refused = runEntry(enableHTMLToolbarGen, "POST", "", "token=nope", "disable");
  // rfind with position 0 tests only whether the head begins with this text.
  EXPECT_EQ(refused.head.rfind("HTTP/1.0 403 Forbidden\r\n", 0), 0u) << refused.head;
  EXPECT_EQ(setting("MIQ", "PlaceToolbarOnPage"), "1");
  Edited done = runEntry(enableHTMLToolbarGen, "POST", "", "token=" + runToken(engine), "disable");
  EXPECT_EQ(done.head, "HTTP/1.0 204 No Content\r\n\r\n");
  EXPECT_EQ(setting("MIQ", "PlaceToolbarOnPage"), "0");
}
