// The photo window over the desk: the icon editor, embedded, on a copy of the child's picture;
// below it a strip with one row of stock pictures to scroll and pick, an undo button and Stop.
// Stop saves the picture as the child's KidIcon.bmp, gives it to the photo for the desk and
// closes; closing tells the desk. The editor's art and the stock pictures come from the
// icon-editor library JVIcnEdt, the buttons from the photo library.
#pragma once

#include <memory>

#include "CAccessoryWnd.h"
#include "CObList.h"

class CBitmapGridWnd;
class CDoubleClickButton;
class CEditIcon;
class CImage;
class CImageButton;
class CPhoto;

class CPhotoWnd : public CAccessoryWnd {
 public:
  static constexpr int kStopId = 1200;
  static constexpr int kUpId = 1042;
  static constexpr int kDownId = 1046;
  static constexpr int kUndoId = 3520;

  explicit CPhotoWnd(CPhoto* owner);
  ~CPhotoWnd() override;

  // Builds the window; false, with no window, without the icon-editor library or its record
  // of the stock pictures.
  bool CreatePhotoWindow();

  // Stop: saves the edited picture and closes.
  void Save();
  void ScrollUp();
  void ScrollDown();
  // The child picked stock picture `index`: the editor takes it.
  void PickStockPicture(int index);

  CEditIcon* Editor() const { return m_editor; }
  CBitmapGridWnd* Grid() const { return m_grid; }
  CImageButton* StopButton() const { return m_stop; }
  CImageButton* UpButton() const { return m_up; }
  CImageButton* DownButton() const { return m_down; }
  CDoubleClickButton* UndoButton() const { return m_undo; }
  int StockCount() const { return int(m_stockItems.size()); }
  int EditorHeight() const { return m_editorHeight; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Build(const QString& library, int count, int firstId);

  CBitmapGridWnd* m_grid = nullptr;
  CImageButton* m_up = nullptr;
  CImageButton* m_down = nullptr;
  CImageButton* m_stop = nullptr;
  CDoubleClickButton* m_undo = nullptr;
  CObList m_stockItems;
  CEditIcon* m_editor = nullptr;
  CPhoto* m_owner;
  int m_editorHeight = 0;
  std::unique_ptr<CImage> m_strip;
  // The picture the editor opened on, kept while the editor lives.
  std::unique_ptr<CImage> m_opened;
  bool m_saved = false;
};
