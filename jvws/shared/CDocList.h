// The list of texts each child record carries; serialisable, nothing in the desk fills it.
#pragma once

#include <string>
#include <vector>

#include "CObject.h"
#include "JvwsSharedExport.h"

class JVWSSHARED_EXPORT CDocList : public CObject {
 public:
  static const CRuntimeClass classCDocList;

  const CRuntimeClass* GetRuntimeClass() const override;
  // The count, then each text.
  void Serialize(CArchive& archive) override;

  std::vector<std::string> m_texts;
};
