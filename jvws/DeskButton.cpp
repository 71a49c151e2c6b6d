/*
 * Applies the same set-up steps to each picture button.
 */
#include "DeskButton.h"

#include "CImageButton.h"
#include "DeskModule.h"

void SetUpDeskButton(CImageButton* button, int id, const QString& caption, unsigned up,
                     unsigned down, unsigned disabled, int scale, QPoint at) {
  button->setText(caption);
  button->SetDlgCtrlID(id);
  button->LoadBitmaps(uint16_t(up), uint16_t(down), 0, uint16_t(disabled), kDeskProgramModule);
  button->SetScale(float(scale));
  button->move(at);
  // Comes last because the size depends on the faces and scale set above.
  button->SizeToContent();
}
