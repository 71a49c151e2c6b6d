// What the reading and the writing window share: a frameless window of picture 2501 × scale,
// centred, with a header drawn into its picture, a white text box and picture buttons; owned
// by the window that opened it, which stays disabled until this one closes.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "LOGFONTA.h"
#include "MailButton.h"
#include "ResourceModule.h"

class CFieldEdit;
class CImageButton;
class CMailIconForGrid;

class CMailLetterWnd : public QWidget {
 public:
  enum Command { kStopId = 1200, kPrinterId = 9050 };

  CMailLetterWnd(QString child, int scale, const LOGFONTA* font, jv::ResourceModule library,
                 QWidget* owner);

  CFieldEdit* TextBox() const { return m_textBox; }
  CImageButton* Button(int id) const;
  const QImage& Background() const { return m_background; }
  QWidget* Owner() const { return m_owner; }

  // Asks a question with one of the library's pictures: true for Yes. Tests may answer it.
  bool Ask(unsigned picture);
  static void SetAnswerForTests(int answer);

 protected:
  // Makes the text box, the buttons (the printer's only when printing is allowed) and the
  // window's size and place.
  void Build(const QList<MailButtonSpec>& buttons, bool readOnly, const QString& text);
  virtual void OnCommand(int id) = 0;
  // The header written into the background picture.
  void DrawHeader(const std::function<void(QPainter&, int textHeight)>& draw);
  // Writes a child's first name and last name beside a picture of width `w` at line `top`,
  // smaller when either is wider than `room`.
  static void WriteNames(QPainter& painter, const QString& first, const QString& last, int x,
                         int top, int room);
  // Enables the owner and gives it the focus; once.
  void GiveBackOwner();

  void paintEvent(QPaintEvent* event) override;

  QString m_child;
  int m_scale;
  const LOGFONTA* m_font;
  jv::ResourceModule m_library;
  QPointer<QWidget> m_owner;
  QImage m_background;
  CFieldEdit* m_textBox = nullptr;
  std::map<int, CImageButton*> m_buttons;
  bool m_closed = false;
};
