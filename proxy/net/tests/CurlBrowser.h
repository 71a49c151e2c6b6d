// curl as the browser: it is started with a loopback listener of the test as its proxy, and
// the test accepts its connection and reads the request as the proxy would. curl's own time
// limit only bounds a broken run; an answer that needs it counts as a failure.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MIQServerSocket.h"
#include "MIQSocket.h"

class CurlBrowser {
 public:
  // Null when curl is not installed. The arguments follow "-sS -x <proxy> -D <head file>
  // -o <body file>".
  static std::unique_ptr<CurlBrowser> start(const std::filesystem::path& folder,
                                            const std::vector<std::string>& arguments);

  // Accepts curl's connection and reads its request head (with its line ends) and, after a
  // Content-Length header, the body.
  std::unique_ptr<MIQSocket> accept();
  const std::string& requestHead() const { return head_; }
  const std::string& requestBody() const { return body_; }
  // The request line's second word.
  std::string target() const;

  // Waits for curl: its exit code.
  int finish();
  std::string responseHead() const;
  std::string responseBody() const;
  std::string errors() const;

 private:
  CurlBrowser() = default;

  std::filesystem::path folder_;
  std::unique_ptr<MIQServerSocket> listener_;
  std::unique_ptr<ChildProcess> curl_;
  std::string head_;
  std::string body_;
};
