#include "KidSettingsPictures.h"

#include <QImage>

#include "CImage.h"
#include "CImportDlg.h"
#include "CKid.h"
#include "DeskStrings.h"
#include "EditorArt.h"
#include "ResourceLibrary.h"

namespace jv::adults {
namespace {

// The chooser shows the children's pictures four rows of three.
constexpr int kChooserRows = 4;
constexpr int kChooserColumns = 3;

}  // namespace

QPixmap PicturePixmap(const CImage& picture) {
  if (!picture.IsLoaded()) return {};
  QImage bitmap = picture.Bitmap();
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
  if (!CKid::GetStockPictures(library, &firstId, &count)) return nullptr;
  CImportDlg chooser(firstId, parent, true, library.module(), count, kChooserRows, kChooserColumns,
                     app);
  chooser.SetCurrentImage(current);
  if (chooser.DoModal() != QDialog::Accepted || chooser.GetCurrentImage() == nullptr) {
    return nullptr;
  }
  return std::make_unique<CImage>(chooser.GetCurrentImage(), nullptr);
}

void SaveKidPicture(CKid& kid, const CImage& picture) {
  CImage flat(&picture, nullptr);
  flat.UnMask();
  kid.m_pictureFile = kid.m_folderPath + "/" + DeskString(IDS_KID_PICTURE_FILE);
  flat.SaveFile(QString::fromStdString(kid.m_pictureFile));
  kid.m_iconId = -1;
  kid.FreeImage();
}

}  // namespace jv::adults
