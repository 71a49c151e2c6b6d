/*
 * Shows theme thumbnails in a grid over a scaled background and turns a pick into a message to the
 * desk. CreateChangerWindow has to run before the other methods, since it makes the buttons, the
 * theme list and the grid they use. A pick arrives in event() as WM_GRIDACTIVATE and goes on to
 * ChooseTheme, which turns it away until paintEvent has set m_painted. Grid indexes count from 0,
 * while m_currentTheme counts from 1.
 */
#include "CChangerWnd.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "AccessoryMessages.h"
#include "CBitmapGridWnd.h"
#include "CChanger.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CImageDC.h"
#include "CJoyvaleObject.h"
#include "DeskPaletteRequest.h"
#include "GridMessages.h"
#include "MessageEvent.h"

namespace {

constexpr unsigned kBackgroundId = 1035;
constexpr int kRows = 2;
constexpr int kColumns = 1;
// The grid's place over the background, in design pixels, and its cells' colour.
constexpr QPoint kGridCorner(41, 26);
constexpr QSize kGridSize(301, 242);
const QColor kGridColour(49, 74, 132);
constexpr QPoint kUpCorner(157, 296);
constexpr QPoint kDownCorner(198, 296);
constexpr int kStopMargin = 5;

}  // namespace

CChangerWnd::CChangerWnd(CChanger* owner)
    : CAccessoryWnd(owner->GetParentDeskWin()), m_owner(owner) {
  // paintEvent covers the whole exposed area from its buffer, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(QStringLiteral("Changer Main Window"));
}

CChangerWnd::~CChangerWnd() {
  // The items were given raw thumbnail pointers, so they go here, before the members, m_themes
  // among them, are destroyed.
  for (CObject* item : m_themeItems) delete item;
}

void CChangerWnd::CreateChangerWindow() {
  const int s = std::max(1, m_owner->GetScale());
  const jv::ResourceModule library = m_owner->GetDLLHandle();
  m_background = std::make_unique<CImage>(kBackgroundId, library);
  resize(m_background->GetSize() * s);

  m_stop = new CImageButton;
  MakeButton(m_stop, QStringLiteral("Stop Button of Changer"), WS_VISIBLE, 0, 0, this, kStopId,
             float(s), library);
  m_stop->LoadBitmaps(kStopId, kStopId + 1, 0, 0, library);
  m_stop->SizeToContent();
  m_up = MakeArrowButton("up", kUpId, kUpCorner * s, float(s), library);
  m_down = MakeArrowButton("down", kDownId, kDownCorner * s, float(s), library);
  // Queued, so that the window closes after the button has finished handling its click.
  connect(m_stop, &QAbstractButton::clicked, this, &QWidget::close, Qt::QueuedConnection);
  connect(m_up, &QAbstractButton::clicked, this, [this] { ShowPreviousPage(); });
  connect(m_down, &QAbstractButton::clicked, this, [this] { ShowNextPage(); });

  m_themes = LoadThemeList();
  for (const ThemeChoice& theme : m_themes) {
    // Items are appended in the order of m_themes, so a grid index is also an index into m_themes,
    // which keeps owning the thumbnails.
    m_themeItems.append(new CJoyvaleObject(theme.thumbnail.get(), s, m_owner->GetLogFont(), false));
  }
  m_stop->move(kStopMargin * s, height() - kStopMargin * s - m_stop->height());

  m_grid = new CBitmapGridWnd(&m_themeItems, kColumns, kRows, s, m_owner->GetLogFont(),
                              GS_SELECTONCLICK);
  m_grid->CreateGridWindow(QBrush(kGridColour), this);
  m_grid->setGeometry(QRect(kGridCorner * s, kGridSize * s));
  m_grid->SetBackground(m_background.get(), kGridCorner * s, s);

  m_currentTheme = CurrentThemePosition(m_themes, m_owner->GetDeskID());
  // With the third of four themes in use and two to a page, one page is turned, up is enabled and
  // down is not.
  const ThemePage page = OpeningThemePage(int(m_themes.size()), kRows * kColumns, m_currentTheme);
  m_grid->ScrollTo(page.pagesTurned);
  m_grid->show();
  m_up->setEnabled(page.upEnabled);
  m_down->setEnabled(page.downEnabled);
  m_up->show();
  m_down->show();
  CentreOnScreen();
}

void CChangerWnd::ShowPreviousPage() {
  PageBack(m_grid, m_up, m_down);
}

void CChangerWnd::ShowNextPage() {
  PageOn(m_grid, m_up, m_down);
}

void CChangerWnd::ChooseTheme(int index) {
  // A press that began before the window showed picks nothing.
  if (!m_painted) {
    m_grid->ClearSelection(false);
    return;
  }
  if (index < 0 || index >= int(m_themes.size())) return;
  // With the third theme in use, index 2 gives 3 and only closes the window. A current position of
  // 0 matches no index, so then each listed theme counts as a change.
  if (index + 1 == m_currentTheme) {
    close();
    return;
  }
  // The desk deletes this accessory when it loads the new theme, so the change is queued
  // after the window has closed, and carries the theme's number alone.
  const int number = m_themes[size_t(index)].number;
  // Taken before close() and guarded, so nothing is posted if the desk window is gone by then.
  const QPointer<QWidget> desk = DeskWindow();
  close();
  if (desk) {
    QCoreApplication::postEvent(
        desk, new jv::MessageEvent(jv::MessageEvent::privateType(WM_CHANGEDESK), quintptr(number)));
  }
}

bool CChangerWnd::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_GRIDACTIVATE)) {
    ChooseTheme(int(static_cast<jv::MessageEvent*>(event)->wParam()));
    return true;
  }
  return CAccessoryWnd::event(event);
}

void CChangerWnd::paintEvent(QPaintEvent* event) {
  // The picture is put together in a buffer of the window's size, and just the exposed part is
  // copied to the screen. Light grey shows when the background did not load.
  QImage buffer(size(), QImage::Format_RGB32);
  buffer.fill(Qt::lightGray);
  CImageDC dc(&buffer);
  jv::RequestDeskPalette(dc);
  if (m_background && m_background->IsLoaded()) {
    m_background->DrawStretched(&dc, rect(), jv::SRCCOPY, 0);
  }
  QPainter(this).drawImage(event->rect(), buffer, event->rect());
  m_painted = true;
}
