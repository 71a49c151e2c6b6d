/*
 * Parses a library's accessory record from raw bytes into an `ACCRES`. One reader walks the bytes
 * with a single position that each successful read moves on, so the calls must follow the record's
 * field order. The first failed read ends the parse and no partial record is returned.
 */
#include "ACCRES.h"

#include <QString>
#include <QStringDecoder>

#include "TextDecoding.h"

namespace {

// Reads the record front to back; every read fails once the bytes run out.
class RecordReader {
 public:
  explicit RecordReader(const QByteArray& bytes) : m_bytes(bytes) {}

  bool Text(std::string* out) {
    // Two adjacent NULs give an empty text, which is a valid read.
    const qsizetype end = m_bytes.indexOf('\0', m_at);
    if (end < 0) return false;
    *out = Decode(m_bytes.mid(m_at, end - m_at));
    m_at = end + 1;
    return true;
  }
  bool Int16(int16_t* out) {
    if (m_bytes.size() - m_at < 2) return false;
    // The casts to unsigned stop sign extension: bytes 2C 01 give 0x2C | 0x100 = 300, and FF FF
    // gives -1.
    const auto low = uint8_t(m_bytes[m_at]);
    const auto high = uint8_t(m_bytes[m_at + 1]);
    *out = int16_t(uint16_t(low | high << 8));
    m_at += 2;
    return true;
  }

 private:
  static std::string Decode(const QByteArray& text) {
    // The decoder is used for its error flag: bytes that are not valid UTF-8 are decoded as
    // Windows-1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(text);
    if (!utf8.hasError()) return decoded.toStdString();
    return jv::decodeWindows1252(std::string_view(text.constData(), size_t(text.size())));
  }

  const QByteArray& m_bytes;
  qsizetype m_at = 0;
};

}  // namespace

bool ACCRES::HasChoice() const {
  for (const std::string& label : choiceLabels) {
    if (!label.empty()) return true;
  }
  return false;
}

std::optional<ACCRES> ReadACCRES(const QByteArray& bytes) {
  RecordReader in(bytes);
  ACCRES record;
  const bool complete = in.Text(&record.title) && in.Text(&record.label1) &&
                        in.Text(&record.key1) && in.Int16(&record.default1) &&
                        in.Text(&record.label2) && in.Text(&record.key2) &&
                        in.Int16(&record.default2) && in.Text(&record.choiceLabels[0]) &&
                        in.Text(&record.choiceLabels[1]) && in.Text(&record.choiceLabels[2]) &&
                        in.Text(&record.choiceKey) && in.Int16(&record.choiceDefault) &&
                        in.Int16(&record.normalBitmap) && in.Int16(&record.currentBitmap);
  if (!complete) return std::nullopt;
  return record;
}
