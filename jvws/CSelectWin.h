// The child-selection screen: the 640 × 480 picture centred on the border pattern, the
// children's tiles two by two over it, arrows through more than four children, an Exit button
// that leaves the program or switches the computer off (as "ExitOptions" says), and, while a
// web connection may still be open, a button that hangs it up.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <list>
#include <memory>

#include "CImage.h"
#include "CImageButton.h"
#include "CKidGriddie.h"
#include "CObList.h"

class CMainWind;
class CSelectKidBitmapGridWnd;

class CSelectWin : public QWidget {
 public:
  // Button ids.
  enum : int { kExitButton = 1, kLeftArrow = 2, kRightArrow = 3, kDisconnectButton = 1022 };
  static constexpr unsigned kPicture = 1063;
  // The disconnect button's design point, and the grid's design rectangle.
  static constexpr QPoint kDisconnectPoint = QPoint(597, 434);
  static constexpr QRect kGridRect = QRect(QPoint(71, 154), QPoint(568, 450));

  explicit CSelectWin(CMainWind& main);
  ~CSelectWin() override;

  // Shows or takes away the disconnect button; true.
  bool ShowDisconnectButton(bool show);
  void EnableInput(bool on);

  QPoint PictureOrigin() const { return m_origin; }
  int TileCount() const { return m_tileCount; }
  bool IsGuestHidden() const { return m_guestHidden; }
  int ExitOption() const { return m_exitOption; }
  CSelectKidBitmapGridWnd* Grid() const { return m_grid; }
  CImageButton* ExitButton() const { return m_exit; }
  CImageButton* LeftArrow() const { return m_left; }
  CImageButton* RightArrow() const { return m_right; }
  CImageButton* DisconnectButton() const { return m_disconnect; }

  // The button commands, as their clicks run them.
  void OnExit();
  void OnLeftArrow();
  void OnRightArrow();
  void OnDisconnect();
  // The tile at `index` of the tile list was chosen.
  void OnTileChosen(int index);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CImageButton* MakePictureButton(int id, const QString& caption, unsigned up, unsigned down,
                                  unsigned disabled, QPoint at);
  void Layout();

  CMainWind& m_main;
  int m_scale = 1;
  std::unique_ptr<CImage> m_picture;
  QPoint m_origin;
  CImageButton* m_exit = nullptr;
  CImageButton* m_left = nullptr;
  CImageButton* m_right = nullptr;
  QPointer<CImageButton> m_disconnect;
  CSelectKidBitmapGridWnd* m_grid = nullptr;
  bool m_guestHidden = false;
  std::list<std::unique_ptr<CKidGriddie>> m_tiles;
  CObList m_tileList;
  int m_exitOption = 0;
  int m_tileCount = 0;
};
