/*
 * Joins a row model and a list view into a page that derived pages fill and react to. Rows enter
 * through AddItem, which turns a picture into a large and a small icon; from then on a row is
 * addressed by its index, which can change when rows are sorted or removed. The first showEvent
 * sets setUp_, applies the remembered view style and calls OnInitPage. changed_ records that the
 * order is unsaved until SaveVisualOrder hands it on.
 */
#include "CAdultBasePage.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "AdultHelpButton.h"
#include "CAdultListCtrl.h"
#include "CApp.h"
#include "CImage.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "ProgramHelp.h"
#include "VisualOrder.h"

namespace {

// The colour that picture art leaves for the list's background.
constexpr QRgb kWindowStandIn = qRgb(255, 248, 248);

}  // namespace

CAdultBasePage::CAdultBasePage(jv::CJoyvaleApp& app, int helpContext, bool dragEnabled, QSize large,
                               QSize small, QWidget* parent)
    : QWidget(parent),
      app_(app),
      helpContext_(helpContext),
      large_(large),
      small_(small),
      list_(new CAdultListCtrl(*this, dragEnabled, large, small, this)) {
  list_->setModel(&model_);
}

CAdultBasePage::~CAdultBasePage() {
  // The view goes before the model it shows, telling the page nothing more.
  setUp_ = false;
  // As a child widget the list would otherwise be deleted by ~QWidget, after the member model_ is
  // gone. Deleting it here also takes it off the parent's list of children, so it is not deleted
  // twice.
  delete list_;
}

void CAdultBasePage::LayOutPage(
    const QString& intro,
    std::initializer_list<std::initializer_list<QPushButton*>> buttonGroups) {
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(intro, this);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* row = new QHBoxLayout;
  row->addWidget(list_, 1);
  auto* column = new QVBoxLayout;
  bool first = true;
  for (const auto& group : buttonGroups) {
    if (!first) column->addSpacing(12);
    first = false;
    for (QPushButton* button : group) {
      // Enter belongs to the list, also when the page stands in a dialog.
      button->setAutoDefault(false);
      column->addWidget(button);
    }
  }
  column->addStretch(1);
  column->addWidget(MakeAdultHelpButton(this, helpContext_));
  row->addLayout(column);
  layout->addLayout(row, 1);
}

void CAdultBasePage::RefreshList() {
  FillList();
  list_->viewport()->update();
}

void CAdultBasePage::MarkChanged() {
  changed_ = true;
}

void CAdultBasePage::ResortList() {
  if (!setUp_) return;
  model_.Sort([](const AdultListRow& a, const AdultListRow& b) {
    return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
  });
  changed_ = true;
}

// Before the first showing the style is just remembered; showEvent applies it.
void CAdultBasePage::SetViewStyle(int style) {
  style_ = style;
  if (setUp_) list_->SetViewStyle(style);
}

const CImage& CAdultBasePage::ItemPicture(CJVShortcut& item) {
  static const CImage kNoPicture;
  const CImage* picture = item.GetImage();
  return picture ? *picture : kNoPicture;
}

QPixmap CAdultBasePage::RowPixmap(const CImage& picture, QSize size) const {
  QImage bitmap = picture.Bitmap();
  if (bitmap.isNull()) {
    QPixmap empty(size);
    empty.fill(Qt::transparent);
    return empty;
  }
  if (bitmap.format() == QImage::Format_Indexed8 &&
      bitmap.colorCount() > CImage::kTransparentIndex) {
    // `bitmap` is a QImage value that detaches when written to, so the picture's own palette keeps
    // its colour.
    bitmap.setColor(CImage::kTransparentIndex, qRgba(0, 0, 0, 0));
  }
  QImage argb = bitmap.convertToFormat(QImage::Format_ARGB32);
  // A masked picture holds black where its mask is white: the list's background shows there.
  if (const CDDB* mask = picture.GetMask(); mask && mask->Bitmap().size() == argb.size()) {
    const QImage& bits = mask->Bitmap();
    for (int y = 0; y < argb.height(); ++y) {
      for (int x = 0; x < argb.width(); ++x) {
        // Half brightness decides: a mask grey of 128 clears the pixel, 127 keeps it.
        if (qGray(bits.pixel(x, y)) > 127) argb.setPixel(x, y, qRgba(0, 0, 0, 0));
      }
    }
  }
  const QRgb window = list_->palette().color(QPalette::Base).rgb();
  for (int y = 0; y < argb.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (line[x] == kWindowStandIn) line[x] = window;
    }
  }
  // Fast scaling takes whole source pixels, so no half-transparent or blended colours appear along
  // the edges.
  if (argb.size() != size) argb = argb.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return QPixmap::fromImage(argb);
}

QIcon CAdultBasePage::RowPicture(const CImage& picture) const {
  QIcon icon;
  icon.addPixmap(RowPixmap(picture, large_));
  icon.addPixmap(RowPixmap(picture, small_));
  return icon;
}

int CAdultBasePage::AddItem(const CImage& picture, const QString& title, const QString& second,
                            const QVariant& data) {
  return model_.Insert({title, second, RowPicture(picture), data}, model_.Count());
}

void CAdultBasePage::UpdateItem(const CImage& picture, const QString& title, int row) {
  model_.SetPicture(row, RowPicture(picture));
  model_.SetTitle(row, title);
}

// A row holds no pointer to its desk item, so the item is looked up by both texts on each call.
// The cast passes over items of another kind: a program with the same texts as a site is not
// returned as the site. If several items match, the first in the desk list wins.
template <typename Item>
Item* CAdultBasePage::FindItemForRow(int row) const {
  CJVShortcutList* items = app_.GetDeskItemList();
  if (!items || row < 0 || row >= model_.Count()) return nullptr;
  const std::string title = model_.Row(row).title.toStdString();
  const std::string name = model_.Row(row).second.toStdString();
  for (int n = 0; n < items->GetCount(); ++n) {
    auto* item = dynamic_cast<Item*>(items->GetAt(n));
    if (item && item->GetTitle() == title && item->GetItemName() == name) return item;
  }
  return nullptr;
}

CSite* CAdultBasePage::FindSiteForRow(int row) const {
  return FindItemForRow<CSite>(row);
}

CApp* CAdultBasePage::FindAppForRow(int row) const {
  return FindItemForRow<CApp>(row);
}

std::vector<int> CAdultBasePage::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  // The selection model gives no row order, and callers take the front element as the topmost
  // selected row.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CAdultBasePage::DeleteItem(int row) {
  model_.Remove(row);
}

void CAdultBasePage::ClearList() {
  model_.Clear();
}

int CAdultBasePage::FindRow(const QString& title, const QString& second) const {
  for (int row = 0; row < model_.Count(); ++row) {
    const AdultListRow& candidate = model_.Row(row);
    if (candidate.title.compare(title, Qt::CaseInsensitive) == 0 && candidate.second == second) {
      return row;
    }
  }
  return -1;
}

void CAdultBasePage::ClearSelection() {
  list_->clearSelection();
}

void CAdultBasePage::EnsureSelectionVisible() {
  if (!setUp_) return;
  const int first = list_->FirstSelectedRow();
  if (first > 0) list_->scrollTo(model_.index(first));
}

void CAdultBasePage::SaveVisualOrder() {
  if (!setUp_ || !changed_) return;
  // Qt may put off a layout after rows change; forcing it now makes the rectangles below match the
  // current rows.
  list_->doItemsLayout();
  std::vector<QRect> rects;
  rects.reserve(size_t(model_.Count()));
  for (int row = 0; row < model_.Count(); ++row)
    rects.push_back(list_->visualRect(model_.index(row)));
  const std::vector<int> order =
      jv::VisualOrder(rects, list_->ViewStyle() == CAdultListCtrl::kList);
  // order[n] is the row seen at place n. An order of 2, 0, 1 gives row 2 place 0, row 0 place 1
  // and row 1 place 2.
  for (size_t n = 0; n < order.size(); ++n) SetItemOrder(order[n], int(n));
  changed_ = false;
}

void CAdultBasePage::ShowHelp() {
  jv::ShowProgramHelp(helpContext_);
}

void CAdultBasePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again each time the page reappears, and the set-up must run just once.
  if (setUp_) return;
  // Set before OnInitPage, because a page that fills its list there may call ResortList, which
  // does nothing while the flag is off.
  setUp_ = true;
  list_->SetViewStyle(style_);
  OnInitPage();
}

void CAdultBasePage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
    // Returning without the base call ends the key here, so an enclosing dialog does not open its
    // own help as well.
    return;
  }
  QWidget::keyPressEvent(event);
}
