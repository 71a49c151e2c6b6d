/*
 * Lays out a picture above its button and swaps the picture on request. The box does not connect
 * the button itself: its owner gets it through Button() and decides what a click does.
 */
#include "KidPictureBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "KidSettingsPictures.h"

namespace {

// The children's pictures are 64 pixels square.
constexpr int kPictureSize = 64;

}  // namespace

KidPictureBox::KidPictureBox(QWidget* parent) : QGroupBox(QStringLiteral("Image"), parent) {
  auto* layout = new QVBoxLayout(this);
  m_picture = new QLabel(this);
  m_picture->setMinimumSize(kPictureSize, kPictureSize);
  m_picture->setAlignment(Qt::AlignCenter);
  m_button = new QPushButton(QStringLiteral("&Modifier..."), this);
  layout->addWidget(m_picture);
  layout->addWidget(m_button);
  layout->addStretch(1);
}

void KidPictureBox::ShowPicture(const CImage* picture) {
  // An empty pixmap clears the label, whose minimum size keeps the layout steady.
  m_picture->setPixmap(picture ? jv::adults::PicturePixmap(*picture) : QPixmap());
}
