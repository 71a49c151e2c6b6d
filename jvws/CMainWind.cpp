/*
 * Swaps the screens of the desk inside one window. Requests come as private messages to event(),
 * as key presses through the application-wide event filter or as menu commands, and lead to
 * ShowKidChooser, OnKidChosen, OpenAdultSection or ReturnToChildren. These remove the former
 * screen through CloseScreens before the next one is put up, and adults_, desk_ and select_ tell
 * which one is there. The disconnect timer and connectionOpen_ belong to the window, so each new
 * children's screen is told about them when it is made.
 */
#include "CMainWind.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include "CBorderWnd.h"
#include "CDeskWin.h"
#include "CImageDC.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "CSelectWin.h"
#include "CSiteDatabase.h"
#include "DeskMessages.h"
#include "DeskMilestones.h"
#include "DeskServices.h"
#include "DeskStrings.h"
#include "DropQueuedMouseInput.h"
#include "GeneralSettings.h"
#include "ListKidFolders.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "StoredPassword.h"
#include "TileBorderPattern.h"
#include "WorkFolder.h"

namespace {

// The width the adults' section never goes below.
constexpr int kAdultMinimumWidth = 150;
// Characters of a child's new password that are kept.
constexpr int kPasswordKept = 15;

constexpr const char* kAdultPasswordUnreadable =
    "Le mot de passe adultes n'a pas pu être lu : la section Adultes reste fermée.\n"
    "Pour en choisir un nouveau, lancez « Joyvale --set-adult-password » dans un terminal.";
constexpr const char* kKidPasswordNotSaved =
    "Le mot de passe n'a pas pu être enregistré : le bureau ne s'ouvre pas.";

int ReadGeneralDword(uint32_t nameId, uint32_t def) {
  uint32_t value = def;
  jv::ReadSettingDword(jv::DeskString(jv::IDS_GENERAL_SECTION), jv::DeskString(nameId), &value,
                       def);
  return int(value);
}

// Modes 0 to 2 are passed on; a larger number, such as 7, counts as 0, which IsConnectionInUse
// takes as not connected.
uint32_t ReadConnectMode() {
  uint32_t mode = 0;
  jv::ReadSettingDword("Browser", "ConnectMode", &mode, 0);
  return mode > 2 ? 0 : mode;
}

}  // namespace

bool IsAdultHotKey(int key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_A) return false;
  // Each held modifier adds one: Ctrl+Shift+A gives 2 and is accepted, Shift+A gives 1 and is not.
  const int held = int(modifiers.testFlag(Qt::AltModifier)) +
                   int(modifiers.testFlag(Qt::ControlModifier)) +
                   int(modifiers.testFlag(Qt::ShiftModifier));
  return held >= 2;
}

CMainWind::CMainWind(jv::CJoyvaleApp& app, DeskServices& services, std::function<void()> quit)
    : QWidget(nullptr),
      app_(app),
      services_(services),
      quit_(std::move(quit)),
      discs_([this](const QStringList& roots) {
        // A disc's program starts only from a child's desk.
        if (!desk_) return;
        // sendEvent delivers before it returns, so the event can live on the stack; a posted one
        // would have to be on the heap.
        CdInsertedEvent inserted(roots);
        QCoreApplication::sendEvent(desk_, &inserted);
      }) {
  setWindowTitle(QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)));
  setAttribute(Qt::WA_OpaquePaintEvent);
  disconnectTimer_.setSingleShot(true);
  connect(&disconnectTimer_, &QTimer::timeout, this, [this] { DisconnectNow(); });
  // Installed on the application, so that keys are seen whichever of its windows has the focus.
  // The destructor takes back this filter and the two global pointers set below.
  qApp->installEventFilter(this);
  SetProgramLaunchHost(&launchHost_);
  SetTheMainWind(this);

  app_.HiddenWindows().HideTaskbar();
  app_.HiddenWindows().HideExplorerWindows();
  MakeFillers();
  ShowChildrenWindow(false);
  splashShown_ = true;
  // Once the event loop runs: the animation runs modally, and an end asked for meanwhile must
  // end the program's loop too.
  QTimer::singleShot(0, this, [this] { services_.ShowSplash(this); });
  // What an interrupted conversion left goes; preference files a session left behind go back
  // to their children.
  jv::ClearUnfinishedKidFolders(jv::GetChildrenFolder());
  jv::RecoverWorkFolder(*app_.GetKidList());
  jv::ClearWorkFolder();
  app_.HiddenWindows().HideAll();
}

CMainWind::~CMainWind() {
  qApp->removeEventFilter(this);
  SetProgramLaunchHost(nullptr);
  SetTheMainWind(nullptr);
  // A hang-up still waiting would be lost with the timer, so it is carried out now.
  if (disconnectTimer_.isActive()) DisconnectNow();
  CloseScreens();
  // The fillers are made without a parent, so nothing else deletes them; unused places hold
  // nullptr, which delete accepts.
  for (CBorderWnd* filler : fillers_) delete filler;
}

// A missing setting reads as 0 and so allows quitting. The close button, the menu's Quit and the
// password gate's quit result ask here first; Quit itself does not.
bool CMainWind::MayQuit() {
  const int options = jv::ReadGeneralInt(jv::IDS_STARTUP_OPTIONS, 0);
  return options == 0 || options == 1;
}

bool CMainWind::IsConnectionInUse() {
  if (jv::ReadGeneralInt(jv::IDS_AOL_BEING_USED, 0) != 0) return true;
  return ReadConnectMode() != 0;
}

bool CMainWind::event(QEvent* event) {
  using jv::MessageEvent;
  const QEvent::Type type = event->type();
  if (type == MessageEvent::privateType(WM_SHOWKIDCHOOSER)) {
    // The start-up picture asks for the selection screen as it goes, also when the adults'
    // section took its place; the section goes back to the children itself.
    if (!adults_ && !openingAdults_) ShowKidChooser();
  } else if (type == MessageEvent::privateType(WM_KIDCHOSEN)) {
    OnKidChosen();
  } else if (type == MessageEvent::privateType(WM_OPENADULTSECTION)) {
    OpenAdultSection();
  } else if (type == MessageEvent::privateType(WM_LAUNCHFAILED)) {
    QString text = QString::fromStdString(jv::DeskString(jv::IDS_LAUNCH_FAILED));
    services_.Warning(
        this, text.replace(QStringLiteral("%1"), static_cast<LaunchFailedEvent*>(event)->name()));
  } else {
    return QWidget::event(event);
  }
  return true;
}

bool CMainWind::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the top-level window first and then travels down to the focus and up
  // through its parents: it is looked at once, at the window.
  if (event->type() == QEvent::KeyPress && adults_ &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    if (auto* menu = qobject_cast<QMenu*>(watched); menu && HelpOnMenuItem(*menu)) return true;
  }
  if (event->type() == QEvent::KeyPress && !AdultsOpen() && watched->isWindowType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Repeats of a held key are skipped, so one press makes one request. When CheckAdultHotKey
    // declines, the key goes on to the focused widget as usual.
    if (!key->isAutoRepeat() && IsAdultHotKey(key->key(), key->modifiers()) && CheckAdultHotKey()) {
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CMainWind::closeEvent(QCloseEvent* event) {
  // The children's screens cannot be closed; the adults' section ends the program when the
  // settings allow it.
  event->ignore();
  // The event stays ignored even here: the program ends through quit_ or the event loop's exit,
  // not through this window closing.
  if (adults_ && MayQuit()) Quit();
}

void CMainWind::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (adults_) {
    painter.fillRect(event->rect(), palette().button());
    return;
  }
  // The pattern is drawn for the whole window and only the exposed part is copied, so the tiles
  // keep their places in a partial repaint. WA_OpaquePaintEvent means that Qt clears nothing
  // beforehand, hence the black fill.
  QImage border(size(), QImage::Format_RGB32);
  border.fill(Qt::black);
  CImageDC dc(&border);
  TileBorderPattern(&dc, nullptr, nullptr);
  painter.drawImage(event->rect(), border, event->rect());
}

void CMainWind::ShowChildrenWindow(bool clipChildren) {
  Q_UNUSED(clipChildren);  // Qt's children always clip
  const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint;
  // setWindowFlags hides a visible window, so it is called only when the flags differ;
  // showFullScreen below brings the window back.
  if (windowFlags() != flags) setWindowFlags(flags);
  // Lifts the minimum width that the adults' section sets.
  setMinimumSize(0, 0);
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
  showFullScreen();
}

void CMainWind::MakeFillers() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desktop = screen->geometry();
  const QRect all = screen->virtualGeometry();
  // Left and right strips take the full height of the virtual desktop, top and bottom ones only
  // the primary screen's width, so they do not overlap. With a 1920x1080 primary at 0,0 and an
  // equal screen to its right, the right strip runs from x 1920 to 3839; the other three come out
  // with no width or height and are skipped below.
  const std::array<QRect, 4> sides = {
      QRect(QPoint(all.left(), all.top()), QPoint(desktop.left() - 1, all.bottom())),
      QRect(QPoint(desktop.right() + 1, all.top()), QPoint(all.right(), all.bottom())),
      QRect(QPoint(desktop.left(), all.top()), QPoint(desktop.right(), desktop.top() - 1)),
      QRect(QPoint(desktop.left(), desktop.bottom() + 1), QPoint(desktop.right(), all.bottom())),
  };
  for (size_t n = 0; n < sides.size(); ++n) {
    if (!sides[n].isValid()) continue;
    auto* filler = new CBorderWnd();
    filler->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    // A filler does not count as a window that keeps the application running once the others are
    // closed.
    filler->setAttribute(Qt::WA_QuitOnClose, false);
    filler->setEnabled(false);
    filler->setGeometry(sides[n]);
    filler->show();
    fillers_[n] = filler;
  }
}

void CMainWind::ShowFillers(bool show) {
  for (CBorderWnd* filler : fillers_) {
    if (filler) filler->setVisible(show);
  }
}

void CMainWind::ShowKidChooser() {
  if (splashShown_) LogDeskMilestone("splash-ended");
  splashShown_ = false;
  app_.HiddenWindows().HideAll();
  app_.ComputeDisplayScale();
  ShowChildrenWindow(false);
  if (firstShowing_) {
    firstShowing_ = false;
  } else {
    app_.ShowAllDeskItems();
  }
  CloseScreens();
  // With the desk gone the child list is whole again (a desk sets the guest aside).
  jv::SavePrefsFromWorkFolder(*app_.GetKidList());
  // Clearing has to follow the save, or the session's preference files would be gone before they
  // reach the children.
  jv::ClearWorkFolder();
  CreateSelectWin();
  activateWindow();
  select_->setFocus();
  app_.HiddenWindows().HideAll();
  app_.Platform().DestroyBackgroundWindow();
  for (CBorderWnd* filler : fillers_) {
    if (filler) filler->repaint();
  }
}

void CMainWind::CreateSelectWin() {
  select_ = new CSelectWin(*this);
  select_->setGeometry(rect());
  select_->show();
  // A waiting hang-up or an open connection outlives the screen whose button showed it, so the new
  // screen gets the button too.
  if (disconnectTimer_.isActive() || connectionOpen_) select_->ShowDisconnectButton(true);
}

// True lets the desk open. Without a password requirement it is true at once; with a stored
// password the child must type it; with none stored yet the child chooses one, which must be
// hashed and saved first.
bool CMainWind::AskKidPassword(CKid& kid) {
  if (!kid.m_passwordEnabled) return true;
  const int scale = app_.GetDisplayScale();
  if (!kid.m_password.empty()) return services_.RunKidPassword(this, kid, scale) == IDOK;
  const std::optional<std::string> typed = services_.RunKidNewPassword(this, kid, scale);
  if (!typed) return false;
  // The dialog takes one character more than is kept.
  const QString kept = QString::fromStdString(*typed).left(kPasswordKept);
  const std::optional<std::string> stored = jv::StoredFormOfNewPassword(kept.toStdString());
  if (!stored) {
    services_.Warning(this, QString::fromUtf8(jv::kPasswordNotHashed));
    return false;
  }
  kid.m_password = *stored;
  if (!kid.Save()) {
    // The password was empty on the way in, so clearing it restores the child and the next try
    // asks for a new one again.
    kid.m_password.clear();
    services_.Warning(this, QString::fromUtf8(kKidPasswordNotSaved));
    return false;
  }
  return true;
}

void CMainWind::OnKidChosen() {
  CKid* kid = app_.GetSelectedKid();
  if (!kid) return;
  app_.HiddenWindows().HideExplorerWindows();
  app_.HiddenWindows().HideTaskbar();
  services_.CloseSplash();
  app_.ComputeDisplayScale();
  ShowChildrenWindow(true);
  SyncSiteDatabase(app_.GetKidList(), app_.GetDeskItemList());
  // The load precedes AskKidPassword, which decides by the child's m_passwordEnabled and
  // m_password.
  kid->Load();
  if (!AskKidPassword(*kid)) {
    // The selection screen is still up at this point, since CloseScreens comes later; it only
    // needs its input back.
    if (select_) select_->EnableInput(true);
    return;
  }
  // Override cursors form a stack: a return added between here and restoreOverrideCursor would
  // leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The excluded names are refreshed before they are applied to the shared item list, and both
  // happen before the desk is built.
  kid->RefreshExcludedItems();
  if (CJVShortcutList* items = app_.GetDeskItemList()) {
    items->ApplyExclusions(kid->GetExcludedItemNames());
  }
  jv::PrepareWorkFolders(*app_.GetKidList());
  CloseScreens();
  services_.PlayGreeting(*kid);

  auto* desk = new CDeskWin(*this);
  desk->LoadDeskAndAccessories();
  const int scale = desk->GetScale();
  // Centres a 640x480 desk enlarged by the scale: in a 1920x1080 window at scale 2 it is 1280x960
  // at 320,60.
  desk->setGeometry((width() - 640 * scale) / 2, (height() - 480 * scale) / 2, 640 * scale,
                    480 * scale);
  desk->Create();
  // Set only after Create has returned; until then a disc event or the hot key finds no desk.
  desk_ = desk;
  // Clicks made while the desk was being prepared must not land on it.
  DropQueuedMouseInput();
  QApplication::restoreOverrideCursor();
  if (disconnectTimer_.isActive() || connectionOpen_) desk_->ShowDisconnectButton(true);
  update();
  desk_->setFocus();
}

void CMainWind::OpenAdultSection() {
  // A second request (posted twice, or made while the gate is up) opens nothing more.
  if (AdultsOpen()) return;
  app_.ComputeDisplayScale();
  std::string value;
  jv::ReadSettingString(jv::DeskString(jv::IDS_GENERAL_SECTION),
                        jv::DeskString(jv::IDS_ADULT_PASSWORD), &value, "");
  const std::string stored = jv::ReadStoredPassword(value.c_str());
  // A password that cannot be read keeps the gate shut; the terminal sets a new one.
  if (!jv::IsUsableStoredPassword(stored)) {
    services_.Warning(this, QString::fromUtf8(kAdultPasswordUnreadable));
    return;
  }
  // The password comes first: a cancelled one leaves the current screen as it was.
  if (!stored.empty()) {
    // Reached only when a password is stored; otherwise the section opens without asking. The
    // dialog is modal, and while it is up the flag makes AdultsOpen true, so the hot key is not
    // acted upon.
    adultGateOpen_ = true;
    const int result = services_.RunAdultPassword(this, stored);
    adultGateOpen_ = false;
    // The gate can also be left by asking to quit; when the settings forbid that, the current
    // screen simply stays.
    if (result == kAdultPassQuit) {
      if (MayQuit()) Quit();
      return;
    }
    if (result != IDOK) return;
  }
  ShowFillers(false);
  // Done while the children's screen still exists, so that its disconnect button is hidden as
  // well.
  if (disconnectTimer_.isActive()) DisconnectNow();
  services_.CloseSplash();
  splashShown_ = false;
  CloseScreens();
  jv::SavePrefsFromWorkFolder(*app_.GetKidList());
  jv::ClearWorkFolder();
  app_.SetDisplayScale(1);
  // The style that CloseScreens stored when the section was last closed; 0, large icons, when
  // there is none.
  const int style = ReadGeneralDword(jv::IDS_ICON_VIEW_STYLE, 0);

  openingAdults_ = true;
  adults_ = services_.OpenAdultSection(this);
  openingAdults_ = false;
  if (!adults_) {
    // Nothing to open: back to the children.
    ShowFillers(true);
    // openingAdults_ is already false and adults_ is null, so event() will act on this message;
    // with either one set it would ignore it.
    PostDeskMessage(this, WM_SHOWKIDCHOOSER);
    return;
  }
  app_.SetAdultSectionOpen(true);
  adults_->SetViewStyle(style);
  QWidget* sheet = adults_->Widget();
  BuildAdultMenu();
  // The change of flags hides the window; it stays hidden while it is laid out, until showNormal.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumWidth(kAdultMinimumWidth);
  // The sheet gets its preferred size but at least 150 pixels of width. A hint of 100x300 under a
  // menu 22 high gives a sheet of 150x300 placed at y 22, and a frame of 150x322.
  const QSize inner = sheet->sizeHint().expandedTo(QSize(kAdultMinimumWidth, 1));
  const int menuHeight = menu_->sizeHint().height();
  sheet->setGeometry(0, menuHeight, inner.width(), inner.height());
  QRect frame(0, 0, inner.width(), inner.height() + menuHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    frame.moveCenter(screen->availableGeometry().center());
  }
  adultRect_ = frame;
  setGeometry(frame);
  CheckViewStyle(style);
  showNormal();
  sheet->show();
  sheet->setFocus();
  // A missing setting reads as 1, so the wizard runs unless it was switched off.
  if (jv::ReadGeneralInt(jv::IDS_USE_SETUP_WIZARD, 1) != 0) {
    adults_->RunSetupWizard();
    adults_->ResortPages();
  }
}

void CMainWind::BuildAdultMenu() {
  delete menu_;
  menu_ = new QMenuBar(this);
  auto add = [this](QMenu* menu, const QString& text, int command) {
    QAction* action = menu->addAction(text);
    // The command travels with the action, and HelpOnMenuItem reads it back to know which item is
    // highlighted.
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    return action;
  };
  QMenu* file = menu_->addMenu(QStringLiteral("&Fichier"));
  add(file, QStringLiteral("&Retourner à la section Enfants"), kReturnToChildren);
  file->addSeparator();
  add(file, QStringLiteral("Assistant d'installation..."), kSetupWizard);
  add(file, QStringLiteral("Options..."), kOptions);
  add(file, QStringLiteral("&Format d'impression..."), kPrintSetup);
  file->addSeparator();
  // Text after the tab is only displayed and registers no shortcut; Alt+F4 arrives from the window
  // system as a close request, in closeEvent.
  add(file, QStringLiteral("&Quitter\tAlt+F4"), kQuit);

  QMenu* view = menu_->addMenu(QStringLiteral("&Affichage"));
  viewGroup_ = new QActionGroup(view);
  // The order counts: CheckViewStyle finds these actions by their position in the group.
  for (auto [text, command] : {std::pair{QStringLiteral("&Grandes icônes"), kLargeIcons},
                               std::pair{QStringLiteral("&Petites icônes"), kSmallIcons},
                               std::pair{QStringLiteral("&Liste"), kList}}) {
    QAction* action = add(view, text, command);
    action->setCheckable(true);
    viewGroup_->addAction(action);
  }
  view->addSeparator();
  QMenu* sort = view->addMenu(QStringLiteral("Ordonner les icônes"));
  add(sort, QStringLiteral("Ordre alphabétique"), kSortAlphabetical);
  add(sort, QStringLiteral("Applications en premier"), kSortProgramsFirst);
  add(sort, QStringLiteral("Sites en premier"), kSortSitesFirst);
  // The sort order belongs to the desk-view page only.
  connect(view, &QMenu::aboutToShow, this,
          [this, sort] { sort->setEnabled(adults_ && adults_->IsDeskViewPageActive()); });

  QMenu* help = menu_->addMenu(QStringLiteral("A&ide"));
  add(help, QStringLiteral("&Sommaire\tF1"), kHelpContents);
  add(help, QStringLiteral("&Rechercher de l'aide sur..."), kHelpSearch);
  add(help, QStringLiteral("C&omment utiliser l'aide"), kHelpOnHelp);
  help->addSeparator();
  add(help, QStringLiteral("&À propos de Joyvale..."), kAbout);
  menu_->show();
}

bool CMainWind::HelpOnMenuItem(QMenu& menu) {
  // Only the adults' menu's own pop-ups (each a window of its own, below the menu bar).
  const QWidget* up = menu.parentWidget();
  while (up && up != menu_) up = up->parentWidget();
  if (!up) return false;
  const QAction* highlighted = menu.activeAction();
  // Submenu titles and separators carry no command, so F1 over them is left to Qt.
  if (!highlighted || highlighted->menu() || !highlighted->data().isValid()) return false;
  const int command = highlighted->data().toInt();
  // The menu closes first, so the help window or the about picture gets the keyboard.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  switch (command) {
    case kHelpContents:
    case kHelpSearch:
    case kAbout:
      OnCommand(command);
      break;
    default:
      // Any other item: how to use the help.
      OnCommand(kHelpOnHelp);
      break;
  }
  return true;
}

void CMainWind::CheckViewStyle(int style) {
  if (!viewGroup_) return;
  const QList<QAction*> actions = viewGroup_->actions();
  // Turns a style into the position of its menu item: 0, 2 and 3 become 0, 1 and 2. Another value,
  // such as 1, gives -1 and leaves nothing checked.
  const int position = style == 0 ? 0 : style == 2 ? 1 : style == 3 ? 2 : -1;
  for (int n = 0; n < actions.size(); ++n) actions[n]->setChecked(n == position);
}

// The first switch holds the commands that can run without the adults' section; what it does not
// handle needs adults_ and is dropped when there is none.
void CMainWind::OnCommand(int command) {
  switch (command) {
    case kReturnToChildren:
      ReturnToChildren();
      return;
    case kQuit:
      if (MayQuit()) Quit();
      return;
    case kHelpContents:
      services_.ShowHelp(QString(), false);
      return;
    case kHelpSearch:
      services_.ShowHelp(QString(), true);
      return;
    case kHelpOnHelp:
      services_.ShowHelp(QStringLiteral("aide"), false);
      return;
    case kAbout:
      services_.ShowAbout(adults_ ? adults_->Widget() : this);
      return;
    case kPrintSetup:
      services_.RunPrinterSetup(this);
      return;
    default:
      break;
  }
  if (!adults_) return;
  switch (command) {
    case kSetupWizard:
      adults_->RunSetupWizard();
      adults_->ResortPages();
      break;
    case kOptions:
      adults_->RunPreferences();
      break;
    case kLargeIcons:
    case kSmallIcons:
    case kList: {
      // These numbers are what the section, CheckViewStyle and the stored setting share;
      // kSmallIcons gives 2, not 1.
      const int style = command == kLargeIcons ? 0 : command == kSmallIcons ? 2 : 3;
      adults_->SetViewStyle(style);
      CheckViewStyle(style);
      break;
    }
    case kSortAlphabetical:
      adults_->SetSortOrder(0);
      break;
    case kSortProgramsFirst:
      adults_->SetSortOrder(1);
      break;
    case kSortSitesFirst:
      adults_->SetSortOrder(2);
      break;
    default:
      break;
  }
}

void CMainWind::ReturnToChildren() {
  ShowFillers(true);
  // OpenAdultSection put the scale at 1; the children's screens need the computed one again.
  app_.ComputeDisplayScale();
  app_.SetSecureMode(true, true, true);
  CloseScreens();
  app_.ComputeDisplayScale();
  ShowChildrenWindow(false);
  // Reloaded after the section has closed and before the selection screen is made, so that screen
  // starts from the fresh list.
  app_.ReloadDeskItemList();
  CreateSelectWin();
  select_->setFocus();
}

// Leaves no screen at all, so the caller must show the next one or end the program. It may be
// called with nothing open.
void CMainWind::CloseScreens() {
  if (adults_) {
    // The style has to be read while the section still exists; OpenAdultSection picks it up next
    // time.
    jv::WriteSettingDword(jv::DeskString(jv::IDS_GENERAL_SECTION),
                          jv::DeskString(jv::IDS_ICON_VIEW_STYLE),
                          uint32_t(adults_->GetViewStyle()));
    adults_.reset();
    app_.SetAdultSectionOpen(false);
    // The menu's own command may be what closes the section: it goes once that has run.
    menu_->hide();
    menu_->deleteLater();
    menu_ = nullptr;
    viewGroup_ = nullptr;
    // adults_ is already null here. Leaving the section also stops the timer, ends the web
    // connection and stores the resulting mode.
    DisconnectNow();
  }
  // Both are QPointers: they become null by themselves when the widget is deleted, and deleting a
  // null one does nothing.
  delete desk_.data();
  delete select_.data();
}

void CMainWind::Quit() {
  CloseScreens();
  if (quit_) {
    quit_();
  } else {
    QCoreApplication::exit(0);
  }
}

bool CMainWind::CheckAdultHotKey() {
  // With the start-up picture or the selection screen up, the section opens directly. True is
  // returned even if the password is then cancelled, so the key press is used up.
  if (splashShown_ || select_) {
    OpenAdultSection();
    return true;
  }
  if (desk_) {
    // The desk may refuse to be left; false then lets the key press reach it.
    if (!desk_->CanLeaveDesk()) return false;
    // Posted, not called: opening the section deletes the desk, and this way that happens after
    // the key press has been dealt with.
    PostDeskMessage(this, WM_OPENADULTSECTION);
    return true;
  }
  return false;
}

void CMainWind::DisconnectNow() {
  disconnectTimer_.stop();
  // The mode left after hanging up is written back to the settings below, where IsConnectionInUse
  // reads it.
  const uint32_t mode = app_.EndWebConnection();
  if (desk_) {
    desk_->ShowDisconnectButton(false);
  } else if (select_) {
    select_->ShowDisconnectButton(false);
  }
  connectionOpen_ = false;
  jv::WriteSettingDword("Browser", "ConnectMode", mode);
}

// Unlike DisconnectNow, this leaves the line and the stored mode alone and only drops the plan.
void CMainWind::CancelDisconnect() {
  disconnectTimer_.stop();
  connectionOpen_ = false;
}

void CMainWind::OnBrowserClosed() {
  if (desk_) {
    desk_->EndWebSession();
    desk_->setFocus();
  }
  CKid* kid = app_.GetSelectedKid();
  // Without a chosen child this is 0, and then neither the hang-up is planned nor the button
  // shown.
  const int left = kid ? kid->GetRemainingWebTime() : 0;
  if (left > 0 && !adults_ &&
      jv::ReadGeneralInt(jv::IDS_INTERNET_AUTO_DISCONNECT_AFTER_BROWSER_CLOSED, 1) != 0 &&
      IsConnectionInUse()) {
    const int minutes =
        jv::ReadGeneralInt(jv::IDS_INTERNET_TIME_DISCONNECT_AFTER_BROWSER_CLOSED, 2);
    // Minutes become milliseconds: the default 2 gives 120000. A negative setting counts as 0,
    // which fires as soon as the event loop runs again.
    disconnectTimer_.start(std::max(minutes, 0) * 60000);
  }
  // The button also appears when automatic hang-up is switched off but the connection is in use;
  // the flag then makes later screens show it too.
  if (desk_ && left > 0 && (disconnectTimer_.isActive() || IsConnectionInUse())) {
    desk_->ShowDisconnectButton(true);
    connectionOpen_ = true;
  }
}
