// upmiqbg: the framework as a stand-alone console proxy server, and the tool that registers,
// deregisters and lists plug-ins.
//
// Exit codes: 0 after serving or a successful command; 1 for a wrong command line or a
// failed registration command; 2 when the engine cannot start (another one runs) or cannot
// listen on its port.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "ConsoleOptions.h"
#include "DataRoot.h"
#include "FileRequest.h"
#include "MIQServer.h"
#include "PluginRegistration.h"

int main(int argc, char** argv) {
  // The engine's settings and log files live in the data folder.
  std::error_code ignored;
  std::filesystem::create_directories(jv::dataRoot(), ignored);
  std::filesystem::current_path(jv::dataRoot(), ignored);

  ConsoleOptions options = ConsoleOptions::scan(argc, argv, std::cout);
  if (options.commandRan) return options.commandFailed ? 1 : 0;
  if (options.wrong) {
    ConsoleOptions::printUsage(std::cout);
    return 1;
  }
  ConsoleOptions::completeMasks();
  // On a fresh data root the setup page is the first answer: its plug-in must be there.
  PluginRegistration::ensureDefault(std::cout);

  _miqiitargs args{16, options.port, options.flags, 0};
  if (MIQServerInit(&args) != 0) {
    std::cerr << "Unable to start MIQ, another copy may already be running" << std::endl;
    return 2;
  }
  if (options.singleRequest) {
    MIQServerProcessOneRequest("input.file", "output.file");
    MIQServerTerm();
    return 0;
  }
  MIQServerProcessRequests();
  // The accept loop returns without a shutdown only when it could not listen.
  bool listened = finished.load() != 0;
  if (!listened) std::cerr << "Unable to listen on port " << initArgs.port << std::endl;
  MIQServerTerm();
  return listened ? 0 : 2;
}
