// What the adults' section's tests on the test X server type and capture besides X11Input.h:
// keys held down or let go, the adults' hot key, letters and digits typed, clicks on widgets,
// tabs and list rows, the picture chooser's stock pictures, and screenshots of the whole
// screen.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "CBitmapGridWnd.h"
#include "CImportDlg.h"
#include "WhenShown.h"
#include "X11Input.h"

namespace jv::test {

inline constexpr xcb_keysym_t kShiftKey = 0xffe1;
inline constexpr xcb_keysym_t kControlKey = 0xffe3;

inline void SendKey(xcb_keysym_t keysym, bool down) {
  xcb_connection_t* connection = x11Connection();
  xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(keysym),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(connection);
  QTest::qWait(20);
}

// The hot key, Ctrl+Shift+A, sent whole: a gate that runs modally as soon as it arrives
// cannot hold the rest back.
inline void PressAdultHotKey() {
  xcb_connection_t* connection = x11Connection();
  for (auto [keysym, type] : {std::pair{kControlKey, XCB_KEY_PRESS},
                              {kShiftKey, XCB_KEY_PRESS},
                              {xcb_keysym_t('a'), XCB_KEY_PRESS},
                              {xcb_keysym_t('a'), XCB_KEY_RELEASE},
                              {kShiftKey, XCB_KEY_RELEASE},
                              {kControlKey, XCB_KEY_RELEASE}}) {
    xcb_test_fake_input(connection, uint8_t(type), keycodeOf(keysym), XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
  }
  xcb_flush(connection);
}

inline constexpr xcb_keysym_t kBackSpaceKey = 0xff08;
inline constexpr xcb_keysym_t kEndKey = 0xff57;

// Letters and digits as typed, capitals with Shift held.
inline void TypeText(const char* text) {
  for (const char* c = text; *c; ++c) {
    const bool capital = *c >= 'A' && *c <= 'Z';
    if (capital) SendKey(kShiftKey, true);
    pressKey(xcb_keysym_t(capital ? *c - 'A' + 'a' : *c));
    if (capital) SendKey(kShiftKey, false);
  }
  QTest::qWait(100);
}
inline void Click(QWidget* widget) {
  clickAt(widget->mapToGlobal(widget->rect().center()));
  QTest::qWait(100);
}
inline void ClickTab(QTabWidget* tabs, QWidget* page) {
  QTabBar* bar = tabs->tabBar();
  clickAt(bar->mapToGlobal(bar->tabRect(tabs->indexOf(page)).center()));
  QTest::qWait(200);
}
// A click on the row of `list` showing `title`.
inline void ClickRow(QListWidget* list, const QString& title) {
  const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << title.toStdString();
  clickAt(list->viewport()->mapToGlobal(list->visualItemRect(found.front()).center()));
  QTest::qWait(100);
}
inline QPushButton* ButtonNamed(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == text && button->isVisible()) return button;
  }
  return nullptr;
}

// When the picture chooser shows, picks the picture of cell `cell` of its first page and
// confirms; `chosen` tells whether it had one.
inline void ChooseStockPictureWhenShown(int cell, bool* chosen) {
  WhenShown<CImportDlg>([cell, chosen](CImportDlg& chooser) {
    ASSERT_TRUE(waitExposed(chooser));
    CBitmapGridWnd* grid = chooser.Grid();
    clickAt(grid->mapToGlobal(grid->CellRects().at(cell).center()));
    QTest::qWait(300);
    *chosen = chooser.GetCurrentImage() != nullptr;
    Click(ButtonNamed(chooser, QStringLiteral("OK")));
  });
}

// The whole screen, once it has painted, saved under build/screenshots/.
inline QImage Shot(const QString& name) {
  QTest::qWait(300);
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  shot.save(screenshotPath(name));
  return shot;
}

}  // namespace jv::test
