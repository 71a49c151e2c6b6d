/*
 * Builds and runs the screen on which a child is picked. The constructor makes the tiles from the
 * child list, the grid over them and whichever buttons apply; Layout then places everything from
 * m_origin, the corner of the centred picture, and runs again on each resize once the grid exists.
 * A tile activation reaches event() as a grid message and goes on to OnTileChosen, which records
 * the child before posting WM_KIDCHOSEN to the main window. Button clicks are routed by id through
 * MakePictureButton to their handlers.
 */
#include "CSelectWin.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "CImageDC.h"
#include "CJoyvaleApp.h"
#include "CKid.h"
#include "CKidList.h"
#include "CMainWind.h"
#include "CSelectKidBitmapGridWnd.h"
#include "DeskButton.h"
#include "DeskMessages.h"
#include "DeskMilestones.h"
#include "DeskModule.h"
#include "DeskServices.h"
#include "DeskStrings.h"
#include "GeneralSettings.h"
#include "TileBorderPattern.h"

namespace {

// Matches the two-by-two grid; above this count the arrows are made.
constexpr int kTilesPerPage = 4;

}  // namespace

CSelectWin::CSelectWin(CMainWind& main)
    : QWidget(&main),
      m_main(main),
      m_picture(std::make_unique<CImage>(kPicture, kDeskProgramModule)) {
  setObjectName(QStringLiteral("Main_SelectWin"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  jv::CJoyvaleApp& app = main.App();
  m_scale = app.GetDisplayScale();
  CKidList* kids = app.GetKidList();
  m_tileCount = int(kids->GetCount());
  setGeometry(main.rect());
  const int s = m_scale;
  // Centres the scaled picture: an 800 by 600 window at scale 1 gives (80, 60). The origin turns
  // negative when the window is smaller than the picture.
  m_origin = QPoint((width() - 640 * s) / 2, (height() - 480 * s) / 2);

  m_exitOption = jv::ReadGeneralInt(jv::IDS_EXIT_OPTIONS, 0);
  if (m_exitOption != 0) {
    m_exit = MakePictureButton(kExitButton, QStringLiteral("Exit Joyvale"), 1200, 1201, 0, {});
  }

  m_tiles = CreateKidGriddies(kids, s, &app.GetDeskFont());
  // The guest is always first in the list.
  if (jv::ReadGeneralInt(jv::IDS_IS_GUEST_ENABLED, 1) == 0 && m_tiles.size() > 1) {
    // Dropping the first tile shifts every index by one against the child list; m_guestHidden lets
    // OnTileChosen undo that. The size test above keeps the guest when it is the only tile, so the
    // grid is not left empty.
    m_tiles.pop_front();
    m_guestHidden = true;
    --m_tileCount;
  }
  // The grid works from plain pointers, while m_tiles keeps ownership, so m_tiles must not lose an
  // entry while the grid is alive.
  for (const auto& tile : m_tiles) m_tileList.append(tile.get());

  if (m_tileCount > kTilesPerPage) {
    m_left = MakePictureButton(kLeftArrow, QStringLiteral("Left Arrow"), 1060, 1061, 1062, {});
    m_right = MakePictureButton(kRightArrow, QStringLiteral("Right Arrow"), 1064, 1065, 1066, {});
    // The grid opens on its first page, so there is nothing to the left yet.
    m_left->setEnabled(false);
  }

  m_grid = new CSelectKidBitmapGridWnd(&m_tileList, s, &app.GetDeskFont());
  m_grid->CreateGridWindow(QBrush(Qt::black), this);
  m_grid->SetBlackFrames(false);
  // Has to follow the creation of the grid, which Layout uses without a test. It also gives the
  // buttons their places, as the ones above were made at (0, 0).
  Layout();
  m_grid->show();
}

// As a child widget the grid would otherwise be deleted by the QWidget destructor, which runs
// after m_tileList and m_tiles are already destroyed.
CSelectWin::~CSelectWin() {
  // The grid goes before the tiles it shows.
  delete m_grid;
}

CImageButton* CSelectWin::MakePictureButton(int id, const QString& caption, unsigned up,
                                            unsigned down, unsigned disabled, QPoint at) {
  auto* button = new CImageButton(this);
  SetUpDeskButton(button, id, caption, up, down, disabled, m_scale, at);
  button->show();
  // The id is captured by value because the lambda outlives this call.
  connect(button, &QAbstractButton::clicked, this, [this, id] {
    switch (id) {
      case kExitButton:
        OnExit();
        break;
      case kLeftArrow:
        OnLeftArrow();
        break;
      case kRightArrow:
        OnRightArrow();
        break;
      case kDisconnectButton:
        OnDisconnect();
        break;
    }
  });
  return button;
}

// Everything stands at design points times the scale from the picture's origin.
void CSelectWin::Layout() {
  const int s = m_scale;
  m_origin = QPoint((width() - 640 * s) / 2, (height() - 480 * s) / 2);
  if (m_exit) {
    m_exit->move(m_origin.x() + 5 * s, m_origin.y() + 480 * s - 5 * s - m_exit->height());
  }
  if (m_left) m_left->move(m_origin + QPoint(15 * s, 275 * s));
  if (m_right) m_right->move(m_origin + QPoint(587 * s, 275 * s));
  if (m_disconnect) m_disconnect->move(m_origin + kDisconnectPoint * s);
  // Scales corner and size separately. The design rectangle is 498 by 297, so at scale 2 the grid
  // is 996 by 594, placed (142, 308) from the origin.
  const QRect grid(m_origin + kGridRect.topLeft() * s, kGridRect.size() * s);
  // The background is tied to the grid's place on the picture, so it is set again only when the
  // geometry changes.
  if (m_grid->geometry() != grid) {
    m_grid->setGeometry(grid);
    m_grid->SetBackground(m_picture.get(), kGridRect.topLeft() * s, s);
  }
}

void CSelectWin::resizeEvent(QResizeEvent*) {
  if (m_grid) Layout();
}

bool CSelectWin::ShowDisconnectButton(bool show) {
  if (show && !m_disconnect) {
    // Placed here directly, since no Layout call follows.
    m_disconnect = MakePictureButton(kDisconnectButton,
                                     QStringLiteral("Internet Disconnect Button of Main Desktop"),
                                     1022, 1023, 0, m_origin + kDisconnectPoint * m_scale);
  } else if (!show && m_disconnect) {
    // The geometry is read before the delete, as it is needed afterwards to repaint the spot. The
    // QPointer becomes null by itself, so a later call can make the button again.
    const QRect covered = m_disconnect->geometry();
    delete m_disconnect.data();
    update(covered);
  }
  return true;
}

void CSelectWin::EnableInput(bool on) {
  m_grid->EnableInput(on);
}

void CSelectWin::OnExit() {
  // Input stays off on the way out and comes back only when the power-off is refused. Option 2
  // quits the program; any other value that gave the screen an Exit button asks for power-off.
  m_grid->EnableInput(false);
  m_main.DisconnectNow();
  if (m_exitOption == 2) {
    m_main.Quit();
    return;
  }
  jv::CJoyvaleApp& app = m_main.App();
  // Both settings change before the power-off request and are reversed below if it fails, so the
  // two pairs must stay in step.
  app.RegisterBrowserShell(false);
  app.SetAutoRunSuppressed(false);
  if (m_main.Services().PowerOff()) return;
  // The system refused: the desk goes on as it was, and says so.
  app.RegisterBrowserShell(true);
  app.SetAutoRunSuppressed(true);
  m_grid->EnableInput(true);
  m_main.Services().ArtMessageBox(this, jv::IDS_POWER_OFF_FAILED, kArtButtonOk, kNoArtButton);
}

// Needs both arrows, which exist only when there is more than one page. A step left always leaves
// a page to the right, so the right arrow is enabled without a test.
void CSelectWin::OnLeftArrow() {
  m_grid->ScrollTo(m_grid->GetScrollStep() - 1);
  if (m_grid->GetScrollStep() == 0) m_left->setEnabled(false);
  m_right->setEnabled(true);
  m_main.setFocus();
}

void CSelectWin::OnRightArrow() {
  m_grid->ScrollTo(m_grid->GetScrollStep() + 1);
  // Tests whether the pages up to this one cover all tiles. With 9 tiles and 4 to a page, step 1
  // gives 8 and the arrow stays on; step 2 gives 12 and it goes off.
  if ((m_grid->GetScrollStep() + 1) * m_grid->GetPageSize() >= m_tileCount) {
    m_right->setEnabled(false);
  }
  m_left->setEnabled(true);
  m_main.setFocus();
}

void CSelectWin::OnDisconnect() {
  if (m_main.Services().ArtMessageBox(this, jv::IDS_DISCONNECT_QUESTION, kArtButtonYes,
                                      kArtButtonNo) == IDOK) {
    m_main.DisconnectNow();
  }
}

void CSelectWin::OnTileChosen(int index) {
  // With the guest hidden, tile 0 is the second child of the list. The range check below guards
  // std::next from running past the end.
  const int kidIndex = index + (m_guestHidden ? 1 : 0);
  const std::list<CKid*>& kids = m_main.App().GetKidList()->Kids();
  if (kidIndex < 0 || kidIndex >= int(kids.size())) return;
  m_grid->ClearSelection(false);
  // The selection must be stored before the message goes out, because the message itself carries
  // no child.
  m_main.App().SetSelectedKid(*std::next(kids.begin(), kidIndex));
  LogDeskMilestone("child-chosen");
  PostDeskMessage(&m_main, WM_KIDCHOSEN);
}

bool CSelectWin::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_GRIDACTIVATE)) {
    const auto* message = static_cast<GridMessageEvent*>(event);
    // A message from another grid is consumed without effect.
    if (message->grid() == m_grid) OnTileChosen(int(message->wParam()));
    return true;
  }
  return QWidget::event(event);
}

void CSelectWin::paintEvent(QPaintEvent* event) {
  if (event->rect().isEmpty()) return;
  LogDeskMilestoneAfterPaint(this, "selection-painted");
  // The whole window is composed off screen and only the exposed part is copied at the end, so the
  // border pattern and picture never show half drawn.
  QImage buffer(size(), QImage::Format_RGB32);
  buffer.fill(Qt::black);
  {
    // The inner block ends the context before a QPainter opens on the same buffer.
    CImageDC dc(&buffer);
    TileBorderPattern(&dc, nullptr, nullptr);
  }
  QPainter painter(&buffer);
  if (m_picture->IsLoaded()) {
    const QImage picture = m_picture->Bitmap().convertToFormat(QImage::Format_RGB32);
    painter.drawImage(QRect(m_origin, QSize(640, 480) * m_scale), picture);
  }
  painter.end();
  QPainter(this).drawImage(event->rect(), buffer, event->rect());
}
