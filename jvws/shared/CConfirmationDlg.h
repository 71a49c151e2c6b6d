// The desk's picture dialog for children: a picture with up to two picture buttons, yes and
// no, frameless and modal, drawn at the display scale. Yes ends it with IDOK; no, Escape and
// closing end it with 0.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>

#include "ArtButtonSpec.h"
#include "DialogResults.h"
#include "JvwsSharedExport.h"
#include "ResourceModule.h"

class CImage;
class CImageButton;

class JVWSSHARED_EXPORT CConfirmationDlg : public QDialog {
 public:
  enum : int { kYesButtonId = 1060, kNoButtonId = 1061 };

  // The picture and the buttons' faces come from `resources`; empty means this library's own
  // pictures (the box 1055 and the buttons "OK", "Oui" and "Non").
  CConfirmationDlg(QWidget* parent, int scale, unsigned pictureId, const ArtButtonSpec* yes,
                   const ArtButtonSpec* no, const jv::ResourceModule& resources = {});
  ~CConfirmationDlg() override;

  int DoModal() { return exec(); }

  CImageButton* GetYesButton() const { return m_yes; }
  CImageButton* GetNoButton() const { return m_no; }
  int GetScale() const { return m_scale; }

  void OnOK() { done(IDOK); }
  void OnCancel() { done(0); }
  void reject() override { OnCancel(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CImageButton* MakeButton(const ArtButtonSpec& spec, int id, const QString& caption);

  CImageButton* m_no = nullptr;
  CImageButton* m_yes = nullptr;
  std::unique_ptr<CImage> m_picture;
  int m_scale;
  ArtButtonSpec m_yesSpec;
  ArtButtonSpec m_noSpec;
  jv::ResourceModule m_resources;
  QPixmap m_background;  // the picture stretched to the client size
};
