/*
 * Builds the voice-mail window with its three panes, shows one pane at a time and runs the steps
 * of closing. The panes are created once and only hidden, so the player keeps its position and its
 * heard messages while another pane is shown. Stop asks its question first and then posts a close
 * event; the closing work itself sits in closeEvent, so other ways of closing pass through it too.
 * If a picture is missing, construction stops early and IsReady() stays false, with no buttons or
 * panes made.
 */
#include "CVMailWnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "AccessoryMessages.h"
#include "ArtButtonSpec.h"
#include "CConfirmationDlg.h"
#include "CImageButton.h"
#include "CPhone.h"
#include "CVMailGreetingPane.h"
#include "CVMailPlayerPane.h"
#include "CVMailSendPane.h"
#include "MailButton.h"
#include "MessageEvent.h"
#include "VMailMessages.h"

namespace {

constexpr unsigned kBackgroundPicture = 2001;
constexpr unsigned kPanePicture = 2200;
constexpr QPoint kPaneCorner(144, 0);
constexpr ArtButtonSpec kYes = {1088, 1089, 0, 0, 133, 102};
constexpr ArtButtonSpec kNo = {1098, 1099, 0, 0, 235, 102};

const MailButtonSpec kButtons[] = {
    {CVMailWnd::kStopId, "StopButton", 1200, 1201, 0, MailButtonSpec::kBottomLeft},
    {CVMailWnd::kSendId, "SendButton", 2220, 2221, 2221, {46, 154}},
    {CVMailWnd::kListenId, "ListenButton", 2120, 2121, 2121, {46, 194}},
    {CVMailWnd::kGreetingId, "GreetingButton", 2020, 2021, 2021, {46, 234}},
};

// The value is shared by all windows of the process and stays until it is set again; -1 lets the
// real question appear.
int& TestAnswer() {
  static int answer = -1;
  return answer;
}

}  // namespace

// The accessory, child and scale are set in the initialiser list because the panes read them back
// from the window in their own constructors. A scale below 1 becomes 1.
CVMailWnd::CVMailWnd(CPhone* accessory, QString child, int scale)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_accessory(accessory),
      m_child(std::move(child)),
      m_scale(std::max(1, scale)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("VMail Main Window"));
  const jv::ResourceModule library = accessory->GetDLLHandle();
  m_background = MailPicture(kBackgroundPicture, library);
  const QSize paneSize = MailPicture(kPanePicture, library).size() * m_scale;
  if (!IsReady() || paneSize.isEmpty()) {
    // Clearing the background makes IsReady() false even when only the pane picture failed to
    // load. The pane pointers remain null, so SetMode and OnCommand need a window that is ready.
    m_background = QImage();
    return;
  }
  const QSize size = m_background.size() * m_scale;
  setFixedSize(size);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
  }
  for (const MailButtonSpec& spec : kButtons) {
    CImageButton* button = MakeMailButton(this, spec, library, m_scale);
    connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
    m_buttons[spec.id] = button;
    PlaceMailButton(button, spec, m_scale);
  }
  m_sendPane = new CVMailSendPane(this);
  m_playerPane = new CVMailPlayerPane(this);
  m_greetingPane = new CVMailGreetingPane(this);
  for (QWidget* pane : {static_cast<QWidget*>(m_sendPane), static_cast<QWidget*>(m_playerPane),
                        static_cast<QWidget*>(m_greetingPane)}) {
    pane->setGeometry(QRect(kPaneCorner * m_scale, paneSize));
  }
  // m_mode starts out as kSendMode, and SetMode returns early when the mode does not change. The
  // -1 makes the first call really set the panes and buttons.
  m_mode = -1;
  SetMode(kSendMode);
}

CVMailWnd::~CVMailWnd() = default;

CImageButton* CVMailWnd::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CVMailWnd::SetAnswerForTests(int answer) {
  TestAnswer() = answer;
}

bool CVMailWnd::Ask(unsigned picture) {
  if (TestAnswer() >= 0) return TestAnswer() == 1;
  CConfirmationDlg question(this, m_scale, picture, &kYes, &kNo, m_accessory->GetDLLHandle());
  return question.DoModal() == 1;
}

void CVMailWnd::SetMode(int mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  m_sendPane->setVisible(mode == kSendMode);
  m_playerPane->setVisible(mode == kPlayerMode);
  m_greetingPane->setVisible(mode == kGreetingMode);
  // The button of the mode shown is disabled, so it cannot be pressed again and its disabled
  // picture marks the current pane.
  Button(kSendId)->setEnabled(mode != kSendMode);
  Button(kListenId)->setEnabled(mode != kPlayerMode);
  Button(kGreetingId)->setEnabled(mode != kGreetingMode);
}

void CVMailWnd::OnCommand(int id) {
  switch (id) {
    case kSendId:
      SetMode(kSendMode);
      break;
    case kListenId:
      SetMode(kPlayerMode);
      break;
    case kGreetingId:
      SetMode(kGreetingMode);
      break;
    case kStopId:
      // The question appears only when something was heard. The answer is stored in the player now
      // and acted on when closeEvent calls Finish.
      if (m_playerPane->HasHeard() && Ask(kDeleteQuestion)) m_playerPane->SetDeleteHeard();
      // Posting lets the button's click handler return before the window closes. Qt takes
      // ownership of a posted event, hence the `new`.
      QCoreApplication::postEvent(
          this, new jv::MessageEvent(jv::MessageEvent::privateType(WM_VMAILCLOSE)));
      break;
    default:
      break;
  }
}

void CVMailWnd::ReloadPlayer() {
  m_playerPane->Reload();
}

bool CVMailWnd::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_VMAILCLOSE)) {
    close();
    return true;
  }
  if (event->type() == jv::MessageEvent::privateType(WM_VMAILRELOAD)) {
    ReloadPlayer();
    return true;
  }
  return QWidget::event(event);
}

void CVMailWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(rect(), m_background);
}

void CVMailWnd::closeEvent(QCloseEvent* event) {
  // m_closed lets the work run once even if a second close event comes, and IsReady() keeps the
  // null panes of a failed window from being used.
  if (!m_closed && IsReady()) {
    m_closed = true;
    // The heard messages go before the lamp is set again by the count.
    m_sendPane->Finish();
    m_playerPane->Finish();
    m_accessory->UpdateDAImage();
    if (QWidget* desk = m_accessory->GetParentDeskWin()) {
      // sendEvent delivers at once and does not take ownership, so this event can live on the
      // stack.
      jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
      QCoreApplication::sendEvent(desk, &closed);
    }
  }
  event->accept();
}
