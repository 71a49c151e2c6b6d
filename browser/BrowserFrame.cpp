/*
 * Lays out one browser window, with tool bar, busy animation, page view and status bar, and links
 * it to the application object they all share. Button commands arrive in one switch, and the
 * page's signals drive title, history buttons, animation and progress. Addresses set through the
 * frame first pass the application's pending error page and its check of what may open. When web
 * time ends the page object is replaced, so the page's signals are connected in one place for both
 * the first page and its successor. Closing reports to the application before the window is
 * deleted.
 */
#include "BrowserFrame.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "AddTheseSites.h"
#include "AddressBar.h"
#include "AdultParts.h"
#include "AnimateControl.h"
#include "BrowserApp.h"
#include "BrowserPage.h"
#include "CPrintSettings.h"
#include "PictureStatusBar.h"
#include "PictureToolBar.h"
#include "Resources.h"
#include "WebTime.h"
#include "WindowControl.h"

namespace jv {
namespace {

const QString kFrameTitle = QStringLiteral("Navigateur de Joyvale");
constexpr const char* kDeskTitle = "Joyvale";
constexpr int kTitleLength = 95;

// The tool bar's commands, one per button.
enum Command {
  kBack = 30,
  kForward = 31,
  kStop = 32,
  kRefresh = 33,
  kQuit = 34,
  kAddSites = 35,
  kPrint = 36,
  kClock = 37,
  kHome = 38,
  kPicture = 39,
};
constexpr int kToolBarPicture = 150;
constexpr int kBusyAnimation = 147;

// Used both to measure the clock's place and to draw it; a different font in one of them would put
// the text off centre.
QFont clockFont() {
  QFont font(QStringLiteral("Comic Sans MS"), 10, QFont::Bold);
  font.setStyleHint(QFont::SansSerif);  // where Comic Sans is missing
  return font;
}

}  // namespace

// The order matters: the page's handlers use the tool bar and animation, so the bars come first,
// and the adult parts bind to the view's page, so the page is attached before them.
BrowserFrame::BrowserFrame(BrowserApp& app, QWebEngineProfile* profile, QSize size) : app_(app) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(size);
  view_ = new QWebEngineView(this);
  view_->setContextMenuPolicy(Qt::NoContextMenu);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeBars());
  attachPage(new BrowserPage(app, profile, this));
  if (app.switches().adult)
    layout->addWidget(AttachAdultParts(*this, *view_, [this](const QUrl& url) { navigate(url); }));
  layout->addWidget(view_, 1);
  statusBar_ = new PictureStatusBar(central);
  layout->addWidget(statusBar_);
  setCentralWidget(central);

  if (WebClock* clock = app.clock()) {
    // The button is looked up at each change because a frame opened with no time left has the
    // picture instead of a clock.
    connect(clock, &WebClock::changed, this, [this] {
      if (PictureButton* button = toolBar_->Button(kClock)) toolBar_->Redraw(*button);
    });
  }
  updateTitle();
}

BrowserFrame::~BrowserFrame() = default;

// Makes the page current for both the frame and the view. Runs again when web time ends, so a
// connection every page needs belongs here and not in the constructor.
void BrowserFrame::attachPage(BrowserPage* page) {
  page_ = page;
  view_->setPage(page);
  connect(page, &QWebEnginePage::titleChanged, this, &BrowserFrame::updateTitle);
  connect(page, &QWebEnginePage::urlChanged, this, &BrowserFrame::updateHistoryButtons);
  connect(page, &QWebEnginePage::loadStarted, this, &BrowserFrame::startAnimation);
  // Progress marks the animation as busy, so another loadStarted before the end does not restart
  // the clip. Finishing or stopping sets it idle again.
  connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) {
    animationIdle_ = false;
    statusBar_->SetProgress(progress, 100);
  });
  connect(page, &QWebEnginePage::loadFinished, this, [this] {
    stopAnimation();
    updateHistoryButtons();
  });
  connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}

QWidget* BrowserFrame::makeBars() {
  // The tool bar and, at its right, the busy animation; the address box of the adults' mode
  // goes below them.
  auto* bars = new QWidget(this);
  auto* row = new QHBoxLayout(bars);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  toolBar_ = new PictureToolBar(bars);
  toolBar_->SetLayout(6, 9, 3);
  toolBar_->SetBackground(kToolBarPicture);
  addButtons();
  connect(toolBar_, &PictureToolBar::command, this, &BrowserFrame::runCommand);
  animation_ = new AnimateControl(bars);
  if (std::optional<QByteArray> clip = Resources::data(QStringLiteral("AVI"), kBusyAnimation))
    animation_->Open(*clip);
  animation_->setFixedSize(animation_->sizeHint());
  // The taller of the two sets the height for both: with a tool bar of 52 and an animation of 60,
  // the row is 60 high.
  const int height = std::max(toolBar_->sizeHint().height(), animation_->height());
  toolBar_->setFixedHeight(height);
  bars->setFixedHeight(height);
  row->addWidget(toolBar_, 1);
  row->addWidget(animation_, 0, Qt::AlignTop);
  return bars;
}

void BrowserFrame::addButtons() {
  // The tool bar takes ownership; the returned reference lets the caller set the state or drawing
  // afterwards.
  auto add = [this](int command, int normal, int pressed = 0, int disabled = 0,
                    std::optional<int> top = {}) -> PictureButton& {
    auto button = std::make_unique<PictureButton>(command);
    button->SetPictures(normal, pressed, disabled);
    return toolBar_->AddButton(std::move(button), top);
  };
  // A new page has no history yet; updateHistoryButtons enables these two once there is somewhere
  // to go.
  add(kBack, 133, 132, 145).SetState(PictureButton::kDisabled);
  add(kForward, 144, 136, 137).SetState(PictureButton::kDisabled);
  add(kStop, 143, 142);
  add(kRefresh, 141, 140);
  if (app_.switches().adult)
    add(kHome, 151, 152);
  else
    add(kQuit, 135, 134);
  if (app_.switches().printOff)
    add(kPrint, 139, 138, 165).SetState(PictureButton::kDisabled);
  else
    add(kPrint, 139, 138, 165);
  WebClock* clock = app_.clock();
  if (app_.switches().adult) {
    // Add these sites, or with switch "s" a picture in its place.
    if (app_.switches().addSitesOff)
      add(kPicture, 164, 0, 0, 4);
    else
      add(kAddSites, 131, 130);
  } else if (clock && clock->secondsLeft() > 0) {
    PictureButton& button = add(kClock, 148);
    const QFontMetrics metrics(clockFont());
    const QRect area = button.Rect();
    // An offset from the button's corner, with y at the baseline, hence the ascent. In a 60 by 60
    // button, text 40 wide and 19 high with ascent 15 gives x = 10 and y = 15 + 15 = 30. Taking 10
    // off the height lifts the text about 5 pixels above the middle; max keeps large text from
    // starting outside.
    clockText_ = {
        std::max(0, (area.width() - metrics.horizontalAdvance(QStringLiteral("00:00"))) / 2),
        std::max(0, (area.height() - metrics.height() - 10) / 2) + metrics.ascent()};
    button.SetDrawing([this](QPainter& painter, const PictureButton& b) { drawClock(painter, b); });
  } else {
    add(kPicture, 164, 0, 0, 4);
  }
  toolBar_->RenderAll();
}

void BrowserFrame::drawClock(QPainter& painter, const PictureButton& button) const {
  WebClock* clock = app_.clock();
  if (!clock) return;
  painter.setFont(clockFont());
  painter.setPen(clock->color());
  painter.drawText(button.Rect().topLeft() + clockText_, clock->text());
}

// Back and Forward ask about the time again besides being disabled. Home needs no such test, as
// navigate puts the pending page first. The clock and the picture fall to the default and do
// nothing.
void BrowserFrame::runCommand(int command) {
  switch (command) {
    case kBack:
      if (!app_.timeUp()) page_->triggerAction(QWebEnginePage::Back);
      break;
    case kForward:
      if (!app_.timeUp()) page_->triggerAction(QWebEnginePage::Forward);
      break;
    case kStop:
      // Called directly, so the animation rests at once without waiting for loadFinished.
      stopAnimation();
      page_->triggerAction(QWebEnginePage::Stop);
      break;
    case kRefresh:
      page_->triggerAction(QWebEnginePage::Reload);
      break;
    case kQuit:
      quit();
      break;
    case kHome:
      navigate(app_.homePage());
      break;
    case kPrint:
      print();
      break;
    case kAddSites:
      AddTheseSites(page_->url().toString().toStdString(), page_->title().toStdString());
      break;
    default:
      break;
  }
}

void BrowserFrame::startAnimation() {
  if (animationIdle_) animation_->Play(0, -1, -1);
}

void BrowserFrame::stopAnimation() {
  animation_->Stop();
  animation_->Play(0, 0, 1);  // its first frame
  statusBar_->SetProgress(-1, 100);
  animationIdle_ = true;
}

// A pending page wins over any address, and since it is never cleared, each later call shows it
// too. An address that may not open is dropped silently and the current page stays.
void BrowserFrame::navigate(const QUrl& url) {
  if (app_.hasPendingPage())
    page_->setUrl(app_.pendingPageUrl());
  else if (app_.mayOpen(url))
    page_->setUrl(url);
}

void BrowserFrame::showTimeUp() {
  // The page is not asked whether it may go (a "leave this page?" would keep it): it goes
  // whole, its frames, sounds and requests with it, and the time-up page comes in a new one.
  BrowserPage* ended = page_;
  // The new page is in place before the old one goes, so neither view nor frame is left pointing
  // at a deleted page. The caller has already set the time-up flag and the pending page, on which
  // the lines below rely.
  attachPage(new BrowserPage(app_, ended->profile(), this));
  ended->deleteLater();
  page_->setUrl(app_.pendingPageUrl());
  updateTitle();
  updateHistoryButtons();
}

void BrowserFrame::updateHistoryButtons() {
  auto state = [this](bool can) {
    return !app_.timeUp() && can ? PictureButton::kNormal : PictureButton::kDisabled;
  };
  toolBar_->SetButtonState(kBack, state(page_->history()->canGoBack()));
  toolBar_->SetButtonState(kForward, state(page_->history()->canGoForward()));
}

void BrowserFrame::updateTitle() {
  // A title of 120 characters is cut to 95, then the separator and browser name add 24, giving
  // 119. Without a title the name stands alone.
  QString title = page_->title().left(kTitleLength);
  setWindowTitle(title.isEmpty() ? kFrameTitle : title + QStringLiteral(" - ") + kFrameTitle);
}

void BrowserFrame::print() {
  // A printer still held means a job is running, and a second request is ignored. Printing is
  // asynchronous, so the printer must live until printFinished, where the single-shot connection
  // releases it.
  if (app_.timeUp() || printer_) return;
  // No dialog: the printer the desk's set-up chose.
  printer_ = CPrintSettings().MakePrinter(page_->title());
  connect(
      view_, &QWebEngineView::printFinished, this, [this] { printer_.reset(); },
      Qt::SingleShotConnection);
  view_->print(printer_.get());
}

void BrowserFrame::quit() {
  // Closing comes first, so the application has handled the closed frame before the desk's window
  // is brought forward. The window is matched by its exact title; if none matches, nothing is
  // activated.
  close();
  std::shared_ptr<WindowControl> control = WindowControl::shared();
  for (const ClientWindow& window : control->clientWindows()) {
    if (window.title == kDeskTitle) {
      control->activate(window.id);
      break;
    }
  }
}

void BrowserFrame::rememberNormal() {
  // A maximized, minimized or full-screen size is not recorded, so a window closed while maximized
  // still reports its last ordinary place.
  if (isVisible() && !isMinimized() && !isMaximized() && !isFullScreen()) normal_ = frameGeometry();
}

void BrowserFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  rememberNormal();
}

void BrowserFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  rememberNormal();
}

void BrowserFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event also comes when activation is lost; only the window gaining it becomes the one where
  // the desk's addresses open.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) app_.frameActivated(this);
}

void BrowserFrame::closeEvent(QCloseEvent* event) {
  // The application drops its pointer to this frame here, before the accepted close leads to
  // deletion. If the window never had an ordinary geometry, the one remembered from an earlier
  // frame is kept.
  app_.frameClosed(this, normal_);
  event->accept();
}

}  // namespace jv
