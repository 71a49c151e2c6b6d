// A child's tile on the selection screen: the child's framed picture with the first name and,
// on a second line, the last name as its caption. The tile points into the child list and must
// not outlive it.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "CJoyvaleObject.h"

class CKid;
class CKidList;

class JVWSSHARED_EXPORT CKidGriddie : public CJoyvaleObject {
 public:
  static const CRuntimeClass classCKidGriddie;
  // The tile picture's design size.
  static constexpr int kWidth = 164;
  static constexpr int kHeight = 114;

  CKidGriddie(CKid* kid, int scale, const LOGFONTA* captionFont);
  const CRuntimeClass* GetRuntimeClass() const override;

  QSize GetPictureSize(int scale) const override;
  QPoint GetPictureOffset(int scale) const override;
  QString GetCaption() const override;
  // The picture's size enlarged for two caption lines of `font` at `scale`.
  virtual QSize GetCellSize(int scale, const LOGFONTA* font) const;

  CKid* GetKid() const { return m_kid; }

  std::string m_firstName;
  std::string m_lastName;

 private:
  CKid* m_kid;
};

// One tile per child of `kids`, in list order.
JVWSSHARED_EXPORT std::list<std::unique_ptr<CKidGriddie>> CreateKidGriddies(
    CKidList* kids, int scale, const LOGFONTA* captionFont);
