/*
 * Turns palette pictures into pixmaps, lets an adult choose one in a CImportDlg, and stores a
 * chosen one in a child's folder. Both choosers go through Choose, which differs only in the
 * source library, the first id, the count and the page layout. Choosing changes no child; that
 * happens in SaveKidPicture.
 */
#include "KidSettingsPictures.h"

#include <QImage>

#include "CImage.h"
#include "CImportDlg.h"
#include "CJVShortcut.h"
#include "CKid.h"
#include "DeskStrings.h"
#include "EditorArt.h"
#include "ResourceLibrary.h"

namespace jv::adults {
namespace {

// The chooser shows the children's pictures four rows of three, the items' five of five.
constexpr int kKidChooserRows = 4;
constexpr int kKidChooserColumns = 3;
constexpr int kItemChooserRows = 5;
constexpr int kItemChooserColumns = 5;

// The chooser over `count` pictures from `firstId` of `module`, starting from `current`.
std::unique_ptr<CImage> Choose(CJoyvaleApp& app, QWidget* parent, const CImage* current,
                               int firstId, const ResourceModule& module, int count, int rows,
                               int columns) {
  CImportDlg chooser(firstId, parent, true, module, count, rows, columns, app);
  chooser.SetCurrentImage(current);
  if (chooser.DoModal() != QDialog::Accepted || chooser.GetCurrentImage() == nullptr) {
    return nullptr;
  }
  // The chooser owns its picture and goes at the end of this function, so the caller gets a copy.
  return std::make_unique<CImage>(chooser.GetCurrentImage(), nullptr);
}

}  // namespace

QPixmap PicturePixmap(const CImage& picture) {
  if (!picture.IsLoaded()) return {};
  QImage bitmap = picture.Bitmap();
  // Writing the palette detaches this QImage from the picture's own data, so the picture keeps its
  // colours. A palette of 10 entries or fewer has no index 10 and is left as it is.
  if (bitmap.format() == QImage::Format_Indexed8 &&
      bitmap.colorCount() > CImage::kTransparentIndex) {
    bitmap.setColor(CImage::kTransparentIndex, qRgba(0, 0, 0, 0));
  }
  return QPixmap::fromImage(bitmap.convertToFormat(QImage::Format_ARGB32));
}

std::unique_ptr<CImage> ChooseKidPicture(CJoyvaleApp& app, QWidget* parent, const CImage* current) {
  const ResourceLibrary library = ResourceLibrary::load(iconedit::kEditorLibrary);
  int firstId = 0;
  int count = 0;
  // `library` stays in scope until Choose returns, because the chooser loads its pictures from
  // that module.
  if (!CKid::GetStockPictures(library, &firstId, &count)) return nullptr;
  return Choose(app, parent, current, firstId, library.module(), count, kKidChooserRows,
                kKidChooserColumns);
}

std::unique_ptr<CImage> ChooseItemPicture(CJoyvaleApp& app, QWidget* parent,
                                          const CImage* current) {
  return Choose(app, parent, current, CJVShortcut::kFirstPicture, ResourceModule(),
                CJVShortcut::kPictureCount, kItemChooserRows, kItemChooserColumns);
}

void SaveKidPicture(CKid& kid, const CImage& picture) {
  // The mask is taken off a copy, so the caller's picture stays as it was.
  CImage flat(&picture, nullptr);
  flat.UnMask();
  kid.m_pictureFile = kid.m_folderPath + "/" + DeskString(IDS_KID_PICTURE_FILE);
  flat.SaveFile(QString::fromStdString(kid.m_pictureFile));
  // The stock id and the cached image would otherwise still stand for the previous picture.
  kid.m_iconId = -1;
  kid.FreeImage();
}

}  // namespace jv::adults
