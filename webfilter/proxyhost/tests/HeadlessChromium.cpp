/*
 * Runs Chromium as a child process with its streams in two files of the folder; dom() builds the
 * command line, run() executes it, and output() and errors() read the files back.
 */
#include "HeadlessChromium.h"

#include <unistd.h>

#include "ChildProcess.h"
#include "ScratchDir.h"

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

}  // namespace

bool HeadlessChromium::Installed() {
  return ::access(kChromium, X_OK) == 0;
}

int HeadlessChromium::run(std::vector<std::string> argv) {
  // A program still running after 90 seconds is ended and timeout exits with 124, so dom() returns
  // none.
  argv.insert(argv.begin(), {ChildProcess::find("timeout"), "90"});
  std::filesystem::remove(folder_ / "err.txt");
  ChildProcess child(argv, folder_ / "out.txt", folder_ / "err.txt");
  return child.wait();
}

std::string HeadlessChromium::output() const {
  return jv::test::readText((folder_ / "out.txt").string());
}

std::string HeadlessChromium::errors() const {
  return jv::test::readText((folder_ / "err.txt").string());
}

std::optional<std::string> HeadlessChromium::dom(const std::string& url, unsigned short proxyPort) {
  // Counted up first: profile1, then profile2, so no call reuses an earlier one's cache or
  // cookies.
  std::filesystem::path profile = folder_ / ("profile" + std::to_string(++runs_));
  int code = run({kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", "--user-data-dir=" + profile.string(),
                  "--proxy-server=http://127.0.0.1:" + std::to_string(proxyPort),
                  "--proxy-bypass-list=<-loopback>", "--dump-dom", url});
  std::filesystem::remove_all(profile);
  if (code != 0) return std::nullopt;
  return output();
}
