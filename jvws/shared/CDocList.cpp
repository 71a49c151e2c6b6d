/*
 * Saves and restores a list of strings through an archive, with a factory that lets the runtime
 * class create an empty list.
 */
#include "CDocList.h"

#include "CArchive.h"

namespace {

std::unique_ptr<CObject> CreateDocList() {
  return std::make_unique<CDocList>();
}

}  // namespace

const CRuntimeClass CDocList::classCDocList = {"CDocList", 1, CreateDocList};

const CRuntimeClass* CDocList::GetRuntimeClass() const {
  return &classCDocList;
}

void CDocList::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    // The count must come first, as loading reads it to know how many strings follow.
    archive.WriteCount(static_cast<uint32_t>(m_texts.size()));
    for (const std::string& text : m_texts) archive.WriteString(text);
    return;
  }
  // Each text takes at least its length byte.
  const uint32_t count = archive.ReadCount(1);
  // Loading replaces the old texts instead of adding to them.
  m_texts.clear();
  for (uint32_t i = 0; i < count; ++i) m_texts.push_back(archive.ReadString());
}
