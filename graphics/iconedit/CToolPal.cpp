/*
 * Builds the column of tool buttons and keeps one tool current. A click goes through Choose, which
 * updates the buttons before it emits toolChosen; a double click on the Eraser is caught by the
 * event filter and emits clearAsked instead.
 */
#include "CToolPal.h"

#include <QEvent>

#include "CImageButton.h"
#include "IconEditSession.h"

using namespace jv::iconedit;

namespace {

struct ButtonSpec {
  const char* caption;
  int tool;
};
// Top to bottom.
constexpr std::array<ButtonSpec, 5> kButtons = {{
    {"Pencil", kPencil},
    {"Hand", kHand},
    {"Eraser", kEraser},
    {"Paint", kPaint},
    {"EyeDropper", kEyeDropper},
}};

}  // namespace

CToolPal::CToolPal(const std::optional<ToolsRecord>& tools, bool transparent,
                   const jv::ResourceModule& library, float scale, const QRect& geometry,
                   QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("Tool Palette"));
  setGeometry(geometry);
  for (size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new CImageButton(this);
    button->setText(QString::fromLatin1(kButtons[i].caption));
    button->setObjectName(button->text());
    // The tool's number doubles as the control id by which Button finds it.
    button->SetDlgCtrlID(kButtons[i].tool);
    button->SetMask(transparent);
    button->SetScale(scale);
    if (tools) {
      for (const ToolFaces& entry : *tools) {
        if (entry.tool != kButtons[i].tool) continue;
        const auto up = uint16_t(entry.face), pressed = uint16_t(entry.pressedFace);
        // Only the Eraser gets a third face, since Choose marks it by focus where it disables the
        // others.
        button->LoadBitmaps(up, pressed, entry.tool == kEraser ? pressed : 0, pressed, library);
      }
    }
    button->SizeToContent();
    connect(button, &QAbstractButton::clicked, this, [this, i] { Choose(kButtons[i].tool); });
    if (kButtons[i].tool == kEraser) button->installEventFilter(this);
    m_buttons[i] = button;
  }
  // One column, centred, the gaps between the buttons and at the ends equal.
  const int h = m_buttons[0]->height();
  const int gap = (height() - 5 * h) / 4;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i]->move((width() - m_buttons[i]->width()) / 2, int(i + 1) * gap + int(i) * h);
  }
}

CImageButton* CToolPal::Button(int tool) const {
  for (CImageButton* button : m_buttons) {
    if (button->GetDlgCtrlID() == tool) return button;
  }
  return nullptr;
}

void CToolPal::Start() {
  Choose(kPencil);
}

// Choosing the current tool again does nothing, so no signal is repeated.
void CToolPal::Choose(int tool) {
  if (tool == m_tool) return;
  if (CImageButton* previous = Button(m_tool)) previous->setEnabled(true);
  if (CImageButton* chosen = Button(tool)) {
    if (tool == kEraser) {
      // A disabled button would not receive the double click that clears the picture.
      chosen->setFocus();
    } else {
      chosen->setEnabled(false);
    }
  }
  // Set before the signal, so that a slot asking for CurrentTool gets the new one.
  m_tool = tool;
  emit toolChosen(tool);
}

bool CToolPal::eventFilter(QObject* watched, QEvent* event) {
  // The event's type is tested first on purpose of order: Button reads every entry of the array,
  // and events can reach this filter while the constructor is still filling it.
  if (event->type() == QEvent::MouseButtonDblClick && watched == Button(kEraser)) {
    emit clearAsked();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
