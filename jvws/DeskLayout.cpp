/*
 * Turns the raw words of a theme's two records into a DeskLayout. ReadDeskLayout fetches the bytes
 * and FillDeskLayout decodes them: defaults first, then the desk record, then the scaling that
 * depends on the draw record. Accessory loading then looks its positions up with FindPlacement.
 */
#include "DeskLayout.h"

#include <QtEndian>
#include <algorithm>

#include "Resources.h"

namespace {

constexpr int kHeaderWords = 17;
constexpr int kPlacementWords = 5;

// Does no bounds check: the caller must know that the record holds at least index + 1 words.
int32_t Word(const QByteArray& record, int index) {
  return qFromLittleEndian<int32_t>(record.constData() + 4 * index);
}

}  // namespace

void FillDeskLayout(const std::optional<QByteArray>& deskRecord,
                    const std::optional<QByteArray>& drawRecord, int scale, DeskLayout* layout) {
  layout->drawWords = DeskLayout::DefaultDrawWords();
  layout->captionColor = 0;
  // A record too short for its fixed values counts as missing.
  if (!deskRecord || deskRecord->size() / 4 < kHeaderWords) return;
  const QByteArray& desk = *deskRecord;
  // The whole words present limit the placements: 132 bytes are 33 words, so (33 - 17) / 5 gives 3
  // even if word 5 says 10. A negative count becomes 0.
  const int words = int(desk.size() / 4);

  layout->reserved0 = Word(desk, 0);
  layout->reserved1 = Word(desk, 1);
  layout->deskNumber = Word(desk, 2);
  layout->pictureBase = Word(desk, 3);
  layout->soundBase = Word(desk, 4);
  // N is bounded by the layout's room and by the placements the record really holds.
  const int count =
      std::clamp(Word(desk, 5), 0,
                 std::min(DeskLayout::kMaxPlacements, (words - kHeaderWords) / kPlacementWords));
  layout->placementCount = count;
  layout->stop = QPoint(Word(desk, 9), Word(desk, 10));
  for (int i = 0; i < 6; ++i) layout->accessoryValues[size_t(i)] = Word(desk, 11 + i);
  for (int k = 0; k < count; ++k) {
    // Placement 2, for example, starts at word 17 + 5 * 2 = 27.
    const int at = kHeaderWords + kPlacementWords * k;
    layout->placements[size_t(k)] = {Word(desk, at), Word(desk, at + 1), Word(desk, at + 2),
                                     Word(desk, at + 3), Word(desk, at + 4)};
  }
  layout->captionColor = jv::RGB(Word(desk, 6), Word(desk, 7), Word(desk, 8));

  if (!drawRecord) return;  // the points stay in design units
  // Copies no more words than there are placements; count is at most 16, which also fits
  // drawWords.
  const int drawWords = std::min<int>(count, int(drawRecord->size() / 4));
  for (int i = 0; i < drawWords; ++i) layout->drawWords[size_t(i)] = Word(*drawRecord, i);
  // The record's values were freshly stored above, so a repeated read does not scale twice.
  layout->stop *= scale;
  for (int k = 0; k < count; ++k) {
    layout->placements[size_t(k)].x *= scale;
    layout->placements[size_t(k)].y *= scale;
  }
}

void ReadDeskLayout(const jv::ResourceModule& theme, int scale, DeskLayout* layout) {
  FillDeskLayout(jv::Resources::dataIn(theme, kDeskRecordType, kDeskRecordName),
                 jv::Resources::dataIn(theme, kDrawRecordType, kDrawRecordName), scale, layout);
}

const DA_PLACEMENT* FindPlacement(const DeskLayout& layout, int accessoryId) {
  // Entries past placementCount may be left from an earlier theme, so the search stops before
  // them. The result points into the layout and follows its lifetime.
  const auto end = layout.placements.begin() + layout.placementCount;
  const auto found = std::find_if(layout.placements.begin(), end, [accessoryId](const auto& p) {
    return p.accessoryId == accessoryId;
  });
  return found == end ? nullptr : &*found;
}
