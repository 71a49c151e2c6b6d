// The desk's wave sound player: WAVE resources of a module and wave files, played through one
// of two program-wide channels.
//
// - The simple channel plays one sound at a time (a new sound stops the last) and waits for
//   it: PlayWaveUntilClick, and PlayWave and PlayFile without MCI. While it waits, a local
//   event loop keeps painting and the audio going and holds the mouse and key input, which
//   is delivered afterwards in order. These plays obey the PlaySound setting.
// - The MCI channel (alias "y") plays one sound in the background, whatever the setting, and
//   posts MciNotifyEventType() to its notice window: wParam kMciNotifySuccessful when the
//   sound played to its end, kMciNotifyAborted when Close or the next MCI play cut it off;
//   lParam kMciDeviceId.
// Sounds play from memory; a file's path is only ever opened as a file.
#pragma once

#include <QEvent>
#include <QString>
#include <string>

#include "JvwsSharedExport.h"
#include "ResourceModule.h"

class QWidget;
struct LOGFONTA;
namespace jv {
class ResourceId;
struct WaveSound;
}  // namespace jv

// The codes ShowMciError shows, numbered as the system's multimedia errors.
enum MciError : int {
  MCIERR_HARDWARE = 262,               // the sound device failed or is missing
  MCIERR_FILE_NOT_FOUND = 275,         // the file does not exist or cannot be opened
  MCIERR_FILE_NOT_SAVED = 276,         // the recording could not be written to its file
  MCIERR_INVALID_FILE = 296,           // the file holds no sound the player plays
  MCIERR_WAVE_INPUTSUNSUITABLE = 328,  // there is no sound input to record from
};

constexpr quintptr kMciNotifySuccessful = 0x0001;
constexpr quintptr kMciNotifyAborted = 0x0004;
constexpr qintptr kMciDeviceId = 1;

// The event type of the MCI channel's notice (the system's MM_MCINOTIFY).
JVWSSHARED_EXPORT QEvent::Type MciNotifyEventType();

// The PlaySound setting of the general settings (default 1).
JVWSSHARED_EXPORT bool IsSoundEnabled();
// "MCI Error(<code>):  <text>" in a message box with only an OK button.
JVWSSHARED_EXPORT void ShowMciError(int code);
// The French text of an error code, as ShowMciError shows it.
JVWSSHARED_EXPORT QString MciErrorText(int code);
// Reads the wave file at `path` into `sound`; 0, or the error code when it cannot be opened or
// played. Only a plain file is opened: a pipe or a device named by a setting must not hang the
// desk.
JVWSSHARED_EXPORT int OpenWaveFile(const std::string& path, jv::WaveSound* sound);

class JVWSSHARED_EXPORT CSound {
 public:
  CSound() = default;
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // Plays WAVE `resource` of `module` until it ends or a left press reaches `clickWindow` (any
  // window when null), which is swallowed; presses queued before the call are dropped. TRUE
  // when the sound started; FALSE when busy, the sound is off or missing, or it cannot play.
  bool PlayWaveUntilClick(const char* resource, const jv::ResourceModule& module,
                          QWidget* clickWindow);
  bool PlayWaveUntilClick(unsigned resource, const jv::ResourceModule& module,
                          QWidget* clickWindow);
  // Plays WAVE `resource` of `module` to its end without MCI (TRUE when it played), or starts
  // it on the MCI channel with `noticeWindow` (TRUE when started).
  bool PlayWave(const char* resource, const jv::ResourceModule& module, bool useMci,
                QWidget* noticeWindow);
  bool PlayWave(unsigned resource, const jv::ResourceModule& module, bool useMci,
                QWidget* noticeWindow);
  // The same for the wave file at `path`.
  bool PlayFile(const std::string& path, bool useMci, QWidget* noticeWindow);
  // Closes the MCI channel's playback and clears busy.
  void Close();
  // Runs the recording dialog of "JVRcdDlg.dll" with the arguments of its LoadDialog; TRUE when
  // the dialog ended with a saved recording.
  bool RecordWithDialog(QWidget* parent, const char* startSound, const char* savePath,
                        int displayScale, LOGFONTA* captionFont, int okPictureId,
                        const char* title);

  bool IsBusy() const { return m_busy; }

 private:
  bool PlayWaveResource(const jv::ResourceId& resource, const jv::ResourceModule& module,
                        bool useMci, QWidget* noticeWindow);
  bool PlayWaveUntilClickResource(const jv::ResourceId& resource, const jv::ResourceModule& module,
                                  QWidget* clickWindow);

  // TRUE from the start of an MCI playback by this object until its next MCI call.
  bool m_busy = false;
};
