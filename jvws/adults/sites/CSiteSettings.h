// "Paramètres du site Web": the dialog in which the adults enter a new web site or change one
// (its name, start page, the part of the site a child may reach, the active content let
// through and its picture), over a SiteSettingsModel. In add mode "Ajouter" adds a site and
// leaves the dialog open for the next one; OK adds the last one.
#pragma once

#include <QPixmap>
#include <memory>

#include "CAdultDialog.h"
#include "SiteSettingsModel.h"

class CImage;
class CSite;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jv {
class CJoyvaleApp;
}

class CSiteSettings : public CAdultDialog {
 public:
  // Edits `site`; none: add mode.
  CSiteSettings(jv::CJoyvaleApp& app, CSite* site, QWidget* parent);
  ~CSiteSettings() override;

  int RunModal() { return exec(); }

  const jv::SiteSettingsModel& Model() const { return model_; }
  const CImage* Picture() const { return picture_.get(); }

  // The commands, as the buttons give them.
  void OnGoUp();
  void OnGoDown();
  void OnChangePicture();
  void OnAdd();
  void accept() override;

  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* UrlEdit() const { return url_; }
  QLineEdit* ScopeEdit() const { return scope_; }
  QRadioButton* AccessButton(int level) const { return access_[level]; }
  QCheckBox* FormsCheck() const { return forms_; }
  QCheckBox* ScriptsCheck() const { return scripts_; }
  QCheckBox* JavaCheck() const { return java_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* PictureButton() const { return changePicture_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWidgets();
  // The model's fields into the widgets; the notifications this raises are not the adult's.
  void WriteControls();
  void ShowPicture();
  // Tells the adult of `message` and puts the focus on the field at fault.
  void Refuse(uint32_t message, bool urlField);

  jv::CJoyvaleApp& app_;
  jv::SiteSettingsModel model_;
  std::unique_ptr<CImage> picture_;
  bool writing_ = false;

  QLineEdit* name_ = nullptr;
  QLineEdit* url_ = nullptr;
  QLabel* scopeLabel_ = nullptr;
  QLineEdit* scope_ = nullptr;
  QRadioButton* access_[3] = {};
  QLabel* accessPicture_ = nullptr;
  QPixmap accessPictures_[3];  // one for each access level, loaded with the dialog
  QCheckBox* forms_ = nullptr;
  QCheckBox* scripts_ = nullptr;
  QCheckBox* java_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QLabel* pictureBox_ = nullptr;
  QPushButton* changePicture_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* ok_ = nullptr;
};
