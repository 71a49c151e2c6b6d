// The desk's one top-level window. It shows no content of its own: it owns whichever screen is
// current (the start-up picture, the child-selection screen, one child's desk, or the adults'
// section), switches between them on its private messages and closes the current screen before
// it shows the next. It keeps what outlives a screen: the web auto-disconnect timer and the
// connection-open flag, the filler windows beyond the primary screen, the work folder, the
// web-time board the browser's questions are answered from, and it catches the adults' hot key.
//
// The children's screens are a frameless full-screen window kept below every other window, so
// programs started from the desk come up above it; closing it is refused. The adults' section
// is a decorated window without a maximise button, at least 150 pixels wide.
#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "CDeskWin.h"
#include "CSelectWin.h"
#include "DeskLaunchHost.h"
#include "DiscWatcher.h"
#include "WebTimeBoard.h"

class CBorderWnd;
class CKid;
class DeskServices;
class AdultSection;
class QMenu;
class QMenuBar;
class QActionGroup;

namespace jv {
class CJoyvaleApp;
}

// Whether a key press is the adults' hot key: 'A' with at least two of Alt, Ctrl and Shift.
bool IsAdultHotKey(int key, Qt::KeyboardModifiers modifiers);

class CMainWind : public QWidget {
 public:
  // The commands of the adults' menu.
  enum Command : int {
    kReturnToChildren = 102,
    kQuit = 103,
    kHelpContents = 117,
    kAbout = 119,
    kHelpSearch = 122,
    kHelpOnHelp = 123,
    kPrintSetup = 32772,
    kOptions = 32773,
    kLargeIcons = 32774,
    kSmallIcons = 32775,
    kList = 32776,
    kSortAlphabetical = 32777,
    kSortSitesFirst = 32779,
    kSortProgramsFirst = 32781,
    kSetupWizard = 32789,
  };

  // Shows the start-up picture, which leads to the selection screen. `quit` ends the program
  // (the application's event loop by default).
  CMainWind(jv::CJoyvaleApp& app, DeskServices& services, std::function<void()> quit = {});
  ~CMainWind() override;

  jv::CJoyvaleApp& App() { return app_; }
  DeskServices& Services() { return services_; }
  CSelectWin* SelectWin() const { return select_; }
  CDeskWin* DeskWin() const { return desk_; }
  AdultSection* Adults() const { return adults_.get(); }
  QMenuBar* AdultMenu() const { return menu_; }
  const jv::WebTimeBoard& Board() const { return board_; }
  jv::WebTimeBoard& Board() { return board_; }
  bool IsConnectionOpen() const { return connectionOpen_; }
  bool IsDisconnectTimerRunning() const { return disconnectTimer_.isActive(); }
  int DisconnectInterval() const { return disconnectTimer_.interval(); }
  const std::array<CBorderWnd*, 4>& Fillers() const { return fillers_; }

  // Ends the web connection at once: timer stopped, the line hung up as "ConnectMode" says,
  // the disconnect buttons hidden, the flag cleared.
  void DisconnectNow();
  // The child opened a site again: no hang-up.
  void CancelDisconnect();
  // The browser reported its closing: the desk's browsing period ends, and the hang-up is
  // planned when the settings ask for it.
  void OnBrowserClosed();
  // The adults' hot key (see IsAdultHotKey) was pressed: true when it was acted upon.
  bool CheckAdultHotKey();
  // Runs a command of the adults' menu.
  void OnCommand(int command);
  // Closes the screens and ends the program.
  void Quit();
  // "StartupOptions" is 0 or 1.
  static bool MayQuit();
  // Whether the connection is in use: "AOLBeingUsed", else "ConnectMode" of "Browser".
  static bool IsConnectionInUse();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowKidChooser();
  void OnKidChosen();
  void OpenAdultSection();
  void ReturnToChildren();
  void CloseScreens();
  void CreateSelectWin();
  void ShowChildrenWindow(bool clipChildren);
  void ShowFillers(bool show);
  void MakeFillers();
  void BuildAdultMenu();
  void CheckViewStyle(int style);
  // F1 over a highlighted item of the adults' menu: the contents, the help search or the
  // about picture for their own items, how to use the help for any other.
  bool HelpOnMenuItem(QMenu& menu);

  bool AskKidPassword(CKid& kid);
  // The adults' gate or section is open (or being opened): the hot key does nothing then.
  bool AdultsOpen() const { return adults_ || adultGateOpen_ || openingAdults_; }

  jv::CJoyvaleApp& app_;
  DeskServices& services_;
  std::function<void()> quit_;
  std::unique_ptr<AdultSection> adults_;
  QPointer<CDeskWin> desk_;
  QPointer<CSelectWin> select_;
  bool splashShown_ = false;
  bool firstShowing_ = true;
  // While the adults' section is being made (its lists may run the event loop under a
  // progress window), the start-up picture's request for the selection screen is late.
  bool openingAdults_ = false;
  bool adultGateOpen_ = false;
  bool connectionOpen_ = false;
  QTimer disconnectTimer_;
  jv::WebTimeBoard board_;
  QRect adultRect_;
  std::array<CBorderWnd*, 4> fillers_{};
  QMenuBar* menu_ = nullptr;
  QActionGroup* viewGroup_ = nullptr;
  DeskLaunchHost launchHost_{*this};
  DiscWatcher discs_;
};
