/*
 * Turns a WAVE resource or a wave file into a jv::WaveSound and hands it either to PlayAndWait or
 * to the MCI channel's SoundOutput. The MCI output and its notice window belong to the whole
 * program, so a play or Close by one CSound cuts off what another started, while m_busy is kept
 * per object. Every MCI start calls CloseMci before PlayOnMci; otherwise the old window would be
 * replaced without its aborted notice. RecordWithDialog stands apart and drives a dialog from a
 * library loaded at run time.
 */
#include "CSound.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <optional>

#include "DeskStrings.h"
#include "MessageEvent.h"
#include "ModuleLoader.h"
#include "RecordingDialogLibrary.h"
#include "Resources.h"
#include "Settings.h"
#include "SoundOutput.h"
#include "SoundWait.h"
#include "WaveFile.h"

namespace {

// The MCI channel's notice window; set while a playback with one runs.
QPointer<QWidget>& MciNoticeWindow() {
  // QPointer turns null when the widget is destroyed, so a window closed during the sound leaves
  // no dangling pointer and PostMciNotice skips it.
  static QPointer<QWidget> window;
  return window;
}

void PostMciNotice(QWidget* window, quintptr flag) {
  if (window) {
    // Posted, not sent: the window handles the notice later from the event loop, and Qt deletes
    // the event.
    QCoreApplication::postEvent(window,
                                new jv::MessageEvent(MciNotifyEventType(), flag, kMciDeviceId));
  }
}

// "close y wait": a playback still running is cut off and its window told so.
void CloseMci() {
  SoundOutput& output = SoundChannelOutput(SoundChannel::Mci);
  QPointer<QWidget> window = MciNoticeWindow();
  // The window is copied out and the finished handler removed before stop(), so a cut-off sound
  // cannot also be announced as successful.
  MciNoticeWindow() = nullptr;
  output.setFinishedHandler({});
  // Has to be read before stop(); a channel that is already silent gets no aborted notice.
  const bool cutOff = output.isPlaying();
  output.stop();
  if (cutOff) PostMciNotice(window, kMciNotifyAborted);
}

// Starts `sound` on the MCI channel; 0, or the error code.
int PlayOnMci(const jv::WaveSound& sound, QWidget* noticeWindow) {
  SoundOutput& output = SoundChannelOutput(SoundChannel::Mci);
  // Set before play() so that the finished handler finds it however soon the sound ends; a failed
  // start clears it again.
  MciNoticeWindow() = noticeWindow;
  // Captures nothing, so it stays valid when the CSound that started the sound is gone. For the
  // same reason it cannot reset that object's m_busy.
  output.setFinishedHandler([] {
    QPointer<QWidget> window = MciNoticeWindow();
    MciNoticeWindow() = nullptr;
    PostMciNotice(window, kMciNotifySuccessful);
  });
  if (!output.play(sound)) {
    MciNoticeWindow() = nullptr;
    return MCIERR_HARDWARE;
  }
  return 0;
}

// The playable sound of a WAVE resource; a sound in an encoding the player does not play
// counts as missing.
std::optional<jv::WaveSound> WaveResource(const jv::ResourceId& resource,
                                          const jv::ResourceModule& module) {
  const std::optional<QByteArray> bytes = module.isEmpty()
                                              ? jv::Resources::data("WAVE", resource)
                                              : jv::Resources::dataIn(module, "WAVE", resource);
  if (!bytes) return std::nullopt;
  return jv::WaveFile::parse(std::string_view(bytes->constData(), bytes->size()));
}

}  // namespace

QEvent::Type MciNotifyEventType() {
  // The static registers the type once; later calls return the same value, which receivers compare
  // with.
  static const QEvent::Type type = jv::MessageEvent::registeredType(QStringLiteral("MM_MCINOTIFY"));
  return type;
}

bool IsSoundEnabled() {
  // Any value but 0 counts as on: 1 and 2 both enable sound.
  int enabled = 1;
  jv::ReadSettingInt(jv::DeskString(jv::IDS_GENERAL_SECTION), jv::DeskString(jv::IDS_PLAY_SOUND),
                     &enabled, 1);
  return enabled != 0;
}

QString MciErrorText(int code) {
  switch (code) {
    case MCIERR_HARDWARE:
      return QStringLiteral(
          "Le périphérique audio est absent ou ne répond pas. Vérifiez qu'il "
          "est branché et qu'aucun autre programme ne l'occupe.");
    case MCIERR_FILE_NOT_FOUND:
      return QStringLiteral(
          "Le fichier indiqué est introuvable. Vérifiez que le chemin et le "
          "nom du fichier sont corrects.");
    case MCIERR_FILE_NOT_SAVED:
      return QStringLiteral(
          "Le son n'a pas pu être enregistré. Vérifiez qu'il reste de la place sur le "
          "disque et que le dossier est accessible.");
    case MCIERR_INVALID_FILE:
      return QStringLiteral("Le fichier ne contient pas de son que le lecteur sait jouer.");
    case MCIERR_WAVE_INPUTSUNSUITABLE:
      return QStringLiteral(
          "Aucun micro n'est disponible pour enregistrer. Vérifiez qu'un micro est "
          "branché et qu'aucun autre programme ne l'occupe.");
    default:
      return QStringLiteral("Erreur inconnue du lecteur de sons.");
  }
}

int OpenWaveFile(const std::string& path, jv::WaveSound* sound) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // status() with an error code does not throw; a path it cannot examine counts as not existing
  // and gives 275, as an empty path does.
  if (path.empty() || !std::filesystem::exists(status)) return MCIERR_FILE_NOT_FOUND;
  // Comes before the first open, because opening a pipe can block. A folder or a pipe ends here
  // with 296.
  if (!std::filesystem::is_regular_file(status)) return MCIERR_INVALID_FILE;
  // A trial open that separates the two failures: WaveFile::read returns just an empty optional,
  // so an unreadable file (275) would otherwise look like one without a playable sound (296).
  if (!std::ifstream(path, std::ios::binary)) return MCIERR_FILE_NOT_FOUND;
  std::optional<jv::WaveSound> read = jv::WaveFile::read(path);
  if (!read) return MCIERR_INVALID_FILE;
  *sound = std::move(*read);
  return 0;
}

void ShowMciError(int code) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)),
                  QStringLiteral("MCI Error(%1):  %2").arg(code).arg(MciErrorText(code)),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool CSound::PlayWaveUntilClick(const char* resource, const jv::ResourceModule& module,
                                QWidget* clickWindow) {
  return PlayWaveUntilClickResource(jv::ResourceId(resource), module, clickWindow);
}

bool CSound::PlayWaveUntilClick(unsigned resource, const jv::ResourceModule& module,
                                QWidget* clickWindow) {
  return PlayWaveUntilClickResource(jv::ResourceId(static_cast<int>(resource)), module,
                                    clickWindow);
}

bool CSound::PlayWave(const char* resource, const jv::ResourceModule& module, bool useMci,
                      QWidget* noticeWindow) {
  return PlayWaveResource(jv::ResourceId(resource), module, useMci, noticeWindow);
}

bool CSound::PlayWave(unsigned resource, const jv::ResourceModule& module, bool useMci,
                      QWidget* noticeWindow) {
  return PlayWaveResource(jv::ResourceId(static_cast<int>(resource)), module, useMci, noticeWindow);
}

bool CSound::PlayWaveUntilClickResource(const jv::ResourceId& resource,
                                        const jv::ResourceModule& module, QWidget* clickWindow) {
  // Refuses while an MCI file playback holds this object, even when that sound has already ended;
  // PlayFile or Close frees it.
  if (m_busy) return false;
  const std::optional<jv::WaveSound> sound = WaveResource(resource, module);
  if (!sound || !IsSoundEnabled()) return false;
  return PlayAndWait(*sound, ClickStops::Yes, clickWindow);
}

bool CSound::PlayWaveResource(const jv::ResourceId& resource, const jv::ResourceModule& module,
                              bool useMci, QWidget* noticeWindow) {
  if (m_busy) return false;
  const std::optional<jv::WaveSound> sound = WaveResource(resource, module);
  // Returns before CloseMci, so a missing resource leaves a running MCI sound alone.
  if (!sound) return false;
  if (!useMci) return IsSoundEnabled() && PlayAndWait(*sound, ClickStops::No, nullptr);
  CloseMci();
  const int error = PlayOnMci(*sound, noticeWindow);
  if (error) ShowMciError(error);
  // Unlike a file's playback, a resource's leaves the object free.
  m_busy = false;
  return error == 0;
}

bool CSound::PlayFile(const std::string& path, bool useMci, QWidget* noticeWindow) {
  m_busy = false;
  if (!useMci) {
    jv::WaveSound sound;
    return IsSoundEnabled() && OpenWaveFile(path, &sound) == 0 &&
           PlayAndWait(sound, ClickStops::No, nullptr);
  }
  // Runs before the file is opened, unlike the resource path: a wrong file name still cuts off the
  // sound that was playing.
  CloseMci();
  jv::WaveSound sound;
  int error = OpenWaveFile(path, &sound);
  if (!error) error = PlayOnMci(sound, noticeWindow);
  if (error) {
    ShowMciError(error);
    return false;
  }
  // Reached after a successful start alone; from here PlayWave and PlayWaveUntilClick return false
  // on this object.
  m_busy = true;
  return true;
}

void CSound::Close() {
  CloseMci();
  m_busy = false;
}

bool CSound::RecordWithDialog(QWidget* parent, const char* startSound, const char* savePath,
                              int displayScale, LOGFONTA* captionFont, int okPictureId,
                              const char* title) {
  const jv::Module library = jv::Module::load(kRecordingDialogLibrary);
  if (!library.isLoaded()) return false;
  const jv::ResourceModuleScope resources(QString::fromLatin1(kRecordingDialogModule));
  const auto loadDialog = library.function<LoadDialogFunction>("LoadDialog");
  const auto createdDialog = library.function<CreatedDialogFunction>("CreatedDialog");
  const auto doAction = library.function<DoActionFunction>("DoAction");
  // All three entry points are checked before the first is called, so a library lacking one of
  // them shows no dialog.
  if (!loadDialog || !createdDialog || !doAction) return false;
  loadDialog(parent, startSound, savePath, displayScale, captionFont, okPictureId, title);
  QDialog* dialog = createdDialog();
  const int result = doAction();
  // The dialog is deleted while the library and the resource scope still exist, since both locals
  // end at the return; the result was fetched beforehand.
  delete dialog;
  return result == 1;
}
