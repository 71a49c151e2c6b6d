/*
 * Edits copies of a program's settings and stores them only after OK. EditProgramSettings drives
 * it: it fills the fields and the picture from the program, runs the dialog and, when accepted,
 * puts the values into the program and writes its settings file. The dialog itself doesn't change
 * the program, and m_pictureChanged tells a picture chosen here from one merely shown. accept
 * holds the dialog open for an empty title, an empty path or a file that ConfirmFileForDesk turns
 * down.
 */
#include "CAppSetDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "AdultText.h"
#include "BrowseForProgramFile.h"
#include "CApp.h"
#include "CImage.h"
#include "CImageCtrl.h"
#include "DeskStrings.h"
#include "KidSettingsPictures.h"
#include "ProgramHelp.h"

namespace {

constexpr int kPictureSide = 32;

}  // namespace

CAppSetDlg::CAppSetDlg(jv::CJoyvaleApp& app, QWidget* parent)
    : CAdultDialog(parent, jv::kProgramSettingsHelpContext), m_app(app) {
  setWindowTitle(QStringLiteral("Paramètres de l'application"));
  m_title = new QLineEdit(this);
  m_title->setMaxLength(int(CJVShortcut::kMaxTitle));
  m_path = new QLineEdit(this);
  m_workingDir = new QLineEdit(this);
  m_arguments = new QLineEdit(this);
  auto* browse = new QPushButton(QStringLiteral("Parcourir..."), this);
  // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter from opening
  // the file dialog.
  browse->setAutoDefault(false);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(m_path, 1);
  pathRow->addWidget(browse);

  auto* iconGroup = new QGroupBox(QStringLiteral("Icône"), this);
  m_pictureBox = new CImageCtrl(true, iconGroup);
  m_pictureBox->setFixedSize(kPictureSide, kPictureSide);
  auto* change = new QPushButton(QStringLiteral("&Modifier..."), iconGroup);
  change->setAutoDefault(false);
  auto* iconRow = new QHBoxLayout(iconGroup);
  iconRow->addWidget(m_pictureBox);
  iconRow->addWidget(change);
  iconRow->addStretch(1);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("T&itre :"), m_title);
  form->addRow(QStringLiteral("Chemi&n du fichier :"), pathRow);
  form->addRow(iconGroup);
  form->addRow(QStringLiteral("&Répertoire de travail :"), m_workingDir);
  form->addRow(QStringLiteral("Ar&guments :"), m_arguments);

  QDialogButtonBox* buttons = MakeOkCancelHelpButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(browse, &QPushButton::clicked, this, &CAppSetDlg::OnBrowse);
  connect(change, &QPushButton::clicked, this, &CAppSetDlg::OnChangePicture);
  connect(m_title, &QLineEdit::textChanged, this, &CAppSetDlg::UpdateCaption);
}

// Defined here, where CImage is complete, because the header only declares it and unique_ptr needs
// the full type to delete the picture.
CAppSetDlg::~CAppSetDlg() = default;

void CAppSetDlg::SetValues(const QString& title, const QString& path, const QString& workingDir,
                           const QString& arguments) {
  m_title->setText(title);
  m_path->setText(path);
  m_workingDir->setText(workingDir);
  m_arguments->setText(arguments);
  // Setting the title calls UpdateCaption only when the text changes, so an empty title in a new
  // dialog would otherwise leave the constructor's caption standing.
  UpdateCaption();
}

QString CAppSetDlg::Title() const {
  return m_title->text();
}
QString CAppSetDlg::Path() const {
  return m_path->text();
}
QString CAppSetDlg::WorkingDir() const {
  return m_workingDir->text();
}
QString CAppSetDlg::Arguments() const {
  return m_arguments->text();
}

// Leaves m_pictureChanged alone, so a picture that is only shown isn't put back into the program
// on OK.
void CAppSetDlg::SetIconImage(const CImage* picture) {
  m_picture = picture ? std::make_unique<CImage>(picture, nullptr) : nullptr;
  m_pictureBox->SetImage(m_picture.get());
}

void CAppSetDlg::UpdateCaption() {
  setWindowTitle(AdultText(jv::IDS_SETTINGS_PREFIX) + m_title->text());
}

void CAppSetDlg::OnBrowse() {
  std::string path;
  // Without a chosen file the path already typed stays.
  if (jv::BrowseForProgramFile("Application     ", &path, 0)) {
    m_path->setText(QString::fromStdString(path));
  }
}

void CAppSetDlg::OnChangePicture() {
  std::unique_ptr<CImage> chosen = jv::adults::ChooseItemPicture(m_app, this, m_picture.get());
  // When no picture is chosen, the present one and m_pictureChanged both stay, so an earlier
  // choice still counts.
  if (!chosen) return;
  m_picture = std::move(chosen);
  m_pictureChanged = true;
  m_pictureBox->SetImage(m_picture.get());
}

// Each failed check returns before the base class's accept, so the dialog stays open with the
// fields as typed. The title comes first: with both fields empty only the title is asked for, and
// the path at the next OK.
void CAppSetDlg::accept() {
  const QString product = AdultText(jv::IDS_PRODUCT_NAME);
  if (m_title->text().isEmpty()) {
    QMessageBox::information(this, product, AdultText(jv::IDS_TYPE_PROGRAM_NAME));
    m_title->setFocus();
    return;
  }
  if (m_path->text().isEmpty()) {
    QMessageBox::information(this, product, AdultText(jv::IDS_TYPE_PROGRAM_PATH));
    m_path->setFocus();
    return;
  }
  const std::string path = m_path->text().toStdString();
  if (!ConfirmFileForDesk(ClassifyFileForDesk(path), path)) return;
  CAdultDialog::accept();
}

int EditProgramSettings(CApp& program, jv::CJoyvaleApp& app, QWidget* parent) {
  CAppSetDlg dialog(app, parent);
  dialog.SetValues(QString::fromStdString(program.GetTitle()),
                   QString::fromStdString(program.GetFullPath()),
                   QString::fromStdString(program.GetWorkingDirSetting()),
                   QString::fromStdString(program.GetArguments()));
  dialog.SetIconImage(program.GetImage());
  const int result = dialog.exec();
  // Nothing in the program has been set up to here, so leaving now drops the edits.
  if (result != QDialog::Accepted) return result;
  // A picture the dialog only showed stays where it came from.
  if (dialog.IsPictureChanged()) program.SetPicture(dialog.GetIconImage());
  program.SetTitle(dialog.Title().toStdString(), true);
  program.SetFullPath(dialog.Path().toStdString());
  program.SetWorkingDir(dialog.WorkingDir().toStdString());
  program.SetArguments(dialog.Arguments().toStdString());
  // Comes after all the setters, so that the file is written from the new values.
  program.WriteSettingsFile();
  return result;
}
