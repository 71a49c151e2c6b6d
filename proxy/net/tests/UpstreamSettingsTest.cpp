/*
 * Checks how the route of a connection (direct, proxy or SOCKS) follows from the upstream
 * settings, and how entries of the no-proxy list are parsed, matched and saved. The tests write
 * settings or call the setters of the process-wide socketsInfo, then ask decide() for a route or
 * read the settings back. Settings are taken in when create() makes the object or
 * loadServerInfoFromINI() is called, so a test writes them before that step.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "MIQIPInformation.h"
#include "NetTestFolder.h"
#include "NoProxyEntry.h"

namespace {

using Route = MIQIPInformation::Route;

// One entry of the no-proxy list, the name and port asked for, and whether the entry sends that
// target direct.
struct MatchCase {
  const char* entry;
  const char* name;
  unsigned short port;
  bool direct;
};

class NoProxyEntryMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(NoProxyEntryMatch, DecidesDirect) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(NoProxyEntry(c.entry).matches(c.name, c.port), c.direct)
      << c.entry << " against " << c.name << ":" << c.port;
}

// A leading star compares the end of the name, dot included, so "*.example.org" leaves out
// example.org itself; a trailing star compares the start; with both, the text may stand anywhere,
// as "corp" does in megacorporation.com. An entry without a port fits 80 and 8080 alike. Brackets
// keep the colons of an IPv6 address apart from the port. A star alone matches nothing.
INSTANTIATE_TEST_SUITE_P(Entries, NoProxyEntryMatch,
                         testing::Values(MatchCase{"*.example.org", "a.example.org", 80, true},
                                         MatchCase{"*.example.org", "a.b.example.org", 80, true},
                                         MatchCase{"*.example.org", "example.org", 80, false},
                                         MatchCase{"*.example.org", "example.org.evil", 80, false},
                                         // A suffix that also occurs earlier in the name.
                                         MatchCase{"*.example.org", "x.example.org.example.org", 80,
                                                   true},
                                         MatchCase{"intranet*", "intranet2", 80, true},
                                         MatchCase{"intranet*", "my-intranet", 80, false},
                                         MatchCase{"*corp*", "megacorporation.com", 80, true},
                                         MatchCase{"*corp*", "example.com", 80, false},
                                         MatchCase{"host.lan", "host.lan", 8080, true},
                                         MatchCase{"host.lan", "host.lan2", 80, false},
                                         MatchCase{"10.1.2.3:8080", "10.1.2.3", 8080, true},
                                         MatchCase{"10.1.2.3:8080", "10.1.2.3", 80, false},
                                         MatchCase{"[::1]:8080", "::1", 8080, true},
                                         MatchCase{"[::1]:8080", "::1", 80, false},
                                         MatchCase{"[FE80::1]", "fe80::1", 80, true},
                                         MatchCase{"*", "anything", 80, false},
                                         // Host names are compared ignoring case, both ways.
                                         MatchCase{"*.Example.ORG", "WWW.example.org", 80, true},
                                         MatchCase{"Intranet*", "INTRANET5", 80, true}));

TEST(NoProxyEntryTest, EqualityComparesTheParsedFields) {
  // Case does not count in the name, and the port is compared as a number, so "0080" equals 80.
  EXPECT_TRUE(NoProxyEntry("*.a.org:80") == NoProxyEntry("*.A.org:0080"));
  EXPECT_FALSE(NoProxyEntry("*.a.org") == NoProxyEntry("*.a.org:80"));
  // The star is part of what is compared: without it the entry stands for one exact name.
  EXPECT_FALSE(NoProxyEntry("*.a.org") == NoProxyEntry(".a.org"));
  EXPECT_FALSE(NoProxyEntry("a.org*") == NoProxyEntry("a.org"));
}

class UpstreamSettingsTest : public testing::Test {
 protected:
  // The route for a resolved loopback target on that port.
  static Route route(const char* host, unsigned short port,
                     MIQIPInformation::CONNECTPROTOCOL protocol) {
    // The address is the same whatever `host` says, so a test can tell a match on the name from a
    // match on the address.
    Sockaddr_in target("127.0.0.5", port);
    return socketsInfo->decide(host, port, protocol, true, target);
  }
  static std::string via(const Route& r) {
    in_addr address = r.via.address();
    // inet_ntoa returns a static buffer that its next call overwrites, so the text is copied into
    // a string at once.
    return std::string(inet_ntoa(address)) + ":" + std::to_string(r.via.port());
  }

  NetTestFolder folder;
};

TEST_F(UpstreamSettingsTest, ReadsServersAndNoProxyListFromTheSettings) {
  // The blanks around the address have to be dropped, as the route below shows plain 127.0.0.2.
  NetTestFolder::setTcpip("HTTPProxy", " 127.0.0.2 ");
  NetTestFolder::setTcpip("HTTPProxyPort", "3128");
  NetTestFolder::setTcpip("HTTPProxyEnabled", "1");
  NetTestFolder::setTcpip("FTPProxy", "no-such-host.invalid");
  NetTestFolder::setTcpip("FTPProxyPort", "21");
  NetTestFolder::setTcpip("FTPProxyEnabled", "1");
  // Two blanks between the entries must not produce an empty entry or lose the second one.
  NetTestFolder::setTcpip("NoProxy", "*.lan  intranet*");
  MIQIPInformation::create();
  MIQIPInformation* first = socketsInfo;
  MIQIPInformation::create();
  EXPECT_EQ(socketsInfo, first) << "a second create keeps the object";

  Route http = route("www.example.org", 80, MIQIPInformation::PROTOCOL_HTTP);
  EXPECT_EQ(http.how, MIQIPInformation::CONNECT_PROXY);
  EXPECT_EQ(via(http), "127.0.0.2:3128");
  EXPECT_EQ(route("box.lan", 80, MIQIPInformation::PROTOCOL_HTTP).how,
            MIQIPInformation::CONNECT_DIRECT);
  EXPECT_EQ(route("intranet7", 80, MIQIPInformation::PROTOCOL_HTTP).how,
            MIQIPInformation::CONNECT_DIRECT);
  // An unresolvable proxy host disables its slot; a protocol above Gopher counts as HTTP.
  EXPECT_EQ(route("www.example.org", 21, MIQIPInformation::PROTOCOL_FTP).how,
            MIQIPInformation::CONNECT_DIRECT);
  EXPECT_EQ(route("www.example.org", 80, MIQIPInformation::PROTOCOL_ANY).how,
            MIQIPInformation::CONNECT_PROXY);

  NetTestFolder::setTcpip("HTTPProxyEnabled", "0");
  // Writing the setting does not touch the live object; the reload is what makes the route direct.
  socketsInfo->loadServerInfoFromINI();
  EXPECT_EQ(route("www.example.org", 80, MIQIPInformation::PROTOCOL_HTTP).how,
            MIQIPInformation::CONNECT_DIRECT);
  MIQIPInformation::destroy();
  EXPECT_EQ(socketsInfo, nullptr);
}

TEST_F(UpstreamSettingsTest, ChoosesSocksThenTheAnyProtocolProxyThenTheProtocolsProxy) {
  MIQIPInformation::create();
  socketsInfo->setProxyServer("127.0.0.3", 8003, MIQIPInformation::PROTOCOL_GOPHER, 1);
  Route gopher = route("h", 70, MIQIPInformation::PROTOCOL_GOPHER);
  EXPECT_EQ(gopher.how, MIQIPInformation::CONNECT_PROXY);
  EXPECT_EQ(via(gopher), "127.0.0.3:8003");

  // A slot above the any-protocol slot is that slot.
  socketsInfo->setProxyServer("127.0.0.4", 8004, MIQIPInformation::CONNECTPROTOCOL(9), 1);
  EXPECT_EQ(NetTestFolder::tcpip("Proxy"), "127.0.0.4");
  EXPECT_EQ(via(route("h", 70, MIQIPInformation::PROTOCOL_GOPHER)), "127.0.0.4:8004");

  socketsInfo->setSocksServer("127.0.0.6", 1080, 1);
  Route socks = route("h", 70, MIQIPInformation::PROTOCOL_GOPHER);
  EXPECT_EQ(socks.how, MIQIPInformation::CONNECT_SOCKS);
  EXPECT_EQ(via(socks), "127.0.0.6:1080");

  // With SOCKS and then the any-protocol proxy switched off, the Gopher proxy from the start of
  // the test takes over again: the later setters did not replace it.
  EXPECT_EQ(socketsInfo->enableSocks(0), 0);
  EXPECT_EQ(socketsInfo->enableProxy(MIQIPInformation::PROTOCOL_ANY, 0), 0);
  EXPECT_EQ(via(route("h", 70, MIQIPInformation::PROTOCOL_GOPHER)), "127.0.0.3:8003");
  // Slot 5 gives 0 although 1 is asked for; unlike setProxyServer, this call does not turn a slot
  // that is too high into the any-protocol slot.
  EXPECT_EQ(socketsInfo->enableProxy(MIQIPInformation::CONNECTPROTOCOL(5), 1), 0);
  EXPECT_EQ(NetTestFolder::tcpip("SocksEnabled"), "1") << "enable calls write nothing";
}

TEST_F(UpstreamSettingsTest, SettersWriteTheSettingsAndDisableUnresolvableHosts) {
  MIQIPInformation::create();
  socketsInfo->setProxyServer("127.0.0.2", 3128, MIQIPInformation::PROTOCOL_HTTPS, 1);
  EXPECT_EQ(NetTestFolder::tcpip("HTTPSProxy"), "127.0.0.2");
  EXPECT_EQ(NetTestFolder::tcpip("HTTPSProxyPort"), "3128");
  EXPECT_EQ(NetTestFolder::tcpip("HTTPSProxyEnabled"), "1");
  EXPECT_EQ(route("h", 443, MIQIPInformation::PROTOCOL_HTTPS).how, MIQIPInformation::CONNECT_PROXY);

  // The saved settings and the live state part here: the host is written with Enabled at 1, yet
  // the slot is off in memory. The proxy that worked before is not kept as a fallback, so the
  // route turns direct.
  socketsInfo->setProxyServer("no-such-host.invalid", 3129, MIQIPInformation::PROTOCOL_HTTPS, 1);
  EXPECT_EQ(NetTestFolder::tcpip("HTTPSProxy"), "no-such-host.invalid");
  EXPECT_EQ(NetTestFolder::tcpip("HTTPSProxyEnabled"), "1");
  EXPECT_EQ(route("h", 443, MIQIPInformation::PROTOCOL_HTTPS).how,
            MIQIPInformation::CONNECT_DIRECT);
}

TEST_F(UpstreamSettingsTest, NoProxyEntriesMatchTheNameOrTheResolvedAddress) {
  MIQIPInformation::create();
  socketsInfo->setProxyServer("127.0.0.2", 3128, MIQIPInformation::PROTOCOL_HTTP, 1);
  socketsInfo->addNoProxyFor("127.0.0.5:8080");
  // The target of route() resolves to 127.0.0.5, whatever the name.
  EXPECT_EQ(route("alias.example", 8080, MIQIPInformation::PROTOCOL_HTTP).how,
            MIQIPInformation::CONNECT_DIRECT);
  EXPECT_EQ(route("alias.example", 80, MIQIPInformation::PROTOCOL_HTTP).how,
            MIQIPInformation::CONNECT_PROXY);
  Sockaddr_in unresolved;
  // With `false` for a resolved target there is no address to compare, so the match has to come
  // from the host text itself.
  EXPECT_EQ(
      socketsInfo->decide("127.0.0.5", 8080, MIQIPInformation::PROTOCOL_HTTP, false, unresolved)
          .how,
      MIQIPInformation::CONNECT_DIRECT)
      << "written as the address";
}

TEST_F(UpstreamSettingsTest, NoProxyListIsKeptInOrderAndSaved) {
  NetTestFolder::setTcpip("NoProxy", "a.lan");
  MIQIPInformation::create();
  socketsInfo->addNoProxyFor("*.b.lan");
  socketsInfo->addNoProxyFor("c.lan:81");
  // Equal to "*.b.lan" when case is ignored, but still appended: adding does not look for
  // duplicates.
  socketsInfo->addNoProxyFor("*.B.lan");
  EXPECT_EQ(NetTestFolder::tcpip("NoProxy"), "a.lan *.b.lan c.lan:81 *.B.lan");
  // Takes out the first equal entry and stops, so "*.B.lan" stays although it is equal as well.
  socketsInfo->removeNoProxyFor("*.b.LAN");
  EXPECT_EQ(NetTestFolder::tcpip("NoProxy"), "a.lan c.lan:81 *.B.lan");
  // An entry without a port is not equal to one with port 81, so nothing is removed.
  socketsInfo->removeNoProxyFor("c.lan");
  EXPECT_EQ(NetTestFolder::tcpip("NoProxy"), "a.lan c.lan:81 *.B.lan") << "port differs";
  socketsInfo->removeAllNoProxyFor();
  EXPECT_EQ(NetTestFolder::tcpip("NoProxy"), "");
}

TEST_F(UpstreamSettingsTest, WithEveryUpstreamDisabledEverythingIsDirect) {
  MIQIPInformation::create();
  // A star alone matches no name, so the direct routes below come from no upstream being set and
  // not from this entry.
  socketsInfo->addNoProxyFor("*");
  // The numbers 0 to 4 are cast to protocols, so a change to the order or size of that enum
  // affects what this loop covers.
  for (int protocol = 0; protocol <= 4; ++protocol) {
    EXPECT_EQ(route("h", 80, MIQIPInformation::CONNECTPROTOCOL(protocol)).how,
              MIQIPInformation::CONNECT_DIRECT);
  }
}

}  // namespace
