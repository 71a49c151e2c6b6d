/*
 * Runs the telephone's lamp, picture, window and sounds. Load takes the lamp point from the theme
 * and starts the blinking if messages wait. Timer ticks then pass through the static TimerProc to
 * the phone in m_this, whose FlashMsgLamp counts the messages afresh and repaints the lamp's
 * rectangle. DoAction stops the blinking before it opens the voice-mail window, and UpdateDAImage
 * takes it up again while messages remain.
 */
#include "CPhone.h"

#include <QApplication>
#include <QElapsedTimer>

#include "AccessoryEntryPoints.h"
#include "AccessoryMessages.h"
#include "CImage.h"
#include "CVMailWnd.h"
#include "DBdc.h"
#include "DeskInfoRecord.h"
#include "MailRecipients.h"
#include "MessageEvent.h"
#include "StoreFile.h"
#include "VMailStore.h"

JV_ACCESSORY_ENTRY_POINTS(CPhone);

namespace {

constexpr const char* kGreetingFile = "GREETING.WAV";

qint64 SteadyMs() {
  // Starts at the first call, so the values mean something only as differences. The timer does not
  // follow changes of the system time.
  static const QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return started.elapsed();
}

std::function<qint64()>& Clock() {
  static std::function<qint64()> clock = SteadyMs;
  return clock;
}

}  // namespace

CPhone* CPhone::m_this = nullptr;

CPhone::CPhone(QWidget* deskWindow) : CAccessory(deskWindow, kVoiceMailAccessory) {
  m_timer.setInterval(kBlinkMs);
  // The tick captures no phone; TimerProc finds the blinking one through m_this.
  QObject::connect(&m_timer, &QTimer::timeout, [] { TimerProc(); });
}

CPhone::~CPhone() {
  Stop();
  // m_window is a QPointer and turns null when the window is destroyed elsewhere, so nothing is
  // deleted twice.
  delete m_window.data();
}

void CPhone::SetClock(std::function<qint64()> clock) {
  Clock() = clock ? std::move(clock) : SteadyMs;
}

bool CPhone::Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName,
                  int pictureOffset, int soundOffset, QPoint position, int mode,
                  QString alternateProgram, jv::ResourceModule theme, jv::ResourceModule library) {
  // theme is copied here while the other arguments are moved, because it is read again below and
  // then kept for the lamp picture.
  const bool loaded =
      CAccessory::Load(deskWindow, deskInfo, std::move(kidName), pictureOffset, soundOffset,
                       position, mode, std::move(alternateProgram), theme, std::move(library));
  const std::optional<jv::DeskInfoRecord> record = jv::ReadDeskInfoRecord(theme);
  if (!record) return loaded;
  m_lampPoint = record->lampPoint;
  m_hasLampPoint = true;
  m_theme = std::move(theme);
  if (jv::vmail::GetVMailCount(m_kidName) > 0) {
    MakeLamp();
    Start();
  }
  return true;
}

void CPhone::MakeLamp() {
  // The lamp is made once, and only when first needed, so UpdateDAImage can call this each time.
  if (m_lamp || !m_hasLampPoint) return;
  m_lamp = std::make_unique<CImage>();
  m_lamp->Create(m_deskInfo.deskNumber, m_deskInfo.pictureBase, m_accessoryId, kLampOffset, m_theme,
                 m_library);
  m_lamp->Mask();
}

QRect CPhone::LampRect() const {
  if (!m_lamp || !m_lamp->IsLoaded()) return QRect();
  const int scale = std::max(1, int(m_deskInfo.scale));
  // The position is already in window pixels and only the lamp point is scaled: position (100, 50)
  // and point (10, 5) at scale 2 give (120, 60). Paint works out the same corner.
  return QRect(m_position + m_lampPoint * scale, m_lamp->GetSize() * scale);
}

void CPhone::Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) {
  if (m_handsetUp) {
    // The handset is the desk picture itself, without the pressed look or the lamp.
    const bool down = m_down;
    // Cleared just for the base painting and then put back, so a press under way is not lost.
    m_down = false;
    CAccessory::Paint(dc, dimmed, scale, deskWindow);
    m_down = down;
    return;
  }
  CAccessory::Paint(dc, dimmed, scale, deskWindow);
  if (!m_lampLit || !m_lamp) return;
  const QPoint corner = m_position + m_lampPoint * scale;
  DBdc target(dc, deskWindow, &corner, float(scale));
  target.SetRect(QRect(corner, m_lamp->GetSize() * scale));
  m_lamp->Paint(target, false);
}

void CPhone::DoAction() {
  if (m_window) {
    m_window->raise();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Stopped before the lamp is put out, so no later tick lights it again behind the window.
  Stop();
  if (m_lampLit) FlashMsgLamp(true);
  BuildKidDirList();
  if (!GetKidDirList()->isEmpty()) m_window = new CVMailWnd(this, m_kidName, GetScale());
  QApplication::restoreOverrideCursor();
  if (m_window && m_window->IsReady()) {
    m_window->show();
    return;
  }
  // Nothing to show: the desk is given back at once.
  delete m_window.data();
  // The blinking was stopped above, so without a window it has to be resumed here.
  UpdateDAImage();
  if (m_deskWindow) {
    jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
    // sendEvent delivers before it returns and takes no ownership, which is why the event can live
    // on the stack.
    QCoreApplication::sendEvent(m_deskWindow, &closed);
  }
}

void CPhone::Start() {
  // One lamp blinks at a time.
  if (m_this && m_this != this) m_this->Stop();
  if (!m_timer.isActive() && jv::vmail::GetVMailCount(m_kidName) > 0) {
    m_startTick = Clock()();
    m_timer.start();
  }
  m_this = this;
}

void CPhone::Stop() {
  if (!m_timer.isActive()) return;
  m_timer.stop();
  if (m_this == this) m_this = nullptr;
}

void CPhone::TimerProc() {
  // m_startTick is not moved on, so this holds back only ticks before the first kBlinkMs: started
  // at 1000, the lamp changes on every tick from 1500 on.
  if (m_this && Clock()() - m_this->m_startTick >= kBlinkMs) m_this->FlashMsgLamp(false);
}

void CPhone::FlashMsgLamp(bool off) {
  const int count = jv::vmail::GetVMailCount(m_kidName);
  // With the timer running each call flips the lamp; with it stopped the lamp stays lit while
  // messages wait. No messages, or `off`, always make it dark.
  m_lampLit = count > 0 && !off && (!m_timer.isActive() || !m_lampLit);
  const QRect rect = LampRect();
  if (m_deskWindow && !rect.isEmpty()) m_deskWindow->repaint(rect);
}

void CPhone::UpdateDAImage() {
  if (jv::vmail::GetVMailCount(m_kidName) == 0) {
    Stop();
    return;
  }
  // Load makes no lamp when no messages wait, so the first one to come may need it made now.
  MakeLamp();
  Start();
}

QString CPhone::GreetingPath(const QString& child) {
  return jv::mail::ChildFilePath(child, kGreetingFile);
}

bool CPhone::HasCustomGreeting(const QString& child) {
  // The default 0 means that a child without the setting has the standard greeting.
  return jv::mail::ReadAccessorySetting(child, jv::mail::kVoiceMailSection, kCustomGreetingKey,
                                        0) != 0;
}

void CPhone::Play(unsigned flags, const QString* child) {
  if (flags & (kHandsetUp | kHandsetDown)) {
    m_handsetUp = (flags & kHandsetUp) != 0;
    PaintObscured();
  }
  if ((flags & kGreeting) && child) {
    if (HasCustomGreeting(*child)) {
      const QString path = GreetingPath(*child);
      // An unusable child name gives an empty path, and then nothing is played.
      if (!path.isEmpty()) m_sound.PlayFile(path.toStdString(), false, nullptr);
    } else {
      m_sound.PlayWave(kStandardGreeting, m_library, false, nullptr);
    }
  }
  if (flags & kRing) m_sound.PlayWave(kRingSound, m_library, false, nullptr);
}
