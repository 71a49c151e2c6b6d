// The icon importer: the icons of a file (IconFile.h), one at a time in the box of the
// target's size, with "Préc." and "Suiv." to step through them.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <vector>

class QPushButton;

class CImportIconDlg : public QDialog {
  Q_OBJECT
 public:
  // Reads the icons; a file without any tells the adult so at once.
  CImportIconDlg(const QString& path, QSize target, QWidget* parent);

  int IconCount() const { return int(m_icons.size()); }
  // -1 at once when the file has no icon; else QDialog::Accepted or Rejected.
  int DoModal();
  int ShownIndex() const { return m_shown; }
  const QImage& ShownIcon() const { return m_icons[size_t(m_shown)]; }
  // Shows icon `index`, kept within the file's icons.
  void ShowIcon(int index);
  QPushButton* PreviousButton() const { return m_previous; }
  QPushButton* NextButton() const { return m_next; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QImage> m_icons;
  int m_shown = 0;
  QSize m_target;
  QWidget* m_box = nullptr;
  QPushButton* m_previous = nullptr;
  QPushButton* m_next = nullptr;
};
