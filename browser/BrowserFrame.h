// A browser window: the tool bar (back, forward, stop, refresh, quit or home, print, the web
// clock), the page view and a status bar with the loading meter. Its title is the page's,
// cut to 95 characters, and "Navigateur de Joyvale".
#pragma once

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <optional>

class QLabel;
class QPrinter;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

namespace jv {

class BrowserApp;
class BrowserPage;
class ProgressMeter;

class BrowserFrame : public QMainWindow {
  Q_OBJECT

 public:
  BrowserFrame(BrowserApp& app, QWebEngineProfile* profile, QSize size);
  ~BrowserFrame() override;

  BrowserPage* page() const { return page_; }
  // Goes to `url`, or to the pending error page once there is one.
  void navigate(const QUrl& url);
  // Shows the time-up page with back and forward disabled.
  void showTimeUp();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  QWidget* makeToolBar();
  QToolButton* addButton(QLayout* layout, const QString& text, int icon);
  void updateHistoryButtons();
  void updateTitle();
  void updateClock();
  void print();
  void quit();
  void rememberNormal();

  BrowserApp& app_;
  BrowserPage* page_ = nullptr;
  QWebEngineView* view_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  QLabel* clock_ = nullptr;
  ProgressMeter* meter_ = nullptr;
  std::unique_ptr<QPrinter> printer_;  // of the job under way
  std::optional<QRect> normal_;
};

}  // namespace jv
