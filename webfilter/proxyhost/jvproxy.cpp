// jvproxy: the proxy host of the children's browser. "/a" anywhere on the command line lets
// the filter decide every page for the user active at that moment (adult mode); "status"
// prints whether a host runs ("running": its engine accepts connections), is on its way
// ("starting", "stopping") or is not there ("stopped"), and exits.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "DataRoot.h"
#include "HostStatus.h"
#include "ProxyHost.h"

namespace {

bool hasArgument(int argc, char** argv, const char* word) {
  for (int i = 1; i < argc; ++i)
    if (std::strstr(argv[i], word)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "status") == 0) {
    std::cout << hostStatusText(queryHostStatus()) << std::endl;
    return 0;
  }
  // The engine's settings and logs live in the data folder.
  std::error_code ignored;
  std::filesystem::create_directories(jv::dataRoot(), ignored);
  std::filesystem::current_path(jv::dataRoot(), ignored);

  std::unique_ptr<ProxyHost> host = ProxyHost::open();
  if (!host) return 0;
  host->start(hasArgument(argc, argv, "/a"));
  int code = host->run();
  host->shutDown();
  return code;
}
