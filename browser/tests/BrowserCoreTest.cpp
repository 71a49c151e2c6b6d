// The browser's logic without a page view: switches, window sizes, web time and its clock,
// the connection check, the DDE command, the addresses a frame opens, the proxy flags, the
// meter's count and the input filter.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "BrowserKeys.h"
#include "BrowserSwitches.h"
#include "BrowserWindowSize.h"
#include "CRegistryKey.h"
#include "ChildInputFilter.h"
#include "ConnectionControl.h"
#include "OpenCommand.h"
#include "OpenableAddress.h"
#include "PictureStatusBar.h"
#include "ProxySettings.h"
#include "RegistryStore.h"
#include "Resources.h"
#include "ScratchDir.h"
#include "SiteRules.h"
#include "WebTime.h"

namespace jv {
namespace {

// A data root of the test's own, so the registry store is the test's.
class ScratchRoot : public testing::Test {
 protected:
  // The last argument, 1, replaces a value already in the environment, so a JOYVALE_ROOT set
  // outside cannot win over the scratch folder.
  void SetUp() override { ::setenv("JOYVALE_ROOT", root_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("JOYVALE_ROOT"); }

  // Being a member, it exists before SetUp takes its path and goes only after TearDown has cleared
  // the variable.
  test::ScratchDir root_;
};

// The browser asks for the pages it opens: a site of one page allows the pages beside it, as
// the proxy allows a requested page, where a link inside a page would need the page itself.
TEST_F(ScratchRoot, AnOpenedPageIsLookedUpAsARequestedPage) {
  // The path comes first, as the database is created by name alone. Setup steps use ASSERT,
  // because the lookups below mean nothing without the site and an active child.
  ASSERT_EQ(SitedbSetDatabasePath(root_.path().c_str()), 0);
  SitedbHandle db = SitedbCreateDatabase("Database");
  ASSERT_NE(db, -1);
  SiteData onePage{3, 0, 0, 0, 0, 0};
  uint32_t site = 0, child = 0;
  ASSERT_EQ(SitedbAddSite(db, "https://a.test/dir/page.html", &onePage, &site), 0);
  ASSERT_EQ(SitedbCreateUser(db, &child), 0);
  ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
  // allowedSite is given an address and no handle, so it has to find the site list and the active
  // child by itself, from what was stored above.
  SitedbCloseDatabase(db);

  EXPECT_TRUE(allowedSite("https://a.test/dir/page.html").has_value());
  // Same host and folder but another file name: this is the address that tells an opened page from
  // a followed link. The next one keeps the path and changes the host, which must be enough to
  // refuse it.
  EXPECT_TRUE(allowedSite("https://a.test/dir/other.html").has_value());
  EXPECT_FALSE(allowedSite("https://b.test/dir/page.html").has_value());
}

// A leading slash or dash and the letter's case do not matter: "/a" and "A" both set adult.
// "apple" sets nothing, since a longer word must match a whole switch name, as "page" does. "/"
// and the empty string leave no word and are ignored.
TEST(BrowserSwitches, EachParameterByWholeWordOrFirstLetter) {
  struct Case {
    std::vector<std::string> arguments;
    // Compared as a whole, so a case also fails when a switch it does not name gets set.
    BrowserSwitches expected;
  };
  const Case cases[] = {
      {{"/a"}, {.adult = true}},
      {{"A"}, {.adult = true}},
      {{"apple"}, {}},
      {{"page"}, {.printOff = true}},
      {{"-l"}, {.onlineService = true}},
      {{"/s", "/o"}, {.noHome = true, .addSitesOff = true}},
      {{"/", ""}, {}},
  };
  // The message reads the first argument, so each case needs at least one.
  for (const Case& c : cases) EXPECT_EQ(parseSwitches(c.arguments), c.expected) << c.arguments[0];
}

// 614 is four fifths of 768 with the fraction dropped (614.4). Four fifths of 480 would be 384, so
// the 400 expected on the small screen is not that proportion.
TEST(BrowserWindowSize, DefaultFollowsTheScreen) {
  EXPECT_EQ(defaultWindowSize({1024, 768}), QSize(720, 614));
  EXPECT_EQ(defaultWindowSize({640, 480}), QSize(640, 400));
}

TEST_F(ScratchRoot, StoredSizeBelowOneGivesTheDefaultAndOnlyANormalRectIsWritten) {
  // A width of 0 spoils the whole size: the height of 500 is not kept either, and the reader gives
  // 720 by 614.
  writeWindowSize(QRect(0, 0, 0, 500));
  EXPECT_EQ(readWindowSize({1024, 768}), QSize(720, 614));
  writeWindowSize(std::nullopt);
  EXPECT_EQ(readWindowSize({1024, 768}), QSize(720, 614));
  writeWindowSize(QRect(10, 20, 800, 500));
  EXPECT_EQ(readWindowSize({1024, 768}), QSize(800, 500));
  CRegistryKey key;
  ASSERT_EQ(key.Create(Hive::LocalMachine, kBrowserKey), 0);
  // Puts the zero width straight into the registry, past writeWindowSize, so this checks the
  // reader alone. A good size was read just before, yet both dimensions fall back to the default.
  ASSERT_EQ(key.SetDWordValue(0, kWidthValue, REG_BINARY), 0);
  EXPECT_EQ(readWindowSize({1024, 768}), QSize(720, 614));
}

// A started minute counts in full: 61 seconds become 120 and 150 become 180. 0xFFFFFFFF gives no
// value, just like a missing reply, whereas 0 is a real answer meaning no time left.
TEST(WebTime, ReplyRoundsUpToWholeMinutes) {
  struct Case {
    std::optional<uint32_t> reply;
    std::optional<int> seconds;
  };
  const Case cases[] = {{std::nullopt, std::nullopt},
                        {0xFFFFFFFFu, std::nullopt},
                        {0, 0},
                        {1, 60},
                        {60, 60},
                        {61, 120},
                        {150, 180}};
  // 7 is no case's reply, so in a failure message it marks the missing one.
  for (const Case& c : cases)
    EXPECT_EQ(webTimeFromReply(c.reply), c.seconds) << c.reply.value_or(7);
}

TEST(WebClock, MinutesInCyanThenSecondsInRedThenTheEnd) {
  // With intervals of an hour the clock does not move by itself during the test; each step is a
  // call to tick.
  WebClock clock(180, std::chrono::hours(1), std::chrono::hours(1));
  int ended = 0;
  // A connection to a plain lambda runs it directly in the emitting call, so the count is up to
  // date when tick returns and no event loop is needed.
  QObject::connect(&clock, &WebClock::ended, [&] { ++ended; });
  const QColor cyan(0, 255, 255), red(255, 0, 0);
  EXPECT_EQ(clock.text(), " 0:03");
  EXPECT_EQ(clock.color(), cyan);
  clock.tick();
  EXPECT_EQ(clock.text(), " 0:02");
  // The last minute is shown as sixty seconds: from 0:02 the text goes to 1:00, not 0:01, and the
  // same format now means minutes and seconds. From here a tick takes one second instead of one
  // minute.
  clock.tick();
  EXPECT_EQ(clock.text(), " 1:00");
  EXPECT_EQ(clock.color(), red);
  clock.tick();
  EXPECT_EQ(clock.text(), " 0:59");
  // 58 ticks bring 0:59 down to 0:01, the last text before the end is signalled.
  for (int i = 0; i < 58; ++i) clock.tick();
  EXPECT_EQ(clock.text(), " 0:01");
  EXPECT_EQ(ended, 0);
  clock.tick();
  EXPECT_EQ(clock.text(), " 0:00");
  EXPECT_EQ(ended, 1);
  // A tick after zero must not signal the end a second time.
  clock.tick();
  EXPECT_EQ(ended, 1);
}

TEST(WebClock, NoTimeLeftEndsAtOnce) {
  WebClock clock(0, std::chrono::hours(1), std::chrono::hours(1));
  int ended = 0;
  QObject::connect(&clock, &WebClock::ended, [&] { ++ended; });
  // The end is signalled inside start itself, so a listener has to be connected before this call
  // or it misses it.
  clock.start();
  EXPECT_EQ(ended, 1);
}

// Decoding stops at the first bad pair and keeps what came before: "41zz42" gives "A", without the
// "B" after the gap. A lone last digit is dropped, so "41424" gives "AB".
TEST(DecodeHexText, PairsUntilTheFirstThatIsNotHexadecimal) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},        {"4", ""},  {"41", "A"},
                                                       {"41424", "AB"}, {"zz", ""}, {"41zz42", "A"},
                                                       {"6a6B", "jk"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(decodeHexText(text), expected) << text;
}

// Answers with the reach it was built with, so the connection checks do not depend on the network
// of the machine running the tests.
class FixedNetwork final : public NetworkState {
 public:
  explicit FixedNetwork(Reach reach) : reach_(reach) {}
  Reach reach() const override { return reach_; }

 private:
  Reach reach_;
};

TEST_F(ScratchRoot, CheckConnectionFollowsTheSettingThenTheNetwork) {
  using Reach = NetworkState::Reach;
  using Check = ConnectionControl::Check;
  struct Case {
    const char* type;  // null: no setting
    Reach reach;
    Check check;
    bool connected;
  };
  // "0" and "2" decide alone, whatever the network says: "2" refuses even with a local network.
  // "1" lets the network tell a free modem from a busy one, and a busy one still counts as
  // connected. With no setting the network decides.
  const Case cases[] = {
      {"0", Reach::Modem, Check::LocalNetwork, true},
      {"2", Reach::LocalNetwork, Check::NoConnection, false},
      {"1", Reach::Modem, Check::DialUp, true},
      {"1", Reach::ModemBusy, Check::ModemBusy, true},
      {nullptr, Reach::LocalNetwork, Check::LocalNetwork, true},
      {nullptr, Reach::None, Check::NoConnection, false},
  };
  for (const Case& c : cases) {
    RegistryStore& store = RegistryStore::forDataRoot();
    // The cases share one data root, so the setting of the case before must go, or the null cases
    // would read its "1".
    store.deleteValue(Hive::LocalMachine, kGeneralKey, kConnectionTypeValue);
    if (c.type) {
      ASSERT_EQ(store.setString(Hive::LocalMachine, kGeneralKey, kConnectionTypeValue, c.type), 0);
    }
    ConnectionControl connection(std::make_unique<FixedNetwork>(c.reach));
    EXPECT_EQ(connection.checkConnection(false), c.check) << (c.type ? c.type : "none");
    // Needs the check above on the same object, as connect is told only whether this is the first
    // browser.
    EXPECT_EQ(connection.connect(true), c.connected);
    EXPECT_TRUE(connection.connect(false)) << "a second browser connects nothing";
  }
}

TEST_F(ScratchRoot, MissingDriverIsAFailedSignOnAndHangUpRecordsZero) {
  ConnectionControl connection(std::make_unique<FixedNetwork>(NetworkState::Reach::LocalNetwork));
  // The argument true asks for the online service and wins over the local network that is
  // reachable here.
  EXPECT_EQ(connection.checkConnection(true), ConnectionControl::Check::OnlineService);
  EXPECT_FALSE(connection.connect(true));
  EXPECT_EQ(connection.kind(), ConnectionControl::Kind::None);
  connection.recordConnection(false);
  CRegistryKey key;
  // Neither 0 nor 1, the two values expected below, so a query that left it untouched would show.
  uint32_t mode = 7;
  ASSERT_EQ(key.Open(Hive::LocalMachine, kBrowserKey), 0);
  ASSERT_EQ(key.QueryDWordValue(&mode, kConnectModeValue), 0);
  EXPECT_EQ(mode, 1u);
  connection.recordConnection(true);
  ASSERT_EQ(key.QueryDWordValue(&mode, kConnectModeValue), 0);
  EXPECT_EQ(mode, 0u);
}

// Empty quotes are a valid command with an empty address, which differs from no command at all.
// One quote cannot serve as both opening and closing, and the final bracket is required. The word
// "open" matches in either case, while the address keeps its own.
TEST(OpenCommand, AddressBetweenTheQuotes) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"[open(\"http://a.fr/\")]", "http://a.fr/"},
      {"[OPEN(\"HTTP://A.FR/\")]", "HTTP://A.FR/"},
      {"[open(http://a.fr/)]", std::nullopt},
      {"[open(\"\")]", ""},
      {"[open(\")]", std::nullopt},
      {"[open(\"x\")", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [command, address] : cases)
    EXPECT_EQ(parseOpenCommand(command), address) << command;
}

// The web and the product's pages open; every other scheme, and files beside the pages
// however their path is written, do not.
TEST(OpenableAddress, TheWebAndTheProductsPagesOnly) {
  // Written without a final slash, so the cases with "htmlx" and with the folder itself show that
  // a bare prefix match is not enough.
  const QString pages = QStringLiteral("/opt/joy/JVC/html");
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"http://exemple.fr/jeux/", true},
      {"HTTPS://exemple.fr/", true},
      {"file:///opt/joy/JVC/html/errtimeu.htm", true},
      {"file:///opt/joy/JVC/html/sous/page.htm?x=1#haut", true},
      {"about:blank", true},
      {"about:srcdoc", true},
      {"file:///opt/joy/JVC/html/../registry.db", false},
      {"file:///opt/joy/JVC/html/%2E%2E/registry.db", false},
      {"file:///opt/joy/JVC/htmlx/page.htm", false},
      {"file:///opt/joy/JVC/html", false},
      {"file:///etc/passwd", false},
      {"file://serveur/opt/joy/JVC/html/errtimeu.htm", false},
      {"mailto:papa@exemple.fr", false},
      {"ftp://exemple.fr/", false},
      {"smb://serveur/partage", false},
      {"sftp://exemple.fr/", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<p>x</p>", false},
      {"blob:http://exemple.fr/1234", false},
      {"about:config", false},
      {"view-source:http://exemple.fr/", false},
      {"jeu-perso:niveau2", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isOpenable(QUrl(QString::fromUtf8(c.address)), pages), c.opens) << c.address;
}

TEST_F(ScratchRoot, ProxyPortFromTheEngineSettings) {
  // There is no settings file yet, so this is the default. A port of 0 also falls back to it, and
  // the later answers show that the file is read again at each call.
  EXPECT_EQ(proxyPort(root_.path()), 8088);
  test::writeText(root_.file("upmiq.ini"), "[TCPIP]\nListenPort = 0\n");
  EXPECT_EQ(proxyPort(root_.path()), 8088);
  test::writeText(root_.file("upmiq.ini"), "[TCPIP]\nListenPort = 9123\n");
  EXPECT_EQ(proxyPort(root_.path()), 9123);
}

// Nothing inherited is kept (the program replaces the variable): the proxy, with no bypass.
TEST(ProxySettings, TheFlagsAreTheProxyAndNoBypass) {
  // Chromium skips the proxy for loopback addresses unless the bypass list holds <-loopback>. The
  // last flag keeps WebRTC from sending UDP around the proxy.
  EXPECT_EQ(chromiumFlags(8123),
            "--proxy-server=http://127.0.0.1:8123 --proxy-bypass-list=<-loopback> "
            "--force-webrtc-ip-handling-policy=disable_non_proxied_udp");
}

TEST(PictureStatusBar, SegmentsFollowTheProgressHeldToItsMaximum) {
  struct Case {
    int progress, maximum, segments;
  };
  // Rounds to the nearest segment: 50 of 100 on 31 segments is 15.5 and gives 16, 1 of 3 is 10.33
  // and gives 10. A maximum of zero or less gives 0, so nothing is divided by it.
  const Case cases[] = {{50, 100, 16}, {150, 100, 31}, {100, 100, 31}, {-1, 100, 0},
                        {0, 0, 0},     {5, -3, 0},     {1, 3, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(meterSegments(c.progress, c.maximum, 31), c.segments)
        << c.progress << "/" << c.maximum;
  }
  // The chain is needed only while the meter is built; it is emptied at once so that later tests
  // do not inherit it.
  Resources::setChain({QStringLiteral("jbrowser")});
  PictureStatusBar meter;
  Resources::setChain({});
  ASSERT_EQ(meter.MaxSegments(), 31);
  meter.SetProgress(50, 100);
  // Half of 31 rounded up, 15 + 1 = 16, the same as the first case above.
  EXPECT_EQ(meter.Segments(), meter.MaxSegments() / 2 + meter.MaxSegments() % 2);
  meter.SetProgress(-1, 100);
  EXPECT_EQ(meter.Segments(), 0);
}

TEST(ChildInputFilter, RightButtonAndFourShortcutsAreSwallowed) {
  QPointF at(5, 5);
  QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, {});
  QMouseEvent left(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
  EXPECT_TRUE(ChildInputFilter::swallows(&right));
  EXPECT_FALSE(ChildInputFilter::swallows(&left));
  // The release is swallowed as well as the press, so no half of the shortcut gets through.
  for (int key : {Qt::Key_N, Qt::Key_O, Qt::Key_P, Qt::Key_S}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    EXPECT_TRUE(ChildInputFilter::swallows(&press)) << key;
    EXPECT_TRUE(ChildInputFilter::swallows(&release)) << key;
  }
  // Key and modifier must both match: P without Control passes, and so does Control with C.
  QKeyEvent plainP(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(ChildInputFilter::swallows(&plainP));
  EXPECT_FALSE(ChildInputFilter::swallows(&copy));
}

}  // namespace
}  // namespace jv
