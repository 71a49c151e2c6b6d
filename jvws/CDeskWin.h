// The chosen child's desk: the theme's desk picture with its accessories, three shelves of
// desk-item tiles that page together, a shelf of minimised programs, the Stop and the
// Internet-disconnect buttons and four arrows. It runs accessories (the accessory mode, in
// which the desk is hatched and its shelves are deaf), starts programs and opens sites,
// counts the child's web time while the browser is open, and turns minimised programs into
// tiles and back.
//
// Leaving is in two steps: CanLeaveDesk only asks (it changes nothing), and the leaving
// steps (the set-aside guest back in the child list, the timers, the window watch undone,
// the browsing period ended and counted) run once, when the desk window goes.
#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <list>
#include <memory>
#include <vector>

#include "CImageButton.h"
#include "CObList.h"
#include "DeskTheme.h"

class CApp;
class CAppTabGriddie;
class CDimmingBitmapGridWnd;
class CJVShortcut;
class CKid;
class CMainWind;
class CWin31Griddie;
class DeskServices;
struct LaunchReport;

namespace jv {
class CJoyvaleApp;
class DeskIpcServer;
}  // namespace jv

class CDeskWin;

// A picture button of the desk: a press while the desk is in its accessory mode only beeps.
class CDimmingImageButton : public CImageButton {
 public:
  CDimmingImageButton(CDeskWin* desk);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CDeskWin* m_desk;
};

class CDeskWin : public QWidget {
 public:
  enum Button : int {
    kDisconnect = 1022,
    kStop = 1200,
    kShelfLeft = 1060,
    kShelfRight = 1064,
    kMinimisedLeft = 1100,
    kMinimisedRight = 1103,
  };
  enum Shelf : int { kTop = 0, kMiddle = 1, kBottom = 2 };

  // A watched program the launcher reported started.
  struct ActProcess {
    int pid = 0;
    quint32 window = 0;  // the window that was minimised; 0 until then
    QString name;
  };

  explicit CDeskWin(CMainWind& main);
  ~CDeskWin() override;

  // The theme, its layout, the desk picture and the accessories, before Create.
  bool LoadDeskAndAccessories();
  // Makes the buttons and shelves and starts the timers and the window watch.
  void Create();

  bool CanLeaveDesk();
  bool ShowDisconnectButton(bool show);
  // The child's remaining web seconds: what was left when the browsing period started less
  // its seconds (may be 0 or below); 0 when the web time is not limited.
  int GetRemainingWebSeconds();
  void EndWebSession();

  int GetScale() const { return m_scale; }
  bool InAccessoryMode() const { return m_accessoryMode; }
  bool IsBrowsing() const { return m_browsing; }
  int HookCount() const { return m_hookCount; }
  CKid* Kid() const { return m_kid; }
  const DeskTheme& Theme() const { return m_theme; }
  CDimmingBitmapGridWnd* ShelfGrid(int shelf) const { return m_shelves[size_t(shelf)]; }
  const CObList& ShelfList(int shelf) const { return m_shelfLists[size_t(shelf)]; }
  CDimmingBitmapGridWnd* MinimisedShelf() const { return m_minimisedShelf; }
  const CObList& MinimisedTiles() const { return m_minimisedTiles; }
  CDimmingImageButton* GetButton(Button id) const;
  const std::list<ActProcess>& RunningPrograms() const { return m_running; }

  // What the desk does on its messages, as the messages run them.
  void OnStop();
  void OnDisconnect();
  void OnPaging(int button);
  void OnTileActivated(QWidget* grid, int index);
  void OnLaunchReport(const LaunchReport& report);
  void OnAppletMinimized(int pid, quint32 window);
  void OnAppletQueried(int pid, quint32 window);
  void OnChangeDesk(int deskNumber);
  void OnAccessoryClosed();
  void OnCdInserted(const QStringList& roots);
  void SetAccessoryMode(bool on, bool dim);
  void Beep();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CDimmingImageButton* MakeDeskButton(Button id, const QString& caption, unsigned down,
                                      unsigned disabled, QPoint at, bool visible);
  CDimmingBitmapGridWnd* MakeShelf(CObList* list, int columns, const QRect& rect);
  void FillShelves();
  void EmptyShelves();
  void UpdateMinimisedArrows(bool added);
  void RemoveMinimisedTile(int index);
  void OpenSite(CJVShortcut* item);
  void PublishWebTime();
  void Hook(int mode);
  void Unhook();
  void StartEntrySoundTimer();
  void OnRestackTick();
  QRect DesignRect(int left, int top, int right, int bottom) const;

  CMainWind& m_main;
  jv::CJoyvaleApp& m_app;
  DeskServices& m_services;
  CKid* m_kid;
  int m_deskNumber = 1;
  int m_scale = 1;
  DeskTheme m_theme;
  CKid* m_setAside = nullptr;
  CAccessory* m_pressed = nullptr;
  bool m_pointerOutside = false;
  std::array<CDimmingImageButton*, 6> m_buttons{};
  bool m_accessoryMode = false;
  bool m_hatched = false;
  bool m_reenableShelves = false;
  bool m_hatchPainted = false;
  bool m_restack = false;
  bool m_launchPending = false;
  QTimer m_restackTimer;
  QTimer m_entrySoundTimer;
  std::array<CDimmingBitmapGridWnd*, 3> m_shelves{};
  std::array<QRect, 3> m_shelfRects;
  std::array<CObList, 3> m_shelfLists;
  std::vector<std::unique_ptr<CAppTabGriddie>> m_shelfTiles;
  CDimmingBitmapGridWnd* m_minimisedShelf = nullptr;
  QRect m_minimisedRect;
  CObList m_minimisedTiles;
  std::vector<std::unique_ptr<CImage>> m_minimisedPictures;
  bool m_entrySound = true;
  std::unique_ptr<CApp> m_launchItem;
  bool m_baseHooked = false;
  int m_hookCount = 0;
  std::unique_ptr<jv::DeskIpcServer> m_ipc;
  bool m_browsing = false;
  int m_secondsAtStart = 0;
  std::chrono::steady_clock::time_point m_periodStart;
  CWin31Griddie* m_browserTile = nullptr;
  std::list<ActProcess> m_running;
};
