#include "BrowserPage.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <cstdlib>

#include "BrowserApp.h"
#include "SiteRules.h"

namespace jv {
namespace {

// Chromium's network errors as the page view reports them through the proxy.
constexpr int kTunnelFailed = -111;  // a refused CONNECT, or an HTTPS host the proxy cannot reach
constexpr int kProxyFailed = -130;   // nobody listens at the proxy's port

}  // namespace

BrowserPage::BrowserPage(BrowserApp& app, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), app_(app) {
  settings()->setAttribute(QWebEngineSettings::PluginsEnabled, app.switches().adult);
  connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) loadFailed(info);
  });
  if (!app.switches().adult) {
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
              setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
  }
  // A page's own print request is ignored: printing is the print button's.
  // The engine names the address of a window a page opens even when it refuses it itself (an
  // unknown scheme) and no navigation is asked for.
  connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (!url.isEmpty() && !app_.mayOpen(url)) closeIfOpenedForNothing();
  });
}

void BrowserPage::closeIfOpenedForNothing() {
  // A window a page opened for an address no frame opens goes again.
  if (openedByPage_ && !opened_)
    QMetaObject::invokeMethod(this, &QWebEnginePage::windowCloseRequested, Qt::QueuedConnection);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  // Refused in place, in every frame: the page stays as it is.
  if (!app_.mayOpen(url)) {
    if (isMainFrame) closeIfOpenedForNothing();
    return false;
  }
  if (!isMainFrame) return true;
  opened_ = true;
  if (app_.hasPendingPage() && url != app_.pendingPageUrl()) {
    // Not from inside the navigation being refused: once it is over.
    QMetaObject::invokeMethod(
        this, [this] { setUrl(app_.pendingPageUrl()); }, Qt::QueuedConnection);
    return false;
  }
  if (type == NavigationTypeFormSubmitted && formsBlocked_ && !app_.switches().adult) return false;
  applySiteSettings(url);
  return true;
}

void BrowserPage::applySiteSettings(const QUrl& url) {
  if (app_.switches().adult || url.scheme() != QLatin1String("https")) {
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    formsBlocked_ = false;
    return;
  }
  std::optional<SiteData> site = allowedSite(url.toString().toStdString());
  settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, site && !site->scriptsBlocked);
  formsBlocked_ = !site || site->formsBlocked;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
  BrowserPage* page = app_.openFrame(/*goHome=*/false);
  page->openedByPage_ = true;
  return page;
}

void BrowserPage::loadFailed(const QWebEngineLoadingInfo& info) {
  if (info.errorDomain() != QWebEngineLoadingInfo::ConnectionErrorDomain) return;
  // Chromium's network errors are negative; take them either way round.
  int error = -std::abs(info.errorCode());
  if (error == kProxyFailed) {
    setUrl(app_.productPageUrl(QStringLiteral("errpnf.htm")));
  } else if (error == kTunnelFailed) {
    bool allowed = allowedSite(info.url().toString().toStdString()).has_value();
    setUrl(QUrl(allowed ? QStringLiteral("http://_miq/html/err502.htm")
                        : QStringLiteral("http://_miq/html/errnot.htm")));
  }
}

}  // namespace jv
