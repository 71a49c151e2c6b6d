// A browser window: the picture tool bar (back, forward, stop, refresh, quit or home, print,
// the web clock or add these sites) beside the busy animation, in adult mode the menus and the
// address bar, the page view and the picture status bar with the loading meter. Its title is
// the page's, cut to 95 characters, and "Navigateur de Joyvale".
#pragma once

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QWebEngineProfile;
class QWebEngineView;

namespace jv {

class BrowserApp;
class AnimateControl;
class BrowserPage;
class PictureButton;
class PictureStatusBar;
class PictureToolBar;

class BrowserFrame : public QMainWindow {
  Q_OBJECT

 public:
  BrowserFrame(BrowserApp& app, QWebEngineProfile* profile, QSize size);
  ~BrowserFrame() override;

  BrowserPage* page() const { return page_; }
  // Goes to `url` when a frame may open it, or to the pending error page once there is one.
  void navigate(const QUrl& url);
  // Replaces the page by the time-up page, with back and forward disabled.
  void showTimeUp();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Shows `page` and follows it.
  void attachPage(BrowserPage* page);
  QWidget* makeBars();
  void addButtons();
  void drawClock(QPainter& painter, const PictureButton& button) const;
  void runCommand(int command);
  void startAnimation();
  void stopAnimation();
  void updateHistoryButtons();
  void updateTitle();
  void print();
  void quit();
  void rememberNormal();

  BrowserApp& app_;
  BrowserPage* page_ = nullptr;
  QWebEngineView* view_ = nullptr;
  PictureToolBar* toolBar_ = nullptr;
  AnimateControl* animation_ = nullptr;
  PictureStatusBar* statusBar_ = nullptr;
  bool animationIdle_ = true;
  QPoint clockText_;                   // where the clock's time is written inside its button
  std::unique_ptr<QPrinter> printer_;  // of the job under way
  std::optional<QRect> normal_;
};

}  // namespace jv
