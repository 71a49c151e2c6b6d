/*
 * Loads a picture, converting it first if needed, and lets the user pick the rectangle of it to
 * keep. The constructor asks, loads and builds in that order; a refusal skips the last two, so the
 * widget pointers stay null. Scroll bars and mode controls push their state into CPictWnd, and the
 * chosen rectangle comes back through selectionChanged in picture pixels, to be painted scaled in
 * the preview.
 */
#include "CImportPictDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "CPictWnd.h"
#include "CProcessingThread.h"
#include "DeskStrings.h"
#include "ImageConversion.h"
#include "PictureHelp.h"

namespace {

bool HasExtension(const QString& path, const char* extension) {
  // A path without a dot is compared whole, since section then returns all of it.
  return path.section(QLatin1Char('.'), -1)
             .compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

}  // namespace

CImportPictDlg::CImportPictDlg(const QString& path, QSize target, QWidget* parent)
    : QDialog(parent), m_target(target) {
  setWindowTitle(QStringLiteral("Importer une image"));
  // The question comes before Load because decoding is the costly part; it is parented to the
  // caller's window, as this dialog has no content yet.
  if (!jv::pictures::ConfirmLargeImage(path, parent)) {
    m_declined = true;
    return;
  }
  Load(path);
  BuildWindow();
}

CImportPictDlg::~CImportPictDlg() {
  // Removal waits for the destructor, so ConvertedPath names an existing file for as long as the
  // dialog lives.
  if (m_deleteConverted) QFile::remove(m_converted);
}

void CImportPictDlg::Load(const QString& path) {
  CProcessingThread* progress = StartProcessingThread(
      0, 0, QString::fromStdString(jv::DeskString(jv::IDS_IMPORTING_PICTURE)), false, false);
  m_converted = jv::pictures::ConvertImageToBitmap(path);
  // The converter returns a BMP or PCX path unchanged, so only a different path is a temporary
  // file: "a.bmp" stays, the bitmap made from "a.png" goes. An empty path means the conversion
  // failed.
  m_deleteConverted = !m_converted.isEmpty() && m_converted != path;
  if (!m_converted.isEmpty()) {
    const unsigned format = HasExtension(m_converted, "pcx") ? CDDB::kFormatPcx : CDDB::kFormatBmp;
    auto picture = std::make_unique<CImage>();
    picture->Create(m_converted, format, jv::ResourceModule());
    // m_picture is set only after a successful load, so the other methods can take null to mean
    // there is nothing to show.
    if (picture->IsLoaded()) m_picture = std::move(picture);
  }
  progress->Finish();
}

void CImportPictDlg::BuildWindow() {
  auto* view = new QWidget(this);
  view->setFixedSize(kViewSize);
  m_horizontal = new QScrollBar(Qt::Horizontal, this);
  m_vertical = new QScrollBar(Qt::Vertical, this);
  m_previewBox = new QWidget(this);
  // A 40 × 100 target gives a box of 80 × 116: at least 64 a side, plus 16.
  m_previewBox->setFixedSize(m_target.expandedTo(QSize(64, 64)) + QSize(16, 16));

  auto* group = new QGroupBox(QStringLiteral("Sélectionner"), this);
  m_fixed = new QRadioButton(QStringLiteral("Zone &fixe"), group);
  m_variable = new QRadioButton(QStringLiteral("Zone &variable"), group);
  m_keepProportions = new QCheckBox(QStringLiteral("&Conserver les proportions"), group);
  m_keepProportions->setTristate(true);
  // The partial state counts as keeping proportions, because ModeChanged only tests for Unchecked.
  m_keepProportions->setCheckState(Qt::PartiallyChecked);
  m_keepProportions->setEnabled(false);
  m_fixed->setChecked(true);
  auto* choices = new QVBoxLayout(group);
  choices->addWidget(m_fixed);
  choices->addWidget(m_variable);
  choices->addWidget(m_keepProportions);

  QDialogButtonBox* buttons = jv::pictures::MakePictureButtons(this, Qt::Horizontal);

  auto* grid = new QGridLayout(this);
  grid->addWidget(view, 0, 0);
  grid->addWidget(m_vertical, 0, 1);
  grid->addWidget(m_horizontal, 1, 0);
  auto* side = new QVBoxLayout;
  side->addWidget(group);
  side->addWidget(m_previewBox, 0, Qt::AlignHCenter);
  side->addStretch();
  side->addWidget(buttons);
  grid->addLayout(side, 0, 2, 2, 1);
  // Without a picture no signal is connected, which keeps ModeChanged and the scroll handler from
  // using the null m_window.
  if (!m_picture) return;

  m_window = new CPictWnd(*m_picture, view);
  m_window->setGeometry(QRect(QPoint(0, 0), kViewSize));
  const QSize picture = m_picture->GetSize();
  // The range is the part that does not fit: a 1000 × 200 picture in the 320 × 240 view scrolls 0
  // to 680 across and not at all down.
  m_horizontal->setRange(0, std::max(0, picture.width() - kViewSize.width()));
  m_vertical->setRange(0, std::max(0, picture.height() - kViewSize.height()));
  for (QScrollBar* bar : {m_horizontal, m_vertical}) {
    bar->setSingleStep(1);
    bar->setPageStep(40);
    connect(bar, &QScrollBar::valueChanged, this,
            [this] { m_window->SetScroll(QPoint(m_horizontal->value(), m_vertical->value())); });
  }
  connect(m_window, &CPictWnd::selectionChanged, this, [this](QRect selection) {
    m_selection = selection;
    repaint(m_preview);
  });
  // Switching zones toggles both buttons, so ModeChanged runs twice and must derive everything
  // from the current state.
  connect(m_fixed, &QRadioButton::toggled, this, &CImportPictDlg::ModeChanged);
  connect(m_variable, &QRadioButton::toggled, this, &CImportPictDlg::ModeChanged);
  connect(m_keepProportions, &QCheckBox::stateChanged, this, &CImportPictDlg::ModeChanged);
  // CPictWnd also starts with the whole picture selected but emits nothing for it, so the two
  // copies are set alike here.
  m_selection = QRect(QPoint(0, 0), picture);
  m_window->SetMode(jv::pictures::kFixedBox, m_target);
}

void CImportPictDlg::ModeChanged() {
  m_keepProportions->setEnabled(m_variable->isChecked());
  const int mode = m_fixed->isChecked() ? jv::pictures::kFixedBox
                   : m_keepProportions->checkState() != Qt::Unchecked
                       ? jv::pictures::kProportionalBox
                       : jv::pictures::kFreeBox;
  // The selection already drawn stays as it is; the new mode applies from the next mouse action.
  m_window->SetMode(mode, m_target);
}

int CImportPictDlg::DoModal() {
  // A declined picture also ends here with m_picture null, so callers need Declined() to tell a
  // refusal from a failed load.
  if (!m_picture) {
    QMessageBox::warning(parentWidget(), QStringLiteral("Importation - erreur"),
                         QStringLiteral("Fichier introuvable ou incorrect        "));
    return -1;
  }
  return exec();
}

void CImportPictDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  m_preview = QRect(QPoint(0, 0), m_target);
  // The preview box is a direct child, so its geometry is already in the coordinates paintEvent
  // uses.
  m_preview.moveCenter(m_previewBox->geometry().center());
}

void CImportPictDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (!m_picture || m_selection.isEmpty() || m_preview.isEmpty()) return;
  // The selection is stretched to the target: 200 × 100 shown in 100 × 100 is halved in width
  // only.
  painter.drawImage(m_preview, m_picture->Bitmap(), m_selection);
}
