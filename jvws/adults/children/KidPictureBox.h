// A child's picture as the adults' pages show it: the group "Image" with the picture and its
// "&Modifier..." button, which opens the picture chooser.
#pragma once

#include <QGroupBox>

class CImage;
class QLabel;
class QPushButton;

class KidPictureBox : public QGroupBox {
 public:
  explicit KidPictureBox(QWidget* parent);

  // Null: no picture.
  void ShowPicture(const CImage* picture);
  QPushButton* Button() const { return m_button; }

 private:
  QLabel* m_picture = nullptr;
  QPushButton* m_button = nullptr;
};
