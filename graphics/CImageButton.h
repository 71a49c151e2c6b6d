// A button drawn with pictures: up, down (pressed), focus and disabled faces from PCX
// resources, drawn at a scale. Faces other than up are always masked (palette index 10
// transparent); the up face is masked while the mask flag is set, and then the parent's
// picture shows through the transparent parts.
#pragma once

#include <QAbstractButton>
#include <memory>

#include "ResourceModule.h"

class CImage;
namespace jv {
class RasterDC;
}

class CImageButton : public QAbstractButton {
  Q_OBJECT

 public:
  // States of an item as owner drawing sees them.
  enum : unsigned { ODS_SELECTED = 0x0001, ODS_DISABLED = 0x0004, ODS_FOCUS = 0x0010 };

  explicit CImageButton(QWidget* parent = nullptr);
  ~CImageButton() override;

  void SetMask(bool mask) { m_mask = mask; }
  // Loads the faces from PCX resources of `library` (of the current resource module when
  // none); id 0 means no such face. False, with no faces, when the up face cannot be loaded.
  bool LoadBitmaps(uint16_t up, uint16_t down, uint16_t focus, uint16_t disabled,
                   const jv::ResourceModule& library);
  // The scale, kept only while "ScaleDisplay" is not 0 (else 1.0).
  void SetScale(float scale);
  float GetScale() const { return m_scale; }
  // Resizes the button to the up face's size times the scale, without moving it.
  void SizeToContent();

  // Draws the face for `itemState` into `itemRect` of `itemDC`: down when selected, focus
  // when focused, disabled when disabled, else up; the up face dimmed when selected and there
  // is no down face. Nothing without an up face.
  void DrawItem(jv::RasterDC& itemDC, const QRect& itemRect, unsigned itemState);

  int GetDlgCtrlID() const { return m_controlId; }
  void SetDlgCtrlID(int id) { m_controlId = id; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  unsigned ItemState() const;

  std::unique_ptr<CImage> m_up;
  std::unique_ptr<CImage> m_down;
  std::unique_ptr<CImage> m_focus;
  std::unique_ptr<CImage> m_disabled;
  float m_scale = 1.0f;
  bool m_mask = true;
  int m_controlId = 0;
};

// Window styles MakeButton honours, besides the child and owner-drawn ones it always adds.
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;

// Makes `button` a child of `parent` at (x, y) with a caption and a control id, its up face
// the PCX picture of that id from `library`, scaled and sized to that face.
void MakeButton(CImageButton* button, const QString& caption, uint32_t style, int x, int y,
                QWidget* parent, unsigned controlId, float scale,
                const jv::ResourceModule& library);
