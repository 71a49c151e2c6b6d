// The machine check of a window as a family sees it: every visible text whole, nothing laid
// over anything else, and none of Qt's own English texts left (with the French catalogues
// loaded, Qt's standard buttons, dialogs and column heads read French).
//
// Buttons that show a picture in place of their text (the desk's picture buttons, whose text
// names the window) are told apart by a predicate; their text is neither measured nor read.
//
// A text does not fit when a visible label, check box or radio button is narrower than its
// size hint, or lower than it (a label that wraps: lower than the height its width needs), or
// when a push button is smaller than its words (and picture) with the style's margins. Two
// visible sibling widgets overlap when they share pixels and neither holds the other whole (a
// picture laid on the frame that is its place is not an overlap); Qt's inner widgets ("qt_…")
// and the size grip in a window's corner are left out. Qt's English texts are those of its standard
// buttons, file, print and message dialogs and wizard whose French differs, compared without their
// '&'.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace jv::test {

class ScreenCheck {
 public:
  using PictureButtons = std::function<bool(const QWidget& widget)>;

  // One line per fault found on `window` and its children as they are laid out now.
  static QStringList ClippedTexts(const QWidget& window, const PictureButtons& pictures = {});
  static QStringList OverlappingSiblings(const QWidget& window);
  static QStringList EnglishQtTexts(const QWidget& window, const PictureButtons& pictures = {});
  // The three above; the last one not for a window whose own texts are English by design.
  static QStringList Check(const QWidget& window, bool englishByDesign = false,
                           const PictureButtons& pictures = {});

  // Pictures that `window` draws itself and that are no widgets (a desk's accessories), by name
  // and place in it: any pixel one shares with another or with a visible child widget of the
  // window is a fault.
  static QStringList OverlappingPlaces(const QWidget& window,
                                       const std::vector<std::pair<QString, QRect>>& places);

  // Qt's English texts the check looks for that the loaded catalogues do not translate; empty
  // once the French catalogues are loaded.
  static QStringList UntranslatedQtTexts();
};

}  // namespace jv::test
