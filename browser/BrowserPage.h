// The page of one browser frame: it opens only what a frame may open (OpenableAddress.h) and
// turns navigations into the pending error page once there is one; new windows open as
// further frames of this process; the proxy's failures become the product's pages; on HTTPS,
// where the proxy sees only the tunnel, the page follows its site's scripts and forms
// settings itself.
#pragma once

#include <QWebEnginePage>

namespace jv {

class BrowserApp;

class BrowserPage : public QWebEnginePage {
  Q_OBJECT

 public:
  BrowserPage(BrowserApp& app, QWebEngineProfile* profile, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  void loadFailed(const QWebEngineLoadingInfo& info);
  void closeIfOpenedForNothing();
  void applySiteSettings(const QUrl& url);

  BrowserApp& app_;
  bool formsBlocked_ = false;
  bool openedByPage_ = false;  // made for a window a page opened
  bool opened_ = false;        // its main frame has opened an address
};

}  // namespace jv
