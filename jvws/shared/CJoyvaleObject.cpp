/*
 * Holds the picture of a grid cell with its scale and caption font, and measures, paints, prints
 * and archives it. The picture area and the paint size both come from GetImageSize unless a
 * derived class overrides them, and scaled painting asks the virtual paint size, so an override
 * changes the drawing too. The caption font is one static object shared by all cells:
 * AddCaptionToCellSize makes it, and until then GetCaptionFont returns a default QFont.
 */
#include "CJoyvaleObject.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <optional>

#include "CArchive.h"
#include "CImage.h"
#include "MulDiv.h"
#include "RasterDC.h"
#include "ResourceLibrary.h"

namespace {

// The module of the desk program's own pictures.
const jv::ResourceModule kDeskModule = QStringLiteral("Joyvale");
// The icon editor's library and its picture of an item whose picture file is gone.
constexpr const char* kIconEditorLibrary = "JVIcnEdt.dll";
constexpr unsigned kMissingPicture = 1700;

struct CaptionFont {
  QFont font;
  std::optional<int> scale;  // none until first made
};

CaptionFont& captionFont() {
  static CaptionFont shared;
  return shared;
}

}  // namespace

const CRuntimeClass CJoyvaleObject::classCJoyvaleObject = {
    "CJoyvaleObject", CRuntimeClass::kNotSerializable, nullptr};

CJoyvaleObject::CJoyvaleObject() = default;

CJoyvaleObject::CJoyvaleObject(CImage* picture, int scale, const LOGFONTA* captionFont,
                               bool ownsPicture)
    : m_picture(picture), m_ownsPicture(ownsPicture), m_scale(scale), m_captionFont(captionFont) {}

CJoyvaleObject::~CJoyvaleObject() {
  // A picture passed in with ownsPicture false stays with whoever made it.
  if (m_ownsPicture) delete m_picture;
}

const CRuntimeClass* CJoyvaleObject::GetRuntimeClass() const {
  return &classCJoyvaleObject;
}

void CJoyvaleObject::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    // The flag goes before the source, and loading must read them in this same order.
    archive.WriteWord(m_picture && m_picture->IsFromResource() ? 1 : 0);
    archive.WriteString(m_picture ? m_picture->GetSource().toStdString() : std::string());
    return;
  }
  const bool fromResource = archive.ReadWord() != 0;
  LoadPicture(fromResource, QString::fromStdString(archive.ReadString()));
}

void CJoyvaleObject::LoadPicture(bool fromResource, const QString& source) {
  // A picture this item owns is replaced, not leaked.
  if (m_ownsPicture) delete m_picture;
  m_picture = new CImage();
  if (fromResource) {
    // The stored text is the decimal resource id; toUInt gives 0 for text that is not a number.
    m_picture->Create(source.toUInt(), kDeskModule);
  } else if (QFileInfo::exists(source)) {
    m_picture->Create(source, jv::ResourceModule());
  } else {
    const jv::ResourceLibrary library = jv::ResourceLibrary::load(kIconEditorLibrary);
    if (library.isLoaded()) m_picture->Create(kMissingPicture, library.module());
  }
}

QSize CJoyvaleObject::GetImageSize(int scale) const {
  if (!m_picture) return QSize(0, 0);
  // A picture of 32 by 32 at scale 2 measures 64 by 64.
  return m_picture->GetSize() * scale;
}

QSize CJoyvaleObject::GetPictureSize(int scale) const {
  return GetImageSize(scale);
}

QSize CJoyvaleObject::GetPaintSize(int scale) const {
  return GetImageSize(scale);
}

QPoint CJoyvaleObject::GetPictureOffset(int) const {
  return QPoint(0, 0);
}

void CJoyvaleObject::Draw(QPainter* printer, const QRect& destination) const {
  if (!m_picture) return;
  // The source rectangle is the unscaled picture; only the destination sets the printed size.
  m_picture->Print(printer, destination, QRect(QPoint(0, 0), m_picture->GetSize()), jv::SRCCOPY,
                   false, false);
}

void CJoyvaleObject::DrawScaled(jv::RasterDC* dc, int x, int y, int scale) const {
  if (!m_picture) return;
  m_picture->SimpleStretchPaint(dc, QRect(QPoint(x, y), GetPaintSize(scale)));
}

void CJoyvaleObject::PrepareCaptionDC(jv::RasterDC*, bool) {}

void CJoyvaleObject::GetPictureRecord(PictureRecord* out) const {
  out->picture = m_picture;
  out->mask = 0;
}

QString CJoyvaleObject::GetCaption() const {
  return QString();
}

int AddCaptionToCellSize(QSize* size, int scale, const LOGFONTA* font) {
  // A cell 40 wide becomes 60.
  size->setWidth(size->width() + jv::MulDiv(size->width(), 50, 100));
  CaptionFont& caption = captionFont();
  // An empty optional differs from every scale, so the first call always makes the font.
  if (caption.scale != scale) {
    LOGFONTA scaled = *font;
    scaled.lfHeight = font->lfHeight * scale;
    // The cut works for negative heights as well: -12 at scale 2 is -24, 35 % of that rounds to
    // -8, and -16 remains.
    if (scale > 1) scaled.lfHeight -= jv::MulDiv(scaled.lfHeight, 35, 100);
    caption.font = jv::FontFromLogFont(scaled);
    caption.scale = scale;
  }
  // The height is measured on the font just chosen, so this step has to follow the scale check.
  size->setHeight(size->height() + 2 * QFontMetrics(caption.font).height());
  return size->height();
}

const QFont& GetCaptionFont() {
  return captionFont().font;
}
