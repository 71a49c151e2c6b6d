// The web sites of the desk-item list in a check list.
#pragma once

#include <memory>

#include "CJVShortcutCheckListBox.h"
#include "CSite.h"

class CSiteCheckListBox : public CJVShortcutCheckListBox {
 public:
  CSiteCheckListBox(CDeskItemList* items, QWidget* parent)
      : CJVShortcutCheckListBox(items, std::make_unique<CSite>(), parent) {}
};
