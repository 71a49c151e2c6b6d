// The photo frame: shows the child's own picture (KidIcon.bmp in the child's folder) in the
// theme's frame on the desk. A click opens the photo window, where the child redraws the
// picture or picks a stock one; never for the guest, otherwise as the child's "IconEditing"
// option says. An alternate program set for the photo always runs.
#pragma once

#include <QPoint>
#include <QPointer>
#include <memory>

#include "CAccessory.h"

class CImage;
class CPhotoWnd;

class CPhoto : public CAccessory {
 public:
  explicit CPhoto(QWidget* deskWindow);
  ~CPhoto() override;

  // Opens the photo window; when it cannot be made the desk is given back at once.
  void DoAction() override;
  bool DoActionEnabled() override;
  // Also reads the photo point from the theme and, with it, the child's picture.
  bool Load(QWidget* deskWindow, const DA_DESKINFO* deskInfo, QString kidName, int pictureOffset,
            int soundOffset, QPoint position, int mode, QString alternateProgram,
            jv::ResourceModule theme, jv::ResourceModule library) override;
  // The child's picture at the photo point, then the frame over it.
  void Paint(jv::RasterDC* dc, bool dimmed, int scale, QWidget* deskWindow) override;

  // The child's picture from KidIcon.bmp; without that file the library's default picture.
  // A file that does not read leaves the picture empty.
  void CreateKidIcon(const jv::ResourceModule& library);
  // The child's picture; null before it was loaded.
  CImage* GetKidIcon() const { return m_kidIcon.get(); }
  // The edited picture becomes the one the desk shows.
  void SetKidIcon(std::unique_ptr<CImage> picture);
  // KidIcon.bmp in the child's folder.
  QString KidIconPath();
  QPoint PhotoPoint() const { return m_photoPoint; }
  // The window the last DoAction opened, while it is open.
  CPhotoWnd* Window() const;

 private:
  QPoint m_photoPoint;
  std::unique_ptr<CImage> m_kidIcon;
  QPointer<CPhotoWnd> m_window;
};
