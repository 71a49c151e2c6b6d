/*
 * Sets up the proxy with a site database and the test's origin as its upstream, then sends it
 * requests and takes the answers apart. Setup writes the settings and closes the database before
 * it starts the host. The static helpers work on the answer's text alone, splitting it at the
 * first blank line.
 */
#include "FilterRoad.h"

#include <filesystem>

#include "PeerServer.h"
#include "Sitedb.h"

void FilterRoad::SetUp() {
  proxyPort_ = FreeLoopbackPort();
  jv::test::writeText(root_.file("upmiq.ini"),
                      "[TCPIP]\nListenPort = " + std::to_string(proxyPort_) +
                          "\nProxy = 127.0.0.1\nProxyPort = " + std::to_string(origin_.port()) +
                          "\nProxyEnabled = 1\n");
  std::string folder = root_.file("db");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(SitedbSetDatabasePath(folder.c_str()), 0);
  SitedbHandle db = SitedbCreateDatabase("Database");
  ASSERT_NE(db, -1);
  SiteData strict{1, 0, 1, 1, 1, 0};
  SiteData open{1, 0, 0, 0, 0, 0};
  // The three sites left open to the child overwrite the same id; only the two ids denied below
  // are kept apart.
  uint32_t site = 0, forbidden = 0, other = 0, child = 0;
  ASSERT_EQ(SitedbAddSite(db, "http://kid.example/", &strict, &site), 0);
  ASSERT_EQ(SitedbAddSite(db, "http://open.example/", &open, &site), 0);
  ASSERT_EQ(SitedbAddSite(db, "http://mixed.example/allowed/", &open, &site), 0);
  ASSERT_EQ(SitedbAddSite(db, "http://mixed.example/forbidden/", &open, &forbidden), 0);
  ASSERT_EQ(SitedbAddSite(db, "http://other.example/", &open, &other), 0);
  ASSERT_EQ(SitedbCreateUser(db, &child), 0);
  ASSERT_EQ(SitedbAllowSiteForUser(db, child, forbidden, 0), 0);
  ASSERT_EQ(SitedbAllowSiteForUser(db, child, other, 0), 0);
  ASSERT_EQ(SitedbSetActiveUser(db, child), 0);
  SitedbCloseDatabase(db);
  ASSERT_TRUE(host_.start(false, proxyPort_));
}

std::string FilterRoad::get(const std::string& url, const std::string& lines) {
  std::string host = url.substr(url.find("://") + 3);
  host = host.substr(0, host.find('/'));
  return exchange("GET " + url + " HTTP/1.1\r\nHost: " + host + "\r\n" + lines + "\r\n");
}

std::string FilterRoad::getPicture(const std::string& url) {
  return get(url, "Sec-Fetch-Mode: no-cors\r\nSec-Fetch-Dest: image\r\n");
}

std::string FilterRoad::headOf(const std::string& answer) {
  return answer.substr(0, answer.find("\r\n\r\n") + 4);
}

std::string FilterRoad::bodyOf(const std::string& answer) {
  size_t end = answer.find("\r\n\r\n");
  // An answer without a blank line has an empty body.
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

bool FilterRoad::refused(const std::string& answer) {
  // Only the head is searched, so a page that mentions the name in its body does not count as
  // refused.
  return headOf(answer).find("errnot.htm") != std::string::npos;
}
