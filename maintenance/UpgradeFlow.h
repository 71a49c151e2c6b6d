// The upgrade converter's flow from its start to its end: the checks at start, the questions
// and the conversion and removal of the earlier edition, the browser offer, and the restart
// question or the registration program. It runs headless behind ConversionView (the window and
// its message boxes) and SystemActions (what it starts on the system).
#pragma once

#include <string>
#include <vector>

#include "ConversionView.h"

namespace jv::maint {

class SystemActions {
 public:
  virtual ~SystemActions() = default;
  // Starts `argv` (argv[0] the program); with `wait`, waits for its end and returns its exit
  // code (-1 when it could not start); without, returns 0 once started, -1 when not.
  virtual int StartProgram(const std::vector<std::string>& argv, bool wait);
  // Asks the system to restart ("systemctl reboot"); true when the request was accepted.
  virtual bool Restart();
  // The window is minimised while a waited-for program runs.
  virtual void MinimiseWindow(bool minimised) { (void)minimised; }
};

class UpgradeFlow {
 public:
  // `ownFolder`: the folder of the converter's own program, where product.ini lies;
  // `firstArgument`: the command line's first word ("NODELETE" keeps the earlier edition).
  UpgradeFlow(ConversionView& view, SystemActions& system, std::string ownFolder,
              std::string firstArgument);

  // The checks at start; false when the program must end at once (after its message).
  bool Start();
  // The flow of the first activation. False when it stopped on an error that was shown, the
  // window then stays; true when the window is to close.
  bool Run();

  const std::string& OldProgramFolder() const { return oldFolder_; }

 private:
  void RunUpgrade();
  // False when the converter is to end at once (a browser set-up not waited for).
  bool OfferBrowserSetup();
  void FinishSetup();

  ConversionView& view_;
  SystemActions& system_;
  std::string ownFolder_, firstArgument_;
  std::string oldFolder_, programFolder_, productRoot_;
};

}  // namespace jv::maint
