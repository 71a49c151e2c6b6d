// The window an accessory opens over the desk: frameless, owned by the desk window, centred
// on the screen, deleted when it closes. Closing tells the desk once (WM_ACCESSORYCLOSED), so
// the desk leaves its accessory mode; the desk-palette requests of its pictures go to the
// application. It also gives its up and down picture buttons, which page a grid.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ResourceModule.h"

class CImageButton;
class CKidGridWnd;

class CAccessoryWnd : public QWidget {
 public:
  explicit CAccessoryWnd(QWidget* deskWindow);

  void CentreOnScreen();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // A picture button with the up, pressed and disabled faces `id`, `id` + 1 and `id` + 2, at
  // `corner`, disabled.
  CImageButton* MakeArrowButton(const char* caption, int id, QPoint corner, float scale,
                                const jv::ResourceModule& library);
  // The grid shows its previous or next page; the button at the end reached is disabled and
  // the other enabled.
  static void PageBack(CKidGridWnd* grid, CImageButton* up, CImageButton* down);
  static void PageOn(CKidGridWnd* grid, CImageButton* up, CImageButton* down);

  QWidget* DeskWindow() const { return m_desk; }

 private:
  QPointer<QWidget> m_desk;
  bool m_closed = false;
};
