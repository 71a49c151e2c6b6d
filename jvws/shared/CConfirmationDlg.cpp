/*
 * Builds a fixed-size modal dialog from a picture and two optional button descriptions, all scaled
 * by one factor. The constructor loads the picture, sizes the dialog from it and then makes the
 * buttons, whose clicks end the dialog. Position and first focus are set on showing, and the
 * stretched background is made at the first paint.
 */
#include "CConfirmationDlg.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "CImage.h"
#include "CImageButton.h"
#include "SharedResources.h"

// `yes` and `no` must not be null, since both are copied at once; a button is left out through its
// spec instead.
CConfirmationDlg::CConfirmationDlg(QWidget* parent, int scale, unsigned pictureId,
                                   const ArtButtonSpec* yes, const ArtButtonSpec* no,
                                   const jv::ResourceModule& resources)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_scale(scale),
      m_yesSpec(*yes),
      m_noSpec(*no),
      m_resources(resources.isEmpty() ? jv::kSharedModule : resources) {
  setModal(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_picture = std::make_unique<CImage>(pictureId, m_resources);
  // A picture without a valid size counts as 0 by 0. One of 300 by 200 at scale 2 gives a dialog
  // of 620 by 420.
  const QSize picture = m_picture->GetSize().isValid() ? m_picture->GetSize() : QSize(0, 0);
  setFixedSize((picture.width() + 10) * m_scale, (picture.height() + 10) * m_scale);

  m_yes = MakeButton(m_yesSpec, kYesButtonId, QStringLiteral("Yes"));
  m_no = MakeButton(m_noSpec, kNoButtonId, QStringLiteral("No"));
  if (m_yes) connect(m_yes, &QAbstractButton::clicked, this, [this] { OnOK(); });
  if (m_no) connect(m_no, &QAbstractButton::clicked, this, [this] { OnCancel(); });
  if (m_yes && m_no) setTabOrder(m_yes, m_no);
}

// Defined here because destroying the unique_ptr needs the complete CImage, which the header just
// declares.
CConfirmationDlg::~CConfirmationDlg() = default;

CImageButton* CConfirmationDlg::MakeButton(const ArtButtonSpec& spec, int id,
                                           const QString& caption) {
  // An `up` picture of -1 means the dialog has no such button, so callers must expect null.
  if (spec.up == -1) return nullptr;
  auto* button = new CImageButton(this);
  button->SetDlgCtrlID(id);
  button->setText(caption);
  button->setFocusPolicy(Qt::StrongFocus);
  // The 10 by 10 size is provisional; SizeToContent can replace it once the bitmaps are loaded.
  button->setGeometry(spec.x * m_scale, spec.y * m_scale, 10 * m_scale, 10 * m_scale);
  button->SetScale(float(m_scale));
  button->LoadBitmaps(uint16_t(spec.up), uint16_t(spec.down), uint16_t(spec.focus),
                      uint16_t(spec.disabled), m_resources);
  button->SizeToContent();
  return button;
}

void CConfirmationDlg::showEvent(QShowEvent* event) {
  // Centred over the parent's window, or on the screen without one.
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect area =
      owner ? owner->frameGeometry()
            : (screen() ? screen()->geometry() : QGuiApplication::primaryScreen()->geometry());
  move(area.center() - rect().center());
  if (m_yes) {
    m_yes->setFocus();
  } else if (m_no) {
    m_no->setFocus();
  }
  QDialog::showEvent(event);
}

void CConfirmationDlg::paintEvent(QPaintEvent*) {
  // The stretched copy is kept between paints and made again just when the size differs. If the
  // picture did not load it stays null and the dialog is painted white.
  if (m_background.size() != size() && m_picture->IsLoaded()) {
    m_background = QPixmap::fromImage(
        m_picture->Bitmap().scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
  QPainter painter(this);
  if (m_background.isNull()) {
    painter.fillRect(rect(), Qt::white);
  } else {
    painter.drawPixmap(0, 0, m_background);
  }
}
