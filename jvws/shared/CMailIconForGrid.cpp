/*
 * Writes and reads one mail message in an archive, after the base class's record, and gives the
 * grid its picture geometry and caption. No field names or counts are stored here, so reading
 * depends on taking the fields in exactly the order they were written.
 */
#include "CMailIconForGrid.h"

#include "CArchive.h"

namespace {

constexpr int kPictureSide = 48;
constexpr int kPictureMargin = 12;

void store(CArchive& archive, const QString& text) {
  archive.WriteString(text.toStdString());
}

QString load(CArchive& archive) {
  return QString::fromStdString(archive.ReadString());
}

}  // namespace

const CRuntimeClass CMailIconForGrid::classCMailIconForGrid = {"CMailIconForGrid", 0,
                                                               &CMailIconForGrid::CreateObject};

std::unique_ptr<CObject> CMailIconForGrid::CreateObject() {
  return std::make_unique<CMailIconForGrid>();
}

const CRuntimeClass* CMailIconForGrid::GetRuntimeClass() const {
  return &classCMailIconForGrid;
}

void CMailIconForGrid::Serialize(CArchive& archive) {
  CJoyvaleObject::Serialize(archive);
  if (archive.IsStoring()) {
    store(archive, m_sender);
    archive.WriteWord(m_unread);
    // The same list of fields stands in the loading branch below; a field added or moved in one
    // must change in the other, or the later texts land in the wrong members.
    for (const QString* text : {&m_text, &m_weekday, &m_time, &m_firstName, &m_lastName}) {
      store(archive, *text);
    }
    return;
  }
  m_sender = load(archive);
  m_unread = archive.ReadWord();
  for (QString* text : {&m_text, &m_weekday, &m_time, &m_firstName, &m_lastName}) {
    *text = load(archive);
  }
}

QSize CMailIconForGrid::GetPictureSize(int scale) const {
  return QSize(kPictureSide, kPictureSide) * scale;
}

QSize CMailIconForGrid::GetPaintSize(int scale) const {
  return QSize(kPictureSide, kPictureSide) * scale;
}

// At scale 2 the picture is 96 pixels square and starts at 24, 24.
QPoint CMailIconForGrid::GetPictureOffset(int scale) const {
  return QPoint(kPictureMargin, kPictureMargin) * scale;
}

QString CMailIconForGrid::GetCaption() const {
  return m_firstName + QLatin1Char(' ') + m_lastName;
}
