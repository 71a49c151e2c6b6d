/*
 * Loads up to four pictures as the faces of a button and paints the one that fits the button's
 * state. paintEvent builds the whole item in an image, starting from the parent's picture when the
 * button is masked, lets DrawItem put the face on it and then copies the image to the widget.
 * LoadBitmaps reads the mask flag for the up face, so SetMask has to come before it. SizeToContent
 * needs both the up face and the scale, which is why MakeButton calls it last.
 */
#include "CImageButton.h"

#include <QPainter>

#include "CImage.h"
#include "COffScreenItemDC.h"
#include "DBdc.h"
#include "DeskPaletteRequest.h"
#include "GraphicsSettings.h"

CImageButton::CImageButton(QWidget* parent) : QAbstractButton(parent) {
  // The button paints every pixel itself; nothing is erased under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CImageButton::~CImageButton() = default;

bool CImageButton::LoadBitmaps(uint16_t up, uint16_t down, uint16_t focus, uint16_t disabled,
                               const jv::ResourceModule& library) {
  if (m_mask && parentWidget()) parentWidget()->update();  // it paints under the button
  m_up.reset();
  m_down.reset();
  m_focus.reset();
  m_disabled.reset();

  auto face = [&library](uint16_t id) {
    auto picture = std::make_unique<CImage>(id, library);
    // Id 0 and a picture that cannot be loaded both give a null face, which DrawItem passes over.
    if (!picture->IsLoaded()) return std::unique_ptr<CImage>();
    return picture;
  };
  m_up = face(up);
  // The old faces are already gone at this point, so after a failure DrawItem draws nothing.
  if (!m_up) return false;
  if (m_mask) m_up->Mask();
  m_down = face(down);
  m_focus = face(focus);
  m_disabled = face(disabled);
  for (CImage* other : {m_down.get(), m_focus.get(), m_disabled.get()}) {
    if (other) other->Mask();
  }
  update();
  return true;
}

// Neither resizes nor repaints the button; call SizeToContent afterwards to fit it to the new
// scale.
void CImageButton::SetScale(float scale) {
  m_scale = jv::EffectiveScale(scale);
}

void CImageButton::SizeToContent() {
  if (!m_up) return;
  // Fractions are dropped: 33 pixels at scale 0.5 become 16.
  resize(int(m_up->GetSize().width() * m_scale), int(m_up->GetSize().height() * m_scale));
}

void CImageButton::DrawItem(jv::RasterDC& itemDC, const QRect& itemRect, unsigned itemState) {
  if (!m_up) return;
  const bool selected = itemState & ODS_SELECTED;
  CImage* face = m_up.get();
  // The order of the tests is the priority: pressed comes before focused, focused before disabled.
  // A state whose face is missing falls through to the next test and in the end to the up face.
  if (selected && m_down) {
    face = m_down.get();
  } else if ((itemState & ODS_FOCUS) && m_focus) {
    face = m_focus.get();
  } else if ((itemState & ODS_DISABLED) && m_disabled) {
    face = m_disabled.get();
  }
  const bool dimmed = selected && !m_down;  // the pressed look of a button without one

  if (!face->GetMask()) {
    jv::SendDeskPaletteRequest(parentWidget(), itemDC);
    face->SimpleStretchPaint(&itemDC, itemRect);
    return;
  }
  COffScreenItemDC offscreen(*this, itemDC);
  DBdc target(offscreen, this, nullptr, m_scale);
  // What the item shows under the face becomes the background of the transparent parts.
  offscreen.BitBlt(0, 0, int(face->GetSize().width() * m_scale),
                   int(face->GetSize().height() * m_scale), &itemDC, 0, 0, jv::SRCCOPY);
  // Paint ANDs the mask into the target and ORs the face over it, so the background must have been
  // copied before.
  face->Paint(target, dimmed);
}

// States add up: pressed and focused together give 0x0011.
unsigned CImageButton::ItemState() const {
  unsigned state = 0;
  if (isDown()) state |= ODS_SELECTED;
  if (hasFocus()) state |= ODS_FOCUS;
  if (!isEnabled()) state |= ODS_DISABLED;
  return state;
}

void CImageButton::paintEvent(QPaintEvent*) {
  QImage item(size(), QImage::Format_RGB32);
  // A button with no width or height gives a null image, and there is nothing to paint.
  if (item.isNull()) return;
  item.fill(Qt::black);
  // A masked button lets the parent's picture show: the item starts as what the parent
  // paints under it.
  if (m_mask && parentWidget()) {
    // Without the DrawChildren flag the parent paints only itself, so this button is not drawn
    // again from within its own painting.
    parentWidget()->render(&item, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  }
  jv::RasterDC itemDC(&item);
  DrawItem(itemDC, rect(), ItemState());
  QPainter(this).drawImage(0, 0, item);
}

void MakeButton(CImageButton* button, const QString& caption, uint32_t style, int x, int y,
                QWidget* parent, unsigned controlId, float scale,
                const jv::ResourceModule& library) {
  button->setParent(parent);
  button->setText(caption);
  button->SetDlgCtrlID(int(controlId));
  // A placeholder size: SizeToContent sets the real one, and without an up face the button stays
  // at 1 × 1.
  button->setGeometry(x, y, 1, 1);
  button->setEnabled(!(style & WS_DISABLED));
  // Comes after setParent, because Qt hides a widget when its parent is set.
  button->setVisible(style & WS_VISIBLE);
  // Only the up face is given, so the button shows a press by dimming it.
  button->LoadBitmaps(uint16_t(controlId), 0, 0, 0, library);
  button->SetScale(scale);
  button->SizeToContent();
}
