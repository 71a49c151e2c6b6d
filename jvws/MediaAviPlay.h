// The video player of Qt Multimedia under CAVIPlay: a QMediaPlayer drawing into a video
// window painted in software (VideoFrameWidget). Its mode notices come from the media status and
// the playing state, and a mode is reported only when it changes; a stop is reported only after the
// clip played, so that loading a clip never reads as its end.
#pragma once

#include <QMediaPlayer>

#include "CAVIPlay.h"

class VideoFrameWidget;

class MediaAviPlay : public CAVIPlay {
 public:
  explicit MediaAviPlay(QWidget* parent);
  ~MediaAviPlay() override;

 protected:
  bool OpenMedia(const QString& path) override;
  bool PlayFromStart() override;
  bool StopMedia() override;
  long MediaLength() const override;

 private:
  unsigned ModeOf(QMediaPlayer::MediaStatus status, QMediaPlayer::PlaybackState state) const;
  void UpdateMode();

  QMediaPlayer m_player;
  VideoFrameWidget* m_widget;
  unsigned m_mode;
};
