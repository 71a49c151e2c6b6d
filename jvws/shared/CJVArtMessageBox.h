// A picture message box: the desk's box picture (1055) with a message from the string table
// written into its text box, in the desk font at the display scale, and one or two picture
// buttons.
#pragma once

#include <QFont>
#include <QString>

#include "CConfirmationDlg.h"
#include "JvwsSharedExport.h"
#include "LOGFONTA.h"

class JVWSSHARED_EXPORT CJVArtMessageBox : public CConfirmationDlg {
 public:
  static constexpr unsigned kBoxPicture = 1055;

  // `font` is copied; the box's font is made with its height times the scale.
  CJVArtMessageBox(QWidget* parent, const LOGFONTA* font, int scale, unsigned messageId,
                   const jv::ResourceModule& resources, const ArtButtonSpec* yes,
                   const ArtButtonSpec* no);

  const QString& GetMessage() const { return m_message; }
  const QFont& GetFont() const { return m_font; }
  // Where the message is written: centred in the text box, or from the box's top when it
  // is taller than the box (it may then run past the box's bottom).
  QRect GetMessageRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LOGFONTA m_logFont;
  QFont m_font;
  QString m_message;
};
