#include "BrowserFrame.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "BrowserApp.h"
#include "BrowserPage.h"
#include "CPrintSettings.h"
#include "ProgressMeter.h"
#include "WebTime.h"
#include "WindowControl.h"

namespace jv {
namespace {

const QString kFrameTitle = QStringLiteral("Navigateur de Joyvale");
constexpr const char* kDeskTitle = "Joyvale";
constexpr int kTitleLength = 95;

}  // namespace

BrowserFrame::BrowserFrame(BrowserApp& app, QWebEngineProfile* profile, QSize size) : app_(app) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(size);
  page_ = new BrowserPage(app, profile, this);
  view_ = new QWebEngineView(this);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(makeToolBar());
  layout->addWidget(view_, 1);
  setCentralWidget(central);

  meter_ = new ProgressMeter(this);
  statusBar()->addWidget(meter_);
  statusBar()->setSizeGripEnabled(false);

  connect(page_, &QWebEnginePage::titleChanged, this, &BrowserFrame::updateTitle);
  connect(page_, &QWebEnginePage::urlChanged, this, &BrowserFrame::updateHistoryButtons);
  connect(page_, &QWebEnginePage::loadProgress, this,
          [this](int progress) { meter_->setProgress(progress, 100); });
  connect(page_, &QWebEnginePage::loadFinished, this, [this] {
    meter_->setProgress(-1, 100);
    updateHistoryButtons();
  });
  connect(page_, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
  if (WebClock* clock = app.clock())
    connect(clock, &WebClock::changed, this, &BrowserFrame::updateClock);
  updateTitle();
}

BrowserFrame::~BrowserFrame() = default;

QToolButton* BrowserFrame::addButton(QLayout* layout, const QString& text, int icon) {
  auto* button = new QToolButton(this);
  button->setText(text);
  button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(button);
  return button;
}

QWidget* BrowserFrame::makeToolBar() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(3);
  back_ = addButton(layout, QStringLiteral("Précédente"), QStyle::SP_ArrowBack);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (!app_.timeUp()) page_->triggerAction(QWebEnginePage::Back);
  });
  forward_ = addButton(layout, QStringLiteral("Suivante"), QStyle::SP_ArrowForward);
  connect(forward_, &QToolButton::clicked, this, [this] {
    if (!app_.timeUp()) page_->triggerAction(QWebEnginePage::Forward);
  });
  connect(addButton(layout, QStringLiteral("Arrêter"), QStyle::SP_BrowserStop),
          &QToolButton::clicked, this, [this] {
            page_->triggerAction(QWebEnginePage::Stop);
            meter_->setProgress(-1, 100);
          });
  connect(addButton(layout, QStringLiteral("Actualiser"), QStyle::SP_BrowserReload),
          &QToolButton::clicked, this, [this] { page_->triggerAction(QWebEnginePage::Reload); });
  if (app_.switches().adult) {
    connect(addButton(layout, QStringLiteral("Accueil"), QStyle::SP_DirHomeIcon),
            &QToolButton::clicked, this, [this] { navigate(app_.homePage()); });
  } else {
    connect(addButton(layout, QStringLiteral("Quitter"), QStyle::SP_DialogCloseButton),
            &QToolButton::clicked, this, &BrowserFrame::quit);
  }
  QToolButton* print = addButton(layout, QStringLiteral("Imprimer"), QStyle::SP_FileIcon);
  print->setEnabled(!app_.switches().printOff);
  connect(print, &QToolButton::clicked, this, &BrowserFrame::print);
  layout->addStretch(1);
  if (app_.clock()) {
    clock_ = new QLabel(bar);
    QFont font(QStringLiteral("Comic Sans MS"), 14, QFont::Bold);
    clock_->setFont(font);
    clock_->setMinimumWidth(90);
    clock_->setAlignment(Qt::AlignCenter);
    clock_->setAutoFillBackground(true);
    QPalette palette = clock_->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    clock_->setPalette(palette);
    layout->addWidget(clock_);
    updateClock();
  }
  back_->setEnabled(false);
  forward_->setEnabled(false);
  return bar;
}

void BrowserFrame::navigate(const QUrl& url) {
  page_->setUrl(app_.hasPendingPage() ? app_.pendingPageUrl() : url);
}

void BrowserFrame::showTimeUp() {
  page_->setUrl(app_.pendingPageUrl());
  updateHistoryButtons();
}

void BrowserFrame::updateHistoryButtons() {
  back_->setEnabled(!app_.timeUp() && page_->history()->canGoBack());
  forward_->setEnabled(!app_.timeUp() && page_->history()->canGoForward());
}

void BrowserFrame::updateTitle() {
  QString title = page_->title().left(kTitleLength);
  setWindowTitle(title.isEmpty() ? kFrameTitle : title + QStringLiteral(" - ") + kFrameTitle);
}

void BrowserFrame::updateClock() {
  WebClock* clock = app_.clock();
  if (!clock_ || !clock) return;
  clock_->setText(clock->text());
  QPalette palette = clock_->palette();
  palette.setColor(QPalette::WindowText, clock->color());
  clock_->setPalette(palette);
}

void BrowserFrame::print() {
  if (app_.timeUp() || printer_) return;
  // No dialog: the printer the desk's set-up chose.
  printer_ = CPrintSettings().MakePrinter(page_->title());
  connect(
      view_, &QWebEngineView::printFinished, this, [this] { printer_.reset(); },
      Qt::SingleShotConnection);
  view_->print(printer_.get());
}

void BrowserFrame::quit() {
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
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) app_.frameActivated(this);
}

void BrowserFrame::closeEvent(QCloseEvent* event) {
  app_.frameClosed(this, normal_);
  event->accept();
}

}  // namespace jv
