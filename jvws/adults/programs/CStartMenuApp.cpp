/*
 * Turns a search result into a program item and makes its list picture on the first request, from
 * the entry's icon or else from a built-in picture.
 */
#include "CStartMenuApp.h"

#include <QIcon>
#include <QPixmap>

#include "CImage.h"
#include "IconFile.h"
#include "RasterDC.h"

namespace {

// The built-in picture of a found program without an icon of its own.
constexpr unsigned kNoIconPicture = 1899;
const jv::ResourceModule kDeskModule = QStringLiteral("Joyvale");

}  // namespace

CStartMenuApp::CStartMenuApp() = default;

CStartMenuApp::CStartMenuApp(const jv::programs::FoundProgram& found) {
  SetFullPath(found.path);
  SetTitle(found.title, false);
}

CStartMenuApp::~CStartMenuApp() = default;

CImage* CStartMenuApp::GetListImage() {
  // A picture that failed to load is kept too, so later calls return null at once instead of
  // reading the icon again.
  if (m_listImage) return m_listImage->IsLoaded() ? m_listImage.get() : nullptr;
  m_listImage = std::make_unique<CImage>();
  const std::vector<QImage> icons = jv::pictures::ReadIcons(QString::fromStdString(GetFullPath()));
  if (!icons.empty()) {
    m_listImage->Create(QIcon(QPixmap::fromImage(icons.front())),
                        jv::PALETTEINDEX(CImage::kTransparentIndex));
  }
  if (!m_listImage->IsLoaded()) m_listImage->Create(kNoIconPicture, kDeskModule);
  return m_listImage->IsLoaded() ? m_listImage.get() : nullptr;
}
