// The icon editor's tool palette: a column of five picture buttons (Pencil, Hand, Eraser,
// Paint, EyeDropper) whose faces come from the EDITORTOOLSINF record. The current tool's
// button is disabled, except the Eraser's, which keeps the focus so that a double click on it
// can clear the picture.
#pragma once

#include <QWidget>
#include <array>

#include "EditorArt.h"

class CImageButton;

class CToolPal : public QWidget {
  Q_OBJECT
 public:
  // `tools` null: buttons without faces.
  CToolPal(const std::optional<jv::iconedit::ToolsRecord>& tools, bool transparent,
           const jv::ResourceModule& library, float scale, const QRect& geometry, QWidget* parent);

  int CurrentTool() const { return m_tool; }
  CImageButton* Button(int tool) const;
  // Makes Pencil current; called once the editor listens.
  void Start();

 signals:
  void toolChosen(int tool);
  void clearAsked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(int tool);

  std::array<CImageButton*, 5> m_buttons{};
  int m_tool = 0;
};
