/*
 * Connects the editor's widgets to an editing session: pen, colour and tool signals go to the
 * session, which changes the working picture and reports the changed cells, and these are
 * repainted in the grid together with the preview. The child widgets are made at the first show,
 * not in the constructor, because their places depend on scale factors taken from the dialog's
 * final size. The grid keeps a pointer to the session's working picture, so later loads go into
 * that same picture. Until the first show the child pointers are null, and code that can run
 * earlier tests them.
 */
#include "CEditIcon.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "CIconFrame.h"
#include "CPaletteWnd.h"
#include "CToolPal.h"
#include "EditorArt.h"
#include "MessageEvent.h"
#include "Palette.h"
#include "ResourceLibrary.h"

using namespace jv::iconedit;

namespace {

constexpr int WM_ICONLOAD = 1042;

// Where the child windows and the preview lie on the 458 × 340 background.
constexpr QRect kPaletteArea(QPoint(20, 14), QPoint(75, 331));
constexpr QRect kFrameArea(QPoint(98, 50), QPoint(350, 297));
constexpr QRect kToolArea(QPoint(376, 109), QPoint(434, 297));
constexpr QRect kPreviewArea(QPoint(382, 23), QPoint(430, 71));
// The buttons' size as the dialog's template gives it.
constexpr QSize kButtonSize(75, 23);

// The design's corners are exclusive: (20, 14)–(75, 331) is 55 × 317.
QRect Exclusive(const QRect& r) {
  // A QRect made from two points counts both corners, so width() would give 56 for 20 to 75;
  // right() - left() gives the 55 wanted.
  return QRect(r.topLeft(), QSize(r.right() - r.left(), r.bottom() - r.top()));
}

QImage Screen(const CImage& picture) {
  return picture.Bitmap().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The picture must not be null, as it is dereferenced to start the session. The palette is kept as
// a bare pointer and read at the first show, so it must live at least until then.
CEditIcon::CEditIcon(const CImage* picture, QWidget* parent, bool transparent,
                     const jv::ResourceModule& library, jv::Palette* palette)
    : QDialog(parent),
      m_session(*picture, transparent),
      m_transparent(transparent),
      m_library(library),
      m_palette(palette) {
  setWindowTitle(QStringLiteral("Personnaliser l'icône"));
  m_okButton = new QPushButton(QStringLiteral("OK"), this);
  m_cancelButton = new QPushButton(QStringLiteral("Annuler"), this);
  m_undoButton = new QPushButton(QStringLiteral("&Défaire"), this);
  m_okButton->setDefault(true);
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &CEditIcon::reject);
  connect(m_undoButton, &QPushButton::clicked, this, [this] { OnCommand(kUndoCommand); });
  // Qt's clicked signal does not tell a double click apart, so the button's events pass through
  // eventFilter first.
  m_undoButton->installEventFilter(this);
}

CEditIcon::~CEditIcon() = default;

// Must come before the first show, because Open reads the flag and the rectangle once. Changing
// the window flags also hides the widget, so the owner has to show it afterwards.
void CEditIcon::SetEmbedded(const QRect& rect) {
  m_embedded = true;
  m_embeddedRect = rect;
  setWindowFlags(Qt::Widget);
  for (QPushButton* button : {m_okButton, m_cancelButton, m_undoButton}) button->hide();
}

void CEditIcon::showEvent(QShowEvent* event) {
  // Runs once: hiding and showing the editor again keeps the child widgets, their connections and
  // the scale.
  if (!m_opened) Open();
  QDialog::showEvent(event);
}

// Scales the two corners and takes the size from their difference, so that rectangles sharing a
// design edge still share it after truncation. At a scale of 1.5, 20 to 75 becomes 30 to 112 (from
// 112.5), a width of 82.
QRect CEditIcon::Scaled(const QRect& design) const {
  const QRect r = Exclusive(design);
  const int left = int(float(r.left()) * m_rx), top = int(float(r.top()) * m_ry);
  const int right = int(float(r.left() + r.width()) * m_rx);
  const int bottom = int(float(r.top() + r.height()) * m_ry);
  return QRect(left, top, right - left, bottom - top);
}

void CEditIcon::Open() {
  m_opened = true;
  // The background, from the library loaded for the while; without it the editor opens on
  // a plain window at the design's size.
  const jv::ResourceLibrary art = jv::ResourceLibrary::load(kEditorLibrary);
  if (art.isLoaded()) {
    auto background = std::make_unique<CImage>(kBackgroundPicture, art.module());
    if (background->IsLoaded()) m_background = std::move(background);
  }
  const QSize design = m_background ? m_background->GetSize() : kDesignSize;
  if (m_embedded) {
    setGeometry(m_embeddedRect);
  } else {
    setFixedSize(design);
    if (const QScreen* screen = this->screen()) {
      move(screen->availableGeometry().center() - QPoint(design.width(), design.height()) / 2);
    }
  }
  // Taken only after the size is set above. A dialog of its own has the design's size, so both
  // factors are 1; embedded at 229 wide on a 458 wide design, m_rx is 0.5.
  m_rx = float(width()) / float(design.width());
  m_ry = float(height()) / float(design.height());

  const std::optional<ToolsRecord> tools = ReadToolsRecord(m_library);
  // The swatches are shown through the desk palette's colours when there is one, otherwise through
  // the picture's own table.
  const QList<QRgb> table =
      m_palette ? m_palette->ColorTable() : m_session.Working().Bitmap().colorTable();
  m_colours = new CPaletteWnd(table, Scaled(kPaletteArea), this);
  m_frame =
      new CIconFrame(&m_session.Working(), Scaled(kFrameArea),
                     tools ? LoadToolCursors(*tools, m_library) : std::map<int, QCursor>(), this);
  m_tools = new CToolPal(tools, m_transparent, m_library, m_rx, Scaled(kToolArea), this);
  m_preview = Scaled(kPreviewArea);
  // Qt does not show children that are added while their parent is already being shown, so each
  // needs its own call.
  for (QWidget* child : std::initializer_list<QWidget*>{m_colours, m_frame, m_tools}) {
    child->show();
  }

  // The pen and the colour are posted: they are handled in order after the mouse input.
  connect(
      m_frame, &CIconFrame::penDown, this, [this](QPoint c) { OnPen(0, c); }, Qt::QueuedConnection);
  connect(
      m_frame, &CIconFrame::penMove, this, [this](QPoint c) { OnPen(1, c); }, Qt::QueuedConnection);
  connect(
      m_frame, &CIconFrame::penUp, this, [this](QPoint c) { OnPen(2, c); }, Qt::QueuedConnection);
  connect(m_colours, &CPaletteWnd::colourChosen, this, &CEditIcon::OnColour, Qt::QueuedConnection);
  // These two are direct connections, unlike the queued ones above: the session has the new tool
  // before the click's handler returns.
  connect(m_tools, &CToolPal::toolChosen, this, &CEditIcon::OnTool);
  connect(m_tools, &CToolPal::clearAsked, this, &CEditIcon::OnClear);
  // Has to follow the connections: Start emits toolChosen, and through OnTool that gives the first
  // tool to the session and its cursor to the grid.
  m_tools->Start();
  if (!m_embedded) PlaceButtons();
}

// OK, Cancel and Undo in one row centred under the frame, between it and the bottom, each as
// wide as the tool palette less 12; a French word that needs more takes it, up to the
// template's width, so that the buttons' places stay and their words stay whole.
void CEditIcon::PlaceButtons() {
  const QRect frame = m_frame->geometry();
  const int wb = kButtonSize.width(), hb = kButtonSize.height();
  // Three places of 75 and two gaps of 5 take 235. With the frame at 98 and 252 wide, the row
  // starts at 98 + 17 / 2 = 106.
  const int start = frame.left() + (frame.width() - 3 * wb - 10) / 2;
  const int bottom = frame.top() + frame.height();
  // Halves the space left below the frame: on a height of 340 with the frame ending at 297, y is
  // 297 + 20 / 2 = 307.
  const int y = bottom + (height() - bottom - hb) / 2;
  int x = start;
  for (QPushButton* button : {m_okButton, m_cancelButton, m_undoButton}) {
    // The step to the next place is 80 whatever the width, so a narrow button only leaves a wider
    // gap after it.
    const int width = std::max(m_tools->width() - 12, std::min(wb, button->sizeHint().width()));
    button->setGeometry(x, y, width, hb);
    x += wb + 5;
  }
}

// QDialog also calls this for the Escape key, so the test keeps that key from closing an embedded
// editor.
void CEditIcon::reject() {
  if (!m_embedded) QDialog::reject();
}

void CEditIcon::paintEvent(QPaintEvent* event) {
  if (!m_background) return;
  QPainter painter(this);
  const QImage background = Screen(*m_background);
  // Up to a scale of 1 the background keeps its own size and the widget's edge cuts it; only a
  // larger scale stretches it.
  if (m_rx <= 1.0f) {
    painter.drawImage(QPoint(0, 0), background);
  } else {
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(background.size()) * m_rx), background);
  }
  // Spares the conversion of the working picture when the area to repaint does not touch the
  // preview.
  if (!event->rect().intersects(m_preview)) return;
  const QImage picture = Screen(m_session.Working());
  // Enlarges only: a 32 pixel wide picture in a 48 pixel preview gets 1.5, while a wider one is
  // drawn at its own size. The width test avoids a division by zero.
  const float factor = picture.width() > 0 ? float(m_preview.width()) / float(picture.width()) : 1;
  if (factor > 1.0f) {
    painter.drawImage(QRectF(m_preview.topLeft(), QSizeF(picture.size()) * factor), picture);
  } else {
    painter.drawImage(m_preview.topLeft(), picture);
  }
}

// The first click of a double click has already sent clicked and so undone one step; the second
// arrives here and loads the pristine picture over the result. Returning true keeps the button
// from handling that press as another click.
bool CEditIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_undoButton && event->type() == QEvent::MouseButtonDblClick) {
    OnCommand(kUndoCommand, true);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CEditIcon::OnCommand(int command, bool doubleClick) {
  if (command != kUndoCommand) return;
  if (doubleClick) {
    // Goes through LoadIcon like a picture from outside, so the whole grid and the preview are
    // repainted.
    LoadIcon(&m_session.Pristine());
  } else if (m_session.Undo()) {
    Repaint(m_session.WholePicture());
  }
}

void CEditIcon::LoadIcon(const CImage* picture) {
  // A null picture leaves the working copy as it is and only causes a repaint.
  if (picture) m_session.Load(*picture);
  Repaint(m_session.WholePicture());
}

bool CEditIcon::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_ICONLOAD)) {
    // The message carries only the picture's address, so the sender must keep the picture alive
    // until the event has been handled.
    LoadIcon(reinterpret_cast<const CImage*>(static_cast<jv::MessageEvent*>(event)->lParam()));
    return true;
  }
  return QDialog::event(event);
}

// The preview is repainted later, when Qt next handles paint events, but the grid at once. The
// frame is null before the first show, when LoadIcon may already be called.
void CEditIcon::Repaint(const QRect& cells) {
  update(m_preview);
  if (m_frame) m_frame->Grid()->InvalidateCells(cells);
}

// No value means that the pen changed nothing, so nothing is repainted.
void CEditIcon::Changed(const std::optional<QRect>& cells) {
  if (cells) Repaint(*cells);
}

void CEditIcon::OnPen(int stage, QPoint cell) {
  // A pen stage may change the session's current colour; comparing before and after shows when the
  // palette's box has to follow.
  const jv::ColorRef before = m_session.Colour();
  switch (stage) {
    case 0:
      Changed(m_session.PenDown(cell));
      break;
    case 1:
      Changed(m_session.PenMove(cell));
      break;
    default:
      Changed(m_session.PenUp(cell));
      break;
  }
  if (m_session.Colour() != before && m_colours) {
    // The colour is captured by value, so a later change cannot alter what this call shows.
    // SetColour emits no signal, so the call does not come back through OnColour.
    QMetaObject::invokeMethod(
        m_colours, [this, colour = m_session.Colour()] { m_colours->SetColour(colour); },
        Qt::QueuedConnection);
  }
}

void CEditIcon::OnColour(uint colour) {
  // The palette has already updated its own box before it emits, so only the session needs
  // telling.
  m_session.SetColour(colour);
}

void CEditIcon::OnTool(int tool) {
  m_session.SetTool(tool);
  if (m_frame) m_frame->Grid()->SetTool(tool);
}

void CEditIcon::OnClear() {
  m_session.Clear();
  Repaint(m_session.WholePicture());
}
