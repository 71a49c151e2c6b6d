/*
 * Shows the settings of one web site in widgets laid over a model, either to change a site of the
 * desk or to enter new ones one after another. What the adult types or clicks goes into model_,
 * and WriteControls() writes the model's fields back to the widgets, with writing_ raised so that
 * the text handlers ignore the echo. The picture is kept apart from the model, in picture_, and is
 * passed to it only on saving. OnAdd() and accept() both leave checks and storage to the model and
 * bring a refusal back through Refuse().
 */
#include "CSiteSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AdultHelpButton.h"
#include "AdultText.h"
#include "CImage.h"
#include "CJVShortcut.h"
#include "CSite.h"
#include "DeskStrings.h"
#include "KidSettingsPictures.h"
#include "ProgramHelp.h"
#include "Resources.h"
#include "SiteOperations.h"

namespace {

// The pictures of the three access levels: start page only, its directory, the whole scope.
constexpr int kAccessPictures[3] = {202, 201, 203};

// A copy of `picture`; none when there is no picture.
std::unique_ptr<CImage> CopyOf(const CImage* picture) {
  // The dialog keeps a picture of its own, so changing it does not touch the site before OK.
  return picture ? std::make_unique<CImage>(picture, nullptr) : nullptr;
}

}  // namespace

CSiteSettings::CSiteSettings(jv::CJoyvaleApp& app, CSite* site, QWidget* parent)
    : CAdultDialog(parent, jv::kSiteSettingsHelpContext), app_(app), model_(site) {
  if (site) {
    picture_ = CopyOf(site->GetImage());
  } else {
    // A temporary site supplies the starting picture, which has to be copied because the site is
    // gone at the end of this block.
    CSite fresh;
    picture_ = CopyOf(fresh.GetImage());
  }
  BuildWidgets();
  WriteControls();
  ShowPicture();
  if (!site) {
    // In add mode the name stays locked until the address is first edited; the handler of url_
    // unlocks it. The cursor goes after any text already in the address field, without selecting
    // it.
    name_->setEnabled(false);
    url_->setFocus();
    url_->end(false);
  }
}

// Defined here, where CImage is a complete type, because the header only declares it and the
// unique_ptr has to delete it.
CSiteSettings::~CSiteSettings() = default;

void CSiteSettings::BuildWidgets() {
  auto* layout = new QVBoxLayout(this);
  setMinimumWidth(600);

  auto* fields = new QFormLayout;
  name_ = new QLineEdit(this);
  url_ = new QLineEdit(this);
  url_->setMaxLength(int(jv::kMaxSiteUrl));
  fields->addRow(QStringLiteral("&Nom du site :"), name_);
  fields->addRow(QStringLiteral("&Page de démarrage :"), url_);
  layout->addLayout(fields);

  auto* accessBox = new QGroupBox(QStringLiteral("Accès des enfants"), this);
  auto* accessLayout = new QHBoxLayout(accessBox);
  auto* radios = new QVBoxLayout;
  const char* accessTexts[3] = {
      "Page de démarrage uniquement",
      "Répertoire de la page de démarrage et son contenu immédiat",
      "Répertoire autorisé et tout ce qui en découle",
  };
  for (int level = 0; level < 3; ++level) {
    access_[level] = new QRadioButton(QString::fromUtf8(accessTexts[level]), accessBox);
    radios->addWidget(access_[level]);
    // The clicked signal comes from the adult and not from setChecked(), so the WriteControls()
    // called here cannot set off this handler again.
    connect(access_[level], &QRadioButton::clicked, this, [this, level] {
      model_.SetAccess(level);
      WriteControls();
    });
  }
  auto* scopeRow = new QHBoxLayout;
  scopeLabel_ = new QLabel(QStringLiteral("Répertoire autorisé :"), accessBox);
  scope_ = new QLineEdit(accessBox);
  scope_->setReadOnly(true);
  up_ = new QPushButton(QStringLiteral("<--"), accessBox);
  down_ = new QPushButton(QStringLiteral("-->"), accessBox);
  for (QPushButton* arrow : {up_, down_}) {
    // Buttons in a dialog are auto-default unless told otherwise; with the focus, such a button
    // would take Enter from the OK button.
    arrow->setAutoDefault(false);
    arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(arrow->text()) + 24);
  }
  scopeRow->addWidget(scopeLabel_);
  scopeRow->addWidget(scope_, 1);
  scopeRow->addWidget(up_);
  scopeRow->addWidget(down_);
  radios->addLayout(scopeRow);
  accessLayout->addLayout(radios, 1);
  accessPicture_ = new QLabel(accessBox);
  accessPicture_->setAlignment(Qt::AlignCenter);
  for (int level = 0; level < 3; ++level) {
    const QString art = jv::Resources::findIn(QStringLiteral("Joyvale"), QStringLiteral("BITMAP"),
                                              kAccessPictures[level]);
    if (!art.isEmpty()) accessPictures_[level] = QPixmap(art);
  }
  accessLayout->addWidget(accessPicture_);
  layout->addWidget(accessBox);

  auto* lower = new QHBoxLayout;
  auto* contentBox = new QGroupBox(QStringLiteral("Contenu autorisé"), this);
  auto* checks = new QVBoxLayout(contentBox);
  forms_ = new QCheckBox(QStringLiteral("&Formulaires"), contentBox);
  scripts_ = new QCheckBox(QStringLiteral("&Scripts"), contentBox);
  java_ = new QCheckBox(QStringLiteral("&Java et ActiveX"), contentBox);
  for (QCheckBox* check : {forms_, scripts_, java_}) {
    checks->addWidget(check);
    connect(check, &QCheckBox::clicked, this, [this] {
      model_.SetChecks(forms_->isChecked(), scripts_->isChecked(), java_->isChecked());
    });
  }
  lower->addWidget(contentBox, 1);
  auto* pictureBox = new QGroupBox(QStringLiteral("Image"), this);
  auto* pictureLayout = new QVBoxLayout(pictureBox);
  pictureBox_ = new QLabel(pictureBox);
  pictureBox_->setAlignment(Qt::AlignCenter);
  pictureBox_->setMinimumSize(40, 40);
  changePicture_ = new QPushButton(QStringLiteral("&Modifier"), pictureBox);
  changePicture_->setAutoDefault(false);
  pictureLayout->addWidget(pictureBox_);
  pictureLayout->addWidget(changePicture_);
  lower->addWidget(pictureBox);
  layout->addLayout(lower);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  add_ = new QPushButton(AdultText(jv::IDS_ADD_BUTTON), this);
  add_->setAutoDefault(false);
  ok_ = new QPushButton(
      model_.IsEditMode() ? QStringLiteral("OK") : AdultText(jv::IDS_FINISH_BUTTON), this);
  ok_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setAutoDefault(false);
  buttons->addWidget(add_);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  buttons->addWidget(MakeAdultHelpButton(this, jv::kSiteSettingsHelpContext));
  layout->addLayout(buttons);
  add_->setVisible(!model_.IsEditMode());

  // setText() also raises textChanged, hence the test of writing_. An edit by the adult rewrites
  // all the controls, as the caption, scope and arrows come from the model too.
  connect(url_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (writing_) return;
    model_.SetUrl(text.toStdString());
    WriteControls();
    name_->setEnabled(true);
  });
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (writing_) return;
    model_.SetName(text.toStdString());
    setWindowTitle(QString::fromStdString(model_.Caption()));
    add_->setEnabled(!model_.Fields().name.empty());
  });
  name_->installEventFilter(this);
  connect(up_, &QPushButton::clicked, this, &CSiteSettings::OnGoUp);
  connect(down_, &QPushButton::clicked, this, &CSiteSettings::OnGoDown);
  connect(changePicture_, &QPushButton::clicked, this, &CSiteSettings::OnChangePicture);
  connect(add_, &QPushButton::clicked, this, &CSiteSettings::OnAdd);
  connect(ok_, &QPushButton::clicked, this, &CSiteSettings::accept);
  connect(cancel, &QPushButton::clicked, this, &CSiteSettings::reject);
}

void CSiteSettings::WriteControls() {
  writing_ = true;
  const jv::SiteSettingsFields& fields = model_.Fields();
  const QString name = QString::fromStdString(fields.name);
  // Setting the text moves the cursor to its end, so an unchanged field is left alone; otherwise
  // typing in the middle of an address would throw the cursor out at each key.
  if (name_->text() != name) name_->setText(name);
  const QString url = QString::fromStdString(fields.url);
  if (url_->text() != url) url_->setText(url);
  scope_->setText(QString::fromStdString(fields.scope));
  scope_->setCursorPosition(0);
  // The buttons exclude each other, and in Qt unchecking the checked one has no effect. Going from
  // level 0 to 2, the call for 0 is ignored and the call for 2 clears it.
  for (int level = 0; level < 3; ++level) access_[level]->setChecked(fields.access == level);
  forms_->setChecked(fields.forms);
  scripts_->setChecked(fields.scripts);
  java_->setChecked(fields.java);
  for (QWidget* widget : {static_cast<QWidget*>(scopeLabel_), static_cast<QWidget*>(scope_),
                          static_cast<QWidget*>(up_), static_cast<QWidget*>(down_)}) {
    widget->setVisible(model_.IsScopeShown());
  }
  up_->setEnabled(model_.CanGoUp());
  down_->setEnabled(model_.CanGoDown());
  add_->setEnabled(!fields.name.empty());
  if (fields.access >= 0 && fields.access < 3)
    accessPicture_->setPixmap(accessPictures_[fields.access]);
  setWindowTitle(QString::fromStdString(model_.Caption()));
  writing_ = false;
}

void CSiteSettings::ShowPicture() {
  pictureBox_->setPixmap(picture_ ? jv::adults::PicturePixmap(*picture_) : QPixmap());
}

bool CSiteSettings::eventFilter(QObject* watched, QEvent* event) {
  // A name field left empty is reported to the model and the controls are written again. While it
  // is disabled, as in add mode before an address is typed, it is left alone.
  if (watched == name_ && event->type() == QEvent::FocusOut && name_->text().isEmpty() &&
      name_->isEnabled()) {
    model_.NameLeftEmpty();
    WriteControls();
  }
  return CAdultDialog::eventFilter(watched, event);
}

void CSiteSettings::OnGoUp() {
  model_.GoUp();
  WriteControls();
}

void CSiteSettings::OnGoDown() {
  model_.GoDown();
  WriteControls();
}

void CSiteSettings::OnChangePicture() {
  std::unique_ptr<CImage> chosen = jv::adults::ChooseItemPicture(app_, this, picture_.get());
  if (!chosen) return;
  picture_ = std::move(chosen);
  ShowPicture();
  // The model does not see picture_, so it has to be told; otherwise accept() could take the
  // dialog for unchanged and drop the new picture.
  model_.SetModified(true);
}

void CSiteSettings::Refuse(uint32_t message, bool urlField) {
  // Message 0 shows no box and only moves the focus.
  if (message != 0) {
    const std::string text =
        message == jv::IDS_SITE_NAME_TOO_LONG
            ? jv::DeskString(message, std::to_string(jv::SiteSettingsModel::kMaxName))
            : jv::DeskString(message);
    QMessageBox::warning(this, AdultText(jv::IDS_PRODUCT_NAME), QString::fromStdString(text));
  }
  QLineEdit* field = urlField ? url_ : name_;
  // The name may still be locked in add mode, and a disabled field cannot take the focus.
  field->setEnabled(true);
  field->setFocus();
}

void CSiteSettings::OnAdd() {
  uint32_t message = 0;
  bool urlField = true;
  if (!model_.AddSite(app_, picture_.get(), &message, &urlField)) {
    Refuse(message, urlField);
    return;
  }
  // The address and name fields return to the way add mode opened, with the name locked until the
  // next address.
  model_.ResetForNextSite();
  WriteControls();
  name_->setEnabled(false);
  url_->setFocus();
  url_->end(false);
}

void CSiteSettings::accept() {
  // With nothing changed, OK ends like Cancel: no check is made and nothing is saved.
  if (!model_.IsModified()) {
    reject();
    return;
  }
  bool urlField = true;
  if (const uint32_t message = model_.CheckForOk(app_, &urlField)) {
    Refuse(message, urlField);
    return;
  }
  if (model_.IsEditMode()) {
    model_.SaveEdit(picture_.get());
  } else {
    uint32_t message = 0;
    // AddSite() can still refuse after the check has passed, and the dialog then stays open.
    if (!model_.AddSite(app_, picture_.get(), &message, &urlField)) {
      Refuse(message, urlField);
      return;
    }
  }
  CAdultDialog::accept();
}
