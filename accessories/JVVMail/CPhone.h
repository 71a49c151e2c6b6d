// The voice-mail accessory: a telephone on the child's desk whose lamp blinks while messages
// wait, and whose click opens the voice-mail window. It also plays the calling sounds and the
// greetings, and shows the handset up while a message is recorded.
#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "CAccessory.h"
#include "CSound.h"

class CVMailWnd;

class CPhone : public CAccessory {
 public:
  // What Play does; callers combine them.
  enum PhoneFlags : unsigned {
    kHandsetUp = 0x01,    // the handset picture, without lamp (wins over kHandsetDown)
    kHandsetDown = 0x02,  // back to the normal picture
    kGreeting = 0x04,     // the greeting of the given child
    kRing = 0x40,         // sound 3002, before a greeting
  };
  static constexpr int kLampOffset = 95;
  static constexpr int kBlinkMs = 500;
  static constexpr unsigned kStandardGreeting = 3000;
  static constexpr unsigned kNextSound = 3001;
  static constexpr unsigned kRingSound = 3002;
  static constexpr const char* kCustomGreetingKey = "CustomGreeting";

  explicit CPhone(QWidget* deskWindow);
  ~CPhone() override;

  // The base load, the lamp point of the theme and, with messages waiting, the blinking lamp.
  bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
            int soundOffset, QPoint position, int mode, QString alternateProgram,
            jv::ResourceModule theme, jv::ResourceModule library) override;
  // The handset alone while it is up; else the base picture and the lamp when lit.
  void Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) override;
  // Puts the lamp out and opens the voice-mail window over the desk.
  void DoAction() override;

  // Lights or darkens the lamp as the message count and the blinking say (`off` puts it out)
  // and repaints its rectangle of the desk at once.
  void FlashMsgLamp(bool off);
  void Play(unsigned flags, const QString* child);
  // Starts the blinking while messages wait; this phone's lamp is the one that blinks.
  void Start();
  void Stop();
  // The timer's tick: the blinking phone's lamp changes once kBlinkMs have passed.
  static void TimerProc();
  // After the voice-mail window: the lamp again while messages wait.
  void UpdateDAImage();

  bool IsLampLit() const { return m_lampLit; }
  bool IsBlinking() const { return m_timer.isActive(); }
  bool IsHandsetUp() const { return m_handsetUp; }
  // The lamp on the desk window; empty without a lamp picture.
  QRect LampRect() const;
  CVMailWnd* Window() const { return m_window; }
  const QString& KidName() const { return m_kidName; }
  CSound& Sound() { return m_sound; }

  // A child's GREETING.WAV (empty for a name that is not a plain folder name), and whether
  // callers hear it (CustomGreeting) rather than the standard greeting.
  static QString GreetingPath(const QString& child);
  static bool HasCustomGreeting(const QString& child);

  // The milliseconds clock of the blinking; tests put their own (none: the steady clock).
  static void SetClock(std::function<qint64()> clock);

 private:
  void MakeLamp();

  bool m_handsetUp = false;
  CSound m_sound;
  std::unique_ptr<CImage> m_lamp;
  QPoint m_lampPoint;
  bool m_hasLampPoint = false;
  QTimer m_timer;
  qint64 m_startTick = 0;
  bool m_lampLit = false;
  jv::ResourceModule m_theme;
  QPointer<CVMailWnd> m_window;

  static CPhone* m_this;
};
