/*
 * Builds the editing window, passes pictures through it and hands the result back to the photo
 * that opened it. CreatePhotoWindow has to succeed first: Build makes the widgets that the other
 * methods reach through plain member pointers. A stock pick arrives in event() as a grid message
 * and replaces the editor's picture, while undo goes to the editor as a command. Save takes the
 * editor's working copy, writes it to the child's folder, gives it to the photo and queues the
 * close. Build also sets m_editorHeight, the row where paintEvent starts to draw the strip.
 */
#include "CPhotoWnd.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>
#include <algorithm>

#include "AtomicFile.h"
#include "BmpFile.h"
#include "CBitmapGridWnd.h"
#include "CDoubleClickButton.h"
#include "CEditIcon.h"
#include "CImage.h"
#include "CImageDC.h"
#include "CJoyvaleObject.h"
#include "CPhoto.h"
#include "DeskPaletteRequest.h"
#include "GridMessages.h"
#include "MessageEvent.h"
#include "ResourceLibrary.h"

namespace {

constexpr const char* kIconEditorLibrary = "JVIcnEdt.dll";
constexpr unsigned kEditorBackgroundId = 3500;
constexpr unsigned kStripId = 3502;
// The strip picture's design size, which the strip's positions are given in.
constexpr double kStripWidth = 458;
constexpr double kStripHeight = 90;
// Used for the grid's brush and for the fill behind the strip picture, so the area keeps one
// colour when that picture is not loaded.
const QColor kGridColour(49, 74, 132);
constexpr int kStockColumns = 5;
constexpr int kStockRows = 1;

// The pictures have consecutive ids: picture i is firstId + i.
struct StockPictures {
  int count = 0;
  int firstId = 0;
};

// The icon-editor library, kept for the process once loaded: the editor draws with its art
// and cursors as long as it lives.
const jv::ResourceLibrary& IconEditorLibrary() {
  static jv::ResourceLibrary library;
  // A load that failed is tried again at the next call; one that succeeded is not repeated.
  if (!library.isLoaded()) library = jv::ResourceLibrary::load(kIconEditorLibrary);
  return library;
}

// Reads two little-endian 32-bit numbers, the count and then the first id: the bytes 54 00 00 00
// A4 06 00 00 give 84 pictures from id 1700. The size check keeps both reads inside the record.
std::optional<StockPictures> ReadStockPictures(const jv::ResourceLibrary& library) {
  const std::optional<QByteArray> record = library.data("KIDICONINF", "IDR_KIDICONRES");
  if (!record || record->size() < 8) return std::nullopt;
  StockPictures stock;
  // A negative count becomes 0, so Build's loop makes no pictures.
  stock.count = std::max(0, qFromLittleEndian<int32_t>(record->constData()));
  stock.firstId = qFromLittleEndian<int32_t>(record->constData() + 4);
  return stock;
}

// A length at the window factor: 1 at desk scale 1, else 1.5.
int Factored(int length, int scale) {
  // Whole-number arithmetic rounds down: 90 gives 135, but 5 gives 7.
  return scale == 1 ? length : length * 3 / 2;
}

// Writes the picture as an 8-bit BMP file on the desk palette, replacing the old file whole.
bool WritePictureFile(const CImage& picture, const QString& path) {
  jv::BitmapInfo info;
  std::vector<uint8_t> bits;
  CDDB::CreateDIBFromDDB(picture.Bitmap(), info, &bits);
  const std::vector<uint8_t> file = jv::encodeBmp(info, bits);
  return jv::WriteFileAtomically(
      path.toStdString(),
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

}  // namespace

CPhotoWnd::CPhotoWnd(CPhoto* owner) : CAccessoryWnd(owner->GetParentDeskWin()), m_owner(owner) {}

CPhotoWnd::~CPhotoWnd() {
  // The grid was given the address of m_stockItems, so it goes before the pictures and the list.
  // It is null when Build did not run, which delete accepts.
  delete m_grid;
  for (CObject* item : m_stockItems) delete item;
}

// Both checks come before Build, so a false return leaves no half-made widgets behind.
bool CPhotoWnd::CreatePhotoWindow() {
  const jv::ResourceLibrary& library = IconEditorLibrary();
  if (!library.isLoaded()) return false;
  const std::optional<StockPictures> stock = ReadStockPictures(library);
  if (!stock) return false;
  Build(library.module(), stock->count, stock->firstId);
  return true;
}

void CPhotoWnd::Build(const QString& library, int count, int firstId) {
  const int s = std::max(1, m_owner->GetScale());
  const float f = s == 1 ? 1.0f : 1.5f;
  const jv::ResourceModule photoLibrary = m_owner->GetDLLHandle();
  m_strip = std::make_unique<CImage>(kStripId, library);
  for (int i = 0; i < count; ++i) {
    m_stockItems.append(new CJoyvaleObject(new CImage(unsigned(firstId + i), library), s,
                                           m_owner->GetLogFont(), true));
  }

  const QSize editorSize = CImage(kEditorBackgroundId, library).GetSize();
  const int w = Factored(editorSize.width(), s);
  const int h = Factored(editorSize.height(), s);
  const int strip = Factored(int(kStripHeight), s);
  m_editorHeight = h;
  // An editor background of 458 x 340 makes 462 x 434 at scale 1; above it, 687 x 510 and a strip
  // of 135 make 691 x 649.
  resize(w + 4, strip + h + 4);
  CentreOnScreen();
  // Taken after resize, since they depend on the final size. At 462 x 434, qx is 462/458 and qy is
  // 94/90, so at(131, 9) gives (132, 349).
  const double qx = width() / kStripWidth;
  const double qy = (height() - h) / kStripHeight;
  const auto at = [&](double a, double b) { return QPoint(int(a * qx), h + int(b * qy)); };

  // The editor on a copy of the child's picture, over the window's top.
  m_opened = std::make_unique<CImage>();
  if (const CImage* picture = m_owner->GetKidIcon(); picture && picture->IsLoaded()) {
    m_opened->Create(picture, nullptr);
  } else {
    QImage blank(48, 48, QImage::Format_RGB32);
    blank.fill(Qt::white);
    m_opened->Create(blank);
  }
  m_editor = new CEditIcon(m_opened.get(), this, false, library, nullptr);
  // QRect counts both corners as inside, so this is w + 3 by h + 3, with the first column and row
  // outside the window.
  m_editor->SetEmbedded(QRect(QPoint(-1, -1), QPoint(w + 1, h + 1)));

  m_grid =
      new CBitmapGridWnd(&m_stockItems, kStockColumns, kStockRows, s, m_owner->GetLogFont(), 0);
  m_grid->CreateGridWindow(QBrush(kGridColour), this);
  m_grid->setGeometry(QRect(at(131, 9), at(401, 62)));

  m_stop = new CImageButton;
  MakeButton(m_stop, QStringLiteral("Stop"), 0, int(5 * f), 0, this, kStopId, f, photoLibrary);
  m_stop->LoadBitmaps(kStopId, kStopId + 1, 0, 0, photoLibrary);
  // The button takes its size here, before the move below uses its height to set the bottom
  // margin.
  m_stop->SizeToContent();
  m_stop->move(int(5 * f), height() - int(5 * f) - m_stop->height());
  m_up = MakeArrowButton("up", kUpId, at(404, 8), f, photoLibrary);
  // bottomLeft() is the last row inside the up button, so adding 2 leaves one free row between the
  // two.
  m_down = MakeArrowButton("down", kDownId, m_up->geometry().bottomLeft() + QPoint(0, 2), f,
                           photoLibrary);
  m_undo = new CDoubleClickButton;
  // This y counts from the window's top, unlike at(): at scale 1 it is 374, which is 34 below the
  // editor's edge at 340.
  MakeButton(m_undo, QStringLiteral("undo"), 0, int(46 * qx), int(359 * qy), this, kUndoId, f,
             photoLibrary);
  m_undo->LoadBitmaps(kUndoId, kUndoId + 1, 0, 0, photoLibrary);
  m_undo->SizeToContent();

  connect(m_stop, &QAbstractButton::clicked, this, [this] { Save(); });
  connect(m_up, &QAbstractButton::clicked, this, [this] { ScrollUp(); });
  connect(m_down, &QAbstractButton::clicked, this, [this] { ScrollDown(); });
  connect(m_undo, &QAbstractButton::clicked, this,
          [this] { m_editor->OnCommand(CEditIcon::kUndoCommand); });
  connect(m_undo, &CDoubleClickButton::doubleClicked, this,
          [this] { m_editor->OnCommand(CEditIcon::kUndoCommand, true); });

  m_down->setEnabled(m_grid->HasLaterPage());
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (QWidget* child : {static_cast<QWidget*>(m_editor), static_cast<QWidget*>(m_up),
                         static_cast<QWidget*>(m_down), static_cast<QWidget*>(m_stop),
                         static_cast<QWidget*>(m_grid), static_cast<QWidget*>(m_undo)}) {
    child->show();
  }
}

void CPhotoWnd::ScrollUp() {
  PageBack(m_grid, m_up, m_down);
}

void CPhotoWnd::ScrollDown() {
  PageOn(m_grid, m_up, m_down);
}

void CPhotoWnd::PickStockPicture(int index) {
  // The index can come from a message, so one outside the list is ignored and the editor keeps its
  // picture.
  if (index < 0 || index >= m_stockItems.size()) return;
  const auto* item = static_cast<CJoyvaleObject*>(m_stockItems[index]);
  m_editor->LoadIcon(item->GetPicture());
}

void CPhotoWnd::Save() {
  // The close below is only queued, so Stop can be pressed again before it runs; the second call
  // must not save or close twice.
  if (m_saved) return;
  m_saved = true;
  auto edited = std::make_unique<CImage>(&m_editor->GetWorkingCopy(), nullptr);
  // A file that cannot be written keeps the old one; the desk shows the new picture anyway.
  // Without a child's name there is no child's folder to write in.
  QString name;
  m_owner->GetKidName(name);
  if (!name.isEmpty()) WritePictureFile(*edited, m_owner->KidIconPath());
  // Comes after the write, because the move leaves `edited` empty.
  m_owner->SetKidIcon(std::move(edited));
  // Save runs inside the Stop button's click, so the close waits until that handler has returned.
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool CPhotoWnd::event(QEvent* event) {
  if (event->type() == jv::MessageEvent::privateType(WM_GRIDACTIVATE)) {
    PickStockPicture(int(static_cast<jv::MessageEvent*>(event)->wParam()));
    return true;
  }
  return CAccessoryWnd::event(event);
}

void CPhotoWnd::paintEvent(QPaintEvent* event) {
  const QRect area = QRect(0, m_editorHeight, width(), height() - m_editorHeight) & event->rect();
  if (area.isEmpty()) return;
  // As large as the window, so that buffer and window coordinates agree and the same rectangle
  // serves as source and target.
  QImage buffer(size(), QImage::Format_RGB32);
  buffer.fill(kGridColour);
  CImageDC dc(&buffer);
  jv::RequestDeskPalette(dc);
  if (m_strip && m_strip->IsLoaded()) {
    m_strip->DrawStretched(&dc, QRect(0, m_editorHeight, width(), height() - m_editorHeight),
                           jv::SRCCOPY, 0);
  }
  QPainter(this).drawImage(area, buffer, area);
}
