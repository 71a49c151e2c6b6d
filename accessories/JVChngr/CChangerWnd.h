// The desk changer's window: the installed themes' thumbnails two at a time over its
// background picture, up and down buttons to page through them, and Stop.
#pragma once

#include <memory>
#include <vector>

#include "CAccessoryWnd.h"
#include "CObList.h"
#include "ThemeList.h"

class CBitmapGridWnd;
class CChanger;
class CImage;
class CImageButton;

class CChangerWnd : public CAccessoryWnd {
 public:
  static constexpr int kStopId = 1200;
  static constexpr int kUpId = 2510;
  static constexpr int kDownId = 2520;

  explicit CChangerWnd(CChanger* owner);
  ~CChangerWnd() override;

  // Builds the window: background, buttons, the theme list opened on the page of the theme in
  // use, centred on the screen.
  void CreateChangerWindow();

  // The child picked the theme at list index `index`.
  void ChooseTheme(int index);
  void ShowPreviousPage();
  void ShowNextPage();

  CBitmapGridWnd* Grid() const { return m_grid; }
  CImageButton* StopButton() const { return m_stop; }
  CImageButton* UpButton() const { return m_up; }
  CImageButton* DownButton() const { return m_down; }
  // The 1-based list position of the theme in use; 0 when it is not listed.
  int CurrentTheme() const { return m_currentTheme; }
  const std::vector<ThemeChoice>& Themes() const { return m_themes; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  CImageButton* m_stop = nullptr;
  CImageButton* m_up = nullptr;
  CImageButton* m_down = nullptr;
  CBitmapGridWnd* m_grid = nullptr;
  std::unique_ptr<CImage> m_background;
  int m_currentTheme = 0;
  bool m_painted = false;
  std::vector<ThemeChoice> m_themes;
  CObList m_themeItems;
  CChanger* m_owner;
};
