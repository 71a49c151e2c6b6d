// The programs of the desk-item list in a check list.
#pragma once

#include <memory>

#include "CApp.h"
#include "CJVShortcutCheckListBox.h"

class CAppCheckListBox : public CJVShortcutCheckListBox {
 public:
  CAppCheckListBox(CDeskItemList* items, QWidget* parent)
      : CJVShortcutCheckListBox(items, std::make_unique<CApp>(), parent) {}
};
