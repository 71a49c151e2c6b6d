// The browser's process: its start-up (window size, web time from the desk, the connection,
// the proxy host), its frames, the one web clock, the pending error page, its DDE service and
// its end when the last frame closes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSocketNotifier>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "BrowserSwitches.h"
#include "ConnectionControl.h"

class QWebEngineProfile;

namespace jv {

class BrowserFrame;
class BrowserPage;
class DdeServer;
class ProxyHostLink;
class WebClock;

class BrowserApp : public QObject {
  Q_OBJECT

 public:
  explicit BrowserApp(const BrowserSwitches& switches);
  ~BrowserApp() override;

  // Runs the start-up and shows the first frame.
  void start();

  const BrowserSwitches& switches() const { return switches_; }
  WebClock* clock() const { return clock_; }
  bool timeUp() const { return timeUp_; }

  bool hasPendingPage() const { return !pendingPage_.isEmpty(); }
  QUrl pendingPageUrl() const { return productPageUrl(pendingPage_); }
  // A page of <install>/html, opened as a file.
  QUrl productPageUrl(const QString& name) const;
  QUrl homePage() const;
  // Whether a frame may open `url` (OpenableAddress.h).
  bool mayOpen(const QUrl& url) const;

  // A new frame, shown; its page goes home unless told not to.
  BrowserPage* openFrame(bool goHome);
  // Opens an address from the desk in the main frame and shows it.
  void openAddress(const QString& address);
  void frameActivated(BrowserFrame* frame);
  void frameClosed(BrowserFrame* frame, const std::optional<QRect>& normal);
  // Closes every frame, as the quit button does; the last one ends the browser.
  void closeAll();

 private:
  void askWebTime();
  void connectToInternet();
  void startDdeService();
  void endWebTime();
  void stopAtLastFrame();
  QString pagesFolder() const;

  BrowserSwitches switches_;
  QWebEngineProfile* profile_ = nullptr;
  void* ipc_ = nullptr;  // the desk's channel; null when the desk is not reachable
  std::unique_ptr<ProxyHostLink> host_;
  ConnectionControl connection_;
  std::unique_ptr<DdeServer> dde_;
  std::unique_ptr<QSocketNotifier> ddeNotifier_;
  WebClock* clock_ = nullptr;
  bool timeUp_ = false;
  QString pendingPage_;
  std::optional<int> webTime_;
  QSize windowSize_;
  std::optional<QRect> lastNormal_;
  std::vector<BrowserFrame*> frames_;
  QPointer<BrowserFrame> main_;
};

}  // namespace jv
