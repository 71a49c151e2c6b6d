#include "MediaAviPlay.h"

#include <unistd.h>

#include <QFileInfo>
#include <QUrl>
#include <QVideoSink>

#include "VideoFrameWidget.h"
#include "ZAVIPlayCallback.h"

MediaAviPlay::MediaAviPlay(QWidget* parent)
    : CAVIPlay(new VideoFrameWidget(parent)),
      m_widget(static_cast<VideoFrameWidget*>(GetVideoWindow())),
      m_mode(MCI_MODE_NOT_READY) {
  m_player.setVideoSink(m_widget->videoSink());
  connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this] { UpdateMode(); });
  connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this] { UpdateMode(); });
  connect(&m_player, &QMediaPlayer::positionChanged, this,
          [this](qint64 position) { OnPositionNotify(long(position)); });
  connect(&m_player, &QMediaPlayer::sourceChanged, this,
          [this](const QUrl& source) { OnMediaNotify(source.toLocalFile()); });
  connect(&m_player, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& text) { OnErrorNotify(text); });
  // Queued: the sink tells of a new size while it holds the lock that videoSize() takes.
  connect(
      m_widget->videoSink(), &QVideoSink::videoSizeChanged, this,
      [this] { OnSizeNotify(m_widget->videoSink()->videoSize()); }, Qt::QueuedConnection);
}

MediaAviPlay::~MediaAviPlay() {
  // Nothing more may reach the receiver while the player goes.
  m_player.disconnect(this);
  m_widget->videoSink()->disconnect(this);
  Stop();
}

bool MediaAviPlay::OpenMedia(const QString& path) {
  // A file that cannot be read fails here; one the media cannot play fails later, with an
  // error notice.
  if (::access(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), R_OK) != 0) {
    return false;
  }
  m_player.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  return m_player.error() == QMediaPlayer::NoError;
}

bool MediaAviPlay::PlayFromStart() {
  if (m_player.source().isEmpty()) return false;
  // A seek while the clip still loads stops its stream: only a clip that moved goes back.
  if (m_player.position() != 0) m_player.setPosition(0);
  m_player.play();
  return m_player.error() == QMediaPlayer::NoError;
}

bool MediaAviPlay::StopMedia() {
  m_player.stop();
  return true;
}

long MediaAviPlay::MediaLength() const {
  return long(m_player.duration());
}

unsigned MediaAviPlay::ModeOf(QMediaPlayer::MediaStatus status,
                              QMediaPlayer::PlaybackState state) const {
  if (state == QMediaPlayer::PlayingState) return MCI_MODE_PLAY;
  if (state == QMediaPlayer::PausedState) return MCI_MODE_PAUSE;
  if (status == QMediaPlayer::EndOfMedia) return MCI_MODE_STOP;
  const bool played = m_mode == MCI_MODE_PLAY || m_mode == MCI_MODE_PAUSE;
  return played ? MCI_MODE_STOP : MCI_MODE_NOT_READY;
}

void MediaAviPlay::UpdateMode() {
  const unsigned mode = ModeOf(m_player.mediaStatus(), m_player.playbackState());
  if (mode == m_mode) return;
  m_mode = mode;
  OnModeNotify(mode);
}

std::unique_ptr<CAVIPlay> MakeAviPlayer(QWidget* parent) {
  return std::make_unique<MediaAviPlay>(parent);
}
