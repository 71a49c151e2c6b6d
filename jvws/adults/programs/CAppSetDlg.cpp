#include "CAppSetDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "BrowseForProgramFile.h"
#include "CApp.h"
#include "CImage.h"
#include "CImageCtrl.h"
#include "CImportDlg.h"
#include "DeskStrings.h"
#include "ProgramHelp.h"

namespace {

QString Text(uint32_t id) {
  return QString::fromStdString(jv::DeskString(id));
}

// The picture chooser's built-in pictures: 5 × 5 a page.
constexpr int kChooserRows = 5;
constexpr int kChooserColumns = 5;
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

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(QStringLiteral("&Aide"), QDialogButtonBox::HelpRole);
  help->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &CAppSetDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAppSetDlg::reject);
  connect(help, &QPushButton::clicked, this, &CAppSetDlg::ShowHelp);
  connect(browse, &QPushButton::clicked, this, &CAppSetDlg::OnBrowse);
  connect(change, &QPushButton::clicked, this, &CAppSetDlg::OnChangePicture);
  connect(m_title, &QLineEdit::textChanged, this, &CAppSetDlg::UpdateCaption);
}

CAppSetDlg::~CAppSetDlg() = default;

void CAppSetDlg::SetValues(const QString& title, const QString& path, const QString& workingDir,
                           const QString& arguments) {
  m_title->setText(title);
  m_path->setText(path);
  m_workingDir->setText(workingDir);
  m_arguments->setText(arguments);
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

void CAppSetDlg::SetIconImage(const CImage* picture) {
  m_picture = picture ? std::make_unique<CImage>(picture, nullptr) : nullptr;
  m_pictureBox->SetImage(m_picture.get());
}

void CAppSetDlg::UpdateCaption() {
  setWindowTitle(Text(jv::IDS_SETTINGS_PREFIX) + m_title->text());
}

void CAppSetDlg::OnBrowse() {
  std::string path;
  if (jv::BrowseForProgramFile("Application     ", &path, 0)) {
    m_path->setText(QString::fromStdString(path));
  }
}

void CAppSetDlg::OnChangePicture() {
  CImportDlg chooser(CJVShortcut::kFirstPicture, this, true, jv::ResourceModule(),
                     CJVShortcut::kPictureCount, kChooserRows, kChooserColumns, m_app);
  chooser.SetCurrentImage(m_picture.get());
  if (chooser.DoModal() != QDialog::Accepted || chooser.GetCurrentImage() == nullptr) return;
  m_picture = std::make_unique<CImage>(chooser.GetCurrentImage(), nullptr);
  m_pictureChanged = true;
  m_pictureBox->SetImage(m_picture.get());
}

void CAppSetDlg::accept() {
  const QString product = Text(jv::IDS_PRODUCT_NAME);
  if (m_title->text().isEmpty()) {
    QMessageBox::information(this, product, Text(jv::IDS_TYPE_PROGRAM_NAME));
    m_title->setFocus();
    return;
  }
  if (m_path->text().isEmpty()) {
    QMessageBox::information(this, product, Text(jv::IDS_TYPE_PROGRAM_PATH));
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
  if (result != QDialog::Accepted) return result;
  // A picture the dialog only showed stays where it came from.
  if (dialog.IsPictureChanged()) program.SetPicture(dialog.GetIconImage());
  program.SetTitle(dialog.Title().toStdString(), true);
  program.SetFullPath(dialog.Path().toStdString());
  program.SetWorkingDir(dialog.WorkingDir().toStdString());
  program.SetArguments(dialog.Arguments().toStdString());
  program.WriteSettingsFile();
  return result;
}
