// What the desk's start-up and shutdown ask of the system around it: the product's window,
// message boxes, other programs' windows, its own windows, helper libraries called by name,
// the start lists, the DDE names, the desk palette and the screen. The program uses the
// system's own (SystemDeskPlatform); tests put a fake in its place.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowControl.h"

namespace jv {

class Palette;

// A library of the install folder loaded by its logical name ("jbrshelp.dll").
class HelperLibrary {
 public:
  virtual ~HelperLibrary() = default;
  // Calls the entry point, which takes no arguments and answers an int; nothing when the
  // library has no such entry point.
  virtual std::optional<int> Call(const std::string& entry) = 0;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class DeskPlatform {
 public:
  virtual ~DeskPlatform() = default;

  // Takes the window of the product's title for this copy; false when another running copy
  // has it.
  virtual bool ClaimProductWindow(const std::string& title) = 0;
  // A message box with the exclamation icon, titled with the product name.
  virtual void ShowWarning(const std::string& text) = 0;

  // Other programs' windows.
  virtual WindowControl& Windows() = 0;
  // Waits while start-up looks for something that is not there yet.
  virtual void Pause(std::chrono::milliseconds time) = 0;

  // The full-screen window in the desktop colour that covers the screen from start-up on.
  virtual void CreateBackgroundWindow(const std::string& title) = 0;
  virtual void DestroyBackgroundWindow() = 0;
  // The desk's main window; throws std::bad_alloc when it cannot be created.
  virtual void CreateMainWindow(const std::string& title) = 0;
  // The main window goes, with its screens, before shutdown undoes the start-up.
  virtual void DestroyMainWindow() = 0;

  // Null when the library is missing.
  virtual std::unique_ptr<HelperLibrary> LoadHelperLibrary(const std::string& name) = 0;

  // The desk's entries in the start lists (RunOnce's registry fixer, RunServices).
  virtual void SetRegistryFixerEntry(bool set) = 0;
  virtual void SetRunServicesEntry(bool set) = 0;

  // No active user in the site database: the filter refuses every page.
  virtual void ClearSiteDatabaseUser() = 0;
  // Answers DDE conversations on these services until the platform goes.
  virtual void StartDdeServer(const std::vector<std::string>& services) = 0;
  // Ends the dial-up connection.
  virtual void HangUpDialUp() = 0;

  // The desk palette from the program's palette picture; null when it cannot be read.
  virtual std::unique_ptr<Palette> MakeDeskPalette() = 0;
  // The primary screen in pixels.
  virtual ScreenSize PrimaryScreenSize() = 0;

  // The full path of the program's file.
  virtual std::string ProgramPath() = 0;
};

}  // namespace jv
