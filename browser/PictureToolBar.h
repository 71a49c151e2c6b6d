// The browser's tool bar: picture buttons laid out from left to right over a background
// picture. A button is pressed with the mouse and sends its command when the mouse is let go
// on it; a button drawn by its owner, one without a pressed picture and a disabled one cannot
// be pressed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "PictureBar.h"
#include "PictureButton.h"

namespace jv {

class PictureToolBar : public PictureBar {
  Q_OBJECT

 public:
  explicit PictureToolBar(QWidget* parent = nullptr);

  void SetLayout(int startX, int topY, int spacing);
  using PictureBar::SetBackground;
  // Maps the button's pictures to the palette and places it after the last one, at the top
  // of the layout or at `top` when given.
  PictureButton& AddButton(std::unique_ptr<PictureButton> button, std::optional<int> top = {});
  // Nothing when no button has the command.
  void SetButtonState(int command, int state);
  PictureButton* Button(int command) const;

  void Redraw(const PictureButton& button);
  void RenderAll();

  QSize sizeHint() const override;

 signals:
  void command(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Render(const QRect& area);

  std::vector<std::unique_ptr<PictureButton>> buttons_;
  PictureButton* captured_ = nullptr;
  int startX_ = 0;
  int topY_ = 0;
  int spacing_ = 0;
  int nextX_ = 0;
};

}  // namespace jv
