// What the grid tests share: an owner window that records the messages its grids send, and
// plain grid items of one colour with a caption.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>
#include <memory>
#include <vector>

#include "CImage.h"
#include "CJoyvaleObject.h"
#include "CObList.h"
#include "GridMessages.h"
#include "LOGFONTA.h"

namespace jv::test {

// CaptionedItem passes on the address of this font, so it has to be an object that lives as long
// as the program, not a temporary.
inline const LOGFONTA kGridFont = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);

// A grey ramp palette; index i is grey i.
inline QImage GreySquare(int index, int size = 32) {
  // Pixels of an indexed image are palette indices, so fill and setPixel take an index; with this
  // ramp, index 100 reads back as qRgb(100, 100, 100).
  QImage bitmap(size, size, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int i = 0; i < 256; ++i) table.append(qRgb(i, i, i));
  bitmap.setColorTable(table);
  bitmap.fill(uint(index));
  return bitmap;
}

class CaptionedItem : public CJoyvaleObject {
 public:
  CaptionedItem(const QImage& picture, QString caption, int scale)
      : CJoyvaleObject(new CImage(picture), scale, &kGridFont, true),
        caption_(std::move(caption)) {}
  QString GetCaption() const override { return caption_; }

 private:
  QString caption_;
};

// Items and the list that shows them.
struct GridItems {
  // Owns the items, while list holds plain pointers to them. Moving a GridItems moves the
  // unique_ptrs but not the items, so the pointers in list stay valid.
  std::vector<std::unique_ptr<CJoyvaleObject>> owned;
  CObList list;

  void Add(std::unique_ptr<CJoyvaleObject> item) {
    // Must come before the move, after which item is null.
    list.append(item.get());
    owned.push_back(std::move(item));
  }
  static GridItems Squares(int count, int grey = 100, int size = 32) {
    GridItems items;
    for (int i = 0; i < count; ++i) {
      items.Add(std::make_unique<CaptionedItem>(GreySquare(grey, size), QString(), 1));
    }
    return items;
  }
};

class GridOwner : public QWidget {
 public:
  struct Message {
    int message;
    quintptr wParam;
    qintptr lParam;
    bool operator==(const Message&) const = default;
  };
  QList<Message> messages;
  QStringList dropped;

  QList<Message> Of(int message) const {
    QList<Message> found;
    for (const Message& m : messages) {
      if (m.message == message) found.append(m);
    }
    return found;
  }

 protected:
  bool event(QEvent* event) override {
    const int type = int(event->type());
    // Messages arrive as events whose type is the message number. WM_SELECTDESKPALETTE is taken
    // but not recorded, so tests that count messages don't have to allow for it.
    if (type >= jv::MessageEvent::kUserMessage && type <= jv::MessageEvent::kUserMessage + 100) {
      const auto* message = static_cast<jv::MessageEvent*>(event);
      if (type != WM_SELECTDESKPALETTE) {
        messages.append({type, message->wParam(), message->lParam()});
      }
      return true;
    }
    if (event->type() == GridKeyEvent::Type() || event->type() == GridDropEvent::Type()) {
      const auto* message = static_cast<jv::MessageEvent*>(event);
      messages.append({type, message->wParam(), message->lParam()});
      // The paths are carried by the drop event itself, not by its two parameters; dropped keeps
      // those of the latest drop.
      if (event->type() == GridDropEvent::Type()) {
        dropped = static_cast<GridDropEvent*>(event)->paths();
      }
      return true;
    }
    return QWidget::event(event);
  }
};

}  // namespace jv::test
