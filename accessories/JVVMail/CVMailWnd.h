// The voice-mail window over the dimmed desk: three picture buttons on its left switch the
// right-hand part between the sending pane, the message player and the greeting recorder;
// Stop closes it. However it closes, the player first deletes the messages the child agreed
// to delete, then the telephone's lamp and the desk are brought back.
#pragma once

#include <QImage>
#include <QWidget>
#include <map>

class CImageButton;
class CPhone;
class CVMailGreetingPane;
class CVMailPlayerPane;
class CVMailSendPane;

class CVMailWnd : public QWidget {
 public:
  enum Mode { kSendMode = 0, kPlayerMode = 1, kGreetingMode = 2 };
  enum Command { kStopId = 1200, kSendId = 2220, kListenId = 2120, kGreetingId = 2020 };
  static constexpr unsigned kDeleteQuestion = 2038;

  CVMailWnd(CPhone* accessory, QString child, int scale);
  ~CVMailWnd() override;

  // Whether the window's pictures loaded (else it is not shown).
  bool IsReady() const { return !m_background.isNull(); }

  int Mode() const { return m_mode; }
  CImageButton* Button(int id) const;
  CVMailSendPane* SendPane() const { return m_sendPane; }
  CVMailPlayerPane* PlayerPane() const { return m_playerPane; }
  CVMailGreetingPane* GreetingPane() const { return m_greetingPane; }
  CPhone* Accessory() const { return m_accessory; }
  const QString& Child() const { return m_child; }
  int Scale() const { return m_scale; }

  void OnCommand(int id);
  void SetMode(int mode);
  // The player's list again (after a message to oneself).
  void ReloadPlayer();
  // Asks a question with one of the library's pictures: true for Yes. Tests may answer it
  // (1 Yes, 0 No, negative: ask).
  bool Ask(unsigned picture);
  static void SetAnswerForTests(int answer);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CPhone* m_accessory;
  QString m_child;
  int m_scale;
  int m_mode = kSendMode;
  QImage m_background;
  std::map<int, CImageButton*> m_buttons;
  CVMailSendPane* m_sendPane = nullptr;
  CVMailPlayerPane* m_playerPane = nullptr;
  CVMailGreetingPane* m_greetingPane = nullptr;
  bool m_closed = false;
};
