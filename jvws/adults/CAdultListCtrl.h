// The list view of an adults' page: large icons, small icons or a list of the page's rows,
// several rows selectable. It hands what the parent does in it to its page: a changed
// selection, a double click, keys (Enter never reaches the window's default button), and the
// end of a drag. With dragging on, a row dragged with either button in the large-icon view
// lands where it is dropped on the arranged grid, the rows between moving up one place.
#pragma once

#include <QListView>
#include <QPoint>
#include <QPointer>

class CAdultBasePage;
class QLabel;

class CAdultListCtrl : public QListView {
 public:
  // View styles, as stored in "IconViewStyle".
  enum ViewStyle : int { kLargeIcons = 0, kReport = 1, kSmallIcons = 2, kList = 3 };

  CAdultListCtrl(CAdultBasePage& page, bool dragEnabled, QSize large, QSize small, QWidget* parent);
  ~CAdultListCtrl() override;

  // Shows the rows in style `style & 3` (a report shows as a single column of titles).
  void SetViewStyle(int style);
  int ViewStyle() const { return style_; }
  bool IsDragging() const { return dragging_; }
  // The first selected row (the lowest index); -1 when none is selected.
  int FirstSelectedRow() const;
  // Whether local files dropped on the list go to the page (CAdultBasePage::AddDroppedFiles).
  void SetAcceptFiles(bool accept);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool CanDrag() const { return dragEnabled_ && style_ == kLargeIcons; }
  void BeginDrag();
  void EndDrag(QPoint drop);
  // The row whose place is nearest to `center` (viewport coordinates).
  int RowNearest(QPoint center) const;

  CAdultBasePage& page_;
  const bool dragEnabled_;
  const QSize large_;
  const QSize small_;
  int style_ = kLargeIcons;
  bool acceptFiles_ = false;
  // The drag: the row, where the button went down and where in the row, and its picture.
  Qt::MouseButton dragButton_ = Qt::NoButton;
  int dragRow_ = -1;
  QPoint pressPoint_;
  bool dragging_ = false;
  QPointer<QLabel> dragImage_;
};
