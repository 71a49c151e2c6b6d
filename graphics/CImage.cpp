/*
 * Creates pictures from bitmaps, resources, files, icons and other pictures, and records where
 * each came from. A creation first empties the object with Reset, then fills the bitmap, and
 * finally calls Loaded, which marks the picture as usable. Loaded reads the size from the bitmap,
 * so it has to come after the pixels are in place. Steps that can throw run inside Load, which
 * turns a picture error or a lack of memory into an empty picture. Saving and printing pass on to
 * the CDDB base, with the mask taken off around a save.
 */
#include "CImage.h"

#include <QFile>
#include <new>

#include "GraphicsSettings.h"
#include "PictureError.h"
#include "Resources.h"

namespace {

const QString kCopied = QStringLiteral("*");

// Whether `module` holds PCX resource `id`.
bool holdsPicture(const jv::ResourceModule& module, unsigned id) {
  // An empty module holds nothing here; passed on to Create it would stand for the current
  // resource module instead.
  return !module.isEmpty() &&
         !jv::Resources::findIn(module, QStringLiteral("PCX"), int(id)).isEmpty();
}

}  // namespace

// Clears only what is remembered about the picture; the bitmap itself stays until DeleteObject,
// which Reset calls first.
void CImage::ZeroOut() {
  m_loaded = false;
  m_size = QSize();
  m_mask.reset();
  m_fromResource = false;
  m_source.clear();
  m_library.clear();
  m_iconIndex = 0;
}

void CImage::Reset() {
  DeleteObject();
  ZeroOut();
}

void CImage::Loaded(const QString& source) {
  m_loaded = true;
  m_size = Bitmap().size();
  m_source = source;
}

// The Reset after a failure also undoes what the creation had already set. Exceptions of other
// types pass through.
void CImage::Load(const std::function<void()>& load) {
  try {
    load();
  } catch (const jv::PictureError&) {
    Reset();
  } catch (const std::bad_alloc&) {
    Reset();
  }
}

void CImage::Create(const QImage& bitmap) {
  Reset();
  if (bitmap.isNull()) return;
  // QImage shares its pixels between copies, so copy() is needed to give this picture pixels of
  // its own.
  Bitmap() = bitmap.copy();
  if (!Bitmap().isNull()) Loaded(kCopied);
}

void CImage::Create(unsigned resourceId, const jv::ResourceModule& library) {
  Reset();
  if (resourceId == 0) return;
  Load([&] {
    // LoadResData searches the current module, so `library` has to be current while the resource
    // is read.
    jv::ResourceModuleScope scope(library);
    CDDB::Create(resourceId, kFormatPcx);
    Loaded(QString::number(resourceId));
    m_fromResource = true;
  });
}

void CImage::Create(const QString& path, const jv::ResourceModule& library) {
  Create(path, kFormatBmp, library);
}

void CImage::Create(const QString& path, unsigned format, const jv::ResourceModule& library) {
  Reset();
  Load([&] {
    Read(path, format);
    Loaded(path);
    m_library = library;
  });
}

void CImage::Create(const QIcon& icon, jv::ColorRef background) {
  Reset();
  Load([&] {
    CDDB::Create(icon, background);
    Loaded(kCopied);
  });
}

// `other` must not be this picture: Reset runs first, so it would be found not loaded and the
// result would be empty.
void CImage::Create(const CImage* other, const QRect* rect) {
  Reset();
  if (!other || !other->IsLoaded() || (rect && rect->isEmpty())) return;
  const auto cut = [rect](const QImage& from) { return rect ? from.copy(*rect) : from.copy(); };
  Bitmap() = cut(other->Bitmap());
  if (Bitmap().isNull()) return;
  if (other->m_mask) {
    m_mask = std::make_unique<CDDB>();
    // The same cut as for the bitmap keeps mask and picture aligned pixel for pixel.
    m_mask->Bitmap() = cut(other->m_mask->Bitmap());
  }
  if (rect) {
    Loaded(kCopied);
  } else {
    Loaded(other->m_source);
    m_fromResource = other->m_fromResource;
    m_iconIndex = other->m_iconIndex;
  }
  m_library = other->m_library;
}

void CImage::Create(int deskNumber, unsigned pictureBase, int accessoryId, int offset,
                    const jv::ResourceModule& theme, const jv::ResourceModule& accessory) {
  Reset();
  // A base of 500 and an offset of 3 give id 503 and the loose file "gr503.pcx".
  const unsigned id = pictureBase + unsigned(offset);
  const QString file = QStringLiteral("gr%1.pcx").arg(id);
  // Loose files override the libraries' pictures; without a readable install path there are
  // none to look for.
  const QString install = jv::InstallPath();
  const auto overrideFile = [&install, &file](const QString& folder) {
    // "Res/" is appended directly, so the install path has to end with its separator.
    const QString path = install + QStringLiteral("Res/") + folder + QLatin1Char('/') + file;
    return !install.isEmpty() && QFile::exists(path) ? path : QString();
  };

  if (QString desk = overrideFile(QStringLiteral("Desks/Desk%1").arg(deskNumber));
      !desk.isEmpty()) {
    Create(desk, kFormatPcx, jv::ResourceModule());
  } else if (holdsPicture(theme, id)) {
    // At offset 0 the search ends with the theme; if that has no such picture either, this one
    // stays empty.
    Create(id, theme);
  } else if (offset != 0) {
    if (QString own = overrideFile(QStringLiteral("Accessories/Acc%1").arg(accessoryId));
        !own.isEmpty()) {
      Create(own, kFormatPcx, jv::ResourceModule());
    } else if (holdsPicture(accessory, id)) {
      Create(id, accessory);
    }
  }
}

bool CImage::PrintStretchDIBits(QPainter* printer, int xDest, int yDest, int widthDest,
                                int heightDest, int xSource, int ySource, int widthSource,
                                int heightSource, uint32_t, bool mirror, bool upsideDown) const {
  return Print(printer, QRect(xDest, yDest, widthDest, heightDest),
               QRect(xSource, ySource, widthSource, heightSource), jv::SRCCOPY, mirror, upsideDown);
}

void CImage::SaveFile(const QString& path) {
  const bool wasMasked = m_mask != nullptr;
  // A masked picture holds black where it is transparent, so it is flattened before writing. That
  // puts index 10 back there, which is what the default Mask() looks for afterwards.
  UnMask();
  m_fromResource = false;
  m_source = path;
  Write(path);
  if (wasMasked) Mask();
}

std::unique_ptr<jv::Palette> CImage::MakePalette() {
  auto palette = std::make_unique<jv::Palette>();
  if (!UpdatePalette(*palette, QStringLiteral("1000"), kFormatPcx)) return nullptr;
  return palette;
}
