// What the main window and its screens ask of the world around them: the dialogs of the
// children's and adults' passwords, the adults' section, picture message boxes, sounds, the
// start-up picture, the watch of minimised windows and the computer's power. The program uses
// the real ones (SystemDeskServices); tests put fakes in their place.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "ArtButtonSpec.h"
#include "DialogResults.h"
#include "ResourceModule.h"

class CKid;
class QWidget;

// The adults' password dialog's quit choice.
inline constexpr int kAdultPassQuit = 1123;

// The adults' section window while it is open.
class AdultSection {
 public:
  virtual ~AdultSection() = default;
  // The property sheet, a child of the main window.
  virtual QWidget* Widget() = 0;
  // 0 large icons, 2 small icons, 3 list.
  virtual int GetViewStyle() const = 0;
  virtual void SetViewStyle(int style) = 0;
  virtual void ResortPages() = 0;
  // Whether the active page is the desk-view page.
  virtual bool IsDeskViewPageActive() const = 0;
  // The desk-view page's sort order: 0 alphabetical, 1 programs first, 2 sites first.
  virtual void SetSortOrder(int order) = 0;
  virtual void RunSetupWizard() = 0;
  virtual void RunPreferences() = 0;
};

class DeskServices {
 public:
  virtual ~DeskServices() = default;

  // The child's password dialog: IDOK when the right password was typed.
  virtual int RunKidPassword(QWidget* parent, CKid& kid, int scale) = 0;
  // The new-password dialog of a child who has none yet: the text typed (at most 16
  // characters), nothing when cancelled.
  virtual std::optional<std::string> RunKidNewPassword(QWidget* parent, CKid& kid, int scale) = 0;
  // The adults' password dialog over the stored password: IDOK, kAdultPassQuit or IDCANCEL.
  virtual int RunAdultPassword(QWidget* parent, const std::string& stored) = 0;
  // Makes the adults' section in `parent`; null when it cannot be made.
  virtual std::unique_ptr<AdultSection> OpenAdultSection(QWidget* parent) = 0;

  // A picture message box of string `messageId`; IDOK for the yes button.
  virtual int ArtMessageBox(QWidget* parent, unsigned messageId, const ArtButtonSpec& yes,
                            const ArtButtonSpec& no) = 0;
  // A warning box titled with the product name.
  virtual void Warning(QWidget* parent, const QString& text) = 0;
  virtual void Beep() = 0;

  // The child's greeting, played to its end.
  virtual void PlayGreeting(CKid& kid) = 0;
  // WAVE `id` of `module` until it ends or the window is clicked.
  virtual void PlayWaveUntilClick(unsigned id, const jv::ResourceModule& module,
                                  QWidget* window) = 0;

  // The start-up picture; when it goes it posts WM_SHOWKIDCHOOSER to the main window.
  virtual void ShowSplash(QWidget* mainWindow) = 0;
  // Takes the start-up picture away when it still shows.
  virtual void CloseSplash() = 0;
  // The about picture over `parent`.
  virtual void ShowAbout(QWidget* parent) = 0;
  // The help window at a page's anchor (empty: the contents), or at its search.
  virtual void ShowHelp(const QString& anchor, bool search) = 0;
  virtual void RunPrinterSetup(QWidget* parent) = 0;

  // The watch of minimised windows: its reports go to `desk` as AppletWindowEvent.
  virtual void SetAppletHook(int mode, QWidget* desk) = 0;
  virtual void UnhookAppletHook() = 0;

  // Switches the computer off; false when the system refused.
  virtual bool PowerOff() = 0;
};
