/*
 * Shows a month with a note and a sticker for its days, and saves the list when the window closes.
 * The constructor loads the list, hands it to the month view and calls Build, which makes and
 * places the children. Clicks and sticker messages change the month view first and then call the
 * Redraw methods, which repaint and bring the note box in line with the selected day.
 * m_showingNote marks text the window itself puts in the box, and m_closed keeps a late loss of
 * focus from changing notes after the save.
 */
#include "CCalendarWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "CCalendar.h"
#include "CDayPanel.h"
#include "CFieldEdit.h"
#include "CFullList.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CMonthView.h"
#include "CStickerBox.h"
#include "CalendarPrint.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "MessageEvent.h"
#include "NoteChange.h"
#include "PrintRun.h"

namespace {

constexpr unsigned kBackgroundId = 9001;
constexpr QSize kDesignSize(535, 400);
constexpr int kBarTop = 330;
// The sticker box: its place, and its background's part of the window's background.
constexpr QPoint kStickerBoxCorner(11, 150);
// The last two values are a width and a height, written as differences of edges: 189 by 178.
constexpr QRect kStickerBoxBackground(11, 150, 200 - 11, 328 - 150);
constexpr int kStickerBoxWidth = 183;
// The month grid's left and right edges, which the month arrows are placed from.
constexpr int kGridLeft = 210;
constexpr int kGridRight = 525;
constexpr int kStopMargin = 5;
constexpr int kPrintLeft = 75;
constexpr int kEraseLeft = 140;

}  // namespace

CCalendarWnd::CCalendarWnd(CCalendar* owner, const jv::calendar::CalendarDate& today)
    : CAccessoryWnd(owner->GetParentDeskWin()),
      m_owner(owner),
      m_scale(std::max(1, owner->GetScale())),
      m_today(today),
      m_file(owner->GetKidDirPath(), [owner] {
        // GetKidName fills a string by reference, so the lambda turns it into a value that the
        // initialiser can use.
        QString name;
        owner->GetKidName(name);
        return name;
      }()) {
  m_monthView = std::make_unique<CMonthView>(today, m_scale, owner->GetDLLHandle());
  m_list = m_file.Load(today.month, today.year);
  // The view gets a plain pointer. The window keeps the list, since closeEvent saves it.
  m_monthView->SetList(m_list.get());
  setWindowTitle(QStringLiteral("Main Calendar Window"));
  Build();
}

CCalendarWnd::~CCalendarWnd() = default;

CFieldEdit* CCalendarWnd::NoteEdit() const {
  return m_dayPanel->NoteEdit();
}

// Gives null for an id that was not made, which is the case for Print when printing is not
// allowed.
CImageButton* CCalendarWnd::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

// Makes a button from the pictures numbered id and id + 1, sizes it and files it under its id.
// Unlike the changer's Stop button it is not given WS_VISIBLE, as Build shows the whole set once
// it is placed.
void CCalendarWnd::MakeBarButton(const char* caption, int id, int disabledFace) {
  const jv::ResourceModule library = m_owner->GetDLLHandle();
  auto* button = new CImageButton;
  MakeButton(button, QString::fromLatin1(caption), 0, 0, 0, this, unsigned(id), float(m_scale),
             library);
  button->LoadBitmaps(uint16_t(id), uint16_t(id + 1), 0, uint16_t(disabledFace), library);
  button->SizeToContent();
  m_buttons[id] = button;
}

void CCalendarWnd::Build() {
  const jv::ResourceModule library = m_owner->GetDLLHandle();
  const CImage background(kBackgroundId, library);
  QImage picture = background.IsLoaded() ? background.Bitmap().convertToFormat(QImage::Format_RGB32)
                                         : QImage(kDesignSize, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled in case the background did not load. The
  // window then opens on black.
  if (!background.IsLoaded()) picture.fill(Qt::black);
  // Scaled once here, so that painting only copies. picture itself keeps its own size, because the
  // sticker box's part is cut from it in design pixels.
  m_background = picture.scaled(kDesignSize * m_scale);

  QString kid;
  m_owner->GetKidName(kid);
  int printing = 0;
  jv::ReadKidIniInt(kid.toStdString(), jv::IDS_IS_PRINTING_ALLOWED, &printing, 0);
  m_printingAllowed = printing != 0;

  MakeBarButton("Stop Button of Calendar", kStopId, 0);
  MakeBarButton("Erase Button of Calendar", kEraseId, 0);
  m_dayPanel = std::make_unique<CDayPanel>(this);
  MakeBarButton("Left Arrow of Calendar", kPreviousMonthId, kPreviousMonthId + 2);
  MakeBarButton("Right Arrow of Calendar", kNextMonthId, kNextMonthId + 2);
  MakeBarButton("Today Button of Calendar", kTodayId, 0);
  if (m_printingAllowed) MakeBarButton("Print Button of Calendar", kPrintId, 0);
  // The close is queued, so that it runs after the button has finished handling its click.
  connect(Button(kStopId), &QAbstractButton::clicked, this,
          [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
  connect(Button(kEraseId), &QAbstractButton::clicked, this, [this] { Erase(); });
  connect(Button(kPreviousMonthId), &QAbstractButton::clicked, this, [this] { PreviousMonth(); });
  connect(Button(kNextMonthId), &QAbstractButton::clicked, this, [this] { NextMonth(); });
  connect(Button(kTodayId), &QAbstractButton::clicked, this, [this] { GoToToday(); });
  if (m_printingAllowed) {
    connect(Button(kPrintId), &QAbstractButton::clicked, this, [this] { Print(); });
  }

  // The window: the background's size at the desk scale, centred on the screen.
  const QSize client = kDesignSize * m_scale;
  setFixedSize(client);
  // The month is laid out in a centred area inside the window. At scale 1 the client is 535 by
  // 400, which gives margins of 11 and 8 and an area of 513 by 384. At scale 2 it is 1070 by 800,
  // with margins of 23 and 16 and an area of 1024 by 768.
  const bool wide = client.width() >= 1024;
  const int left = (client.width() - (wide ? 1024 : 512)) / 2;
  const int top = (client.height() - (wide ? 768 : 384)) / 2;
  const QRect design(left, top, client.width() - 2 * left, client.height() - 2 * top);
  // Layout's result is an x position, so the area's left edge is taken off to get the width that
  // Print passes on.
  m_designWidth = m_monthView->Layout(design, kStickerBoxWidth * m_scale) - design.left();
  m_dayPanel->Layout(m_scale);

  m_stickerBox = new CStickerBox(library, m_scale);
  m_stickerBox->Create(this, kStickerBoxCorner * m_scale, picture.copy(kStickerBoxBackground));
  m_stickerBox->SetNoteBox(NoteEdit());
  m_monthView->SetStickerBox(m_stickerBox);
  // Has to follow Layout, which settles the column width that the arrows are placed by.
  PlaceButtons(m_monthView->ScreenLayout().columnWidth);
  CentreOnScreen();

  // 0 does not mean staying put: it goes to today's month, as GoToToday relies on too.
  m_monthView->ChangeMonth(0);
  SetArrows();
  RedrawPanel();
  // Connected after RedrawPanel has put the first note in the box, so that filling it does not
  // count as typing.
  connect(NoteEdit(), &QPlainTextEdit::textChanged, this, [this] { OnNoteChanged(); });
  NoteEdit()->installEventFilter(this);
  for (const auto& [id, button] : m_buttons) button->show();
}

// w is the width of a grid column. At scale 1 with w at 45, the previous arrow starts at 210 + 112
// = 322 and the next arrow ends at 525 - 22 = 503.
void CCalendarWnd::PlaceButtons(int w) {
  const int s = m_scale;
  const int barTop = kBarTop * s;
  const int barHeight = kDesignSize.height() * s - barTop;
  // Centres a button in the bar's height; one taller than the bar starts at the bar's top instead
  // of above it.
  const auto inBar = [&](CImageButton* button) {
    return std::max(barTop, barTop + (barHeight - button->height()) / 2);
  };
  CImageButton* stop = Button(kStopId);
  stop->move(kStopMargin * s, height() - kStopMargin * s - stop->height());
  Button(kEraseId)->move(kEraseLeft * s, inBar(Button(kEraseId)));
  if (CImageButton* print = Button(kPrintId)) print->move(kPrintLeft * s, inBar(print));
  CImageButton* previous = Button(kPreviousMonthId);
  CImageButton* next = Button(kNextMonthId);
  previous->move(kGridLeft * s + int(2.5 * w), inBar(previous));
  next->move(kGridRight * s - w / 2 - next->width(), inBar(next));
  CImageButton* today = Button(kTodayId);
  // Today goes in the middle of the gap between the two arrows, so both must have been moved
  // already.
  const int gapLeft = previous->x() + previous->width();
  today->move(gapLeft + (next->x() - gapLeft - today->width()) / 2,
              previous->y() + (previous->height() - today->height()) / 2);
}

// The arrows depend on the month offset alone, so this has to follow each change of month.
void CCalendarWnd::SetArrows() {
  const CMonthView::ArrowState state = CMonthView::ArrowStateAt(m_monthView->Offset());
  Button(kPreviousMonthId)->setEnabled(state.previous);
  Button(kNextMonthId)->setEnabled(state.next);
}

void CCalendarWnd::PreviousMonth() {
  if (m_monthView->ChangeMonth(-1)) RedrawAll();
  SetArrows();
}

void CCalendarWnd::NextMonth() {
  if (m_monthView->ChangeMonth(+1)) RedrawAll();
  SetArrows();
}

// From another month this goes back to today's and redraws everything. When today's month is
// already showing, it selects today and repaints just the cell left and the cell entered.
void CCalendarWnd::GoToToday() {
  if (m_monthView->Offset() != 0) {
    m_monthView->ChangeMonth(0);
    RedrawAll();
    SetArrows();
    return;
  }
  const int old = m_monthView->Select(m_today.day);
  RedrawDay(old);
  RedrawDay(m_today.day);
  RedrawPanel();
}

void CCalendarWnd::SelectDay(int day) {
  // Stored before Select, because SetNote writes to the day selected at that moment. The other way
  // round, the old day's text would land on the new day.
  m_monthView->SetNote(m_dayPanel->NoteText());
  const int old = m_monthView->Select(day);
  RedrawDay(old);
  RedrawDay(day);
  RedrawPanel();
}

// The month view is cleared first. RedrawPanel then finds that the stored note differs from the
// text in the box and replaces it.
void CCalendarWnd::Erase() {
  m_monthView->SetNote(QString());
  m_monthView->SetSticker(0);
  RedrawDay(m_monthView->SelectedDay());
  RedrawPanel();
}

void CCalendarWnd::Print() {
  QString kid;
  m_owner->GetKidName(kid);
  jv::calendar::PrintedMonth content;
  content.month = m_monthView->Displayed();
  content.days = m_monthView->Days();
  content.kidName = kid;
  content.sticker = [this](int k) -> QImage {
    // Sticker numbers run on from page to page and start at 1. If a page held 20, number 20 would
    // be on page 0 and number 21 on page 1. A page without a picture gives a null image.
    const CImage* page = m_stickerBox->PagePicture((k - 1) / jv::calendar::kStickersPerPage);
    return page ? jv::calendar::StickerPrintImage(*page, k) : QImage();
  };
  content.designWidth = m_designWidth;
  content.scale = m_scale;
  setEnabled(false);
  // The callback holds content by reference, so it may run only while this method has not
  // returned.
  jv::mail::RunPrint(this, NoteEdit(), QStringLiteral("Calendar"), [&content](QPrinter* printer) {
    jv::calendar::PrintCalendarMonth(printer, content);
  });
}

// Stores the note as it is typed. The day's cell is repainted only in the two cases that mark or
// unmark it, so most edits leave the grid alone.
void CCalendarWnd::OnNoteChanged() {
  // This text came from the month view through RedrawPanel, so there is nothing to store.
  if (m_showingNote) return;
  const QString text = m_dayPanel->NoteText();
  QString stored;
  const bool hasNote = m_monthView->GetNote(stored);
  switch (jv::calendar::NoteChangeFor(!jv::calendar::IsBlankNote(text), hasNote)) {
    case jv::calendar::NoteChange::Store:
      m_monthView->SetNote(text);
      break;
    case jv::calendar::NoteChange::StoreAndMark:
      m_monthView->SetNote(text);
      RedrawDay(m_monthView->SelectedDay());
      break;
    case jv::calendar::NoteChange::ClearAndUnmark:
      m_monthView->SetNote(QString());
      RedrawDay(m_monthView->SelectedDay());
      break;
    case jv::calendar::NoteChange::Nothing:
      break;
  }
}

// Gives the focus back to the note box as well, so that typing can go on after a click in the
// grid.
void CCalendarWnd::RedrawDay(int day) {
  update(m_monthView->DayCellRect(day));
  NoteEdit()->setFocus();
}

void CCalendarWnd::RedrawPanel() {
  update(m_dayPanel->Area());
  QString note;
  m_monthView->GetNote(note);
  // The box is refilled only when its text differs from the stored note, so a redraw after a
  // sticker change leaves it untouched.
  if (note != m_dayPanel->NoteText()) {
    // textChanged is emitted while ShowNote runs, so the flag has to be set around the call for
    // OnNoteChanged to see it.
    m_showingNote = true;
    m_dayPanel->ShowNote(note);
    m_showingNote = false;
  }
  NoteEdit()->setFocus();
}

void CCalendarWnd::RedrawAll() {
  update();
  RedrawPanel();
}

bool CCalendarWnd::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_CLEARSTICKER)) {
    m_monthView->SetSticker(0);
    RedrawDay(m_monthView->SelectedDay());
    RedrawPanel();
    return true;
  }
  if (event->type() == jv::MessageEvent::privateType(WM_SETSTICKER)) {
    const int cell = int(static_cast<jv::MessageEvent*>(event)->wParam());
    // The text in the box is stored first, or RedrawPanel could put an older stored note over it.
    m_monthView->SetNote(m_dayPanel->NoteText());
    // The message carries only the cell on the page, so the sticker's number is worked out from
    // the page showing and that cell.
    m_monthView->SetSticker(jv::calendar::StickerNumber(m_stickerBox->Page(), cell));
    RedrawDay(m_monthView->SelectedDay());
    RedrawPanel();
    return true;
  }
  return CAccessoryWnd::event(event);
}

bool CCalendarWnd::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the note box keeps its text as the note, a blank one as no note.
  if (watched == NoteEdit() && event->type() == QEvent::FocusOut && !m_closed) {
    const QString text = m_dayPanel->NoteText();
    m_monthView->SetNote(jv::calendar::IsBlankNote(text) ? QString() : text);
  }
  return CAccessoryWnd::eventFilter(watched, event);
}

void CCalendarWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background);
  m_monthView->Paint(painter, CMonthView::kHeader | CMonthView::kGrid | CMonthView::kBlankExtension,
                     0);
  m_dayPanel->Paint(painter, *m_monthView, m_stickerBox);
  if (!m_painted) {
    m_painted = true;
    // The note box gets the focus once, after the first paint. The call is queued, so it runs when
    // painting is over.
    QMetaObject::invokeMethod(NoteEdit(), qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
  }
}

void CCalendarWnd::mousePressEvent(QMouseEvent* event) {
  // Presses before the first paint are ignored, so one that began before the window showed selects
  // no day.
  if (!m_painted || event->button() != Qt::LeftButton) return;
  const int day = m_monthView->HitDay(event->position().toPoint());
  if (day > 0) SelectDay(day);
}

void CCalendarWnd::closeEvent(QCloseEvent* event) {
  if (!m_closed) {
    // Only the first close saves. The flag is set before that, so a note box losing the focus
    // later no longer changes the list through eventFilter.
    m_closed = true;
    if (m_list) m_file.Save(*m_list);
  }
  CAccessoryWnd::closeEvent(event);
}

QWidget* CreateCalendarWindow(CCalendar* owner) {
  // Today's date is read once for each window, so one left open past midnight keeps the day it was
  // opened on.
  auto* window = new CCalendarWnd(owner, jv::calendar::Today());
  window->show();
  return window;
}
