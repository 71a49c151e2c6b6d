#include "SystemDeskServices.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMessageBox>
#include <QTimer>

#include "CJVArtMessageBox.h"
#include "CKid.h"
#include "CPrintSettings.h"
#include "CSound.h"
#include "DeskMessages.h"
#include "DeskModule.h"
#include "guardhook.h"

namespace {

constexpr unsigned kGreeting = 1000;

}  // namespace

SystemDeskServices::SystemDeskServices(const LOGFONTA& deskFont, const int& scale)
    : deskFont_(deskFont), scale_(scale) {}

// The children's password dialogs are not part of this program yet: a child whose password
// is switched on is not let in.
int SystemDeskServices::RunKidPassword(QWidget*, CKid&, int) {
  return IDCANCEL;
}

std::optional<std::string> SystemDeskServices::RunKidNewPassword(QWidget*, CKid&, int) {
  return std::nullopt;
}

// Nor is the adults' section: its gate stays shut.
int SystemDeskServices::RunAdultPassword(QWidget*, const std::string&) {
  return IDCANCEL;
}

std::unique_ptr<AdultSection> SystemDeskServices::OpenAdultSection(QWidget*) {
  return nullptr;
}

int SystemDeskServices::ArtMessageBox(QWidget* parent, unsigned messageId, const ArtButtonSpec& yes,
                                      const ArtButtonSpec& no) {
  CJVArtMessageBox box(parent, &deskFont_, scale_, messageId, {}, &yes, &no);
  return box.exec();
}

void SystemDeskServices::Warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QCoreApplication::applicationName(), text);
}

void SystemDeskServices::Beep() {
  QApplication::beep();
}

void SystemDeskServices::PlayGreeting(CKid& kid) {
  CSound sound;
  if (kid.m_standardWelcome == 1) {
    sound.PlayWave(kGreeting, kDeskProgramModule, false, nullptr);
  } else {
    sound.PlayFile(kid.GetWelcomeSoundPath(), false, nullptr);
  }
}

void SystemDeskServices::PlayWaveUntilClick(unsigned id, const jv::ResourceModule& module,
                                            QWidget* window) {
  CSound().PlayWaveUntilClick(id, module, window);
}

// Until the start-up picture is part of the program, the selection screen comes at once.
void SystemDeskServices::ShowSplash(QWidget* mainWindow) {
  PostDeskMessage(mainWindow, WM_SHOWKIDCHOOSER);
}

void SystemDeskServices::ShowAbout(QWidget*) {}

void SystemDeskServices::ShowHelp(const QString&, bool) {}

void SystemDeskServices::RunPrinterSetup(QWidget* parent) {
  CPrintSettings().DoPrintSetup(parent);
}

void SystemDeskServices::PostAppletReport(void* context, const char* message, int pid,
                                          uint32_t window) {
  auto* self = static_cast<SystemDeskServices*>(context);
  const QByteArray name(message);
  // On the watch thread: only a queued call to the application object, which outlives it.
  QMetaObject::invokeMethod(
      qApp,
      [self, name, pid, window] {
        if (QWidget* desk = self->hookTarget_) {
          QCoreApplication::postEvent(desk, new AppletWindowEvent(name.constData(), pid, window));
        }
      },
      Qt::QueuedConnection);
}

void SystemDeskServices::SetAppletHook(int mode, QWidget* desk) {
  hookTarget_ = desk;
  SetAppletSecurityHook(mode, {&SystemDeskServices::PostAppletReport, this});
}

void SystemDeskServices::UnhookAppletHook() {
  UnhookAppletSecurityHook();
}

bool SystemDeskServices::PowerOff() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
  call << false;
  const QDBusMessage reply = QDBusConnection::systemBus().call(call);
  return reply.type() == QDBusMessage::ReplyMessage;
}
