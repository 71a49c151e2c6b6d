// The picture chooser: the current picture, a paged grid of built-in pictures to pick from,
// the icon editor on the current picture ("P&ersonnaliser...") and the import of an icon or a
// picture from a file ("&Importer..."). The result is always a picture of the current
// picture's size, which the caller copies after OK.
//
// While it is open the display scale is 1; the scale it found is put back when it goes.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "CImage.h"
#include "CObList.h"
#include "ResourceModule.h"

class CBitmapGridWnd;
class QScrollBar;

namespace jv {
class CJoyvaleApp;
}

class CImportDlg : public QDialog {
  Q_OBJECT
 public:
  // `firstId` to `firstId` + `count` − 1: PCX pictures of `library` (the desk program's own
  // when empty), shown `rows` × `columns` a page; masked when `transparent`.
  CImportDlg(int firstId, QWidget* parent, bool transparent, const jv::ResourceModule& library,
             int count, int rows, int columns, jv::CJoyvaleApp& app);
  ~CImportDlg() override;

  // The current picture: a whole copy of `picture`. Called once, before DoModal.
  void SetCurrentImage(const CImage* picture);
  // The current picture; null when there is none (after Cancel).
  CImage* GetCurrentImage() const { return m_current.get(); }
  int DoModal() { return exec(); }

  // The file-open dialog's filters: the picture files the picture library reads and the icon
  // sources of this system, each kind alone, then every file.
  static QStringList ImportFilters();
  // The adult's choice of a file; by default the file-open dialog. Tests may answer it.
  void SetFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

  // The chooser's commands, as its buttons give them.
  void OnCustomize();
  void OnImport();
  // A pick in the grid: item `index` becomes the current picture.
  void OnPick(int index);

  CBitmapGridWnd* Grid() const { return m_grid; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }
  // The current-picture box, in dialog coordinates.
  QRect CurrentBox() const;

 public slots:
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Import(const QString& path);
  void PlaceGrid();
  void Finish(bool transparent);

  jv::CJoyvaleApp& m_app;
  int m_firstId;
  bool m_transparent;
  jv::ResourceModule m_library;
  int m_count;
  int m_rows;
  int m_columns;
  bool m_scaleSwitched = false;
  CObList m_items;
  CBitmapGridWnd* m_grid = nullptr;
  QWidget* m_gridArea = nullptr;
  QWidget* m_currentBox = nullptr;
  QScrollBar* m_scrollBar = nullptr;
  std::unique_ptr<CImage> m_current;
  std::function<QString()> m_chooseFile;
};
