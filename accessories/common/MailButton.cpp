/*
 * Builds a button from its spec and positions it in a separate step, so the placing can be
 * repeated when the window changes size. MakeMailButton must come first, because the corner places
 * are worked out from the button's own width and height.
 */
#include "MailButton.h"

#include "CImage.h"
#include "CImageButton.h"

CImageButton* MakeMailButton(QWidget* parent, const MailButtonSpec& spec,
                             const jv::ResourceModule& library, int scale) {
  auto button = new CImageButton(parent);
  button->setObjectName(QString::fromLatin1(spec.text));
  button->setText(QString::fromLatin1(spec.text));
  button->SetDlgCtrlID(spec.id);
  button->LoadBitmaps(spec.up, spec.down, 0, spec.disabled, library);
  button->SetScale(float(scale));
  button->SizeToContent();
  // A click leaves the keyboard focus where it was, for example in a text box.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

void PlaceMailButton(CImageButton* button, const MailButtonSpec& spec, int scale) {
  const QWidget* window = button->parentWidget();
  const int bottom = window->height() - 5 - button->height();
  // The corner markers are compared before scaling, so (-1, -1) and (-2, -2) cannot serve as
  // ordinary design places.
  if (spec.place == MailButtonSpec::kBottomLeft) {
    button->move(5, bottom);
  } else if (spec.place == MailButtonSpec::kBottomRight) {
    button->move(window->width() - 5 - button->width(), bottom);
  } else {
    button->move(spec.place * scale);
  }
}

QImage MailPicture(unsigned id, const jv::ResourceModule& library) {
  CImage picture(id, library);
  return picture.IsLoaded() ? picture.Bitmap().convertToFormat(QImage::Format_RGB32) : QImage();
}
