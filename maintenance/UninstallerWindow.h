// The uninstaller front end's window: the shortcuts of the desk's base list with check boxes,
// the program group to copy them to, and the choice between copying and just uninstalling.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace jv::maint {

class UninstallerWindow : public QWidget {
  Q_OBJECT

 public:
  // What is done instead of ending the program, so that tests can watch (default: exit(0)).
  using Ending = std::function<void()>;

  UninstallerWindow(std::string productRoot, const std::vector<std::string>& shortcuts, Ending end);

  // The four views, in the view button's order.
  enum class View { LargeIcons, SmallIcons, List, Details };
  View CurrentView() const { return view_; }

  // The controls, for tests.
  QToolButton* ViewButton() const { return viewButton_; }
  QToolButton* SelectAllButton() const { return selectAllButton_; }
  QToolButton* SelectNoneButton() const { return selectNoneButton_; }
  QComboBox* GroupBox() const { return groupBox_; }
  QRadioButton* UninstallOnly() const { return uninstRadio_; }
  QAbstractButton* GoButton() const;
  QStandardItemModel* Items() const { return model_; }

 private:
  void SetView(View view);
  void SelectAll(bool checked);
  void Go();
  void UninstallAndEnd();
  void Blink();

  std::string productRoot_;
  Ending end_;
  QStandardItemModel* model_;
  QStackedWidget* views_;
  QListView* listView_;
  QTreeView* detailsView_;
  QToolButton* viewButton_;
  QToolButton* selectAllButton_;
  QToolButton* selectNoneButton_;
  std::vector<QAction*> viewActions_;
  QLabel* groupLabel_;
  QComboBox* groupBox_;
  QRadioButton* copyRadio_;
  QRadioButton* uninstRadio_;
  QLabel* warningLabel_;
  QPushButton* goButton_;
  View view_ = View::List;
  bool blinkTag_ = false;
};

}  // namespace jv::maint
