#include "CAVIPlay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ZAVIPlayCallback.h"

namespace {

ZAVIPlayCallback* g_callback = nullptr;

// The keys and mouse buttons that count as the user's input over the video window: any key
// down or up, left and middle buttons down or up, the right button down.
bool IsUserInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return true;
    case QEvent::MouseButtonPress:
      return true;
    case QEvent::MouseButtonRelease:
      return static_cast<const QMouseEvent*>(event)->button() != Qt::RightButton;
    default:
      return false;
  }
}

}  // namespace

ZAVIPlayCallback* CurrentAviCallback() {
  return g_callback;
}

void SetCurrentAviCallback(ZAVIPlayCallback* callback) {
  g_callback = callback;
}

CAVIPlay::CAVIPlay(QWidget* video) : m_video(video) {
  // The video may draw in windows of its own inside the widget, which get the mouse directly:
  // the watcher sees the application's events and picks those over the video.
  QCoreApplication::instance()->installEventFilter(this);
}

CAVIPlay::~CAVIPlay() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool CAVIPlay::Open(const QString& path) {
  Stop();
  if (!OpenMedia(path)) return false;
  m_playing = m_paused = false;
  return true;
}

bool CAVIPlay::Play() {
  Stop();
  if (!PlayFromStart()) return false;
  m_paused = false;
  m_playing = true;
  return true;
}

void CAVIPlay::Stop() {
  if (m_playing && StopMedia()) m_playing = m_paused = false;
}

QString CAVIPlay::ModeName(unsigned mode) {
  switch (mode) {
    case MCI_MODE_NOT_READY:
      return QStringLiteral("MCI_MODE_NOT_READY");
    case MCI_MODE_STOP:
      return QStringLiteral("MCI_MODE_STOP");
    case MCI_MODE_PLAY:
      return QStringLiteral("MCI_MODE_PLAY");
    case MCI_MODE_RECORD:
      return QStringLiteral("MCI_MODE_RECORD");
    case MCI_MODE_SEEK:
      return QStringLiteral("MCI_MODE_SEEK");
    case MCI_MODE_PAUSE:
      return QStringLiteral("MCI_MODE_PAUSE");
    case MCI_MODE_OPEN:
      return QStringLiteral("MCI_MODE_OPEN");
    default:
      return QString();
  }
}

void CAVIPlay::OnModeNotify(unsigned mode) {
  if (mode == MCI_MODE_STOP) {
    m_length = MediaLength();
    m_playing = m_paused = false;
  }
  if (g_callback) g_callback->OnModeChange(ModeName(mode), mode);
}

void CAVIPlay::OnPositionNotify(long milliseconds) {
  if (g_callback) g_callback->OnPosition(milliseconds);
}

void CAVIPlay::OnMediaNotify(const QString& name) {
  if (g_callback) g_callback->OnMedia(name);
}

void CAVIPlay::OnSizeNotify(QSize size) {
  QWidget* window = m_video->window();
  if (size.isValid() && window != m_video) {
    window->resize(size);
    if (const QScreen* display = QGuiApplication::primaryScreen()) {
      window->move(display->geometry().center() - window->rect().center());
    }
  }
  if (g_callback) g_callback->OnSize(m_video);
}

void CAVIPlay::OnErrorNotify(const QString& text) {
  m_text = text;
  if (g_callback) g_callback->OnError(text);
}

bool CAVIPlay::IsOverVideo(QObject* receiver) const {
  if (receiver->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(receiver);
    return widget == m_video || m_video->isAncestorOf(widget);
  }
  // A window of the video's own inside the widget: a native child window of the widget's
  // top-level window, and no widget's window (those pass their events on to widgets).
  auto* window = qobject_cast<QWindow*>(receiver);
  if (!window || receiver->inherits("QWidgetWindow")) return false;
  const QWindow* top = m_video->window()->windowHandle();
  for (const QWindow* w = window->parent(); w; w = w->parent()) {
    if (w == top) return true;
  }
  return false;
}

bool CAVIPlay::eventFilter(QObject* watched, QEvent* event) {
  if (IsUserInput(event) && IsOverVideo(watched) && g_callback) g_callback->OnUserInput();
  return false;
}
