// The road of a child's pages with every real piece of the proxy: jvproxy in child mode, with
// the filter plug-in and a site database, before a RawOrigin that stands as the upstream proxy
// of every host, so that any host name leads to it and answers as the test says, byte for byte.
//
// Sites of the database: http://kid.example/ (scripts, Java and forms blocked);
// http://open.example/ (nothing blocked); http://other.example/, which the child may not visit;
// and on http://mixed.example/ the folder /allowed/ (nothing blocked) beside the folder
// /forbidden/, which the child may not visit. Any other host or folder is in no site.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "LoopbackClient.h"
#include "ProxyHostProcess.h"
#include "RawOrigin.h"
#include "ScratchDir.h"

class FilterRoad : public testing::Test {
 public:
  static std::string headOf(const std::string& answer);
  static std::string bodyOf(const std::string& answer);
  // Whether the answer is the product's refusal (a redirect to its refusal page).
  static bool refused(const std::string& answer);

 protected:
  void SetUp() override;

  // One request to the proxy as the bytes given: the whole answer.
  std::string exchange(const std::string& request) {
    return LoopbackClient::exchange(proxyPort_, request);
  }
  // The answer to a GET of the URL (absolute form) with those header lines (each ending in
  // CR LF); without lines it has no Sec-Fetch headers, as a navigation of an old browser.
  std::string get(const std::string& url, const std::string& lines = "");
  // A GET as the browser asks for a picture of a page.
  std::string getPicture(const std::string& url);

  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  RawOrigin origin_;
  unsigned short proxyPort_ = 0;
  // Last: the host ends first.
  ProxyHostProcess host_;
};
