/*
 * Runs a child's desk: shelves of item tiles, a shelf of minimised programs, the theme's clickable
 * accessories and the account of browsing time. Create reads the theme's layout, so
 * LoadDeskAndAccessories belongs before it. Grid and applet notices arrive in event(), which hands
 * them on, while CLaunchDispatcher reports processes to OnLaunchReport; that keeps m_running,
 * which helps decide whether another program may start and whether the desk may be left. Accessory
 * mode blocks the shelves until the accessory closes. Applet hooks and the web session are opened
 * and closed in pairs, and the destructor winds up what is still open.
 */
#include "CDeskWin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "AutorunFile.h"
#include "CApp.h"
#include "CAppTabGriddie.h"
#include "CDimmingBitmapGridWnd.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "CLaunchDispatcher.h"
#include "CMainWind.h"
#include "COffScreenPaintDC.h"
#include "CSite.h"
#include "CWin31Griddie.h"
#include "DBdc.h"
#include "DeskButton.h"
#include "DeskHatch.h"
#include "DeskIpcServer.h"
#include "DeskMessages.h"
#include "DeskMilestones.h"
#include "DeskModule.h"
#include "DeskServices.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "MinimisedWindowIcon.h"
#include "PrivateProfile.h"
#include "Settings.h"
#include "ShelfDistribution.h"
#include "util32/DriveInfo.h"

namespace {

// Consecutive attempts to leave a desk with programs running, over all desks.
int gLeaveAttempts = 0;

constexpr int kRestackPeriod = 3000;
constexpr int kEntrySoundDelay = 750;
constexpr int kMinimisedColumns = 4;
constexpr unsigned kRelaxedBadge = 151;
constexpr unsigned kMinimisedPicture = 1899;
constexpr int kTitleCut = 32;

// A ColorRef holds red in its low byte, then green, then blue: 0x0000FFFF gives red 255, green 255
// and blue 0, which is yellow.
QColor ColourOf(jv::ColorRef colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Maps a button's id to its place in m_buttons. MakeDeskButton and GetButton both go through it,
// so a new button needs a case here; an id without one shares slot 5 with kMinimisedRight.
size_t ButtonSlot(int id) {
  switch (id) {
    case CDeskWin::kDisconnect:
      return 0;
    case CDeskWin::kStop:
      return 1;
    case CDeskWin::kShelfLeft:
      return 2;
    case CDeskWin::kShelfRight:
      return 3;
    case CDeskWin::kMinimisedLeft:
      return 4;
    default:
      return 5;
  }
}

}  // namespace

CDimmingImageButton::CDimmingImageButton(CDeskWin* desk) : CImageButton(desk), m_desk(desk) {}

// In accessory mode a left press beeps and is accepted here, so the button does not go down and no
// click follows; other presses take the usual path.
void CDimmingImageButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_desk->InAccessoryMode()) {
    m_desk->Beep();
    event->accept();
    return;
  }
  CImageButton::mousePressEvent(event);
}

CDeskWin::CDeskWin(CMainWind& main)
    : QWidget(&main),
      m_main(main),
      m_app(main.App()),
      m_services(main.Services()),
      m_kid(main.App().GetSelectedKid()),
      m_launchItem(std::make_unique<CApp>()) {
  setObjectName(QStringLiteral("Main"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  m_deskNumber = m_kid ? m_kid->m_desk : 1;
  // Set before the rectangles below, since DesignRect multiplies by it.
  m_scale = m_app.GetDisplayScale();
  m_shelfRects = {DesignRect(139, 184, 501, 257), DesignRect(96, 262, 543, 335),
                  DesignRect(51, 340, 588, 413)};
  m_minimisedRect = DesignRect(139, 418, 501, 480);
  // Read once for the life of the desk; it governs the accessories' click sounds as well as the
  // entry sound.
  m_entrySound = jv::ReadGeneralInt(jv::IDS_PLAY_SOUND, 1) != 0;
  // The callback holds a guarded pointer, which turns null when the main window is destroyed, so a
  // late call does nothing.
  QPointer<CMainWind> owner(&main);
  m_ipc = std::make_unique<jv::DeskIpcServer>(main.Board(), [owner] {
    if (owner) owner->OnBrowserClosed();
  });
  PublishWebTime();
}

CDeskWin::~CDeskWin() {
  // The leaving steps, run once, however the desk goes.
  m_restackTimer.stop();
  m_entrySoundTimer.stop();
  // Comes before the unhooking loop: it books the time used and gives back the browser's own hook,
  // and the loop then returns whatever is left.
  EndWebSession();
  while (m_hookCount > 0) Unhook();
  // Create's base hook is not counted in m_hookCount, so it is returned separately.
  if (m_baseHooked) m_services.UnhookAppletHook();
  // Puts back the entry that Create took off the front of the kid list.
  if (m_setAside) m_app.GetKidList()->PutFirst(m_setAside);
  CLaunchDispatcher::Instance()->SetReceiver({});
  m_ipc.reset();
  // An empty state replaces what EndWebSession may just have published, so this desk's figures do
  // not stay on the board.
  m_main.Board().Publish({});
  // The grids go before the tiles they show.
  for (CDimmingBitmapGridWnd*& shelf : m_shelves) {
    delete shelf;
    shelf = nullptr;
  }
  delete m_minimisedShelf;
  m_minimisedShelf = nullptr;
  // These tiles are owned through the list's raw pointers, unlike the shelf tiles, which
  // m_shelfTiles owns.
  for (CObject* tile : m_minimisedTiles) delete tile;
  if (jv::ReadGeneralInt(jv::IDS_INTERNET_AUTO_DISCONNECT, 0) != 0) m_main.DisconnectNow();
}

// Turns edges in design units into a rectangle in pixels, with right and bottom exclusive. At
// scale 2, (139, 184, 501, 257) becomes x 278, y 368, width 724, height 146.
QRect CDeskWin::DesignRect(int left, int top, int right, int bottom) const {
  return QRect(left * m_scale, top * m_scale, (right - left) * m_scale, (bottom - top) * m_scale);
}

// False without a selected kid, before the theme is touched, or when the theme does not load.
bool CDeskWin::LoadDeskAndAccessories() {
  if (!m_kid) return false;
  return m_theme.LoadDeskAndAccessories(this, m_deskNumber, m_app, *m_kid);
}

// The id's number is also handed to SetUpDeskButton, beside the down and disabled pictures, so the
// ids are not free to be renumbered. Clicks on anything but stop and disconnect go to OnPaging.
CDimmingImageButton* CDeskWin::MakeDeskButton(Button id, const QString& caption, unsigned down,
                                              unsigned disabled, QPoint at, bool visible) {
  auto* button = new CDimmingImageButton(this);
  SetUpDeskButton(button, id, caption, unsigned(id), down, disabled, m_scale, at);
  button->setVisible(visible);
  connect(button, &QAbstractButton::clicked, this, [this, id] {
    if (id == kStop) {
      OnStop();
    } else if (id == kDisconnect) {
      OnDisconnect();
    } else {
      OnPaging(id);
    }
  });
  m_buttons[ButtonSlot(id)] = button;
  return button;
}

CDimmingImageButton* CDeskWin::GetButton(Button id) const {
  return m_buttons[ButtonSlot(id)];
}

CDimmingBitmapGridWnd* CDeskWin::MakeShelf(CObList* list, int columns, const QRect& rect) {
  auto* shelf = new CDimmingBitmapGridWnd(list, columns, 1, m_scale, &m_app.GetDeskFont(), 0);
  shelf->SetCaptionColour(ColourOf(m_theme.Layout().captionColor));
  shelf->SetBlackFrames(false);
  shelf->CreateGridWindow(QBrush(Qt::white), this);
  // The grid gets two questions to ask rather than copies that could go stale: whether accessory
  // mode is on, and whether the desk is free for another program, which holds for a kid allowed
  // several or when none runs.
  shelf->SetDeskState([this] { return m_accessoryMode; },
                      [this] { return (m_kid && m_kid->m_multiApp != 0) || m_running.empty(); });
  shelf->setGeometry(rect);
  shelf->SetBackground(m_theme.Background(), rect.topLeft(), m_scale);
  shelf->show();
  return shelf;
}

void CDeskWin::Create() {
  const int s = m_scale;
  MakeDeskButton(kDisconnect, QStringLiteral("Internet Disconnect Button of Main Desktop"), 1023, 0,
                 QPoint(597, 434) * s, false);
  MakeDeskButton(kStop, QStringLiteral("Stop Button of Main Desktop"), 1201, 0,
                 m_theme.Layout().stop, true);
  CJVShortcutList* items = m_app.GetDeskItemList();
  // These arrows are made only when the items need more than one page, so GetButton can return
  // null for them. The left one starts disabled because the first page is showing.
  if (items && items->CountShown() > kItemsPerDeskPage) {
    MakeDeskButton(kShelfLeft, QStringLiteral("Left Arrow Button of Desktop"), 1061, 1062,
                   QPoint(48, 275) * s, true)
        ->setEnabled(false);
    MakeDeskButton(kShelfRight, QStringLiteral("Right Arrow Button of Desktop"), 1065, 1066,
                   QPoint(553, 275) * s, true);
  }
  // With guests switched off, the first entry leaves the kid list for as long as this desk lives,
  // unless it is the only one.
  if (jv::ReadGeneralInt(jv::IDS_IS_GUEST_ENABLED, 1) == 0 && m_app.GetKidList()->GetCount() > 1) {
    m_setAside = m_app.GetKidList()->TakeFirst();
  }
  // QRect's bottom() and right() give the last pixel inside, hence the + 1. At scale 1 the middle
  // is (418 + 479 + 1) / 2 = 449, so the arrows' top is 434, and the right arrow starts at x 511.
  const int arrowY = (m_minimisedRect.top() + m_minimisedRect.bottom() + 1) / 2 - 15 * s;
  MakeDeskButton(kMinimisedLeft, QStringLiteral("<== of iconic apps"), 1101, 1102,
                 QPoint(m_minimisedRect.left() - 40 * s, arrowY), false);
  MakeDeskButton(kMinimisedRight, QStringLiteral("==> of iconic apps"), 1104, 1105,
                 QPoint(m_minimisedRect.right() + 1 + 10 * s, arrowY), false);
  m_minimisedShelf = MakeShelf(&m_minimisedTiles, kMinimisedColumns, m_minimisedRect);
  // Comes before the three grids are made, so that each is created on a list that already has its
  // tiles.
  FillShelves();
  const std::array<int, 3> columns = {4, 5, 6};
  for (size_t n = 0; n < m_shelves.size(); ++n) {
    m_shelves[n] = MakeShelf(&m_shelfLists[n], columns[n], m_shelfRects[n]);
  }

  m_restackTimer.setInterval(kRestackPeriod);
  connect(&m_restackTimer, &QTimer::timeout, this, [this] { OnRestackTick(); });
  m_restackTimer.start();
  m_entrySoundTimer.setSingleShot(true);
  connect(&m_entrySoundTimer, &QTimer::timeout, this, [this] {
    m_services.PlayWaveUntilClick(unsigned(m_theme.Layout().soundBase), m_theme.ThemeModule(),
                                  this);
  });
  StartEntrySoundTimer();

  QPointer<CDeskWin> self(this);
  CLaunchDispatcher::Instance()->SetReceiver([self](const LaunchReport& report) {
    if (self) self->OnLaunchReport(report);
  });
  // The desk's base hook, in the mode of the kid's setting; further ones go on top of it through
  // Hook.
  m_services.SetAppletHook(m_kid ? m_kid->m_multiApp : 0, this);
  m_baseHooked = true;
  show();
}

// Starting a timer that already runs restarts it, so several quick desk changes play one sound,
// 750 ms after the last.
void CDeskWin::StartEntrySoundTimer() {
  if (m_entrySound) m_entrySoundTimer.start(kEntrySoundDelay);
}

void CDeskWin::OnRestackTick() {
  // Qt keeps the palette; the desk only stays below the programs started from it.
  m_restack = false;
  // The desk is a child widget, so it is its top-level window that has to go down.
  m_main.lower();
}

// Deals the shown items out page by page. ShelfShare splits a page over the three shelves, so each
// shelf's list holds its shares of the pages one after another. The lists point at tiles that
// m_shelfTiles owns; they must be empty beforehand, or the items would appear twice.
void CDeskWin::FillShelves() {
  CJVShortcutList* items = m_app.GetDeskItemList();
  if (!items) return;
  const jv::ColorRef colour = m_theme.Layout().captionColor;
  int next = 0;
  // One position runs through all pages and shelves, so the items keep their order and hidden ones
  // are passed over.
  auto nextShown = [&]() -> CJVShortcut* {
    while (next < items->GetCount()) {
      CJVShortcut* item = items->GetAt(next++);
      if (item->IsShown()) return item;
    }
    return nullptr;
  };
  for (int page : DeskPageSizes(items->CountShown())) {
    const std::array<int, 3> share = ShelfShare(page);
    for (size_t shelf = 0; shelf < share.size(); ++shelf) {
      for (int n = 0; n < share[shelf]; ++n) {
        CJVShortcut* item = nextShown();
        if (!item) return;
        const QString title = QString::fromStdString(item->GetTitle());
        auto tile = std::make_unique<CAppTabGriddie>(item->GetImage(), &title, item, colour,
                                                     m_scale, &m_app.GetDeskFont());
        m_shelfLists[shelf].append(tile.get());
        m_shelfTiles.push_back(std::move(tile));
      }
    }
  }
}

// The order matters: the lists are cleared, the grids are told to take up the empty lists, and the
// tiles are freed last, since a grid may point at them until then.
void CDeskWin::EmptyShelves() {
  for (size_t n = 0; n < m_shelves.size(); ++n) {
    m_shelfLists[n].clear();
    if (m_shelves[n]) {
      // Sent, not posted: the event is the caller's to free.
      GridMessageEvent items(WM_GRIDSETITEMS, nullptr, 1,
                             reinterpret_cast<qintptr>(&m_shelfLists[n]));
      QCoreApplication::sendEvent(m_shelves[n], &items);
    }
  }
  m_shelfTiles.clear();
}

bool CDeskWin::ShowDisconnectButton(bool show) {
  CDimmingImageButton* button = GetButton(kDisconnect);
  if (!button) return false;
  // The area is repainted when the button goes, so the desk shows where it stood.
  if (!show && button->isVisible()) update(button->geometry());
  button->setVisible(show);
  return true;
}

void CDeskWin::Beep() {
  m_services.Beep();
}

// Counts the hooks laid on top of the base one, so that the destructor can return those still
// held; each needs one Unhook.
void CDeskWin::Hook(int mode) {
  ++m_hookCount;
  m_services.SetAppletHook(mode, this);
}

void CDeskWin::Unhook() {
  --m_hookCount;
  m_services.UnhookAppletHook();
}

// On the first try with programs running it just tells the user to close them; from the second on
// it asks, and a yes lets the desk go. The count is shared by all desks and returns to 0 when
// leaving is allowed, so after a no the next try asks again.
bool CDeskWin::CanLeaveDesk() {
  if (m_accessoryMode) {
    Beep();
    return false;
  }
  ++gLeaveAttempts;
  if (!m_running.empty()) {
    if (gLeaveAttempts == 1) {
      m_services.ArtMessageBox(this, jv::IDS_CLOSE_ALL_PROGRAMS, kArtButtonOk, kNoArtButton);
      return false;
    }
    const ArtButtonSpec yes = {1098, 1099, 0, 0, 300, 132};
    const ArtButtonSpec no = {1088, 1089, 0, 0, 210, 132};
    if (m_services.ArtMessageBox(this, jv::IDS_LEAVE_ANYWAY, yes, no) != IDOK) return false;
  }
  gLeaveAttempts = 0;
  return true;
}

void CDeskWin::OnStop() {
  if (!CanLeaveDesk()) return;
  // The child's browser does not stay open after the desk it was opened from.
  if (m_browsing) EndRunningBrowser();
  // Drops the desk's records of its programs; the programs are not ended by this.
  m_running.clear();
  PostDeskMessage(&m_main, WM_SHOWKIDCHOOSER);
  hide();
}

void CDeskWin::OnDisconnect() {
  if (m_services.ArtMessageBox(this, jv::IDS_DISCONNECT_QUESTION, kArtButtonYes, kArtButtonNo) ==
      IDOK) {
    m_main.DisconnectNow();
  }
}

void CDeskWin::OnPaging(int button) {
  if (button == kShelfLeft || button == kShelfRight) {
    bool allAtEnd = true;
    for (CDimmingBitmapGridWnd* shelf : m_shelves) {
      // The scroll call stands to the left of && so that each shelf moves even after another has
      // reported that it is not at its end. The arrow is disabled only when all three are.
      allAtEnd = (button == kShelfLeft ? shelf->ScrollPrevious() : shelf->ScrollNext()) && allAtEnd;
    }
    CDimmingImageButton* left = GetButton(kShelfLeft);
    CDimmingImageButton* right = GetButton(kShelfRight);
    if (!left || !right) return;
    if (button == kShelfLeft) {
      if (allAtEnd) left->setEnabled(false);
      right->setEnabled(true);
    } else {
      if (allAtEnd) right->setEnabled(false);
      left->setEnabled(true);
    }
    return;
  }
  const bool atEnd = button == kMinimisedLeft ? m_minimisedShelf->ScrollPrevious()
                                              : m_minimisedShelf->ScrollNext();
  CDimmingImageButton* left = GetButton(kMinimisedLeft);
  CDimmingImageButton* right = GetButton(kMinimisedRight);
  if (button == kMinimisedLeft) {
    if (atEnd) left->setEnabled(false);
    right->setEnabled(true);
  } else {
    if (atEnd) right->setEnabled(false);
    left->setEnabled(true);
  }
}

// Up to four tiles fit without arrows. After an addition the shelf is scrolled until it reports
// its end, where the new tile is; after a removal the arrows are set as for the first page.
void CDeskWin::UpdateMinimisedArrows(bool added) {
  CDimmingImageButton* left = GetButton(kMinimisedLeft);
  CDimmingImageButton* right = GetButton(kMinimisedRight);
  if (m_minimisedTiles.size() <= kMinimisedColumns) {
    left->hide();
    right->hide();
    return;
  }
  left->show();
  right->show();
  if (added) {
    while (!m_minimisedShelf->ScrollNext()) {
    }
    left->setEnabled(true);
    right->setEnabled(false);
  } else {
    left->setEnabled(false);
    right->setEnabled(true);
  }
}

// The picture's address is read before the tile is deleted, as it is the key to the owned image in
// m_minimisedPictures; the image goes after the tile that refers to it. Sending the list again
// makes the grid take up the shorter one.
void CDeskWin::RemoveMinimisedTile(int index) {
  auto* tile = static_cast<CWin31Griddie*>(m_minimisedTiles.takeAt(index));
  if (tile == m_browserTile) m_browserTile = nullptr;
  CImage* picture = tile->GetPicture();
  delete tile;
  std::erase_if(m_minimisedPictures, [picture](const auto& held) { return held.get() == picture; });
  GridMessageEvent set(WM_GRIDSETITEMS, nullptr, 1, reinterpret_cast<qintptr>(&m_minimisedTiles));
  QCoreApplication::sendEvent(m_minimisedShelf, &set);
  m_minimisedShelf->update();
  UpdateMinimisedArrows(false);
}

void CDeskWin::OnTileActivated(QWidget* grid, int index) {
  if (grid == m_minimisedShelf) {
    if (index < 0 || index >= m_minimisedTiles.size()) return;
    // Read first, because RemoveMinimisedTile deletes the tile that holds it.
    const quint32 window = static_cast<CWin31Griddie*>(m_minimisedTiles[index])->GetWindow();
    RemoveMinimisedTile(index);
    for (ActProcess& process : m_running) {
      // 0 marks the program as not minimised, and OnAppletQueried passes over such entries.
      if (process.window == window) process.window = 0;
    }
    m_app.Platform().Windows().show(window);
    return;
  }
  const auto shelf = std::find(m_shelves.begin(), m_shelves.end(), grid);
  if (shelf == m_shelves.end()) return;
  const CObList& list = m_shelfLists[size_t(shelf - m_shelves.begin())];
  if (index < 0 || index >= list.size()) return;
  CJVShortcut* item = static_cast<CAppTabGriddie*>(list[index])->GetItem();
  auto* site = dynamic_cast<CSite*>(item);
  const bool oneAtATime = m_kid && m_kid->m_multiApp == 0;
  // A kid limited to one program is held back while anything runs or an accessory is open, except
  // that another site may go to a browser that is already running.
  const bool blocked =
      oneAtATime && (!m_running.empty() || m_accessoryMode) && !(site && IsBrowserRunning());
  if (blocked || m_launchPending) {
    Beep();
    return;
  }
  if (auto* app = dynamic_cast<CApp*>(item)) {
    // Covers the gap until the ProcessCreated report, while m_running does not yet hold the
    // program; without it a quick second click could start another. A launch that fails clears it
    // at once.
    if (oneAtATime) m_launchPending = true;
    if (!app->Launch(false, nullptr, "")) m_launchPending = false;
  } else if (site) {
    OpenSite(site);
  }
}

// item must be a CSite, since the cast is unchecked; OnTileActivated has tested it. The first site
// opens the time account, and later ones in the same session go on with the running count.
void CDeskWin::OpenSite(CJVShortcut* item) {
  auto* site = static_cast<CSite*>(item);
  if (m_kid && m_kid->m_limitWebTime != 0 && GetRemainingWebSeconds() <= 0) {
    m_services.ArtMessageBox(this, jv::IDS_NO_WEB_TIME_LEFT, kArtButtonOk, kNoArtButton);
    return;
  }
  std::string arguments;
  // Puts one space between switches and none before the first.
  auto addSwitch = [&arguments](uint32_t id) {
    if (!arguments.empty()) arguments += ' ';
    arguments += jv::DeskString(id);
  };
  if (m_kid && m_kid->m_printingAllowed == 0) addSwitch(jv::IDS_PRINT_SWITCH);
  if (jv::ReadGeneralInt(jv::IDS_AOL_BEING_USED, 0) != 0) addSwitch(jv::IDS_AOL_SWITCH);
  // Taken for the session's first site and kept until EndWebSession; later sites add none, so a
  // single Unhook there balances it. If the site does not open, it is returned here.
  const bool extraHook = m_kid && m_kid->m_multiApp == 0 && !m_browsing;
  if (extraHook) Hook(1);
  if (!site->OpenInBrowser(arguments, false)) {
    if (extraHook) Unhook();
    return;
  }
  if (!m_browsing) {
    m_browsing = true;
    // These two form the starting point from which GetRemainingWebSeconds counts down. The kid is
    // asked directly because m_browsing is already set.
    m_secondsAtStart = m_kid ? m_kid->GetRemainingWebTime() : 0;
    m_periodStart = std::chrono::steady_clock::now();
    PublishWebTime();
  } else if (m_browserTile) {
    RemoveMinimisedTile(int(m_minimisedTiles.indexOf(m_browserTile)));
  }
  // The connection is in use again, so a pending disconnect is called off and the button for it
  // put away.
  m_main.CancelDisconnect();
  ShowDisconnectButton(false);
}

void CDeskWin::PublishWebTime() {
  jv::WebTimeBoard::State state;
  state.desk = m_kid != nullptr;
  state.limited = m_kid && m_kid->m_limitWebTime != 0;
  // While browsing this is the time left when the session began, not now. It goes out together
  // with periodStart, from which the time since can be taken off, so it need not be published
  // again every second.
  state.secondsLeft = m_browsing ? m_secondsAtStart : m_kid ? m_kid->GetRemainingWebTime() : 0;
  state.browsing = m_browsing;
  state.periodStart = m_periodStart;
  m_main.Board().Publish(state);
}

// Gives 0 for a kid without a limit too, so test m_limitWebTime before reading 0 as used up. With
// 1800 s at the start and 90.7 s gone, the cast drops the fraction and the result is 1710; past
// the limit it goes negative.
int CDeskWin::GetRemainingWebSeconds() {
  if (!m_kid || m_kid->m_limitWebTime == 0) return 0;
  if (!m_browsing) return m_kid->GetRemainingWebTime();
  const auto used = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - m_periodStart);
  return m_secondsAtStart - int(used.count());
}

// Books a session once: a second call finds m_browsing false and returns, so the destructor can
// call it after a normal end. The flag drops before publishing, so PublishWebTime gives the kid's
// new remainder and not the figure from the start.
void CDeskWin::EndWebSession() {
  if (!m_browsing) return;
  m_browsing = false;
  if (m_kid && m_kid->m_multiApp == 0 && m_hookCount > 0) Unhook();
  if (m_kid) {
    const auto used = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - m_periodStart);
    m_kid->GetRemainingWebTime();  // starts a new day's count when the date changed
    m_kid->m_webTimeUsed += int(used.count());
    m_kid->Save();
  }
  PublishWebTime();
}

void CDeskWin::OnLaunchReport(const LaunchReport& report) {
  switch (report.kind) {
    case LaunchReport::Kind::ProcessCreated:
      // The window stays 0 until the program is minimised.
      m_running.push_front({report.pid, 0, QString::fromStdString(report.title)});
      m_launchPending = false;
      break;
    case LaunchReport::Kind::ProcessTerminated:
      m_running.remove_if([&](const ActProcess& process) { return process.pid == report.pid; });
      // Posted, so accessory mode ends in a later turn of the event loop and not in the middle of
      // the dispatcher's report.
      if (m_accessoryMode) PostDeskMessage(this, WM_ACCESSORYCLOSED);
      m_restack = true;
      break;
    case LaunchReport::Kind::ReallyDied:
      m_app.HiddenWindows().HideTaskbar();
      setFocus();
      m_main.lower();
      m_restack = true;
      break;
  }
}

// A pid that is not in m_running is ignored. Title, class and icon are read before the window is
// hidden. Its id is then kept in both the process entry and the tile, so that either leads to the
// other when the window comes back.
void CDeskWin::OnAppletMinimized(int pid, quint32 window) {
  auto process = std::find_if(m_running.begin(), m_running.end(),
                              [pid](const ActProcess& p) { return p.pid == pid; });
  if (process == m_running.end()) return;
  jv::WindowControl& windows = m_app.Platform().Windows();
  QString title;
  std::string windowClass;
  for (const jv::ClientWindow& client : windows.clientWindows()) {
    if (client.id != window) continue;
    title = QString::fromStdString(client.title).left(99);
    windowClass = client.windowClass;
  }
  // The picture is the window's own, reduced to the desk palette as the items' are; picture
  // 1899 when it has none.
  auto picture = std::make_unique<CImage>();
  const QIcon icon = MinimisedWindowIcon(windows, window, windowClass);
  if (!icon.isNull()) picture->Create(icon, jv::PALETTEINDEX(CImage::kTransparentIndex));
  if (!picture->IsLoaded())
    picture = std::make_unique<CImage>(kMinimisedPicture, kDeskProgramModule);
  picture->Mask();
  windows.hide(window);
  process->window = window;
  if (!title.isEmpty()) process->name = title;
  auto* tile =
      new CWin31Griddie(picture.get(), &process->name, window, m_scale, &m_app.GetDeskFont());
  // Moving the owner leaves the image at the same address, so the tile's pointer to it stays good.
  m_minimisedPictures.push_back(std::move(picture));
  m_minimisedTiles.append(tile);
  // The browser is recognised by its title, case ignored; OpenSite uses the remembered tile to
  // take it off the shelf when another site opens.
  if (process->name.compare(QString::fromStdString(jv::DeskString(jv::IDS_BROWSER_TITLE)),
                            Qt::CaseInsensitive) == 0) {
    m_browserTile = tile;
  }
  GridMessageEvent set(WM_GRIDSETITEMS, nullptr, 1, reinterpret_cast<qintptr>(&m_minimisedTiles));
  QCoreApplication::sendEvent(m_minimisedShelf, &set);
  UpdateMinimisedArrows(true);
  setFocus();
  m_main.lower();
}

// Takes away the tile of a program recorded as minimised. The stored window finds the tile, not
// the reported one, and the search stops right after the removal, which has changed the list.
void CDeskWin::OnAppletQueried(int pid, quint32) {
  for (ActProcess& process : m_running) {
    if (process.pid != pid || process.window == 0) continue;
    for (int n = 0; n < m_minimisedTiles.size(); ++n) {
      if (static_cast<CWin31Griddie*>(m_minimisedTiles[n])->GetWindow() == process.window) {
        RemoveMinimisedTile(n);
        break;
      }
    }
    process.window = 0;
  }
}

// dim counts only when switching on; switching off goes by m_hatched. A call that changes nothing
// returns first, which keeps the Hook and Unhook below in pairs.
void CDeskWin::SetAccessoryMode(bool on, bool dim) {
  if (on == m_accessoryMode) return;
  const bool several = m_kid && m_kid->m_multiApp != 0;
  std::array<CDimmingBitmapGridWnd*, 4> grids = {m_shelves[0], m_shelves[1], m_shelves[2],
                                                 m_minimisedShelf};
  m_accessoryMode = on;
  if (on) {
    if (several) Hook(0);
    for (CDimmingBitmapGridWnd* grid : grids) {
      if (grid) {
        grid->EnableInput(false);
        grid->update();
      }
    }
    if (dim) {
      m_hatched = true;
      update();
    }
    return;
  }
  if (several && m_hookCount > 0) Unhook();
  // The shelves drop their hatch too.
  for (CDimmingBitmapGridWnd* grid : grids) {
    if (grid) grid->update();
  }
  if (m_hatched) {
    // The grids get their input back in paintEvent, once the desk has been painted without its
    // hatch; a desk that was not dimmed can enable them at once.
    m_reenableShelves = true;
    update();
  } else {
    for (CDimmingBitmapGridWnd* grid : grids) {
      if (grid) grid->EnableInput(true);
    }
  }
  m_hatched = false;
}

void CDeskWin::OnAccessoryClosed() {
  // The close is posted, so it may arrive when the mode has already ended.
  if (!m_accessoryMode) return;
  m_pressed = nullptr;
  setEnabled(true);
  activateWindow();
  setFocus();
  SetAccessoryMode(false, true);
}

// Old tiles go first; the press is dropped because it points at an accessory of the old theme; and
// the shelves are filled after loading because tiles take the new caption colour. Without a theme
// and background the desk is left instead, if CanLeaveDesk agrees. The grids must exist, so Create
// has to come before.
void CDeskWin::OnChangeDesk(int deskNumber) {
  m_deskNumber = deskNumber;
  if (m_kid) {
    m_kid->m_desk = deskNumber;
    m_kid->Save();
  }
  EmptyShelves();
  m_pressed = nullptr;
  LoadDeskAndAccessories();
  FillShelves();
  if (m_theme.HasTheme() && m_theme.Background()) {
    if (CDimmingImageButton* stop = GetButton(kStop)) stop->move(m_theme.Layout().stop);
    if (CDimmingImageButton* disconnect = GetButton(kDisconnect)) {
      disconnect->move(QPoint(597, 434) * m_scale);
    }
    const QColor colour = ColourOf(m_theme.Layout().captionColor);
    m_minimisedShelf->SetCaptionColour(colour);
    m_minimisedShelf->SetBackground(m_theme.Background(), m_minimisedRect.topLeft(), m_scale);
    for (size_t n = 0; n < m_shelves.size(); ++n) {
      m_shelves[n]->SetCaptionColour(colour);
      m_shelves[n]->setGeometry(m_shelfRects[n]);
      m_shelves[n]->SetBackground(m_theme.Background(), m_shelfRects[n].topLeft(), m_scale);
      GridMessageEvent set(WM_GRIDSETITEMS, nullptr, 1,
                           reinterpret_cast<qintptr>(&m_shelfLists[n]));
      QCoreApplication::sendEvent(m_shelves[n], &set);
    }
    StartEntrySoundTimer();
  } else if (CanLeaveDesk()) {
    PostDeskMessage(&m_main, WM_SHOWKIDCHOOSER);
    hide();
  }
  update();
}

void CDeskWin::OnCdInserted(const QStringList& roots) {
  CJVShortcutList* items = m_app.GetDeskItemList();
  if (!items) return;
  for (const QString& root : roots) {
    const std::string command = FindAutorunCommand(root.toStdString());
    if (command.empty()) continue;
    std::string label;
    uint32_t serial = 0;
    jv::GetDriveInfo(root.toStdString(), nullptr, &label, &serial);
    const std::string program = root.toStdString() + "/" + command;
    for (int n = 0; n < items->GetCount(); ++n) {
      auto* app = dynamic_cast<CApp*>(items->GetAt(n));
      // Label, serial number and program file must all agree with one desk item. That item is
      // launched, not the disc's command, and the first match ends the search over the remaining
      // discs too.
      if (app && app->GetVolumeName() == label && app->GetVolumeID() == serial &&
          app->IsSameProgramFile(program)) {
        app->Launch(false, nullptr, "");
        return;
      }
    }
  }
}

// Desk messages arrive under private types made from their number, applet notices under types
// registered by name. Returning true marks the event as handled; the finished-documents notice is
// accepted without any action.
bool CDeskWin::event(QEvent* event) {
  using jv::MessageEvent;
  const QEvent::Type type = event->type();
  if (type == MessageEvent::privateType(WM_GRIDACTIVATE)) {
    const auto* message = static_cast<GridMessageEvent*>(event);
    OnTileActivated(message->grid(), int(message->wParam()));
  } else if (type == MessageEvent::privateType(WM_CHANGEDESK)) {
    OnChangeDesk(int(static_cast<MessageEvent*>(event)->wParam()));
    static_cast<MessageEvent*>(event)->setResult(1);
  } else if (type == MessageEvent::privateType(WM_ACCESSORYCLOSED)) {
    OnAccessoryClosed();
  } else if (type == MessageEvent::privateType(WM_CDINSERTED)) {
    OnCdInserted(static_cast<CdInsertedEvent*>(event)->roots());
  } else if (type == MessageEvent::privateType(WM_RUNACCESSORYAPP)) {
    // The pressed accessory names the program, so this works only while accessory mode is on and
    // the press is still remembered.
    if (m_accessoryMode && m_pressed &&
        m_launchItem->InitFromPath(m_pressed->ExeName().toStdString(), false, false)) {
      m_launchItem->Launch(true, nullptr, "");
    }
  } else if (type == MessageEvent::registeredType(QString::fromLatin1(kAppletMinimized))) {
    const auto* report = static_cast<AppletWindowEvent*>(event);
    OnAppletMinimized(report->pid(), report->window());
  } else if (type == MessageEvent::registeredType(QString::fromLatin1(kAppletQueried))) {
    const auto* report = static_cast<AppletWindowEvent*>(event);
    OnAppletQueried(report->pid(), report->window());
  } else if (type ==
             MessageEvent::registeredType(QString::fromLatin1(kDocumentCollectionFinished))) {
  } else {
    return QWidget::event(event);
  }
  return true;
}

void CDeskWin::paintEvent(QPaintEvent* event) {
  const bool canClean =
      !m_accessoryMode && ((m_kid && m_kid->m_multiApp != 0) || m_running.empty());
  // An event may cover just part of the desk, so the hatch is removed by asking for a full
  // repaint. The flag drops first, or that repaint would end here again and nothing would be
  // painted.
  if (m_hatchPainted && canClean) {
    m_hatchPainted = false;
    update();
    return;
  }
  COffScreenPaintDC dc(this, event->rect());
  if (event->rect().isEmpty()) return;
  LogDeskMilestoneAfterPaint(this, "desk-painted");
  if (CImage* background = m_theme.Background()) {
    DBdc target(&dc, this, nullptr, float(m_scale));
    background->Paint(target, false);
  }
  m_theme.PaintAccessories(&dc, event->rect(), m_accessoryMode ? m_pressed : nullptr, this,
                           m_scale);
  if (m_app.IsRelaxedLaunching()) {
    CImage badge(kRelaxedBadge, kDeskProgramModule);
    if (badge.IsLoaded()) {
      const QSize size = badge.GetSize();
      const QPoint at(width() - 2 - size.width(), height() - 2 - size.height());
      QPainter painter(dc.Image());
      // The off-screen image begins at the exposed rectangle's corner, so window positions are
      // shifted by it. In a 640 × 480 window a 32 × 16 badge belongs at (606, 462); with the
      // exposed corner at (600, 400) it is drawn at (6, 62).
      painter.drawImage(at - event->rect().topLeft(),
                        badge.Bitmap().convertToFormat(QImage::Format_RGB32));
    }
  }
  if (m_accessoryMode && m_hatched) {
    DimRect(&dc, QRect());
    m_hatchPainted = true;
  }
  // Reached by a pass that has just painted the desk without its hatch, which is what
  // SetAccessoryMode put the enabling off for.
  if (m_reenableShelves && !m_accessoryMode) {
    for (CDimmingBitmapGridWnd* grid :
         {m_shelves[0], m_shelves[1], m_shelves[2], m_minimisedShelf}) {
      if (grid) grid->EnableInput(true);
    }
    m_reenableShelves = false;
  }
}

// Only shows the accessory pressed; its action waits for the release. A running program blocks
// accessories even for a kid allowed several programs.
void CDeskWin::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (m_accessoryMode || !m_running.empty()) {
    Beep();
    return;
  }
  CAccessory* hit = m_theme.AccessoryAt(event->position().toPoint());
  if (!hit) return;
  m_pressed = hit;
  m_pointerOutside = false;
  hit->ShowDownState(true);
  hit->PaintObscured();
  if (m_entrySound) {
    m_services.PlayWaveUntilClick(unsigned(hit->GetClickSoundID()), m_theme.ThemeModule(), this);
  }
}

void CDeskWin::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pressed || !m_theme.Background()) return;
  const bool over = m_theme.AccessoryAt(event->position().toPoint()) == m_pressed;
  // Goes on only when the pointer has crossed the accessory's edge, so it is not repainted at
  // every move.
  if (over == !m_pointerOutside) return;
  m_pointerOutside = !over;
  m_pressed->ShowDownState(over);
  m_pressed->PaintObscured();
}

// Acts when the button is released over the accessory that was pressed; letting go elsewhere
// cancels. A disabled accessory just comes up again, one with a program of its own launches it
// through m_launchItem, and the others run DoAction.
void CDeskWin::mouseReleaseEvent(QMouseEvent* event) {
  CAccessory* pressed = m_pressed;
  if (!pressed) return;
  if (m_theme.AccessoryAt(event->position().toPoint()) == pressed) {
    pressed->ShowDownState(false);
    if (!pressed->DoActionEnabled()) {
      pressed->PaintObscured();
      m_pressed = nullptr;
    } else if (pressed->RunAlternateApp()) {
      const std::string name = pressed->ExeName().toStdString();
      if (m_launchItem->InitFromPath(name, true, false)) {
        // Set before the launch, so that the program's ProcessTerminated report finds the mode on
        // and posts the close.
        SetAccessoryMode(true, true);
        m_launchItem->Launch(false, nullptr, "");
      } else {
        m_launchItem->SetTitle(name, true);
        QCoreApplication::postEvent(
            &m_main, new LaunchFailedEvent(QString::fromStdString(name).left(kTitleCut)));
        SetAccessoryMode(false, true);
        m_pressed = nullptr;
      }
      pressed->ShowDownState(false);
      pressed->PaintObscured();
    } else {
      if (m_kid) m_kid->FreeImage();
      SetAccessoryMode(true, pressed->DimDeskWindow());
      pressed->DoAction();
      pressed->ShowDownState(false);
      pressed->PaintObscured();
    }
  } else {
    update();
  }
  // While the mode is on the press is kept, since painting and WM_RUNACCESSORYAPP still use it;
  // OnAccessoryClosed clears it then.
  if (!m_accessoryMode) m_pressed = nullptr;
  m_pointerOutside = false;
}
