/*
 * Picks a few values out of the theme's desk record by their index, after one length check that
 * covers them all.
 */
#include "DeskInfoRecord.h"

#include <QtEndian>

#include "Resources.h"

namespace jv {
namespace {

constexpr int kValueCount = 17;

}  // namespace

std::optional<DeskInfoRecord> ReadDeskInfoRecord(const ResourceModule& theme) {
  if (theme.isEmpty()) return std::nullopt;
  const std::optional<QByteArray> bytes =
      Resources::dataIn(theme, QStringLiteral("DESKINF"), "IDR_DESKRES");
  // 17 values of 4 bytes make 68 bytes, so the highest index read below, 16, ends within them.
  if (!bytes || bytes->size() < kValueCount * 4) return std::nullopt;
  const auto value = [&bytes](int n) {
    return qFromLittleEndian<int32_t>(bytes->constData() + 4 * n);
  };
  DeskInfoRecord record;
  record.deskNumber = value(2);
  record.pictureBase = value(3);
  record.lampPoint = QPoint(value(11), value(12));
  record.photoPoint = QPoint(value(13), value(14));
  record.namePoint = QPoint(value(15), value(16));
  return record;
}

}  // namespace jv
