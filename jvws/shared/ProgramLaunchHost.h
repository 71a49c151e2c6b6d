// What program items need of the application that launches them: the desk program gives
// its answers by setting a host; without one, launches are plain-or-watched as an adult's
// would be with no child selected, and nobody hears of failures.
#pragma once

#include <optional>
#include <string>

#include "ChildSwapFile.h"
#include "JvwsSharedExport.h"

class CApp;

class JVWSSHARED_EXPORT ProgramLaunchHost {
 public:
  // The selected child's values that a watched launch takes.
  struct Child {
    jv::ChildSwapInfo info;  // written to the child information file
    bool multiApp = true;    // "MultiApp"
  };

  virtual ~ProgramLaunchHost() = default;
  // "Relax Launching": every program starts plainly.
  virtual bool IsRelaxedLaunching() const = 0;
  virtual std::optional<Child> SelectedChild() const = 0;
  // A start failed without a message of its own (WM_LAUNCHFAILED to the main window).
  virtual void PostLaunchFailed(CApp* item) = 0;
  // "Insérez le cédérom approprié dans le lecteur.": a standard box for an adult, a picture
  // box for a child.
  virtual void ShowInsertDisc(bool adult) = 0;
  // A picture box of the desk's texts for the child, centred on the desk at its scale.
  virtual void ShowChildMessage(unsigned messageId) = 0;
  // Whether the desk serves DDE; without it the browser is simply started.
  virtual bool HasDdeServer() const = 0;
  // The product's start page, which the browser opens when an item names no address.
  virtual std::string StartPageAddress() const = 0;
};

// The host, or null; set by the application object for its lifetime.
JVWSSHARED_EXPORT ProgramLaunchHost* GetProgramLaunchHost();
JVWSSHARED_EXPORT void SetProgramLaunchHost(ProgramLaunchHost* host);
