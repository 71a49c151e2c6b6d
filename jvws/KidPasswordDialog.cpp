#include "KidPasswordDialog.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

#include "CImage.h"
#include "CImageButton.h"
#include "CKid.h"
#include "MulDiv.h"

namespace {

// Where the child's picture and first name go in the dialogs' pictures.
constexpr QPoint kKidPicture(59, 54);
const QRect kNameBox(QPoint(42, 112), QSize(79, 22));
// The fields' size in design pixels.
constexpr QSize kFieldSize(161, 24);

struct ButtonPlace {
  int id;
  const char* caption;
  QPoint at;
  unsigned faces[3];  // up, down, disabled
};
constexpr ButtonPlace kOk = {IDOK, "OK", {184, 224}, {1664, 1665, 1666}};
constexpr ButtonPlace kCancel = {IDCANCEL, "Cancel", {277, 224}, {1668, 1669, 1670}};

}  // namespace

KidPasswordDialog::KidPasswordDialog(QWidget* parent, const LOGFONTA& deskFont, unsigned picture,
                                     unsigned errorPicture, QPoint errorAt)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_deskFont(deskFont),
      m_pictureId(picture),
      m_errorPictureId(errorPicture),
      m_errorAt(errorAt) {
  setModal(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_errorTimer.setSingleShot(true);
  connect(&m_errorTimer, &QTimer::timeout, this, [this] { OnTimer(); });
}

KidPasswordDialog::~KidPasswordDialog() = default;

QRect KidPasswordDialog::Place(const QRect& design) const {
  return QRect(design.topLeft() * m_scale, design.size() * m_scale).translated(kBorder, kBorder);
}

void KidPasswordDialog::setVisible(bool visible) {
  // The controls are made before the first showing, which shows them with the dialog.
  if (visible && !m_initialised) {
    m_initialised = true;
    OnInitDialog();
  }
  QDialog::setVisible(visible);
}

void KidPasswordDialog::OnInitDialog() {
  const CImage background(m_pictureId, jv::ResourceModule());
  m_picture = background.IsLoaded() ? background.Bitmap().convertToFormat(QImage::Format_RGB32)
                                    : QImage(kPictureSize, QImage::Format_RGB32);
  if (!background.IsLoaded()) m_picture.fill(Qt::white);
  setFixedSize(m_picture.size() * m_scale + QSize(2 * kBorder, 2 * kBorder));
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area = owner ? owner->frameGeometry() : display->geometry();
  move(area.center() - rect().center());

  if (m_errorPictureId != 0) {
    m_errorPicture = std::make_unique<CImage>(m_errorPictureId, jv::ResourceModule());
    m_errorRect = Place(QRect(m_errorAt, m_errorPicture->GetSize()));
    if (m_errorPicture->IsLoaded()) {
      m_scaledError = QPixmap::fromImage(m_errorPicture->Bitmap().scaled(
          m_errorRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
  }

  MakeFonts();
  // The dialog's own controls first, so that the tab order runs from the fields to OK.
  MakeControls();
  for (const ButtonPlace& place : {kOk, kCancel}) {
    CImageButton* button =
        MakeButton(place.id, QString::fromLatin1(place.caption), place.at, place.faces);
    if (place.id == IDOK) {
      connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
    } else {
      connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    }
  }
  Personalise();
  m_scaledPicture = QPixmap::fromImage(
      m_picture.scaled(m_picture.size() * m_scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

CImageButton* KidPasswordDialog::MakeButton(int id, const QString& caption, QPoint at,
                                            const unsigned (&faces)[3]) {
  auto* button = new CImageButton(this);
  button->SetDlgCtrlID(id);
  button->setText(caption);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setGeometry(Place(QRect(at, QSize(10, 10))));
  button->SetScale(float(m_scale));
  button->LoadBitmaps(uint16_t(faces[0]), uint16_t(faces[1]), 0, uint16_t(faces[2]),
                      jv::ResourceModule());
  button->SizeToContent();
  return button;
}

// The name font is a little smaller at larger scales, since it is drawn into the picture
// before the picture is stretched; the edit font follows the screen's resolution there.
void KidPasswordDialog::MakeFonts() {
  LOGFONTA name = m_deskFont;
  name.lfHeight = m_deskFont.lfHeight * m_scale;
  if (m_scale > 1) name.lfHeight -= jv::MulDiv(name.lfHeight, 45, 100);
  m_nameFont = jv::FontFromLogFont(name);

  LOGFONTA edit = m_deskFont;
  edit.lfHeight = m_deskFont.lfHeight * m_scale;
  if (m_scale > 1) edit.lfHeight = jv::MulDiv(edit.lfHeight, logicalDpiY(), 72);
  m_editFont = jv::FontFromLogFont(edit);
}

QLineEdit* KidPasswordDialog::MakeField(int id, QPoint at, int maxLength, bool hidden) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QString::number(id));
  field->setMaxLength(maxLength);
  field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
  field->setFont(m_editFont);
  field->setGeometry(Place(QRect(at, kFieldSize)));
  return field;
}

// The child's picture at its own size, then the first name centred in the name plate; both
// into the picture's own pixels, before any scaling.
void KidPasswordDialog::Personalise() {
  if (!m_kid) return;
  QPainter painter(&m_picture);
  if (CImage* picture = m_kid->GetImage(); picture && picture->IsLoaded()) {
    painter.drawImage(kKidPicture, picture->Bitmap());
  }
  const QString name = QString::fromStdString(m_kid->m_firstName);
  const QFontMetrics metrics(m_nameFont);
  const QSize extent(metrics.horizontalAdvance(name), metrics.height());
  const int dx = (kNameBox.width() - extent.width()) / 2;
  const int dy = (kNameBox.height() - extent.height()) / 2;
  painter.setFont(m_nameFont);
  painter.setPen(Qt::black);
  painter.drawText(kNameBox.adjusted(dx, dy, -dx, -dy),
                   Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, name);
}

void KidPasswordDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawPixmap(kBorder, kBorder, m_scaledPicture);
  if (m_errorShown && !m_scaledError.isNull()) {
    painter.drawPixmap(m_errorRect.topLeft(), m_scaledError);
  }
}

void KidPasswordDialog::keyPressEvent(QKeyEvent* event) {
  // The picture buttons are no push buttons: Enter presses the button that has the focus,
  // and is the dialog's OK anywhere else.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
      button->click();
    } else {
      OnOK();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

void KidPasswordDialog::ShowError(QLineEdit* field) {
  m_errorTimer.start(kErrorTime);
  m_errorShown = true;
  field->clear();
  field->setFocus();
  update(m_errorRect);
}

void KidPasswordDialog::OnTimer() {
  m_errorTimer.stop();
  m_errorShown = false;
  update(m_errorRect);
}
