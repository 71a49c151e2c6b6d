// What the children's password dialogs share: a frameless modal dialog on its picture, drawn at
// the display scale inside a one-pixel frame, the picture personalised with the child's
// picture and first name, picture buttons, password fields in the desk font, and for the
// dialogs that check a password the error picture, shown for three seconds after a wrong one.
//
// The caller sets the child and the scale, then runs the dialog; the controls are made when
// it is first shown.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "DialogResults.h"
#include "LOGFONTA.h"

class CImage;
class CImageButton;
class CKid;
class QLineEdit;

class KidPasswordDialog : public QDialog {
 public:
  // The size of the dialogs' pictures, in their own pixels.
  static constexpr QSize kPictureSize{398, 320};
  // The frame around the picture, in pixels.
  static constexpr int kBorder = 1;
  // Timer 9: how long the error picture stays.
  static constexpr int kErrorTime = 3000;
  // The new-password fields keep one character less than the check fields, since the stored
  // form takes 15 characters: a 16th could never be typed back.
  static constexpr int kCheckLength = 16;
  static constexpr int kNewPasswordLength = 15;

  ~KidPasswordDialog() override;

  void SetKid(CKid* kid) { m_kid = kid; }
  void SetScale(int scale) { m_scale = qMax(1, scale); }
  int GetScale() const { return m_scale; }
  CKid* GetKid() const { return m_kid; }
  const LOGFONTA& GetDeskFont() const { return m_deskFont; }

  int DoModal() { return exec(); }

  virtual void OnOK() = 0;
  void OnCancel() { done(IDCANCEL); }
  void reject() override { OnCancel(); }
  // Timer 9: the error picture goes.
  void OnTimer();

  void setVisible(bool visible) override;

  bool IsErrorShown() const { return m_errorShown; }
  bool IsErrorTimerRunning() const { return m_errorTimer.isActive(); }
  // Where the error picture shows, in the dialog's pixels; empty without one.
  QRect GetErrorRect() const { return m_errorRect; }
  // The picture as personalised, before scaling.
  const QImage& GetPicture() const { return m_picture; }
  const QFont& GetNameFont() const { return m_nameFont; }
  const QFont& GetEditFont() const { return m_editFont; }

 protected:
  // `picture` the dialog's picture; `errorPicture` 0 for none, else shown at `errorAt`.
  KidPasswordDialog(QWidget* parent, const LOGFONTA& deskFont, unsigned picture,
                    unsigned errorPicture = 0, QPoint errorAt = {});

  // Makes the dialog's own fields and buttons once the scale is known (OK and Cancel follow
  // them) and focuses the first field.
  virtual void MakeControls() = 0;
  // A field at a design point: 161 × 24 in design pixels, in the edit font.
  QLineEdit* MakeField(int id, QPoint at, int maxLength, bool hidden);
  // A picture button at a design point; `faces` its up, down and disabled pictures.
  CImageButton* MakeButton(int id, const QString& caption, QPoint at, const unsigned (&faces)[3]);
  // A wrong entry: the error picture for three seconds, the field emptied and focused.
  void ShowError(QLineEdit* field);

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnInitDialog();
  void MakeFonts();
  void Personalise();
  // A design rectangle in the dialog's pixels.
  QRect Place(const QRect& design) const;

  LOGFONTA m_deskFont;
  unsigned m_pictureId;
  unsigned m_errorPictureId;
  QPoint m_errorAt;
  CKid* m_kid = nullptr;
  int m_scale = 1;
  bool m_initialised = false;

  QImage m_picture;
  std::unique_ptr<CImage> m_errorPicture;
  QPixmap m_scaledPicture;
  QPixmap m_scaledError;
  QRect m_errorRect;
  bool m_errorShown = false;
  QTimer m_errorTimer;
  QFont m_nameFont;
  QFont m_editFont;
};
