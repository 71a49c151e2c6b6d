// The message player of the voice-mail window: the child's voice messages one after the other
// with Play and Skip, who spoke, and a counter of the message shown and of all in picture
// digits. The messages heard are deleted when the window closes, if the child agreed.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <map>

class CImageButton;
class CVMailIconForGrid;
class CVMailWnd;

// One digit of picture 2070 drawn by the counter: its part of the picture and where it goes,
// in design units.
struct CounterBlit {
  QRect source;
  QPoint at;
  bool operator==(const CounterBlit&) const = default;
};

class CVMailPlayerPane : public QWidget {
 public:
  enum Command { kPlayId = 100, kSkipId = 110 };

  explicit CVMailPlayerPane(CVMailWnd* window);
  ~CVMailPlayerPane() override;

  // The digits of the counter for `number`: the current message's (`total` false) or the
  // total's. Below 10 one digit; 10 to 19 the stroke of the one and the units digit; 20 to
  // 99 two digits; above 99 it shows 99.
  static QList<CounterBlit> CounterBlits(int number, bool total);

  bool HasHeard() const { return m_heardCount > 0; }
  void SetDeleteHeard() { m_deleteHeard = true; }
  // The child's messages again; the heard count and the delete flag stay.
  void Reload();
  // The window closes: playback stops and, if agreed, the heard messages are deleted.
  void Finish();

  void OnCommand(int id);

  int Current() const { return m_current; }
  int Total() const { return int(m_messages.size()); }
  int HeardCount() const { return m_heardCount; }
  bool IsPlaying() const { return m_playing; }
  const QList<CVMailIconForGrid*>& Messages() const { return m_messages; }
  CImageButton* Button(int id) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Next();
  void AfterMessage();
  void EnableButtons();

  CVMailWnd* m_window;
  bool m_deleteHeard = false;
  bool m_playing = false;
  QList<CVMailIconForGrid*> m_messages;
  int m_current = 0;
  int m_heardCount = 0;
  std::map<unsigned, QImage> m_pictures;
  std::map<int, CImageButton*> m_buttons;
};
