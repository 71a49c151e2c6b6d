#include "BrowserApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <cstdlib>

#include "AdultParts.h"
#include "AsciiCase.h"
#include "BrowserFrame.h"
#include "BrowserKeys.h"
#include "BrowserPage.h"
#include "BrowserWindowSize.h"
#include "CRegistryKey.h"
#include "DataRoot.h"
#include "DdeServer.h"
#include "FetchMetadata.h"
#include "OpenCommand.h"
#include "OpenableAddress.h"
#include "ProxyHostLink.h"
#include "WebTime.h"
#include "jbrshelp.h"

namespace jv {
namespace {

constexpr const char* kDeskChannel = "Joyvale";
constexpr const char* kDdeService = "JBROWSER";
constexpr const char* kDdeTopic = "System";
constexpr const char* kStartPage = "accueil.htm";

// One second of the web clock in milliseconds: JV_BROWSER_TICK_MS lets tests run it fast.
std::chrono::milliseconds clockSecond() {
  const char* tick = std::getenv("JV_BROWSER_TICK_MS");
  int ms = tick ? std::atoi(tick) : 0;
  return std::chrono::milliseconds(ms > 0 ? ms : 1000);
}

}  // namespace

BrowserApp::BrowserApp(const BrowserSwitches& switches)
    : switches_(switches), connection_(systemNetworkState()) {}

BrowserApp::~BrowserApp() {
  writeWindowSize(lastNormal_);
  if (ipc_) IpcClientShutdown(ipc_);
}

void BrowserApp::start() {
  QScreen* screen = QGuiApplication::primaryScreen();
  windowSize_ = readWindowSize(screen ? screen->size() : QSize(1024, 768));
  if (IpcClientStartup(kDeskChannel, &ipc_) != IpcStartupOk) ipc_ = nullptr;
  if (!switches_.adult) askWebTime();
  connectToInternet();
  // One profile without storage for the process: nothing of this child's browsing stays.
  profile_ = new QWebEngineProfile(this);
  profile_->setUrlRequestInterceptor(new FetchMetadata(profile_));
  if (switches_.adult) profile_->setHttpCacheType(QWebEngineProfile::NoCache);
  // No other program is ever handed an address, and nothing dropped on a page opens.
  profile_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  profile_->settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  connect(
      profile_, &QWebEngineProfile::downloadRequested, this,
      switches_.adult ? AskWhereToSave
                      : +[](QWebEngineDownloadRequest* download) { download->cancel(); });
  startDdeService();
  if (webTime_) {
    clock_ = new WebClock(*webTime_, clockSecond() * 60, clockSecond(), this);
    connect(clock_, &WebClock::ended, this, &BrowserApp::endWebTime);
  }
  openFrame(!switches_.noHome);
  if (clock_) clock_->start();
}

void BrowserApp::askWebTime() {
  if (!ipc_) return;
  uint32_t seconds = 0;
  uint32_t length = sizeof seconds;
  std::optional<uint32_t> reply;
  if (IpcClientRequest(ipc_, IpcTimeLeft, &seconds, &length, IPC_INFINITE) == IpcReplied &&
      length == sizeof seconds)
    reply = seconds;
  webTime_ = webTimeFromReply(reply);
}

void BrowserApp::connectToInternet() {
  try {
    host_ = std::make_unique<ProxyHostLink>();
  } catch (const std::exception&) {
    // Without the browsers' count no host can be started or stopped: the page view still goes
    // to the proxy and fails closed.
  }
  bool first = host_ && host_->first();
  switch (connection_.checkConnection(switches_.onlineService)) {
    case ConnectionControl::Check::ModemBusy:
      pendingPage_ = QStringLiteral("errbusy.htm");
      break;
    case ConnectionControl::Check::NoConnection:
      pendingPage_ = QStringLiteral("errnetac.htm");
      break;
    default:
      if (!connection_.connect(first)) pendingPage_ = QStringLiteral("errdial.htm");
      break;
  }
  if (host_ && !host_->startHost(switches_.adult)) pendingPage_ = QStringLiteral("errpnf.htm");
}

void BrowserApp::startDdeService() {
  DdeServer::Handlers handlers{
      .connect =
          [](const std::string&, const std::string& topic) {
            return topic.empty() || equalsIgnoringAsciiCase(topic, kDdeTopic);
          },
      .request = {},
      .execute =
          [this](const std::string&, const std::string&, const std::string& command) {
            if (std::optional<std::string> address = parseOpenCommand(command))
              openAddress(QString::fromStdString(*address));
            return true;  // acknowledged whether understood or not
          },
  };
  try {
    dde_ = std::make_unique<DdeServer>(std::move(handlers));
  } catch (const std::exception&) {
    return;
  }
  dde_->registerService(kDdeService);
  ddeNotifier_ = std::make_unique<QSocketNotifier>(dde_->fd(), QSocketNotifier::Read);
  connect(ddeNotifier_.get(), &QSocketNotifier::activated, this, [this] { dde_->dispatch(); });
}

QString BrowserApp::pagesFolder() const {
  return QString::fromStdString((installPath() / "html").string());
}

QUrl BrowserApp::productPageUrl(const QString& name) const {
  return QUrl::fromLocalFile(pagesFolder() + '/' + name);
}

bool BrowserApp::mayOpen(const QUrl& url) const {
  return isOpenable(url, pagesFolder());
}

QUrl BrowserApp::homePage() const {
  CRegistryKey key;
  char buffer[1025] = {};
  uint32_t length = sizeof buffer - 1;
  if (key.Open(Hive::LocalMachine, kBrowserKey) == 0 &&
      key.QueryStringValue(buffer, kHomePageValue, &length) == 0 && buffer[0])
    return QUrl::fromUserInput(QString::fromUtf8(buffer));
  return productPageUrl(kStartPage);
}

BrowserPage* BrowserApp::openFrame(bool goHome) {
  auto* frame = new BrowserFrame(*this, profile_, windowSize_);
  frames_.push_back(frame);
  main_ = frame;
  frame->show();
  // After the time is up, a new window shows the time-up page as the others do.
  if (goHome || timeUp_) frame->navigate(homePage());
  return frame->page();
}

void BrowserApp::openAddress(const QString& address) {
  if (!main_) return;
  // No address: the start page, which is also the page of approved sites the desk opens.
  QUrl url = address.isEmpty() ? homePage() : QUrl::fromUserInput(address);
  if (!mayOpen(url)) {
    qWarning("jbrowser: \"%s\" is no web address; the start page opens instead",
             qUtf8Printable(address));
    url = homePage();
  }
  main_->navigate(url);
  main_->show();
  main_->raise();
  main_->activateWindow();
}

void BrowserApp::frameActivated(BrowserFrame* frame) {
  main_ = frame;
}

void BrowserApp::frameClosed(BrowserFrame* frame, const std::optional<QRect>& normal) {
  std::erase(frames_, frame);
  if (normal) lastNormal_ = normal;
  if (!frames_.empty()) {
    main_ = frames_.front();
    return;
  }
  stopAtLastFrame();
}

void BrowserApp::closeAll() {
  const std::vector<BrowserFrame*> frames = frames_;
  for (BrowserFrame* frame : frames) frame->close();
  // Without a window, nothing else would end the event loop.
  if (frames.empty()) QCoreApplication::exit(0);
}

void BrowserApp::endWebTime() {
  timeUp_ = true;
  pendingPage_ = QStringLiteral("errtimeu.htm");
  for (BrowserFrame* frame : frames_) frame->showTimeUp();
  connection_.recordConnection(/*hangUp=*/true);
}

void BrowserApp::stopAtLastFrame() {
  // Only the last browser stops the host, records the connection and tells the desk.
  if (host_ && !host_->release()) return;
  connection_.recordConnection(/*hangUp=*/false);
  if (ipc_) {
    uint32_t length = 0;
    IpcClientRequest(ipc_, IpcBrowserClosed, nullptr, &length, IPC_INFINITE);
  }
}

}  // namespace jv
