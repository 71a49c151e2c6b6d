/*
 * Steps through a list of voice messages, playing one at a time and keeping a 1-based position
 * that is 0 while the list is empty. Play starts the sound and returns at once; the end of the
 * sound arrives later as a notify event, which moves on just as Skip does. m_playing ties the two
 * together: it is cleared before the sound is closed, so a notification that comes when nothing
 * plays is swallowed. Finish stops the sound first, then removes heard messages from disk, from
 * the list and from the store.
 */
#include "CVMailPlayerPane.h"

#include <QFile>
#include <QPainter>

#include "CImage.h"
#include "CImageButton.h"
#include "CPhone.h"
#include "CSound.h"
#include "CVMailIconForGrid.h"
#include "CVMailWnd.h"
#include "MailButton.h"
#include "RasterDC.h"
#include "VMailStore.h"

namespace {

constexpr unsigned kBackground = 2100;
constexpr unsigned kCaller = 2110;
constexpr unsigned kCounterBox = 2060;
constexpr unsigned kCounterSlash = 2061;
constexpr unsigned kDigits = 2070;
constexpr QSize kDigit(26, 44);
// The stroke lies inside the cell of digit 1, which covers x 26 to 51 of the digit picture, and
// leaves out the blank on both sides of it.
constexpr QRect kOneStroke(35, 0, 8, 44);
constexpr QPoint kSenderCorner(120, 136);
constexpr QRect kCaptionBox(76, 195, 136, 26);

// Where the counters' digits go: one digit; the stroke of a one and the units; two digits.
struct CounterPlaces {
  QPoint single, stroke, units, tens, twoUnits;
};
constexpr CounterPlaces kCurrentPlaces = {{64, 247}, {60, 246}, {68, 246}, {55, 247}, {81, 247}};
constexpr CounterPlaces kTotalPlaces = {{197, 247}, {193, 247}, {201, 247}, {188, 247}, {214, 247}};

const MailButtonSpec kButtons[] = {
    {CVMailPlayerPane::kPlayId, "PlayButton", 2030, 2031, 2032, {60, 311}},
    {CVMailPlayerPane::kSkipId, "SkipButton", 2130, 2131, 2132, {175, 311}},
};

// The digits stand side by side in one picture, each 26 wide: digit 7 starts at x 182.
QRect Digit(int digit) {
  return QRect(QPoint(kDigit.width() * digit, 0), kDigit);
}

}  // namespace

// Negative numbers count as 0. For a total of 47 the parts start at x 104 and 182 of the picture
// and go to x 188 and 214, one digit width apart. For a current 13 the 8-wide stroke goes to x 60
// and the 3 to x 68, directly after it.
QList<CounterBlit> CVMailPlayerPane::CounterBlits(int number, bool total) {
  const CounterPlaces& places = total ? kTotalPlaces : kCurrentPlaces;
  number = std::clamp(number, 0, 99);
  if (number < 10) return {{Digit(number), places.single}};
  if (number < 20) return {{kOneStroke, places.stroke}, {Digit(number % 10), places.units}};
  return {{Digit(number / 10), places.tens}, {Digit(number % 10), places.twoUnits}};
}

CVMailPlayerPane::CVMailPlayerPane(CVMailWnd* window) : QWidget(window), m_window(window) {
  setObjectName(QStringLiteral("Recorder Mail Window"));
  const jv::ResourceModule library = window->Accessory()->GetDLLHandle();
  for (unsigned id : {kBackground, kCaller, kCounterBox, kCounterSlash, kDigits}) {
    m_pictures[id] = MailPicture(id, library);
  }
  for (const MailButtonSpec& spec : kButtons) {
    CImageButton* button = MakeMailButton(this, spec, library, window->Scale());
    connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
    m_buttons[spec.id] = button;
    PlaceMailButton(button, spec, window->Scale());
  }
  // Reload comes last because it enables the buttons through Button(), which returns null until
  // they are in the map.
  Reload();
}

CVMailPlayerPane::~CVMailPlayerPane() {
  qDeleteAll(m_messages);
}

CImageButton* CVMailPlayerPane::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

// Frees the old cells before loading new ones, so pointers taken from Messages() do not outlive
// this call. The position is kept while it still exists: at 2 of 5 with 3 messages left it stays
// 2, at 5 it goes back to 1, and with none left it becomes 0.
void CVMailPlayerPane::Reload() {
  qDeleteAll(m_messages);
  CPhone* phone = m_window->Accessory();
  m_messages = jv::vmail::LoadVMailItems(m_window->Child(), m_window->Scale(), phone->GetLogFont());
  if (m_current > m_messages.size() || m_current == 0) m_current = m_messages.isEmpty() ? 0 : 1;
  EnableButtons();
  update();
}

void CVMailPlayerPane::EnableButtons() {
  for (int id : {kPlayId, kSkipId}) Button(id)->setEnabled(!m_messages.isEmpty());
}

// Wraps round at the end, so after 3 of 3 comes 1. Callers make sure that there is a message,
// since an empty list would also give 1.
void CVMailPlayerPane::Next() {
  m_current = m_current >= Total() ? 1 : m_current + 1;
}

void CVMailPlayerPane::AfterMessage() {
  m_window->Accessory()->Sound().PlayWave(CPhone::kNextSound, m_window->Accessory()->GetDLLHandle(),
                                          false, nullptr);
  repaint();
}

void CVMailPlayerPane::OnCommand(int id) {
  // Position 0 means no message, and the index m_current - 1 below would be out of range.
  if (m_current <= 0) return;
  CSound& sound = m_window->Accessory()->Sound();
  if (id == kPlayId && !m_playing) {
    CVMailIconForGrid* message = m_messages[m_current - 1];
    ++m_heardCount;
    // The mark is set when Play is pressed, not when the sound ends, so a message skipped halfway
    // is among those Finish may delete.
    message->m_heard = true;
    m_playing =
        sound.PlayFile(message->MessageFilePath(m_window->Child()).toStdString(), true, this);
  } else if (id == kSkipId) {
    Next();
    if (m_playing) {
      m_playing = false;
      sound.Close();
      if (m_heardCount <= Total()) ++m_heardCount;
    }
    AfterMessage();
  }
}

bool CVMailPlayerPane::event(QEvent* event) {
  if (event->type() == MciNotifyEventType()) {
    if (m_playing) {
      m_playing = false;
      Next();
      m_window->Accessory()->Sound().Close();
      AfterMessage();
    }
    return true;
  }
  return QWidget::event(event);
}

void CVMailPlayerPane::Finish() {
  if (m_playing) {
    m_window->Accessory()->Sound().Close();
    m_playing = false;
  }
  if (!m_deleteHeard) return;
  QList<jv::vmail::VMailRecord> heard;
  // Going backwards keeps the indexes still to be visited valid: with messages 0 and 2 heard,
  // taking out 2 leaves 0 and 1 where they were.
  for (qsizetype i = m_messages.size() - 1; i >= 0; --i) {
    CVMailIconForGrid* message = m_messages[i];
    if (!message->m_heard) continue;
    const QString path = message->MessageFilePath(m_window->Child());
    if (!path.isEmpty()) QFile::remove(path);
    // The record has to be copied out before the cell is deleted; it is what RemoveVMail gets to
    // find the entry in the store.
    heard.append(jv::vmail::RecordOf(*message));
    delete m_messages.takeAt(i);
  }
  if (!heard.isEmpty()) jv::vmail::RemoveVMail(m_window->Child(), heard);
}

void CVMailPlayerPane::paintEvent(QPaintEvent*) {
  const int scale = m_window->Scale();
  const QImage& background = m_pictures[kBackground];
  QImage buffer(size(), QImage::Format_RGB32);
  buffer.fill(Qt::white);
  {
    // The block ends this painter before RasterDC draws into the same buffer.
    QPainter painter(&buffer);
    const auto draw = [&painter, scale](const QImage& picture, QPoint at) {
      painter.drawImage(QRect(at * scale, picture.size() * scale), picture);
    };
    draw(background, QPoint(0, 0));
    draw(m_pictures[kCounterBox], QPoint(54, 244));
    draw(m_pictures[kCounterBox], QPoint(187, 244));
    draw(m_pictures[kCounterSlash], QPoint(116, 244));
    draw(m_pictures[kCaller], QPoint(48, 63));
    const QImage& digits = m_pictures[kDigits];
    for (bool total : {false, true}) {
      for (const CounterBlit& blit : CounterBlits(total ? Total() : m_current, total)) {
        painter.drawImage(QRect(blit.at * scale, blit.source.size() * scale), digits, blit.source);
      }
    }
  }
  if (m_current > 0) {
    const CVMailIconForGrid* message = m_messages[m_current - 1];
    jv::RasterDC dc(&buffer);
    message->DrawScaled(&dc, kSenderCorner.x() * scale, kSenderCorner.y() * scale, scale);
    QPainter painter(&buffer);
    painter.setPen(Qt::black);
    message->DrawNameCaption(painter,
                             QRect(kCaptionBox.topLeft() * scale, kCaptionBox.size() * scale));
  }
  QPainter(this).drawImage(0, 0, buffer);
}
