/*
 * Owns the buttons, lays them out and draws them into the off-screen picture over the background.
 * A change of state goes through Redraw, which renders the button's rectangle and schedules its
 * repaint. A left press captures a button, moves switch its look, and the release frees it and may
 * send its command.
 */
#include "PictureToolBar.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "BrowserPalette.h"

namespace jv {

PictureToolBar::PictureToolBar(QWidget* parent) : PictureBar(parent) {}

void PictureToolBar::SetLayout(int startX, int topY, int spacing) {
  // Restarts the row for buttons added later; those already placed stay where they are.
  startX_ = nextX_ = startX;
  topY_ = topY;
  spacing_ = spacing;
}

PictureButton& PictureToolBar::AddButton(std::unique_ptr<PictureButton> button,
                                         std::optional<int> top) {
  button->MapColorsToPalette(browserPalette());
  button->SetPosition(nextX_, top.value_or(topY_));
  // From 10, with a button 30 wide and a spacing of 2, the next one starts at 42.
  nextX_ += button->Rect().width() + spacing_;
  buttons_.push_back(std::move(button));
  // Drawn only once it is in the list, because Render goes through the list.
  Redraw(*buttons_.back());
  return *buttons_.back();
}

PictureButton* PictureToolBar::Button(int command) const {
  for (const auto& button : buttons_) {
    if (button->Command() == command) return button.get();
  }
  return nullptr;
}

void PictureToolBar::SetButtonState(int command, int state) {
  PictureButton* button = Button(command);
  if (!button || button->State() == state) return;
  button->SetState(state);
  Redraw(*button);
}

void PictureToolBar::Render(const QRect& area) {
  CDIB& offScreen = OffScreenBits();
  Background().CopyBits(offScreen, area.x(), area.y(), area.width(), area.height(), area.x(),
                        area.y());
  // Each button is offered the area, so a neighbour overlapping it is restored too, in the order
  // of adding.
  for (const auto& button : buttons_) button->Render(offScreen, area);
  Refresh(area);
}

void PictureToolBar::Redraw(const PictureButton& button) {
  Render(button.Rect());
}

void PictureToolBar::RenderAll() {
  // The union also covers background that a smaller widget does not show at the moment.
  Render(rect() | QRect(0, 0, Background().Width(), Background().Height()));
}

QSize PictureToolBar::sizeHint() const {
  return {std::max(nextX_, Background().Width()), Background().Height()};
}

void PictureToolBar::paintEvent(QPaintEvent* event) {
  // Owner drawings go straight onto the widget and not into the off-screen picture, so they must
  // follow the base paint and be made again each time.
  PictureBar::paintEvent(event);
  QPainter painter(this);
  for (const auto& button : buttons_) {
    if (button->GetDrawing() && button->Rect().intersects(event->rect()))
      button->GetDrawing()(painter, *button);
  }
}

void PictureToolBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  for (const auto& button : buttons_) {
    if (!button->HitTest(at) || button->GetDrawing() || !button->HasPressedPicture() ||
        button->State() == PictureButton::kDisabled)
      continue;
    captured_ = button.get();
    captured_->SetState(PictureButton::kPressed);
    Redraw(*captured_);
    return;
  }
}

void PictureToolBar::mouseMoveEvent(QMouseEvent* event) {
  if (!captured_) return;
  const bool inside = captured_->Rect().contains(event->position().toPoint());
  const int state = captured_->State();
  // Only a crossing of the button's edge changes the state; other moves return without a redraw.
  if (inside && state == PictureButton::kNormal) {
    captured_->SetState(PictureButton::kPressed);
  } else if (!inside && state == PictureButton::kPressed) {
    captured_->SetState(PictureButton::kNormal);
  } else {
    return;
  }
  Redraw(*captured_);
}

void PictureToolBar::mouseReleaseEvent(QMouseEvent* event) {
  if (!captured_ || event->button() != Qt::LeftButton) return;
  PictureButton* button = captured_;
  // Cleared before the signal, so a slot that runs during it finds no button captured.
  captured_ = nullptr;
  const bool inside = button->Rect().contains(event->position().toPoint());
  // SetState returns the old state, so a button already shown as normal is not drawn again.
  if (button->SetState(PictureButton::kNormal) != PictureButton::kNormal) Redraw(*button);
  if (inside) emit command(button->Command());
}

}  // namespace jv
