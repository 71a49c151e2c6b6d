/*
 * Walks a window's widget tree and returns its layout and language faults as lines of French text,
 * an empty list meaning that none was found. One pass compares each shown widget's size with the
 * size its text needs, another compares the rectangles of siblings, and a third looks up the
 * window's texts in a set of Qt's English ones. That set is worked out afresh from the translators
 * installed at the time, so the catalogues must be loaded first: without them it is empty and the
 * language pass finds nothing. Sizes are read as they stand, so the window must already be laid
 * out.
 */
#include "ScreenCheck.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace jv::test {
namespace {

// Qt's own texts that its widgets show, by the catalogue context that translates them.
struct QtText {
  const char* context;
  const char* source;
};

// Context and source together are the lookup key and must match Qt's own strings to the letter,
// '&' and dots included. A misspelt entry comes back untranslated, so EnglishTexts drops it and
// UntranslatedQtTexts lists it.
const QtText kQtTexts[] = {
    {"QPlatformTheme", "Save"},
    {"QPlatformTheme", "Save All"},
    {"QPlatformTheme", "Open"},
    {"QPlatformTheme", "&Yes"},
    {"QPlatformTheme", "Yes to &All"},
    {"QPlatformTheme", "&No"},
    {"QPlatformTheme", "N&o to All"},
    {"QPlatformTheme", "Abort"},
    {"QPlatformTheme", "Retry"},
    {"QPlatformTheme", "Ignore"},
    {"QPlatformTheme", "Close"},
    {"QPlatformTheme", "Cancel"},
    {"QPlatformTheme", "Discard"},
    {"QPlatformTheme", "Help"},
    {"QPlatformTheme", "Apply"},
    {"QPlatformTheme", "Reset"},
    {"QPlatformTheme", "Restore Defaults"},
    {"QMessageBox", "Show Details..."},
    {"QMessageBox", "Hide Details..."},
    {"QWizard", "< &Back"},
    {"QWizard", "&Next >"},
    {"QWizard", "&Next"},
    {"QWizard", "&Finish"},
    {"QWizard", "Go Back"},
    {"QWizard", "Continue"},
    {"QWizard", "Commit"},
    {"QWizard", "Done"},
    {"QWizard", "&Help"},
    {"QFileDialog", "Look in:"},
    {"QFileDialog", "File &name:"},
    {"QFileDialog", "Files of type:"},
    {"QFileDialog", "Directory:"},
    {"QFileDialog", "&Open"},
    {"QFileDialog", "&Save"},
    {"QFileDialog", "&Choose"},
    {"QFileDialog", "Back"},
    {"QFileDialog", "Forward"},
    {"QFileDialog", "Parent Directory"},
    {"QFileDialog", "Create New Folder"},
    {"QFileDialog", "List View"},
    {"QFileDialog", "Detail View"},
    {"QFileDialog", "Sidebar"},
    {"QFileDialog", "Recent Places"},
    {"QFileDialog", "My Computer"},
    {"QFileDialog", "All Files (*)"},
    {"QFileDialog", "Save As"},
    {"QFileDialog", "Find Directory"},
    {"QFileDialog", "Directories"},
    {"QFileDialog", "Files"},
    {"QFileDialog", "New Folder"},
    {"QFileDialog", "Show &hidden files"},
    {"QFileSystemModel", "Name"},
    {"QFileSystemModel", "Size"},
    {"QFileSystemModel", "Kind"},
    {"QFileSystemModel", "Date Modified"},
    {"QFileSystemModel", "Computer"},
    // The names of the kinds of file in the type column.
    {"QAbstractFileIconProvider", "Folder"},
    {"QAbstractFileIconProvider", "Drive"},
    {"QAbstractFileIconProvider", "File"},
    {"QAbstractFileIconProvider", "Shortcut"},
    {"QAbstractFileIconProvider", "Unknown"},
    {"QPrintDialog", "Print"},
    {"QPrintDialog", "&Print"},
    {"QPrintDialog", "All Pages"},
    {"QPrintDialog", "Print to File (PDF)"},
    {"QPrintWidget", "Printer"},
    {"QPrintWidget", "&Name:"},
    {"QPrintWidget", "P&roperties"},
    {"QPrintWidget", "Location:"},
    {"QPrintWidget", "Output &file:"},
    {"QPrintSettingsOutput", "Copies:"},
    {"QPrintSettingsOutput", "Collate"},
    {"QPrintSettingsOutput", "Print range"},
    {"QPrintSettingsOutput", "Print all"},
    {"QPrintSettingsOutput", "Pages from"},
    {"QPrintSettingsOutput", "Output Settings"},
    {"QPrintSettingsOutput", "Color Mode"},
    {"QPrintSettingsOutput", "Grayscale"},
    {"QPageSetupWidget", "Paper"},
    {"QPageSetupWidget", "Page size:"},
    {"QPageSetupWidget", "Width:"},
    {"QPageSetupWidget", "Height:"},
    {"QPageSetupWidget", "Margins"},
    {"QPageSetupWidget", "Landscape"},
    {"QProgressDialog", "Cancel"},
};

// A text as it reads: accelerator marks gone.
QString Shown(QString text) {
  // A doubled '&' stands for a real one, so it is set aside before the single marks go. "Save &&
  // &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", and ends as "Save & Quit"; removing
  // marks first would lose the real one too.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text.trimmed();
}

// Qt's English texts whose French differs, as they read.
QSet<QString> EnglishTexts() {
  QSet<QString> english;
  for (const QtText& text : kQtTexts) {
    const QString source = QString::fromLatin1(text.source);
    // translate() returns the source itself when no catalogue has it. Leaving out equal texts also
    // keeps a word that French spells the same way from being reported as English.
    if (QCoreApplication::translate(text.context, text.source) != source) {
      english.insert(Shown(source));
    }
  }
  return english;
}

bool Shows(const QWidget& window, const QWidget* widget) {
  // isVisibleTo also answers for a window that is not on screen yet. Child dialogs are windows of
  // their own and are left out, and so is a widget squeezed to zero width or height.
  return widget->isVisibleTo(&window) && !widget->isWindow() && !widget->size().isEmpty();
}

// Qt's inner widgets, and the size grip that sits over a window's corner by design.
bool IsQtInner(const QWidget* widget) {
  // Consulted for overlaps alone: the text of an inner label or button is still measured for
  // clipping.
  return widget->objectName().startsWith(QLatin1String("qt_")) ||
         qobject_cast<const QSizeGrip*>(widget);
}

// How a fault names a widget: its class, and its text or name when it has one.
QString Describe(const QWidget* widget) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  // A widget without text, such as a button that has just an icon, is told by its object name.
  // With neither, the class name stands alone.
  if (text.isEmpty()) text = widget->objectName();
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (!text.isEmpty()) name += QStringLiteral(" \"") + text.left(60) + QLatin1Char('"');
  return name;
}

QString Size(QSize size) {
  return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

// What a push button's words and picture need, with the style's margins but without its
// smallest width for buttons: a short word on a narrow button is whole.
QSize PushButtonNeeds(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  // TextShowMnemonic keeps the accelerator's '&' out of the measured width.
  QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
  if (!button->icon().isNull()) {
    // Picture and words stand side by side with 4 pixels between them: words of 50×16 and an icon
    // of 24×24 need 78×24.
    needed = QSize(needed.width() + button->iconSize().width() + 4,
                   std::max(needed.height(), button->iconSize().height()));
  }
  const QStyle* style = button->style();
  // The frame counts on both sides, the margin once for the whole. With a margin of 6 and a frame
  // of 2, 10 is added each way, so 78×24 becomes 88×34.
  const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                      2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
  return needed + QSize(margins, margins);
}

// The size a text widget needs to show all its text; invalid for one that shows no text.
QSize Needed(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    // A default QSize is -1×-1, which isValid() rejects; that is how the caller knows to skip the
    // widget.
    if (label->text().isEmpty()) return {};
    // A wrapping label can take any width, so it asks for 0 and is judged by the height its
    // present width calls for.
    if (label->wordWrap()) return {0, label->heightForWidth(label->width())};
    return label->sizeHint();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    if (button->text().isEmpty()) return {};
    // A tool button may carry a text that its style doesn't draw. Measuring it would report words
    // that nobody sees.
    if (auto* tool = qobject_cast<const QToolButton*>(button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
      return {};
    }
    // Must come before the general size hint, which for a push button can include the style's
    // smallest width.
    if (auto* push = qobject_cast<const QPushButton*>(button)) return PushButtonNeeds(push);
    // Check boxes, radio buttons and tool buttons that show their text end here.
    return button->sizeHint();
  }
  // Other widgets, such as tabs and line edits, are not measured; their texts are just read for
  // the language pass.
  return {};
}

// The texts an item view shows: its column heads and its first rows.
void AddViewTexts(const QAbstractItemView* view, QStringList* texts) {
  const QAbstractItemModel* model = view->model();
  if (!model) return;
  const auto* tree = qobject_cast<const QTreeView*>(view);
  if (tree && !tree->header()->isHidden()) {
    for (int column = 0; column < model->columnCount(); ++column) {
      if (!tree->isColumnHidden(column)) {
        *texts << model->headerData(column, Qt::Horizontal).toString();
      }
    }
  }
  // Rows are read below the view's root index, since a view may show one branch of its model, as a
  // file dialog shows one folder.
  const QModelIndex root = view->rootIndex();
  // The limit of 200 bounds the work on a long list; rows after it are not read.
  const int rows = std::min(model->rowCount(root), 200);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < model->columnCount(root); ++column) {
      if (tree && tree->isColumnHidden(column)) continue;
      *texts << model->index(row, column, root).data().toString();
    }
  }
}

// Every text the window shows in its widgets.
QStringList VisibleTexts(const QWidget& window, const ScreenCheck::PictureButtons& pictures) {
  QStringList texts = {window.windowTitle()};
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    // Unlike Shows(), this lets a widget of zero size through, so its text is read even where it
    // isn't measured.
    if (!widget->isVisibleTo(&window) || widget->isWindow()) continue;
    // An empty std::function throws when called, so it is tested first; without a predicate no
    // widget is left out.
    if (pictures && pictures(*widget)) continue;
    if (auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) texts << edit->placeholderText();
    if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    if (auto* box = qobject_cast<const QComboBox*>(widget)) {
      // All the entries are read, not just the current one, because the others appear when the
      // list is opened.
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    }
    if (auto* menus = qobject_cast<const QMenuBar*>(widget)) {
      for (const QAction* action : menus->actions()) texts << action->text();
    }
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) AddViewTexts(view, &texts);
  }
  return texts;
}

}  // namespace

QStringList ScreenCheck::ClippedTexts(const QWidget& window, const PictureButtons& pictures) {
  QStringList faults;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!Shows(window, widget) || (pictures && pictures(*widget))) continue;
    const QSize needed = Needed(widget);
    if (!needed.isValid()) continue;
    // One dimension too small is enough: a label of ample width is still cut if it is too low.
    if (needed.width() > widget->width() || needed.height() > widget->height()) {
      // The width reported is never below the present one. A wrapped label of 120×16 that needs a
      // height of 48 is said to need 120×48, not 0×48.
      faults << QStringLiteral("texte coupé : %1 a %2, il lui faut %3")
                    .arg(Describe(widget), Size(widget->size()),
                         Size(needed.expandedTo(QSize(widget->width(), 0))));
    }
  }
  return faults;
}

QStringList ScreenCheck::OverlappingSiblings(const QWidget& window) {
  QStringList faults;
  QList<const QWidget*> parents = {&window};
  for (const QWidget* widget : window.findChildren<QWidget*>()) parents << widget;
  for (const QWidget* parent : parents) {
    // The window itself is exempt because Shows() turns down anything that is a window. A hidden
    // parent is skipped with its children.
    if (parent != &window && !Shows(window, parent)) continue;
    std::vector<const QWidget*> shown;
    // Direct children only: geometry() is relative to the parent, so rectangles from different
    // parents can't be compared.
    for (const QObject* child : parent->children()) {
      const auto* widget = qobject_cast<const QWidget*>(child);
      if (widget && Shows(window, widget) && !IsQtInner(widget)) shown.push_back(widget);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
        // Buttons at (200,10) and (250,20), both 80×30, share columns 250 to 279 and rows 20 to
        // 39, and neither holds the other: a fault. Two equal rectangles hold each other and pass.
        if (a.intersects(b) && !a.contains(b) && !b.contains(a)) {
          faults << QStringLiteral("se chevauchent : %1 et %2")
                        .arg(Describe(shown[i]), Describe(shown[j]));
        }
      }
    }
  }
  return faults;
}

QStringList ScreenCheck::EnglishQtTexts(const QWidget& window, const PictureButtons& pictures) {
  const QSet<QString> english = EnglishTexts();
  QStringList faults;
  for (const QString& text : VisibleTexts(window, pictures)) {
    // The whole text must match, not a part of it. Marks are dropped for the comparison, but the
    // fault quotes the text as the widget has it.
    if (english.contains(Shown(text))) faults << QStringLiteral("texte anglais de Qt : ") + text;
  }
  // The same text on several widgets gives one line, so the count is of texts, not of widgets.
  faults.removeDuplicates();
  return faults;
}

QStringList ScreenCheck::Check(const QWidget& window, bool englishByDesign,
                               const PictureButtons& pictures) {
  QStringList faults = ClippedTexts(window, pictures) + OverlappingSiblings(window);
  if (!englishByDesign) faults += EnglishQtTexts(window, pictures);
  return faults;
}

QStringList ScreenCheck::OverlappingPlaces(const QWidget& window,
                                           const std::vector<std::pair<QString, QRect>>& places) {
  QStringList faults;
  for (size_t i = 0; i < places.size(); ++i) {
    const auto& [name, place] = places[i];
    for (size_t j = i + 1; j < places.size(); ++j) {
      // There is no exception here for one rectangle inside another, unlike between sibling
      // widgets. QRect counts pixels: a picture at y 121 with height 64 ends on row 184 and meets
      // a shelf that starts there; with height 63 it ends on 183 and does not.
      if (place.intersects(places[j].second)) {
        faults << QStringLiteral("se chevauchent : %1 et %2").arg(name, places[j].first);
      }
    }
    // A direct child's geometry is in the window's coordinates, as the places are, so the two
    // compare without mapping.
    for (const QObject* child : window.children()) {
      const auto* widget = qobject_cast<const QWidget*>(child);
      if (widget && Shows(window, widget) && place.intersects(widget->geometry())) {
        faults << QStringLiteral("se chevauchent : %1 et %2").arg(name, Describe(widget));
      }
    }
  }
  return faults;
}

QStringList ScreenCheck::UntranslatedQtTexts() {
  QStringList untranslated;
  for (const QtText& text : kQtTexts) {
    // The opposite of the test in EnglishTexts, so each entry is either looked for in windows or
    // listed here. A text whose French is identical would be listed for good, so it has no place
    // in the table.
    if (QCoreApplication::translate(text.context, text.source) == QLatin1String(text.source)) {
      untranslated << QString::fromLatin1(text.context) + QLatin1Char('/') + text.source;
    }
  }
  return untranslated;
}

}  // namespace jv::test
