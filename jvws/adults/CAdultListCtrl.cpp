#include "CAdultListCtrl.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "AdultListModel.h"
#include "CAdultBasePage.h"

namespace {

// Room around a large picture for its caption, and the width of a small-icon or list cell.
constexpr int kLargeCellMargin = 44;
constexpr int kLargeCaptionHeight = 34;
constexpr int kSmallCellWidth = 170;

}  // namespace

CAdultListCtrl::CAdultListCtrl(CAdultBasePage& page, bool dragEnabled, QSize large, QSize small,
                               QWidget* parent)
    : QListView(parent), page_(page), dragEnabled_(dragEnabled), large_(large), small_(small) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);  // rows move by the list's own drag, never a system one
  setWordWrap(true);
  setTextElideMode(Qt::ElideRight);
  SetViewStyle(kLargeIcons);
}

CAdultListCtrl::~CAdultListCtrl() {
  delete dragImage_.data();
}

void CAdultListCtrl::SetViewStyle(int style) {
  style_ = style & 3;
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWrapping(true);
  switch (style_) {
    case kLargeIcons:
      setViewMode(QListView::IconMode);
      setFlow(QListView::LeftToRight);
      setIconSize(large_);
      setGridSize(QSize(large_.width() + kLargeCellMargin, large_.height() + kLargeCaptionHeight));
      break;
    case kSmallIcons:
      setViewMode(QListView::ListMode);
      setFlow(QListView::LeftToRight);
      setIconSize(small_);
      setGridSize(QSize(kSmallCellWidth, small_.height() + 6));
      break;
    default:  // the list, and a report as a single column
      setViewMode(QListView::ListMode);
      setFlow(QListView::TopToBottom);
      setWrapping(style_ == kList);
      setIconSize(small_);
      setGridSize(QSize(kSmallCellWidth, small_.height() + 4));
      break;
  }
  // The view mode resets the movement; rows never move on their own.
  setMovement(QListView::Static);
}

namespace {

// The local files a drag carries; none when it carries anything else.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files.push_back(url.toLocalFile());
  }
  return files;
}

}  // namespace

void CAdultListCtrl::SetAcceptFiles(bool accept) {
  acceptFiles_ = accept;
  setAcceptDrops(accept);
  viewport()->setAcceptDrops(accept);
}

void CAdultListCtrl::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void CAdultListCtrl::dragMoveEvent(QDragMoveEvent* event) {
  if (acceptFiles_ && !DroppedFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void CAdultListCtrl::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (!acceptFiles_ || files.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The drop ends first, as the system posts dropped files: adding them may ask questions.
  QMetaObject::invokeMethod(
      this, [this, files] { page_.AddDroppedFiles(files); }, Qt::QueuedConnection);
}

int CAdultListCtrl::FirstSelectedRow() const {
  int first = -1;
  if (!selectionModel()) return first;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

void CAdultListCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The page acts on Enter; the window's default button never sees it.
    page_.OnListKey(Qt::Key_Return);
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
  page_.OnListKey(key);
}

void CAdultListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  page_.EditSelected();
}

void CAdultListCtrl::mousePressEvent(QMouseEvent* event) {
  QListView::mousePressEvent(event);
  dragRow_ = -1;
  if (!CanDrag() || dragging_) return;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  dragRow_ = index.row();
  dragButton_ = event->button();
  pressPoint_ = event->position().toPoint();
}

void CAdultListCtrl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (!dragging_ && dragRow_ >= 0 && (event->buttons() & dragButton_) &&
      (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
    BeginDrag();
  }
  if (dragging_) {
    const QRect rect = visualRect(model()->index(dragRow_, 0));
    dragImage_->move(point - pressPoint_ + rect.topLeft());
    event->accept();
    return;
  }
  QListView::mouseMoveEvent(event);
}

void CAdultListCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == dragButton_) {
    EndDrag(event->position().toPoint());
    event->accept();
    return;
  }
  dragRow_ = -1;
  QListView::mouseReleaseEvent(event);
}

void CAdultListCtrl::BeginDrag() {
  dragging_ = true;
  const QModelIndex index = model()->index(dragRow_, 0);
  const QRect rect = visualRect(index);
  // The drag image: the row's picture and caption, half see-through.
  QPixmap image(rect.size());
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setOpacity(0.6);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), rect.size());
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
  dragImage_ = new QLabel(viewport());
  dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dragImage_->setPixmap(image);
  dragImage_->resize(rect.size());
  dragImage_->move(rect.topLeft());
  dragImage_->show();
  viewport()->grabMouse();  // the view itself would pass mouse events on
}

void CAdultListCtrl::EndDrag(QPoint drop) {
  viewport()->releaseMouse();
  delete dragImage_.data();
  dragging_ = false;
  const int from = dragRow_;
  dragRow_ = -1;
  const QRect rect = visualRect(model()->index(from, 0));
  // Where the row's picture would stand: it moved as far as the pointer did.
  const QPoint center = rect.center() + (drop - pressPoint_);
  const int to = RowNearest(center);
  if (to >= 0 && to != from) {
    page_.Model().Move(from, to);
    setCurrentIndex(model()->index(to, 0));
  }
  page_.MarkChanged();
}

int CAdultListCtrl::RowNearest(QPoint center) const {
  int nearest = -1;
  int best = 0;
  for (int row = 0; row < model()->rowCount(); ++row) {
    const int distance = (visualRect(model()->index(row, 0)).center() - center).manhattanLength();
    if (nearest < 0 || distance < best) {
      nearest = row;
      best = distance;
    }
  }
  return nearest;
}

void CAdultListCtrl::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
  QListView::selectionChanged(selected, deselected);
  // The page answers once it is set up, and no longer while it goes.
  if (!page_.IsSetUp()) return;
  const int first = FirstSelectedRow();
  if (first < 0) {
    page_.UpdateButtons(std::nullopt);
  } else {
    page_.UpdateButtons(page_.Model().Row(first).title);
  }
}
