/*
 * Steps through the images read from one file and paints the current one over a box of the
 * target's size. The constructor reads every image and lays out the window; both buttons then go
 * through ShowIcon, which sets the index that paintEvent draws from. ShownIcon indexes the list
 * unchecked, so the methods that show or paint test for an empty list first.
 */
#include "CImportIconDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "IconFile.h"
#include "PictureHelp.h"

CImportIconDlg::CImportIconDlg(const QString& path, QSize target, QWidget* parent)
    : QDialog(parent), m_icons(jv::pictures::ReadIcons(path)), m_target(target) {
  setWindowTitle(QStringLiteral("Importer une icône"));
  if (m_icons.empty()) {
    QMessageBox::warning(parent, QStringLiteral("Error"),
                         QStringLiteral("Aucune icône présente          "));
  }
  auto* group = new QGroupBox(QStringLiteral("Icône actuelle"), this);
  m_box = new QWidget(group);
  // The larger side wins in each direction, then a margin is added: a 100 × 20 target gives
  // max(20, 32) + 24, so 124 × 56.
  m_box->setMinimumSize(
      m_target.expandedTo(QSize(jv::pictures::kIconSide, jv::pictures::kIconSide)) + QSize(24, 24));
  auto* inGroup = new QVBoxLayout(group);
  inGroup->addWidget(m_box);
  m_previous = new QPushButton(QStringLiteral("<  &Préc."), this);
  m_next = new QPushButton(QStringLiteral("&Suiv.  >"), this);
  connect(m_previous, &QPushButton::clicked, this, [this] { ShowIcon(m_shown - 1); });
  connect(m_next, &QPushButton::clicked, this, [this] { ShowIcon(m_shown + 1); });
  auto* stepping = new QHBoxLayout;
  stepping->addWidget(m_previous);
  stepping->addWidget(m_next);

  QDialogButtonBox* buttons = jv::pictures::MakePictureButtons(this, Qt::Horizontal);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(stepping);
  layout->addWidget(buttons);
  if (!m_icons.empty()) ShowIcon(0);
}

int CImportIconDlg::DoModal() {
  if (m_icons.empty()) return -1;
  return exec();
}

void CImportIconDlg::ShowIcon(int index) {
  if (m_icons.empty()) return;
  // std::clamp needs a non-empty range, hence the test above. With three icons, 3 becomes 2 and -1
  // becomes 0.
  m_shown = std::clamp(index, 0, IconCount() - 1);
  m_next->setVisible(m_shown < IconCount() - 1);
  m_previous->setVisible(m_shown > 0);
  update();
}

void CImportIconDlg::paintEvent(QPaintEvent*) {
  if (m_icons.empty()) return;
  QPainter painter(this);
  // The box sits inside the group, but the dialog paints, so its centre is mapped to dialog
  // coordinates.
  const QPoint centre = m_box->mapTo(this, m_box->rect().center());
  QRect box(QPoint(0, 0), m_target);
  box.moveCenter(centre);
  painter.fillRect(box, palette().button());
  const int half = jv::pictures::kIconSide / 2;
  painter.drawImage(centre - QPoint(half, half), ShownIcon());
}
