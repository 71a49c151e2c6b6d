/*
 * Carries out the desk's requests by opening dialogs, playing sounds and showing pictures, and
 * turns the dialogs' results into the codes the desk works with. Most dialogs are local objects
 * run modally, so they are gone when the call returns; the adult section is handed to the caller
 * instead. The applet watch is the one path that runs backwards: SetAppletHook registers
 * PostAppletReport, which brings reports from the watch thread to the desk widget as events.
 */
#include "SystemDeskServices.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMessageBox>
#include <QTimer>

#include "CAdultPassDlg.h"
#include "CAdultWin.h"
#include "CJVArtMessageBox.h"
#include "CKid.h"
#include "CKidPassDlg.h"
#include "CKidPassNewDlg.h"
#include "CPrintSettings.h"
#include "CSound.h"
#include "CSplash.h"
#include "DeskMessages.h"
#include "DeskModule.h"
#include "HelpWindow.h"
#include "SettingsFolders.h"
#include "StartScreen.h"
#include "guardhook.h"

namespace {

constexpr unsigned kGreeting = 1000;
constexpr const char* kStartAnimation = "Logojv2.avi";

}  // namespace

// The font and the scale are kept as references: the caller's variables must outlive this object,
// and later changes to them show in ArtMessageBox.
SystemDeskServices::SystemDeskServices(jv::CJoyvaleApp& app, const LOGFONTA& deskFont,
                                       const int& scale)
    : app_(app), deskFont_(deskFont), scale_(scale) {}

int SystemDeskServices::RunKidPassword(QWidget* parent, CKid& kid, int scale) {
  CKidPassDlg dialog(parent, deskFont_);
  dialog.SetKid(&kid);
  dialog.SetScale(scale);
  return dialog.DoModal();
}

std::optional<std::string> SystemDeskServices::RunKidNewPassword(QWidget* parent, CKid& kid,
                                                                 int scale) {
  CKidPassNewDlg dialog(parent, deskFont_);
  dialog.SetKid(&kid);
  dialog.SetScale(scale);
  // Nullopt means the dialog was not confirmed, which keeps that case apart from an empty
  // password.
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.GetPassword().toStdString();
}

// The gate has no parent: it stands over whatever screen is current.
int SystemDeskServices::RunAdultPassword(QWidget*, const std::string& stored) {
  CAdultPassDlg dialog(nullptr);
  dialog.SetStoredPassword(stored);
  const int result = dialog.exec();
  // Quitting is a third outcome besides accepted and rejected; without this test it would come
  // back as IDCANCEL.
  if (result == CAdultPassDlg::kQuit) return kAdultPassQuit;
  return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

std::unique_ptr<AdultSection> SystemDeskServices::OpenAdultSection(QWidget* parent) {
  return std::make_unique<CAdultWin>(app_, parent);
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
  // Only the value 1 picks the built-in greeting; any other value plays the child's own file.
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

// The animation when the install folder holds it, else the picture, which asks for the
// selection screen itself when it goes.
void SystemDeskServices::ShowSplash(QWidget* mainWindow) {
  // The clip's name is appended without a separator, so the install path has to end in one;
  // ShowHelp relies on the same.
  ShowStartScreen(mainWindow, QString::fromStdString(jv::GetInstallPath() + kStartAnimation),
                  &splash_);
}

void SystemDeskServices::CloseSplash() {
  // Deleting a null pointer does nothing, so this may be called before any picture was shown.
  delete splash_;
}

void SystemDeskServices::ShowAbout(QWidget* parent) {
  // The null first argument leaves splash_ untouched, so CloseSplash does not close this picture.
  new CSplash(nullptr, parent, CSplash::kAboutPicture, true);
}

void SystemDeskServices::ShowHelp(const QString& anchor, bool search) {
  HelpWindow::ShowShared(QString::fromStdString(jv::GetInstallPath()) + QStringLiteral("help"),
                         anchor, search);
}

void SystemDeskServices::RunPrinterSetup(QWidget* parent) {
  CPrintSettings().DoPrintSetup(parent);
}

void SystemDeskServices::PostAppletReport(void* context, const char* message, int pid,
                                          uint32_t window) {
  auto* self = static_cast<SystemDeskServices*>(context);
  // Copies the text, since the hook's buffer need not last until the queued call runs.
  const QByteArray name(message);
  // On the watch thread: only a queued call to the application object, which outlives it.
  QMetaObject::invokeMethod(
      qApp,
      [self, name, pid, window] {
        // Read on the application's thread, not the watch thread. The QPointer is null once the
        // desk widget is destroyed, and the report is then dropped.
        if (QWidget* desk = self->hookTarget_) {
          QCoreApplication::postEvent(desk, new AppletWindowEvent(name.constData(), pid, window));
        }
      },
      Qt::QueuedConnection);
}

void SystemDeskServices::SetAppletHook(int mode, QWidget* desk) {
  // Set before the hook is installed, so that the first report already finds its desk.
  hookTarget_ = desk;
  SetAppletSecurityHook(mode, {&SystemDeskServices::PostAppletReport, this});
}

void SystemDeskServices::UnhookAppletHook() {
  // hookTarget_ stays set, so a report already queued still reaches the desk.
  UnhookAppletSecurityHook();
}

bool SystemDeskServices::PowerOff() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
  // The argument is logind's "interactive": false means the user is not asked to authenticate.
  call << false;
  // Waits for the answer. A refusal or a timeout comes back as an error message and gives false;
  // true means that logind took the request.
  const QDBusMessage reply = QDBusConnection::systemBus().call(call);
  return reply.type() == QDBusMessage::ReplyMessage;
}
