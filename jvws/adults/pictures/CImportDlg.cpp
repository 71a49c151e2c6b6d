/*
 * Runs the picture chooser around one picture, m_current, which the caller sets before the dialog
 * opens and copies after OK. A pick in the grid arrives as a message event and replaces it with a
 * built-in picture; the icon editor replaces it with a copy of its work; an import paints over its
 * bitmap. Masks are taken off and put back along the way, because editing works on the unmasked
 * picture and transparent painting needs the mask. Cancelling drops the picture, which is how
 * callers see that nothing was chosen.
 */
#include "CImportDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "CBitmapGridWnd.h"
#include "CEditIcon.h"
#include "CImportIconDlg.h"
#include "CImportPictDlg.h"
#include "CJoyvaleApp.h"
#include "CJoyvaleObject.h"
#include "CMyOpenDialog.h"
#include "DBdc.h"
#include "EditorArt.h"
#include "GridMessages.h"
#include "IconFile.h"
#include "PictureHelp.h"
#include "PicturePlacement.h"
#include "PictureSelection.h"
#include "ProgramHelp.h"
#include "ResourceLibrary.h"

namespace {

constexpr uint32_t OFN_HIDEREADONLY = 0x00000004;
const QString kEditedSource = QStringLiteral("*.BMP");

}  // namespace

CImportDlg::CImportDlg(int firstId, QWidget* parent, bool transparent,
                       const jv::ResourceModule& library, int count, int rows, int columns,
                       jv::CJoyvaleApp& app)
    : QDialog(parent),
      m_app(app),
      m_firstId(firstId),
      m_transparent(transparent),
      m_library(library),
      m_count(count),
      m_rows(rows),
      m_columns(columns) {
  // This comes before the grid is built, so that its items and cells are made for a scale of 1.
  // The flag lets the destructor touch the scale only if it was changed here.
  if (m_app.GetDisplayScale() != 1) {
    m_app.SetDisplayScale(1);
    m_scaleSwitched = true;
  }
  setWindowTitle(QStringLiteral("Choisir une icône"));

  auto* group = new QGroupBox(QStringLiteral("Icône actuelle :"), this);
  m_currentBox = new QWidget(group);
  m_currentBox->setMinimumSize(72, 72);
  (new QVBoxLayout(group))->addWidget(m_currentBox);
  auto* customize = new QPushButton(QStringLiteral("P&ersonnaliser..."), this);
  auto* import = new QPushButton(QStringLiteral("&Importer..."), this);
  customize->setObjectName(QStringLiteral("1055"));
  import->setObjectName(QStringLiteral("1011"));
  connect(customize, &QPushButton::clicked, this, &CImportDlg::OnCustomize);
  connect(import, &QPushButton::clicked, this, &CImportDlg::OnImport);

  m_gridArea = new QWidget(this);
  // Room for a page of the first picture's cells with their captions.
  const QSize picture = CImage(unsigned(firstId), library).GetSize().expandedTo(QSize(32, 32));
  // A cell is one and a half pictures wide plus 8, and one picture high plus 16; the last 2 are
  // the one-pixel border on each side. Four rows of three 64-pixel pictures give 3 × 104 + 2 = 314
  // by 4 × 80 + 2 = 322. Pictures below 32 pixels count as 32.
  m_gridArea->setFixedSize(columns * (picture.width() * 3 / 2 + 8) + 2,
                           rows * (picture.height() + 16) + 2);
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_scrollBar->setObjectName(QStringLiteral("1026"));

  QDialogButtonBox* buttons = jv::pictures::MakePictureButtons(this, Qt::Vertical);

  auto* left = new QVBoxLayout;
  left->addWidget(group);
  left->addWidget(customize);
  left->addWidget(import);
  left->addStretch();
  auto* layout = new QGridLayout(this);
  layout->addLayout(left, 0, 0);
  layout->addWidget(m_gridArea, 0, 1);
  layout->addWidget(m_scrollBar, 0, 2);
  layout->addWidget(buttons, 0, 3);

  // The pictures, each a grid item that owns it.
  const int scale = m_app.GetDisplayScale();
  for (int i = 0; i < count; ++i) {
    // Item i shows picture firstId + i, the same sum OnPick uses to load the picture again.
    auto* item = new CImage(unsigned(firstId + i), library);
    if (transparent) item->Mask();
    m_items.append(new CJoyvaleObject(item, scale, &m_app.GetDeskFont(), true));
  }
  m_grid = new CBitmapGridWnd(&m_items, columns, rows, scale, &m_app.GetDeskFont(), 0);
  m_grid->CreateGridWindow(palette().button(), this);
  // The bar counts pages from 0, not rows. The lower bound of 0 keeps the range valid when there
  // are no pictures.
  m_scrollBar->setRange(0, std::max(0, jv::pictures::PageCount(count, rows * columns) - 1));
  m_scrollBar->setSingleStep(1);
  m_scrollBar->setPageStep(1);
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int page) {
    m_grid->ScrollTo(page);
    update();
  });
}

CImportDlg::~CImportDlg() {
  // The grid was given the address of m_items, so it goes before the items it shows.
  delete m_grid;
  m_grid = nullptr;
  qDeleteAll(m_items);
  // The scale is computed anew, as the constructor kept no copy of the earlier one.
  if (m_scaleSwitched) m_app.ComputeDisplayScale();
}

void CImportDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The grid itself is in no layout. It is placed only now because m_gridArea, its placeholder,
  // has its final position once the dialog is shown.
  PlaceGrid();
}

// The grid lies on its area less one pixel on every side.
void CImportDlg::PlaceGrid() {
  m_grid->setGeometry(m_gridArea->geometry().adjusted(1, 1, -1, -1));
  m_grid->show();
}

QStringList CImportDlg::ImportFilters() {
  return {QStringLiteral("Images et icônes (*.bmp *.gif *.jpg *.jpeg *.png *.pcx *.ico *.svg "
                         "*.desktop)"),
          QStringLiteral("Bmp (*.bmp)"),
          QStringLiteral("Gif (*.gif)"),
          QStringLiteral("Icônes (*.desktop *.ico *.svg *.png)"),
          QStringLiteral("Jpeg (*.jpg *.jpeg)"),
          QStringLiteral("Png (*.png)"),
          QStringLiteral("Pcx (*.pcx)"),
          QStringLiteral("Tous les fichiers (*)")};
}

void CImportDlg::SetCurrentImage(const CImage* picture) {
  m_current = std::make_unique<CImage>(picture, nullptr);
}

QRect CImportDlg::CurrentBox() const {
  return QRect(m_currentBox->mapTo(this, QPoint(0, 0)), m_currentBox->size());
}

bool CImportDlg::event(QEvent* event) {
  // The grid reports a pick with this message, the item's index in wParam.
  if (event->type() == jv::MessageEvent::privateType(WM_GRIDACTIVATE)) {
    OnPick(int(static_cast<GridMessageEvent*>(event)->wParam()));
    return true;
  }
  return QDialog::event(event);
}

void CImportDlg::OnPick(int index) {
  if (index < 0 || index >= m_count) return;
  // The picture is loaded afresh, so the grid keeps its own item. It is not masked here;
  // paintEvent does that for as long as it needs.
  m_current = std::make_unique<CImage>(unsigned(m_firstId + index), m_library);
  update(CurrentBox());
}

void CImportDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (!m_current || !m_current->IsLoaded()) return;
  // A mask added only for painting is removed again below, so that repainting never changes the
  // picture the caller receives.
  const bool maskForPainting = m_transparent && !m_current->GetMask();
  if (maskForPainting) m_current->Mask();
  // The picture is painted into an image of the box's size, filled with the button colour so that
  // transparent parts match the dialog, and then copied to the box. In a 72 by 72 box the centre
  // is 36, 36.
  QImage area(CurrentBox().size(), QImage::Format_RGB32);
  area.fill(palette().button().color());
  jv::RasterDC dc(&area);
  const QPoint centre(area.width() / 2, area.height() / 2);
  DBdc target(&dc, this, &centre, 1.0f);
  m_current->PaintCentered(target, false);
  if (maskForPainting) m_current->UnMask();
  painter.drawImage(CurrentBox().topLeft(), area);
}

void CImportDlg::OnCustomize() {
  if (!m_current || !m_current->IsLoaded()) return;
  // Remembered so that the mask returns at the end, whether the edit was accepted or cancelled.
  const bool hadMask = m_current->GetMask() != nullptr;
  if (hadMask) m_current->UnMask();
  const jv::ResourceLibrary editorLibrary = jv::ResourceLibrary::load(jv::iconedit::kEditorLibrary);
  // If the editor's library cannot be loaded, the editor gets the chooser's own library.
  const jv::ResourceModule library = editorLibrary.isLoaded() ? editorLibrary.module() : m_library;
  {
    CEditIcon editor(m_current.get(), this, m_transparent, library, m_app.GetDeskPalette());
    if (editor.DoModal() == QDialog::Accepted) {
      // The working copy belongs to the editor, so it is copied while the editor still exists.
      m_current = std::make_unique<CImage>(&editor.GetWorkingCopy(), nullptr);
      m_current->SetSource(kEditedSource);
      update();
    }
  }
  if (hadMask) m_current->Mask();
}

void CImportDlg::OnImport() {
  QString path;
  // A chooser set through SetFileChooser takes the place of the dialog. Either way, an empty path
  // means that no file was chosen.
  if (m_chooseFile) {
    path = m_chooseFile();
  } else {
    CMyOpenDialog dialog(true, QString(), QString(), OFN_HIDEREADONLY, ImportFilters(), this,
                         jv::kPictureHelpContext);
    dialog.SetTitle(QStringLiteral("Importer    "));
    if (dialog.DoModal() == 1) path = dialog.GetPathName();
  }
  if (!path.isEmpty()) Import(path);
  update(CurrentBox());
}

void CImportDlg::Import(const QString& path) {
  if (!m_current || !m_current->IsLoaded()) return;
  // The new content is drawn into the existing bitmap, so an import keeps the current picture's
  // size. With no loaded picture there is nothing to draw on, and the import does nothing.
  const QSize target = m_current->GetSize();
  if (jv::pictures::IsIconFile(path)) {
    CImportIconDlg importer(path, target, this);
    if (importer.DoModal() != QDialog::Accepted) return;
    // The mask belonged to the old content; Finish makes a new one if needed. Nothing is changed
    // before the importer is accepted, so cancelling it keeps the picture.
    m_current->DeleteMask();
    jv::pictures::PlaceIcon(m_current->Bitmap(), importer.ShownIcon());
    // An icon file can hold several icons, so the index is kept along with the path.
    m_current->SetIconIndex(importer.ShownIndex());
    m_current->SetSource(path);
    Finish(m_transparent);
    return;
  }
  CImportPictDlg importer(path, target, this);
  // Declined is asked first, so an importer that has declined is never opened.
  if (importer.Declined() || importer.DoModal() != QDialog::Accepted) return;
  m_current->DeleteMask();
  // The selected part is stretched over the bitmap, after conversion to RGB32 so that any source
  // format arrives alike.
  jv::pictures::StretchOnto(m_current->Bitmap(),
                            importer.Picture()->Bitmap().convertToFormat(QImage::Format_RGB32),
                            importer.Selection());
  m_current->SetSource(kEditedSource);
  Finish(m_transparent);
}

// An imported picture is the adult's own: no longer a resource, masked when transparent.
void CImportDlg::Finish(bool transparent) {
  m_current->SetFromResource(false);
  if (transparent) m_current->Mask();
}

void CImportDlg::reject() {
  // Escape and closing the window also come through here in Qt, so they too leave GetCurrentImage
  // null.
  m_current.reset();
  QDialog::reject();
}
