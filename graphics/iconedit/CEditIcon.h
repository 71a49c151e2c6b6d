// The icon editor: a dialog in which an adult changes a small picture pixel by pixel over
// the background of the icon-editor library, with a colour palette, the magnified pixel grid
// in its frame, a tool palette, a live preview, one undo and a return to the picture as
// opened. OK hands the working copy back; the picture given is never changed.
//
// Embedded (SetEmbedded before it is shown) it is a child of its owner placed at the owner's
// rectangle, with no frame and no buttons; Cancel is ignored there, and the owner drives
// undo through OnCommand(kUndoCommand) and revert through its double click.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>

#include "CImage.h"
#include "IconEditSession.h"
#include "ResourceModule.h"

class CIconFrame;
class CPaletteWnd;
class CToolPal;
class QPushButton;
namespace jv {
class Palette;
}

class CEditIcon : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kUndoCommand = 1033;
  static constexpr QSize kDesignSize{458, 340};

  // `library`: the icon-editor library's module, which the caller keeps loaded; `palette` the
  // desk palette or null.
  CEditIcon(const CImage* picture, QWidget* parent, bool transparent,
            const jv::ResourceModule& library, jv::Palette* palette);
  ~CEditIcon() override;

  // Before the first show: a child window at `rect` of the parent.
  void SetEmbedded(const QRect& rect);
  bool IsEmbedded() const { return m_embedded; }

  // QDialog::Accepted when the adult pressed OK.
  int DoModal() { return exec(); }
  const CImage& GetWorkingCopy() const { return m_session.Working(); }
  jv::iconedit::IconEditSession& Session() { return m_session; }

  // The picture's pixels and from-resource flag into the working copy (the picture chooser
  // and the photo accessory load pictures so).
  void LoadIcon(const CImage* picture);
  // A command of the dialog's buttons: kUndoCommand undoes; a double click reverts.
  void OnCommand(int command, bool doubleClick = false);

  CPaletteWnd* ColourPalette() const { return m_colours; }
  CIconFrame* IconFrame() const { return m_frame; }
  CToolPal* ToolPalette() const { return m_tools; }
  QPushButton* UndoButton() const { return m_undoButton; }
  const QRect& PreviewRect() const { return m_preview; }

 public slots:
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Open();
  void PlaceButtons();
  QRect Scaled(const QRect& design) const;
  void Changed(const std::optional<QRect>& cells);
  void Repaint(const QRect& cells);
  void OnPen(int stage, QPoint cell);
  void OnColour(uint colour);
  void OnTool(int tool);
  void OnClear();

  jv::iconedit::IconEditSession m_session;
  bool m_transparent;
  jv::ResourceModule m_library;
  jv::Palette* m_palette;
  std::unique_ptr<CImage> m_background;
  bool m_embedded = false;
  QRect m_embeddedRect;
  bool m_opened = false;
  float m_rx = 1.0f, m_ry = 1.0f;
  QRect m_preview;
  CPaletteWnd* m_colours = nullptr;
  CIconFrame* m_frame = nullptr;
  CToolPal* m_tools = nullptr;
  QPushButton* m_okButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QPushButton* m_undoButton = nullptr;
};
