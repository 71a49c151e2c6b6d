// The greeting recorder of the voice-mail window: the child records the greeting that callers
// hear, and listens to it (or to the standard greeting while none is recorded).
#pragma once

#include <QImage>
#include <QWidget>
#include <map>

class CImageButton;
class CVMailWnd;

class CVMailGreetingPane : public QWidget {
 public:
  enum Command { kRecordId = 120, kReplayId = 130 };
  static constexpr int kSavePictures = 2047;

  explicit CVMailGreetingPane(CVMailWnd* window);
  ~CVMailGreetingPane() override;

  void OnCommand(int id);
  CImageButton* Button(int id) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CVMailWnd* m_window;
  QImage m_background;
  QImage m_caller;
  QImage m_childPicture;
  std::map<int, CImageButton*> m_buttons;
};
