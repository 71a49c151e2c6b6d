// A video player for the start-up animation's tests: no media, a plain video window that
// keeps the keys it gets, and open, play and stop that answer as the test says and are
// counted. The test reports the player's notices itself through the player.
#pragma once

#include <QKeyEvent>
#include <QWidget>
#include <vector>

#include "CAVIPlay.h"

namespace jv::test {

class FakeVideoWindow : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class FakeAviPlay : public CAVIPlay {
 public:
  struct Script {
    bool open = true;
    bool play = true;
    // A player that reports an error while the clip opens.
    bool errorOnOpen = false;
  };

  FakeAviPlay(QWidget* parent, Script script)
      : CAVIPlay(new FakeVideoWindow(parent)), script_(script) {}
  ~FakeAviPlay() override { Stop(); }

  FakeVideoWindow* Video() const { return static_cast<FakeVideoWindow*>(GetVideoWindow()); }

  QString opened;
  int plays = 0;
  int stops = 0;

 protected:
  bool OpenMedia(const QString& path) override {
    opened = path;
    if (script_.errorOnOpen) OnErrorNotify(QStringLiteral("format inconnu"));
    return script_.open;
  }
  bool PlayFromStart() override {
    ++plays;
    return script_.play;
  }
  bool StopMedia() override {
    ++stops;
    return true;
  }
  long MediaLength() const override { return 3000; }

 private:
  Script script_;
};

}  // namespace jv::test
