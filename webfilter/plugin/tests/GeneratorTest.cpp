// The generators: the answer of a plug-in that cannot filter, the product's pages, HTTPS
// tunnels and the reserved host's control pages.
#include <dlfcn.h>

#include <atomic>
#include <string>

#include "JvPluginExports.h"
#include "PluginHarness.h"
#include "ScratchDir.h"

namespace {
// Each test starts the plug-in, builds a Stream from a request head, an answer head and a body,
// passes it to one generator through runMeg, then checks the result, the head and the rest of what
// was written. The active user and the database are arranged before startPlugin, so a test that
// changes either starts the plug-in again. This counter is shared by the whole program: the
// SitedbEnumSites below raises it, and the tunnel test clears it and reads it back.
std::atomic<int> siteWalks{0};
}  // namespace

// Stands in for the walk through every site to count it (the test program exports it, so the
// plug-in calls it), then walks.
extern "C" int SitedbEnumSites(SitedbHandle database, SiteEnumCallback callback, void* context) {
  siteWalks++;
  using Walk = int (*)(SitedbHandle, SiteEnumCallback, void*);
  // RTLD_NEXT finds the definition that comes after this program's own; calling SitedbEnumSites by
  // name here would recurse without end. The lookup runs once, at the first call.
  static const Walk walk = reinterpret_cast<Walk>(::dlsym(RTLD_NEXT, "SitedbEnumSites"));
  return walk(database, callback, context);
}

namespace {

std::string location(const std::string& page) {
  // The closing line end is part of the match, so a longer page name that merely begins with this
  // one does not count.
  return "Location: http://_miq/html/" + page + "\r\n";
}

class Generators : public PluginHarness {};

TEST_F(Generators, PluginWithoutDatabaseOrUserSendsEveryRequestToItsPage) {
  setActiveUser(SITEDB_USER_NONE);
  startPlugin();
  Stream noUser("GET http://open.test/ HTTP/1.0\r\n\r\n", "", "");
  EXPECT_NE(runMeg(jvpluginGen, noUser).output->head().find(location("erruser.htm")),
            std::string::npos);
  removeDatabase();
  startPlugin();
  Stream noDatabase("GET http://open.test/ HTTP/1.0\r\n\r\n", "", "");
  MegRun run = runMeg(jvpluginGen, noDatabase);
  EXPECT_EQ(run.result, 0);
  EXPECT_NE(run.output->head().find(location("errjvbnf.htm")), std::string::npos);
}

TEST_F(Generators, ProductPagesAreServedByTheReservedHost) {
  startPlugin();
  Stream page("GET http://_miq/html/errnot.htm HTTP/1.0\r\n\r\n", "", "");
  MegRun run = runMeg(jvpluginPageGen, page);
  EXPECT_NE(run.output->head().find("HTTP/1.0 200"), std::string::npos);
  EXPECT_NE(run.output->head().find("Content-Security-Policy: script-src 'none'"),
            std::string::npos);
  EXPECT_EQ(run.output->rest(),
            jv::test::readText(std::string(JV_INSTALL_DIR) + "/html/errnot.htm"));
  // A path that climbs out of the page directory, another file name and the bare directory must
  // all get a 404.
  for (const char* path : {"/html/../registry.db", "/html/other.htm", "/html/"}) {
    Stream other(std::string("GET http://_miq") + path + " HTTP/1.0\r\n\r\n", "", "");
    EXPECT_NE(runMeg(jvpluginPageGen, other).output->head().find("404"), std::string::npos) << path;
  }
}

TEST_F(Generators, TunnelOpensOnlyToAnAllowedHttpsSite) {
  enum class Who { Kid, Other, Unfiltered };
  struct Case {
    const char* target;
    Who who;
    bool opens;
  };
  // The same target can differ by user: closed.test:443 is refused to kid_ but opens for other_,
  // and unknown.test:443 opens only with filtering off. The last two rows contain the allowed
  // "secure.test:443", yet text before or after it must still refuse the tunnel.
  const Case cases[] = {
      {"secure.test:443", Who::Kid, true},
      {"SECURE.test:443", Who::Kid, true},
      {"secure.test:8443", Who::Kid, false},
      {"closed.test:443", Who::Kid, false},
      {"closed.test:443", Who::Other, true},
      {"open.test:443", Who::Kid, false},
      {"unknown.test:443", Who::Kid, false},
      {"unknown.test:443", Who::Unfiltered, true},
      {"evil.test@secure.test:443", Who::Kid, false},
      {"secure.test:443?x", Who::Kid, false},
  };
  // Cleared before the loop, so walks made by the plug-in starts inside it count as well.
  siteWalks = 0;
  for (const Case& c : cases) {
    setActiveUser(c.who == Who::Kid     ? kid_
                  : c.who == Who::Other ? other_
                                        : SITEDB_USER_NO_FILTERING);
    startPlugin();
    Stream in(std::string("CONNECT https://") + c.target + "/ HTTP/1.0\r\n\r\n", "", "");
    MegRun run = runMeg(jvpluginConnectGen, in);
    // A result of 1 means the tunnel opens; with 0 the generator has written the refusal itself,
    // checked below.
    EXPECT_EQ(run.result, c.opens ? 1 : 0) << c.target;
    if (!c.opens) {
      EXPECT_NE(run.output->head().find("HTTP/1.0 403"), std::string::npos) << c.target;
      EXPECT_NE(run.output->rest().find("Tu ne peux pas"), std::string::npos) << c.target;
    }
  }
  EXPECT_EQ(siteWalks, 0) << "the host is looked up through the index, not by walking every site";
}

TEST_F(Generators, SetupChangeAnswersWithoutChangingAnythingAndEscapesTheUrl) {
  startPlugin();
  Stream in("POST http://_miq/setup/change HTTP/1.0\r\nContent-Length: 40\r\n\r\n", "",
            "Proxy=x&url=%3Cscript%3Ealert(1)%3C/script%3E&HasSeenSetup=1");
  MegRun run = runMeg(jvpluginKidsEyeGenerator, in);
  EXPECT_EQ(run.output->head(),
            "HTTP/1.0 200 Ok\r\nServer: MIQ Proxy Server 3.0\r\nContent-type: text/html\r\n\r\n");
  // The url field is decoded first and escaped afterwards: %3C becomes <, which is written as
  // &lt;.
  EXPECT_EQ(run.output->rest(),
            "<head><title>MIQ is Configured</title></head>\n<body><h3>MIQ is now "
            "configured.</h3>\n<h4>&lt;script&gt;alert(1)&lt;/script&gt;</h4>\n");
}

TEST_F(Generators, SetupChangeReadsABoundedBody) {
  startPlugin();
  std::string body = "url=" + std::string(200000, 'a');
  // The head declares no length, so the limit on what is read cannot come from the request.
  Stream in("POST http://_miq/setup/change HTTP/1.0\r\n\r\n", "", body);
  std::string page = runMeg(jvpluginKidsEyeGenerator, in).output->rest();
  // The page would exceed 200000 characters if the whole url were echoed.
  EXPECT_LT(page.size(), 70000u);
}

TEST_F(Generators, ControlPagesOfTheReservedHostAreRefused) {
  startPlugin();
  Stream in("GET http://_miq/disable HTTP/1.0\r\n\r\n", "", "");
  EXPECT_NE(runMeg(jvpluginControlGen, in).output->head().find(location("err403.htm")),
            std::string::npos);
}

}  // namespace
