// The program's help, shown at a help context. The program that has a help window sets the
// handlers; without them help requests do nothing.
#pragma once

#include <functional>

namespace jv {

struct ProgramHelpHandlers {
  std::function<void(int context)> show;
  std::function<void()> quit;
};

void SetProgramHelpHandlers(ProgramHelpHandlers handlers);
// Opens the help at `context`.
void ShowProgramHelp(int context);
// Closes the help window.
void QuitProgramHelp();

}  // namespace jv
