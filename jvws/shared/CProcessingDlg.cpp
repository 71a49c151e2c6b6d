/*
 * Shows progress while a job keeps the GUI thread busy, by letting the window handle events in
 * short turns between the job's steps. Create fills and shows the window; SetPosition and SetRange
 * then pass through ProcessPendingEvents, which limits how often a turn is taken and holds back
 * other objects' timers and sockets during it. Cancel and Escape only set a flag for the job to
 * read, and closing the window is refused.
 */
#include "CProcessingDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "AnimateControl.h"
#include "DeskStrings.h"
#include "Resources.h"
#include "SharedResources.h"

namespace {

// The window's layout, in pixels.
constexpr QSize kWindow(440, 176);
constexpr QRect kAnimation(20, 22, 72, 72);
constexpr QRect kMessage(108, 18, 312, 72);
constexpr QRect kBar(108, 100, 312, 22);
constexpr QSize kCancel(110, 30);
constexpr int kCancelTop = 134;
// The least time between two turns of the window's events.
constexpr qint64 kEventsEveryMs = 40;
// With hide-when-short, a job of this many steps or fewer shows no window.
constexpr int kShortJob = 25;

// The object itself counts as owned, and so do its children at any depth, which lets the animation
// and the bar keep their own timers.
bool ownedBy(const QObject* object, const QObject* owner) {
  for (; object; object = object->parent()) {
    if (object == owner) return true;
  }
  return false;
}

// While installed on the application, timer and socket events of objects outside the window
// are dropped: the timers stay armed and the sockets readable, so both come again once the
// window's turn is over. (Not every event dispatcher honours ExcludeSocketNotifiers.)
class OthersHeld : public QObject {
 public:
  explicit OthersHeld(const QObject* window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~OthersHeld() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  // Returning true stops the event before its object sees it; other kinds of event pass through
  // untouched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Timer:
      case QEvent::SockAct:
      case QEvent::SockClose:
        return !ownedBy(watched, window_);
      default:
        return false;
    }
  }

 private:
  const QObject* window_;
};

}  // namespace

CProcessingDlg::CProcessingDlg(int minimum, int maximum, const QString& text, bool showCancel,
                               bool hideWhenShort)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_minimum(minimum),
      m_maximum(maximum),
      m_hideWhenShort(hideWhenShort),
      m_showCancel(showCancel),
      m_text(text),
      m_message(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Annuler"), this)),
      m_animation(new jv::AnimateControl(this)) {
  setWindowTitle(QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kWindow);
  setObjectName(QStringLiteral("processing"));
  setStyleSheet(QStringLiteral(
      "#processing { background: #fff6d5; }"
      "QLabel { color: #1f3c88; font-size: 16px; }"
      "QProgressBar { border: 2px solid #1f3c88; border-radius: 9px; background: white; }"
      "QProgressBar::chunk { background: #3cb371; border-radius: 7px; }"
      "QPushButton { font-size: 15px; }"));

  m_animation->setGeometry(kAnimation);
  m_message->setGeometry(kMessage);
  m_message->setWordWrap(true);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setTextFormat(Qt::PlainText);
  m_bar->setGeometry(kBar);
  m_bar->setTextVisible(false);
  m_cancel->setGeometry(QRect(QPoint(0, kCancelTop), kCancel));
  m_cancel->hide();
  connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CProcessingDlg::~CProcessingDlg() {
  m_animation->Stop();
  m_animation->Close();
}

void CProcessingDlg::Create() {
  // With a range of 0 to 25 the window stays hidden, with 0 to 26 it shows. While it is hidden,
  // ProcessPendingEvents returns at once, so a short job runs without event turns.
  if (m_hideWhenShort && m_maximum - m_minimum <= kShortJob) {
    hide();
    return;
  }
  m_message->setText(m_text);
  // Without a range the text moves to the middle, at (176 - 72) / 2 = 52, and SetPosition returns
  // 0 without touching the bar.
  if (m_minimum >= m_maximum) {
    m_bar->hide();
    m_message->move(m_message->x(), (height() - m_message->height()) / 2);
    m_progressInUse = false;
  } else {
    m_bar->setRange(m_minimum, m_maximum);
  }
  m_cancel->move((width() - m_cancel->width()) / 2, m_cancel->y());

  const std::optional<QByteArray> clip =
      jv::Resources::dataIn(jv::kSharedModule, QStringLiteral("AVI"), kAnimationId);
  m_animation->SetTransparent(true);
  // A missing or unreadable clip only costs the animation; the window still shows.
  if (clip && m_animation->Open(*clip)) m_animation->Play(0, -1, -1);

  m_cancel->setFocus();
  ShowCancelButton(m_showCancel);
  show();
  raise();
  activateWindow();
}

int CProcessingDlg::SetPosition(int position) {
  int previous = 0;
  if (m_progressInUse) {
    // Until its first setValue a QProgressBar holds one less than its minimum, so with a range
    // from 0 the raw value is -1; the caller gets 0 instead.
    previous = m_bar->value() < m_bar->minimum() ? m_bar->minimum() : m_bar->value();
    m_bar->setValue(position);
  }
  ProcessPendingEvents();
  return previous;
}

void CProcessingDlg::SetRange(int minimum, int maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_bar->setRange(minimum, maximum);
  ProcessPendingEvents();
}

void CProcessingDlg::ShowCancelButton(bool show) {
  m_showCancel = show;
  m_cancel->setVisible(show);
  // Paints at once, because the job may not return to the event loop for some time.
  m_cancel->repaint();
}

void CProcessingDlg::ProcessPendingEvents() {
  if (!isVisible()) return;
  // The timer is not valid before the first turn, so that turn is taken without waiting.
  if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs) return;
  {
    // The inner block removes the filter as soon as the events are handled, so other objects get
    // their timers again outside the turn.
    OthersHeld held(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  }
  // Restarted after the turn, so the 40 ms count from its end and a slow repaint still leaves the
  // job time to work.
  m_sinceEvents.restart();
}

void CProcessingDlg::reject() {
  // Cancel only tells the job; the window stays until the job finishes it.
  m_cancelled = true;
}

// A close request from the window manager neither hides the window nor counts as Cancel.
void CProcessingDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
}
