// The picture importer: converts a picture file (ImageConversion.h), shows it in a scrollable
// view where the adult selects the part to keep (a box of the target's size, a free
// rectangle, or one that keeps the target's proportions) and previews that part at the
// target's size. A converted file is deleted when the importer goes; the adult's own BMP or
// PCX file is read in place and never deleted.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

#include "CImage.h"

class CPictWnd;
class QCheckBox;
class QRadioButton;
class QScrollBar;

class CImportPictDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr QSize kViewSize{320, 240};

  // Asks first when the picture is large; a declined picture leaves the importer empty.
  CImportPictDlg(const QString& path, QSize target, QWidget* parent);
  ~CImportPictDlg() override;

  // Whether the adult declined a large picture (then nothing is shown).
  bool Declined() const { return m_declined; }
  bool HasPicture() const { return m_picture != nullptr; }
  // QDialog::Accepted, Rejected, or -1 when the picture could not be loaded (after telling
  // the adult).
  int DoModal();

  const CImage* Picture() const { return m_picture.get(); }
  const QRect& Selection() const { return m_selection; }
  const QString& ConvertedPath() const { return m_converted; }
  CPictWnd* PictureWindow() const { return m_window; }
  const QRect& PreviewRect() const { return m_preview; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Load(const QString& path);
  void BuildWindow();
  void ModeChanged();

  QSize m_target;
  bool m_declined = false;
  std::unique_ptr<CImage> m_picture;
  QString m_converted;
  bool m_deleteConverted = false;
  QRect m_selection;
  QRect m_preview;
  CPictWnd* m_window = nullptr;
  QRadioButton* m_fixed = nullptr;
  QRadioButton* m_variable = nullptr;
  QCheckBox* m_keepProportions = nullptr;
  QScrollBar* m_horizontal = nullptr;
  QScrollBar* m_vertical = nullptr;
  QWidget* m_previewBox = nullptr;
};
