// The pages of a running jbrowser as Chromium's remote debugging shows them (the browser
// started with QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:<port>): the tests judge a page by what
// its DOM holds, evaluated in the page, and click in it as a person's pointer does.
#pragma once

#include <QJsonObject>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace jv::test {

class DevToolsClient {
 public:
  explicit DevToolsClient(int port) : port_(port) {}

  // The address of each page (each browser window's main frame).
  std::vector<std::string> pageUrls() const;
  // `expression` evaluated in the first page whose address contains `urlPart`, as text, as
  // the child's own doing (a user gesture); nothing when no such page answers.
  std::optional<std::string> evaluate(const std::string& urlPart,
                                      const std::string& expression) const;
  // A left click at the middle of the element `selector` names in that page, as trusted
  // input; false when the element or the page is not there.
  bool click(const std::string& urlPart, const std::string& selector) const;

 private:
  // The debugger address (ws://...) of the first page whose address contains `urlPart`.
  std::optional<std::string> debuggerPath(const std::string& urlPart) const;
  // One command on a page's connection: its result, or nothing.
  std::optional<QJsonObject> command(const std::string& path, const std::string& method,
                                     const QJsonObject& params) const;

  int port_;
};

}  // namespace jv::test
