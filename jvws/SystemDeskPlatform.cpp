/*
 * Gives the desk its windows, warnings, helper libraries, start-list entries and DDE server by
 * handing each request to Qt or to a free function. The windows, the endpoint and the server are
 * owned here and live until they are destroyed, replaced or the platform itself goes. The main
 * window's maker and the DDE host are only stored when set, so they have to be in place before
 * CreateMainWindow and StartDdeServer use them.
 */
#include "SystemDeskPlatform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QtGlobal>
#include <thread>

#include "CImage.h"
#include "CSiteDatabase.h"
#include "ModuleLoader.h"
#include "ProgramEntries.h"
#include "SystemFolders.h"

namespace jv {
namespace {

// The desktop colour the background window shows.
const QColor kDesktopColour(0, 128, 128);
// The stand-in main window's colour.
const QColor kDeskColour(51, 102, 204);

class ModuleHelperLibrary final : public HelperLibrary {
 public:
  explicit ModuleHelperLibrary(Module module) : module_(std::move(module)) {}

  std::optional<int> Call(const std::string& entry) override {
    // A missing entry gives nullopt, so the caller can tell it from an entry that ran and returned
    // a number such as 0.
    auto function = module_.function<int (*)()>(entry);
    if (!function) return std::nullopt;
    return function();
  }

 private:
  Module module_;
};

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

SystemDeskPlatform::SystemDeskPlatform() : windows_(WindowControl::shared()) {}

SystemDeskPlatform::~SystemDeskPlatform() = default;

bool SystemDeskPlatform::ClaimProductWindow(const std::string& title) {
  // Keeping the endpoint in the member holds it beyond this call; a null one means the title was
  // not claimed.
  productWindow_ = WindowEndpoint::serve(title);
  return productWindow_ != nullptr;
}

void SystemDeskPlatform::ShowWarning(const std::string& text) {
  QMessageBox::warning(nullptr, QCoreApplication::applicationName(), Text(text));
}

void SystemDeskPlatform::Pause(std::chrono::milliseconds time) {
  // Blocks the calling thread, which handles no events meanwhile.
  std::this_thread::sleep_for(time);
}

void SystemDeskPlatform::CreateBackgroundWindow(const std::string& title) {
  background_ = std::make_unique<ScreenCover>(Text(title), kDesktopColour, QString());
  // A disabled widget takes no mouse or keyboard input.
  background_->setEnabled(false);
  // Only the main window's end ends the program.
  background_->setAttribute(Qt::WA_QuitOnClose, false);
}

void SystemDeskPlatform::CreateMainWindow(const std::string& title) {
  if (mainWindowMaker_) {
    mainWindow_ = mainWindowMaker_();
  } else {
    mainWindow_ = std::make_unique<ScreenCover>(Text(title), kDeskColour, Text(title));
  }
}

std::unique_ptr<HelperLibrary> SystemDeskPlatform::LoadHelperLibrary(const std::string& name) {
  Module module = Module::load(name);
  if (!module.isLoaded()) return nullptr;
  return std::make_unique<ModuleHelperLibrary>(std::move(module));
}

void SystemDeskPlatform::SetRegistryFixerEntry(bool set) {
  // The qualifier is needed: inside the class the bare name finds this method, which would call
  // itself without end.
  jv::SetRegistryFixerEntry(set);
}

void SystemDeskPlatform::SetRunServicesEntry(bool set) {
  // Qualified for the same reason as in SetRegistryFixerEntry.
  jv::SetRunServicesEntry(set);
}

void SystemDeskPlatform::ClearSiteDatabaseUser() {
  ::ClearSiteDatabaseUser();
}

void SystemDeskPlatform::StartDdeServer(const std::vector<std::string>& services) {
  // On a repeated call the new server is built before the old one is destroyed.
  dde_ = std::make_unique<DeskDdeServer>(services, ddeHost_);
}

// Dial-up connections are not the desk's to end on Linux: it says so and does nothing.
void SystemDeskPlatform::HangUpDialUp() {
  qInfo("Joyvale: no dial-up connection to hang up");
}

std::unique_ptr<Palette> SystemDeskPlatform::MakeDeskPalette() {
  return CImage::MakePalette();
}

ScreenSize SystemDeskPlatform::PrimaryScreenSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the caller gets a default-made size.
  if (!screen) return {};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

std::string SystemDeskPlatform::ProgramPath() {
  return GetModulePath();
}

}  // namespace jv
