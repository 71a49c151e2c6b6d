#include "CDlgSplashAVI.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "CAVIPlay.h"
#include "CDDB.h"
#include "DeskMilestones.h"
#include "DialogResults.h"
#include "MainWind.h"
#include "PictureError.h"
#include "ZAVICallback.h"

CDlgSplashAVI::CDlgSplashAVI(QWidget* parent, bool closable)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_closable(closable) {
  setModal(true);
  setWindowTitle(QStringLiteral("Dialog"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  resize(kVideoSize);
  if (const QScreen* display = QGuiApplication::primaryScreen()) {
    move(display->geometry().center() - rect().center());
  }
}

CDlgSplashAVI::~CDlgSplashAVI() {
  // The player and the receiver go first, and the receiver stops being the current one.
  m_player.reset();
  if (CurrentAviCallback() == m_callback.get()) SetCurrentAviCallback(nullptr);
}

std::unique_ptr<CAVIPlay> CDlgSplashAVI::MakePlayer() {
  return MakeAviPlayer(this);
}

int CDlgSplashAVI::DoModal() {
  if (!OnInitDialog()) return kNotPlayed;
  // A report during the start ended the dialog before its modal run.
  if (m_ended) return m_result;
  return exec();
}

bool CDlgSplashAVI::OnInitDialog() {
  m_callback = std::make_unique<ZAVICallback>(this);
  m_player = MakePlayer();
  layout()->addWidget(m_player->GetVideoWindow());
  SetCurrentAviCallback(m_callback.get());
  if (!MakePalette()) return false;
  RealizePaletteIn(this, true);
  m_started = false;
  if (!m_player->Open(m_clipPath)) return false;
  setFocus();
  return true;
}

// The palette of picture 131's colours, black and white at its ends.
bool CDlgSplashAVI::MakePalette() {
  jv::BitmapInfo info;
  try {
    CDDB::LoadResPcx(QString::number(kPalettePicture), &info, nullptr);
  } catch (const jv::PictureError&) {
    return false;
  }
  if (info.bitCount != 8) {
    m_palette.reset();
    return false;
  }
  jv::PaletteEntries entries;
  for (int i = 0; i < 256; ++i) {
    const jv::RgbQuad& c = info.colors[size_t(i)];
    entries[size_t(i)] = {c.red, c.green, c.blue, jv::kPaletteEntryFree};
  }
  entries[0] = {0, 0, 0, 0};
  entries[255] = {255, 255, 255, 0};
  m_palette = std::make_unique<jv::Palette>();
  m_palette->Create(entries);
  return true;
}

int CDlgSplashAVI::RealizePaletteIn(QWidget* window, bool redraw) {
  if (!m_palette) return 0;
  // Nothing to realise on a true-colour display; only the redraw is left.
  if (!window) window = TheMainWind();
  if (!window) return 0;
  if (redraw) window->update();
  return 0;
}

void CDlgSplashAVI::End(int result) {
  if (m_ended) return;
  m_ended = true;
  m_result = result;
  done(result);
}

void CDlgSplashAVI::OnModeChange(const QString&, unsigned mode) {
  if (m_ended) return;
  if (mode == MCI_MODE_PLAY) {
    m_started = true;
  } else if (mode == MCI_MODE_STOP && !m_player->IsPlaying() && !m_player->IsPaused()) {
    // The last frame gives way to black before the dialog goes.
    m_blackedOut = true;
    m_player->GetVideoWindow()->hide();
    repaint();
    End(IDOK);
  }
}

void CDlgSplashAVI::OnUserInput() {
  if (m_closable) End(0);
}

void CDlgSplashAVI::OnError(const QString&) {
  End(kNotPlayed);
}

void CDlgSplashAVI::OnPosition(long) {}

void CDlgSplashAVI::OnMedia(const QString&) {}

void CDlgSplashAVI::OnSize(QWidget*) {}

void CDlgSplashAVI::paintEvent(QPaintEvent*) {
  LogDeskMilestoneAfterPaint(this, "splash-shown");
  QPainter(this).fillRect(rect(), Qt::black);
  // The clip plays once the window is on the screen: a first frame that comes before can
  // stall the video widget for good.
  if (!m_playAsked) {
    m_playAsked = true;
    QMetaObject::invokeMethod(
        this, [this] { PlayClip(); }, Qt::QueuedConnection);
  }
}

void CDlgSplashAVI::PlayClip() {
  if (!m_ended && !m_player->Play()) End(kNotPlayed);
}
