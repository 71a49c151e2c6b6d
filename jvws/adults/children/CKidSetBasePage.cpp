/*
 * Gives the settings pages a common heading that copies the child's picture and names from the
 * general page. A page that wants it calls `MakeHeading` and places the returned widget in its
 * layout; the labels are then refilled each time the page is shown.
 */
#include "CKidSetBasePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "CKidSetSettingsPage.h"
#include "CKidSettingsWin.h"
#include "KidSettingsPictures.h"

CKidSetBasePage::CKidSetBasePage(int helpContext, CKidSettingsWin* sheet)
    : m_helpContext(helpContext), m_sheet(sheet) {}

QWidget* CKidSetBasePage::MakeHeading() {
  auto* heading = new QWidget(this);
  auto* layout = new QHBoxLayout(heading);
  layout->setContentsMargins(0, 0, 0, 0);
  m_picture = new QLabel(heading);
  m_picture->setFixedSize(40, 40);
  m_picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_picture);
  auto* names = new QVBoxLayout;
  m_firstName = new QLabel(heading);
  m_lastName = new QLabel(heading);
  QFont bold = m_firstName->font();
  bold.setBold(true);
  m_firstName->setFont(bold);
  m_lastName->setFont(bold);
  names->addWidget(m_firstName);
  names->addWidget(m_lastName);
  layout->addLayout(names, 1);
  return heading;
}

void CKidSetBasePage::RefreshHeading() {
  // A page that did not call `MakeHeading` has no labels to fill.
  if (m_picture == nullptr) return;
  // The names are those typed so far, so unsaved edits appear too.
  const CKidSetSettingsPage* general = m_sheet->GeneralPage();
  m_firstName->setText(general->TypedFirstName());
  m_lastName->setText(general->TypedLastName());
  const CImage* picture = general->GetPicture();
  m_picture->setPixmap(picture ? jv::adults::PicturePixmap(*picture) : QPixmap());
}

void CKidSetBasePage::showEvent(QShowEvent* event) {
  // Refreshed before the base class handles the event, so the page appears with current names.
  RefreshHeading();
  QWidget::showEvent(event);
}
