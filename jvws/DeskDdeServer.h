// The desk's DDE services "jvis" and "Joyvale", answered on the GUI thread from the event
// loop. Any topic is held. The item "TIMER" answers the selected child's remaining web time
// in seconds (decimal text, never below 0) while that child's web time is limited; the
// commands [open("<address>")] and [timer("<n>")] hand an address to the adults' site list
// and set the remaining web time. Both change what only an adult may change, so they are
// carried out only while the adults' section is open; otherwise they are acknowledged,
// logged and ignored.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DdeServer.h"

class CKid;

namespace jv {

// What the server reads and changes of the desk.
struct DeskDdeHost {
  std::function<CKid*()> selectedKid;
  std::function<bool()> adultSectionOpen;
  // Adds the addresses as sites of the desk (or opens the site chooser on them).
  std::function<void(const std::vector<std::string>& addresses)> addSites;
};

class DeskDdeServer {
 public:
  // Throws std::system_error when the system refuses the server.
  DeskDdeServer(const std::vector<std::string>& services, DeskDdeHost host);

  // The answer to a request of `item`: none for another item or without a limited child.
  static std::optional<std::string> AnswerRequest(const DeskDdeHost& host, const std::string& item);
  // Carries out the open command, then the timer command, of `command`. Keywords are found
  // ignoring case; the arguments keep theirs.
  static void ExecuteDdeCommand(const DeskDdeHost& host, const std::string& command);

 private:
  DeskDdeHost host_;
  DdeServer server_;
  QSocketNotifier notifier_;
};

}  // namespace jv
