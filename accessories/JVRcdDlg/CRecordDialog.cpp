/*
 * Runs the modal recording dialog on top of one WaveDevice. A command first ends what runs through
 * MCIStop(), then starts the device and the bar; the timer moves the bar, and the device's queued
 * notice settles it when a recording or playback ends by itself. The static functions share one
 * dialog pointer and a running flag: LoadDialog() has to succeed before RunCreatedDialog() has a
 * dialog to run.
 */
#include "CRecordDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "AccessoryMessages.h"
#include "CArtProgressCtrl.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CSound.h"
#include "DeskPaletteRequest.h"
#include "LOGFONTA.h"
#include "MessageEvent.h"
#include "MulDiv.h"
#include "RecordDialogTemplate.h"
#include "RecordingDialogLibrary.h"

using namespace jv::record;

namespace {

// The screen's resolution, as the system gives it to font heights.
constexpr int kLogPixelsY = 96;

const jv::ResourceModule& Pictures() {
  static const jv::ResourceModule module = QString::fromLatin1(kRecordingDialogModule);
  return module;
}

// The library's one dialog, and whether it runs.
CRecordDialog* g_dialog = nullptr;
bool g_running = false;

}  // namespace

CRecordDialog::CRecordDialog(QWidget* parent, const char* source, const char* target, int scale,
                             const LOGFONTA* font, int savePictureId, const char* title)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_source(source ? source : ""),
      m_target(target ? target : ""),
      m_title(title ? QString::fromUtf8(title) : QString()),
      m_savePictureId(savePictureId),
      m_scale(std::max(1, scale)) {
  setModal(true);
  // Qt no longer clears the window before painting, so paintEvent() has to cover the whole of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(m_title);
  setCursor(Qt::ArrowCursor);

  // The caller's font, bold at 12 points times the scale.
  LOGFONTA bold = font ? *font : LOGFONTA{};
  // A negative height asks for the character height instead of the cell height: 12 points at 96
  // dots per inch are 16 pixels, so scale 2 gives -32.
  bold.lfHeight = -(jv::MulDiv(12, kLogPixelsY, 72) * m_scale);
  bold.lfWeight = 700;
  m_font = jv::FontFromLogFont(bold);
  setFont(m_font);

  m_background = std::make_unique<CImage>(unsigned(kBackgroundId), Pictures());
  setFixedSize(DialogSize(m_scale));
  m_save = MakeButton(kSave, kSavePlace, m_savePictureId, m_savePictureId + 1, m_savePictureId + 2);
  m_cancel = MakeButton(kCancel, kCancelPlace, kCancel, kCancel + 1, 0);
  m_record = MakeButton(kRecord, kRecordPlace, kRecord, kRecord + 1, kRecord + 2);
  m_stop = MakeButton(kStop, kStopPlace, kStop, kStop + 1, 0);
  m_play = MakeButton(kPlay, kPlayPlace, kPlay, kPlay + 1, kPlay + 2);
  m_save->setEnabled(false);
  connect(m_save, &QAbstractButton::clicked, this, [this] { OnOK(); });
  connect(m_cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  connect(m_record, &QAbstractButton::clicked, this, [this] { OnRecord(); });
  connect(m_stop, &QAbstractButton::clicked, this, [this] { OnStop(); });
  connect(m_play, &QAbstractButton::clicked, this, [this] { OnPlay(); });

  m_timeBar = new CArtProgressCtrl(this);
  m_timeBar->setGeometry(ControlRect(kTimeBarPlace, m_scale));
  m_timeBar->setFont(m_font);
  m_timeBar->SetRange(int(kLimitMs));
  m_timeBar->SetPos(0);

  m_timer.setInterval(kTimerMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
  m_device.setNoticeHandler([this](int error) { OnMCINotify(error); });
}

// The pointer is cleared only while it still means this dialog, as LoadDialog() may have put a
// newer one there.
CRecordDialog::~CRecordDialog() {
  m_timer.stop();
  m_device.close();
  if (g_dialog == this) g_dialog = nullptr;
}

// Button() finds the button by `id`, while `placeId` picks its place in the template. The button
// belongs to the dialog as its Qt child.
CImageButton* CRecordDialog::MakeButton(int id, int placeId, int up, int down, int disabled) {
  auto* button = new CImageButton(this);
  button->SetDlgCtrlID(id);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setGeometry(ControlRect(placeId, m_scale));
  button->SetScale(float(m_scale));
  button->LoadBitmaps(uint16_t(up), uint16_t(down), 0, uint16_t(disabled), Pictures());
  button->SizeToContent();
  return button;
}

CImageButton* CRecordDialog::Button(int id) const {
  for (CImageButton* button : {m_save, m_cancel, m_record, m_stop, m_play}) {
    if (button->GetDlgCtrlID() == id) return button;
  }
  return nullptr;
}

// Opening the device also starts the capture, so it can warm up before Record is pressed; a
// capture that refuses to start is reported only by record().
int CRecordDialog::DoAction() {
  const int error = m_source.empty() ? m_device.openNew() : m_device.openFile(m_source);
  if (error) {
    ShowMciError(error);
    return 0;
  }
  return exec();
}

void CRecordDialog::OnRecord() {
  if (m_busy && !MCIStop()) {
    done(0);
    return;
  }
  m_busy = true;
  int error = m_device.openNew();
  if (!error) error = m_device.record(kLimitMs);
  if (error) {
    m_timer.stop();
    Fail(error);
    return;
  }
  m_playing = false;
  StartTimeBar();
  m_save->setEnabled(true);
  m_recorded = true;
}

void CRecordDialog::OnPlay() {
  // Play during a recording ends it and plays what it holds.
  if (m_busy && !MCIStop()) {
    done(0);
    return;
  }
  if (const int error = m_device.play()) {
    Fail(error);
    return;
  }
  m_playing = true;
  // The device queues its notice, so even the end of an empty sound arrives after the timer has
  // started, and stops it.
  StartTimeBar();
  m_busy = true;
}

void CRecordDialog::OnStop() {
  if (m_busy && !MCIStop()) done(0);
}

bool CRecordDialog::MCIStop() {
  if (!m_busy) return true;
  m_busy = false;
  m_timer.stop();
  // stop() also takes in the samples the capture still held, so the length is read only
  // afterwards.
  if (const int error = m_device.stop()) {
    ShowMciError(error);
    m_device.close();
    return false;
  }
  // What a recording holds when it is stopped early.
  if (!m_playing) m_timeBar->SetPos(int(std::min<uint64_t>(m_device.lengthMs(), kLimitMs)));
  return true;
}

void CRecordDialog::OnTimer() {
  qint64 elapsed = m_start.elapsed();
  // A recording's bar counts what was captured, not the clock.
  if (!m_playing) elapsed = qint64(m_device.lengthMs());
  m_timeBar->SetPos(int(std::min<qint64>(elapsed, kLimitMs)));
  // A playback can pass the limit, as with a source longer than eight seconds, and the bar then
  // stays full. A recording's timer is stopped by its notice.
  if (elapsed > qint64(kLimitMs)) m_timer.stop();
}

void CRecordDialog::OnMCINotify(int error) {
  if (error) {
    Fail(error);
    return;
  }
  // The last tick may lie some time back, so the bar is set to the full length, 3000 for a
  // three-second sound. m_busy stays set; the next MCIStop() then finds a stopped device, which is
  // no error.
  m_timeBar->SetPos(int(std::min<uint64_t>(m_device.lengthMs(), kLimitMs)));
  m_timer.stop();
}

void CRecordDialog::OnOK() {
  m_timer.stop();
  int result = 0;
  // A running recording is stopped before it is saved, or the samples still held by the capture
  // would be missing from the file.
  if ((!m_busy || MCIStop()) && m_recorded) {
    if (const int error = m_device.save(m_target)) {
      ShowMciError(error);
    } else {
      result = 1;
    }
  }
  m_device.close();
  done(result);
}

void CRecordDialog::OnCancel() {
  m_timer.stop();
  if (m_busy) MCIStop();
  m_device.close();
  if (QWidget* parent = parentWidget()) {
    jv::MessageEvent closed(jv::MessageEvent::privateType(WM_ACCESSORYCLOSED));
    // sendEvent() returns only after the parent has handled the event, so the parent hears of the
    // closing while the dialog still exists and the device is already closed.
    QCoreApplication::sendEvent(parent, &closed);
  }
  done(0);
}

void CRecordDialog::Fail(int error) {
  ShowMciError(error);
  m_device.close();
  done(0);
}

void CRecordDialog::StartTimeBar() {
  m_timeBar->SetPos(0);
  m_timer.start();
  m_start.start();
}

bool CRecordDialog::event(QEvent* event) {
  // wParam carries the address of the RasterDC, which must stay alive until the event is handled.
  if (event->type() == jv::MessageEvent::privateType(jv::WM_SELECTDESKPALETTE)) {
    jv::RequestDeskPalette(
        *reinterpret_cast<jv::RasterDC*>(static_cast<jv::MessageEvent*>(event)->wParam()));
    return true;
  }
  return QDialog::event(event);
}

void CRecordDialog::showEvent(QShowEvent* event) {
  // Centred over the parent's window, or on the screen without one.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect area =
      owner ? owner->frameGeometry()
            : (screen() ? screen()->geometry() : QGuiApplication::primaryScreen()->geometry());
  move(area.center() - rect().center());
  QDialog::showEvent(event);
}

void CRecordDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_background->IsLoaded()) {
    const QImage& picture = m_background->Bitmap();
    if (picture.size() == size()) {
      painter.drawImage(0, 0, picture);
    } else {
      painter.drawImage(rect(), picture);
    }
  } else {
    painter.fillRect(rect(), Qt::white);
  }
  painter.setFont(m_font);
  painter.setPen(Qt::black);
  painter.drawText(ControlRect(kTitle, m_scale), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   m_title);
}

int CRecordDialog::LoadDialog(QWidget* parent, const char* source, const char* target, int scale,
                              LOGFONTA* font, int savePictureId, const char* title) {
  if (g_running) return 0;
  try {
    // Cleared first, so that a constructor that throws leaves no older dialog to be run in its
    // place.
    g_dialog = nullptr;
    g_dialog = new CRecordDialog(parent, source, target, scale, font, savePictureId, title);
    return 1;
  } catch (...) {
    return 0;
  }
}

CRecordDialog* CRecordDialog::CreatedDialog() {
  return g_running ? nullptr : g_dialog;
}

int CRecordDialog::RunCreatedDialog() {
  if (g_running || !g_dialog) return 2;
  // exec() runs a nested event loop from which the entry points can be called again; the flag
  // makes them refuse until it ends.
  g_running = true;
  const int result = g_dialog->DoAction();
  g_running = false;
  return result;
}
