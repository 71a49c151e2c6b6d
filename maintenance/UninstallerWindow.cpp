/*
 * Builds a form for copying desktop shortcuts into a program group before the product is removed.
 * The constructor fills one item model that both the list and the details view show, so a tick set
 * in one appears in the other. OK leads to Go, which either goes straight to UninstallAndEnd or
 * first checks the group name and copies the ticked rows. UninstallAndEnd runs the removal and
 * then the caller's ending. Cancel merely closes the widget, without copying, removing or calling
 * that ending.
 */
#include "UninstallerWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "DesktopEntry.h"
#include "MaintenanceDialogs.h"
#include "UninstallSteps.h"

namespace jv::maint {
namespace {

// kPath holds the shortened text for display, kRealPath the full path that Go copies from. The
// details view hides kRealPath, and the list view shows kProgram alone.
enum Column { kProgram, kPath, kRealPath };

// `AddFileIcon`: the shortcut's picture when it names an image file, else the theme's
// application icon, else the style's.
QIcon ShortcutIcon(const std::string& shortcut) {
  if (auto entry = DesktopEntry::load(shortcut)) {
    const QString icon = QString::fromStdString(entry->icon());
    // An icon value that is no file, or a file whose format Qt cannot read, leads to the general
    // icon below instead of an empty picture.
    if (!icon.isEmpty() && QFileInfo(icon).isFile() && !QImageReader::imageFormat(icon).isEmpty()) {
      return QIcon(icon);
    }
  }
  return QIcon::fromTheme("application-x-executable",
                          QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

}  // namespace

UninstallerWindow::UninstallerWindow(std::string productRoot,
                                     const std::vector<std::string>& shortcuts, Ending end)
    : productRoot_(std::move(productRoot)),
      end_(std::move(end)),
      model_(new QStandardItemModel(0, 3, this)),
      views_(new QStackedWidget(this)),
      listView_(new QListView(this)),
      detailsView_(new QTreeView(this)),
      viewButton_(new QToolButton(this)),
      selectAllButton_(new QToolButton(this)),
      selectNoneButton_(new QToolButton(this)),
      groupLabel_(new QLabel("Place my shortcuts in the following Program Group:", this)),
      groupBox_(new QComboBox(this)),
      copyRadio_(new QRadioButton("Copy shortcuts and Uninstall Joyvale", this)),
      uninstRadio_(new QRadioButton("Just Uninstall Joyvale", this)),
      warningLabel_(new QLabel("Warning:", this)),
      goButton_(new QPushButton("&OK", this)) {
  setWindowTitle("Joyvale Uninstaller");
  auto* intro = new QLabel(
      "Before uninstalling Joyvale, you can move any or all of the following Shortcuts to the "
      "Windows Start Menu for easy access.  Would you like to do this now ?",
      this);
  intro->setWordWrap(true);

  model_->setHorizontalHeaderLabels({"Program", "Path", "RealPath"});
  for (const std::string& shortcut : shortcuts) {
    auto* program = new QStandardItem(ShortcutIcon(shortcut),
                                      QString::fromStdString(ShortcutCaption(shortcut)));
    program->setCheckable(true);
    program->setEditable(false);
    auto* path = new QStandardItem(QString::fromStdString(ShortenPathForDisplay(shortcut, 30)));
    auto* realPath = new QStandardItem(QString::fromStdString(shortcut));
    path->setEditable(false);
    realPath->setEditable(false);
    model_->appendRow({program, path, realPath});
  }
  // Sorting moves whole rows, so each full path stays with its caption.
  model_->sort(kProgram);
  listView_->setModel(model_);
  listView_->setModelColumn(kProgram);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  detailsView_->setModel(model_);
  detailsView_->setRootIsDecorated(false);
  detailsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  detailsView_->header()->resizeSection(kProgram, 150);
  detailsView_->header()->resizeSection(kPath, 150);
  detailsView_->setColumnHidden(kRealPath, true);
  views_->addWidget(listView_);
  views_->addWidget(detailsView_);

  // The view menu: large icons, small icons, list, details.
  auto* menu = new QMenu(this);
  auto* group = new QActionGroup(this);
  const char* texts[] = {"Lar&ge Icons", "S&mall Icons", "&List", "&Details"};
  for (int i = 0; i < 4; ++i) {
    QAction* action = menu->addAction(texts[i]);
    action->setCheckable(true);
    group->addAction(action);
    // The index is cast to View, so the texts must keep the order of that enum. SetView checks the
    // action in turn, but setChecked does not emit triggered, so there is no loop.
    connect(action, &QAction::triggered, this, [this, i] { SetView(static_cast<View>(i)); });
    viewActions_.push_back(action);
  }
  listView_->setContextMenuPolicy(Qt::CustomContextMenu);
  detailsView_->setContextMenuPolicy(Qt::CustomContextMenu);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                  static_cast<QAbstractItemView*>(detailsView_)}) {
    // A scroll area reports this position in viewport coordinates, hence the mapping from
    // viewport() and not from the view.
    connect(view, &QWidget::customContextMenuRequested, this,
            [menu, view](const QPoint& at) { menu->exec(view->viewport()->mapToGlobal(at)); });
  }
  viewButton_->setMenu(menu);
  viewButton_->setPopupMode(QToolButton::MenuButtonPopup);
  viewButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  viewButton_->setToolTip("Change View");
  // Steps to the next view and wraps round: from Details, 3 + 1 = 4 and 4 % 4 = 0, which is
  // LargeIcons.
  connect(viewButton_, &QToolButton::clicked, this,
          [this] { SetView(static_cast<View>((static_cast<int>(view_) + 1) % 4)); });
  selectAllButton_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  selectAllButton_->setToolTip("Select All");
  connect(selectAllButton_, &QToolButton::clicked, this, [this] { SelectAll(true); });
  selectNoneButton_->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  selectNoneButton_->setToolTip("Select None");
  connect(selectNoneButton_, &QToolButton::clicked, this, [this] { SelectAll(false); });
  auto* toolBar = new QToolBar(this);
  toolBar->addWidget(viewButton_);
  toolBar->addWidget(selectAllButton_);
  toolBar->addWidget(selectNoneButton_);

  std::vector<std::string> groups = ListProgramGroups();
  groups.insert(groups.begin(), kDefaultGroup);
  // A name that is not in the list can be typed here, which is why Go checks the text.
  groupBox_->setEditable(true);
  for (const std::string& name : groups) groupBox_->addItem(QString::fromStdString(name));
  groupBox_->setCurrentIndex(0);

  copyRadio_->setChecked(true);
  // The two radio buttons share a parent and so exclude each other. Choosing either one toggles
  // this one, so a single connection serves both directions.
  connect(uninstRadio_, &QRadioButton::toggled, this, [this](bool justUninstall) {
    for (QWidget* control :
         {static_cast<QWidget*>(views_), static_cast<QWidget*>(selectAllButton_),
          static_cast<QWidget*>(selectNoneButton_), static_cast<QWidget*>(groupLabel_),
          static_cast<QWidget*>(groupBox_)}) {
      control->setEnabled(!justUninstall);
    }
  });
  auto* warningText = new QLabel(
      "Upon clicking OK, all of your Joyvale Kids and Applications will be removed.", this);
  warningText->setWordWrap(true);
  auto* blinkTimer = new QTimer(this);
  connect(blinkTimer, &QTimer::timeout, this, &UninstallerWindow::Blink);
  blinkTimer->start(500);
  Blink();

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(goButton_, QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  connect(goButton_, &QPushButton::clicked, this, &UninstallerWindow::Go);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  auto* container = new QVBoxLayout;
  container->setSpacing(0);
  container->addWidget(toolBar);
  container->addWidget(views_);
  layout->addLayout(container);
  layout->addWidget(groupLabel_);
  layout->addWidget(groupBox_);
  layout->addWidget(copyRadio_);
  layout->addWidget(uninstRadio_);
  auto* warning = new QHBoxLayout;
  warning->addWidget(warningLabel_, 0, Qt::AlignTop);
  warning->addWidget(warningText, 1);
  layout->addLayout(warning);
  layout->addWidget(buttons);

  // SetView needs the filled viewActions_ and the rows, so it comes last. Ticking every row makes
  // copying all shortcuts the default.
  SetView(View::List);
  SelectAll(true);
}

// Defined here because the header only declares QPushButton forward, and the conversion to its
// base class needs the full type.
QAbstractButton* UninstallerWindow::GoButton() const {
  return goButton_;
}

void UninstallerWindow::SetView(View view) {
  view_ = view;
  viewActions_[static_cast<int>(view)]->setChecked(true);
  if (view == View::Details) {
    views_->setCurrentWidget(detailsView_);
  } else {
    views_->setCurrentWidget(listView_);
    const bool icons = view != View::List;
    listView_->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    // Only LargeIcons uses 32 pixel icons on a fixed 96 by 64 grid; an empty QSize turns the grid
    // off for the others.
    const int size = view == View::LargeIcons ? 32 : 16;
    listView_->setIconSize(QSize(size, size));
    listView_->setGridSize(view == View::LargeIcons ? QSize(96, 64) : QSize());
    listView_->setWrapping(true);
    // With wrapping on, List fills columns and the icon views fill rows. The flow is set on each
    // change because setViewMode leaves alone what was once set explicitly.
    listView_->setFlow(view == View::List ? QListView::TopToBottom : QListView::LeftToRight);
    listView_->setResizeMode(QListView::Adjust);
  }
  // The full path as the hint, in the details view only.
  for (int row = 0; row < model_->rowCount(); ++row) {
    const QString path = model_->item(row, kRealPath)->text();
    // The items are shared by both views, so leaving Details must clear the hints again.
    for (int column = kProgram; column <= kPath; ++column) {
      model_->item(row, column)->setToolTip(view == View::Details ? path : QString());
    }
  }
}

void UninstallerWindow::SelectAll(bool checked) {
  for (int row = 0; row < model_->rowCount(); ++row) {
    model_->item(row, kProgram)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
}

void UninstallerWindow::Blink() {
  warningLabel_->setStyleSheet(blinkTag_ ? "color: maroon;" : "color: red;");
  blinkTag_ = !blinkTag_;
}

void UninstallerWindow::Go() {
  if (uninstRadio_->isChecked()) {
    UninstallAndEnd();  // the warning on the form was the confirmation
    return;
  }
  const std::string group = groupBox_->currentText().toStdString();
  if (!IsValidGroupName(group)) {
    ShowMessage(this, "",
                "Program groups cannot contain any of the following characters:\r"
                "/ : * ? \" < > |");
    // A bad name such as "Games:Old" is replaced by the default and Go returns with nothing copied
    // or removed; the user has to click OK again.
    groupBox_->setCurrentText(kDefaultGroup);
    return;
  }
  std::vector<std::string> checked;
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (model_->item(row, kProgram)->checkState() == Qt::Checked) {
      checked.push_back(model_->item(row, kRealPath)->text().toStdString());
    }
  }
  // With rows but none ticked the call still runs and makes the group folder; with no rows it is
  // left out and no folder is made. Copying comes before the removal, while the product is still
  // in place.
  if (model_->rowCount() > 0) CopyCheckedShortcuts(checked, group);
  UninstallAndEnd();
}

// end_ must hold a callable, since calling an empty std::function throws. It runs only after
// UninstallProduct has returned, because the ending may end the program.
void UninstallerWindow::UninstallAndEnd() {
  UninstallProduct(productRoot_, [this](const std::string& text) { ShowMessage(this, "", text); });
  end_();
}

}  // namespace jv::maint
