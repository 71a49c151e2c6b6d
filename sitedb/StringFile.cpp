/*
 * Keeps texts in a heap of page-sized blocks inside one file, with used and free blocks on two
 * doubly linked lists. The lists are not cached: an operation reads the header from disk, works on
 * that copy and writes it back after the links are turned. Storing and releasing check the links
 * they depend on before their first write. The repair pair instead takes the offsets that must
 * stay from the caller, compares the lists with them, or lays both out anew.
 */
#include "StringFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "ByteOrder.h"

namespace sitedb {
namespace {

constexpr char kSignature[4] = {'P', 'D', 'B', 'S'};
constexpr uint32_t kBlockHeader = 12;
// Not a multiple of 32, so following such a link fails in isOnGrid instead of reaching a block.
constexpr uint32_t kUnlinked = 0xFFFFFFFF;  // links of a block appended but not yet linked
constexpr uint32_t kPage = StringFile::kPageSize;

// The fewest pages that hold the block header and a text of `length` bytes.
uint64_t pagesFor(uint64_t length) {
  // Rounds up, so 20 bytes give 63 / 32 = 1 page, 21 give 64 / 32 = 2, and an empty text still
  // takes one.
  return (length + kBlockHeader + kPage - 1) / kPage;
}

// Blocks begin on the page grid after the header.
bool isOnGrid(uint32_t offset) {
  // Offset 0 fails here, which lets 0 stand for "no block" in links and results.
  return offset >= StringFileHeader::kSize && offset % kPage == 0;
}

}  // namespace

bool StringFile::create(const std::string& path) {
  return file_.createNew(path) && writeHeader(StringFileHeader{});
}

bool StringFile::open(const std::string& path) {
  uint8_t bytes[StringFileHeader::kSize];
  if (!file_.openExisting(path)) return false;
  if (file_.readAt(0, bytes, sizeof bytes) != sizeof bytes ||
      std::memcmp(bytes, kSignature, 4) != 0 || getU32(bytes + 4) != kPageSize) {
    file_.close();
    return false;
  }
  return true;
}

void StringFile::close() {
  file_.close();
}

uint32_t StringFile::store(std::string_view text) {
  if (!file_.isOpen()) return fail(kNotReadable);
  StringFileHeader h;
  if (!readHeader(h)) return fail(kHeaderFailed);
  const uint64_t pages = pagesFor(text.size());
  // Offsets and sizes are 32-bit on disk, so a text whose pages go past that is refused before the
  // casts below could cut it.
  if (pages * kPage > UINT32_MAX) return fail(kWriteFailed);
  const uint32_t length = static_cast<uint32_t>(text.size());
  const uint32_t needed = static_cast<uint32_t>(pages * kPage);

  // Everything the store rewrites is checked before the first write.
  Block oldHead;
  // Only the head matters in the used list, because its back link is the only one a store rewrites
  // there.
  if (h.usedHead != 0 && !readBlock(h.usedHead, oldHead)) return fail(kDamaged);
  uint32_t best = 0;
  Block bestBlock;
  bool intact = h.freeCount == 0 || walkFreeList(h, [&](uint32_t offset, const Block& block) {
                  if (best == 0 || block.size > bestBlock.size) best = offset, bestBlock = block;
                });
  if (!intact) return fail(kDamaged);

  uint32_t offset;
  if (best != 0 && bestBlock.size >= length) {
    offset = best;
    // Blocks are whole pages, so a data area that fits the text also has room for `needed`. A free
    // area of 84 and a text of 30 give needed = 64 and left = 84 + 12 - 64 = 32: the front is used
    // and a free block with data area 20 remains.
    const uint32_t left = bestBlock.size + kBlockHeader - needed;
    uint32_t replacement = bestBlock.next;  // what the neighbours point to instead
    if (left == 0) {
      h.freeCount--;
      h.freeBytes -= bestBlock.size;
    } else {
      replacement = offset + needed;
      if (!writeBlock(replacement, {left - kBlockHeader, bestBlock.next, bestBlock.previous})) {
        return fail(kWriteFailed);
      }
      // The remainder spends 12 bytes on a header of its own, so the sum falls by all of `needed`:
      // from 84 to 20 is 64.
      h.freeBytes -= needed;
    }
    if (bestBlock.next != 0 &&
        !writeWord(bestBlock.next + 8, left == 0 ? bestBlock.previous : replacement)) {
      return fail(kWriteFailed);
    }
    if (bestBlock.previous == 0) {
      h.freeHead = replacement;
    } else if (!writeWord(bestBlock.previous + 4, replacement)) {
      return fail(kWriteFailed);
    }
  } else {
    std::optional<uint32_t> end = file_.appendOffset(StringFileHeader::kSize, kPage);
    if (!end || *end > UINT32_MAX - needed) return fail(kNotReadable);
    offset = *end;
    // Zeroing the whole block first fills the space behind the text, and the unlinked marks stay
    // until the next step joins the block to the used list.
    if (!writeZeros(offset, needed) || !writeBlock(offset, {length, kUnlinked, kUnlinked})) {
      return fail(kWriteFailed);
    }
  }

  if (!writeBlock(offset, {length, h.usedHead, 0}) ||
      (h.usedHead != 0 && !writeWord(h.usedHead + 8, offset))) {
    return fail(kWriteFailed);
  }
  h.usedHead = offset;
  h.usedCount++;
  // Counts the data area and not the text: 30 bytes in two pages add 64 - 12 = 52.
  h.usedBytes += needed - kBlockHeader;
  if (!writeHeader(h) || file_.writeAt(offset + kBlockHeader, text.data(), length) != length) {
    return fail(kWriteFailed);
  }
  lastError_ = kNoError;
  return offset;
}

int StringFile::get(uint32_t offset, char* buffer, uint32_t size) const {
  Block block;
  if (buffer == nullptr || !readUsedBlock(offset, block)) return 0;
  // Strictly less leaves room for the terminator: a text of 5 needs size 6, while size 5 copies 4
  // characters and gives -1. An empty text gives 0, the same as a failure.
  if (block.size < size) {
    if (file_.readAt(uint64_t{offset} + kBlockHeader, buffer, block.size) != block.size) return 0;
    buffer[block.size] = '\0';
    return static_cast<int>(block.size);
  }
  // Without this the size - 1 below would wrap to a huge count.
  if (size == 0) return -1;
  if (file_.readAt(uint64_t{offset} + kBlockHeader, buffer, size - 1) != size - 1) return 0;
  buffer[size - 1] = '\0';
  return -1;
}

uint32_t StringFile::length(uint32_t offset) const {
  Block block;
  return readUsedBlock(offset, block) ? block.size + 1 : 0;
}

int StringFile::release(uint32_t offset) {
  if (!file_.isOpen()) return 0;
  StringFileHeader h;
  if (!readHeader(h)) return -1;
  if (!isOnGrid(offset)) return -2;

  // The free blocks around the block: `before` is the last one below it, `after` the first
  // one above it. The whole list is checked, since the release may link into any of it.
  uint32_t before = 0, after = 0;
  Block beforeBlock, afterBlock;
  bool alreadyFree = false;
  bool intact = h.freeCount == 0 || walkFreeList(h, [&](uint32_t free, const Block& block) {
                  if (free < offset) {
                    before = free, beforeBlock = block;
                  } else if (free == offset) {
                    alreadyFree = true;
                  } else if (after == 0) {
                    after = free, afterBlock = block;
                  }
                });
  if (!intact) return -2;
  if (alreadyFree) return 1;

  // The block must be a used block linked into the used list, and it must not overlap the
  // free blocks around it, before any list changes.
  Block used;
  if (!readUsedBlock(offset, used)) return -2;
  const uint32_t run = static_cast<uint32_t>(pagesFor(used.size) * kPage);
  const uint32_t area = run - kBlockHeader;
  Block neighbour;
  const uint64_t beforeEnd = uint64_t{before} + beforeBlock.size + kBlockHeader;
  // Catches an offset inside a free block, such as one that an earlier release merged into its
  // lower neighbour.
  if (before != 0 && beforeEnd > offset) return -2;
  if (after != 0 && uint64_t{offset} + run > after) return -2;
  if ((used.previous == 0) != (h.usedHead == offset)) return -2;
  if (used.previous != 0 && (!readBlock(used.previous, neighbour) || neighbour.next != offset)) {
    return -2;
  }
  if (used.next != 0 && (!readBlock(used.next, neighbour) || neighbour.previous != offset)) {
    return -2;
  }

  h.freeCount++;
  // Counted as a separate block at first; each merge below takes one block off the count and adds
  // the 12 header bytes it gains to the sum.
  h.freeBytes += area;
  uint32_t start = offset;
  Block freed{area, after, before};
  if (before != 0) {
    if (beforeEnd == offset) {
      start = before;
      // A block below with data area 20 and a freed area of 52 become 20 + 52 + 12 = 84, starting
      // at the lower offset.
      freed = {beforeBlock.size + area + kBlockHeader, after, beforeBlock.previous};
      h.freeCount--;
      h.freeBytes += kBlockHeader;
    } else if (!writeWord(before + 4, offset)) {
      return -2;
    }
  }
  if (after != 0) {
    // `start` may already be the block below, so one release can join three blocks into one and
    // leave the count one lower than before.
    if (uint64_t{start} + freed.size + kBlockHeader == after) {
      freed.size += afterBlock.size + kBlockHeader;
      freed.next = afterBlock.next;
      if (afterBlock.next != 0 && !writeWord(afterBlock.next + 8, start)) return -2;
      h.freeCount--;
      h.freeBytes += kBlockHeader;
    } else if (!writeWord(after + 8, start)) {
      return -2;
    }
  }
  if (!writeBlock(start, freed) || !writeZeros(uint64_t{start} + kBlockHeader, freed.size)) {
    return -2;
  }

  // Works from the copy in `used`, because a merge into the block below has zeroed these links on
  // disk.
  if (used.next != 0 && !writeWord(used.next + 8, used.previous)) return -2;
  if (used.previous == 0) {
    h.usedHead = used.next;
  } else if (!writeWord(used.previous + 4, used.next)) {
    return -2;
  }
  h.usedCount--;
  h.usedBytes -= area;
  if (before == 0) h.freeHead = start;
  return writeHeader(h) ? 1 : -2;
}

bool StringFile::whole() const {
  // The blocks of both lists lie in the file: a shorter one was cut from outside.
  StringFileHeader h;
  if (!readHeader(h)) return false;
  const uint64_t blocks = uint64_t{h.usedCount} + h.freeCount;
  // The file header, 12 bytes per block and both sums of data areas: one used area of 52 and one
  // free of 20 need 32 + 24 + 72 = 128 bytes.
  return file_.holds(StringFileHeader::kSize + blocks * kBlockHeader + h.usedBytes + h.freeBytes);
}

bool StringFile::listsSound(const std::vector<uint32_t>& texts) const {
  StringFileHeader h;
  std::optional<uint64_t> fileSize = file_.size();
  if (!readHeader(h) || !fileSize) return true;
  std::vector<std::pair<uint64_t, uint64_t>> blocks;  // start, end
  std::vector<uint32_t> used;
  uint64_t usedBytes = 0, freeBytes = 0;
  uint32_t previous = 0;
  uint32_t offset = h.usedHead;
  // The count bounds the walk, so a ring of links ends; a list that stops early fails because
  // readBlock refuses offset 0.
  for (uint32_t step = 0; step < h.usedCount; ++step) {
    Block block;
    if (!readBlock(offset, block) || block.previous != previous) return false;
    const uint64_t run = pagesFor(block.size) * kPage;
    if (offset + run > *fileSize) return false;
    blocks.emplace_back(offset, offset + run);
    used.push_back(offset);
    usedBytes += run - kBlockHeader;
    previous = offset;
    offset = block.next;
  }
  if (offset != 0) return false;
  const bool freeIntact =
      h.freeCount == 0 || walkFreeList(h, [&](uint32_t free, const Block& block) {
        blocks.emplace_back(free, uint64_t{free} + block.size + kBlockHeader);
        freeBytes += block.size;
      });
  if (!freeIntact || (h.freeCount == 0 && h.freeHead != 0) || usedBytes != h.usedBytes ||
      freeBytes != h.freeBytes) {
    return false;
  }
  std::sort(blocks.begin(), blocks.end());
  uint64_t end = StringFileHeader::kSize;
  // Sorted by start, the ranges must join up from byte 32 to the file's end: 32-64 and 64-128 pass
  // for a file of 128 bytes.
  for (const auto& [start, stop] : blocks) {
    if (start != end) return false;  // overlapping, or space on no list
    end = stop;
  }
  if (end != *fileSize) return false;
  std::vector<uint32_t> named = texts;
  std::sort(used.begin(), used.end());
  std::sort(named.begin(), named.end());
  // Both sides are sorted, so order does not matter but repeats do: two records naming one text
  // make this false.
  return used == named;
}

bool StringFile::rebuildLists(const std::vector<uint32_t>& texts) {
  std::optional<uint64_t> fileSize = file_.size();
  if (!fileSize || *fileSize < StringFileHeader::kSize) return false;
  // A file of 100 bytes gives 32 + (68 + 31) / 32 * 32 = 128, so 28 zero bytes are appended.
  uint64_t end =
      StringFileHeader::kSize + (*fileSize - StringFileHeader::kSize + kPage - 1) / kPage * kPage;
  if (end > UINT32_MAX || !writeZeros(*fileSize, end - *fileSize)) return false;

  // The texts that stay, in the order given, each once.
  struct Kept {
    uint32_t offset;
    uint32_t length;
    uint32_t run;
  };
  std::vector<Kept> usedList;
  std::unordered_set<uint32_t> named;
  for (uint32_t text : texts) {
    Block block;
    if (!named.insert(text).second || !readBlock(text, block)) continue;
    const uint64_t run = pagesFor(block.size) * kPage;
    if (text + run <= end) usedList.push_back({text, block.size, static_cast<uint32_t>(run)});
  }
  // By offset: a block overlapping the one before is left out; the space between is free.
  std::vector<Kept> byOffset = usedList;
  // Sorts a copy, since the order of usedList becomes the order of the new used list.
  std::sort(byOffset.begin(), byOffset.end(),
            [](const Kept& a, const Kept& b) { return a.offset < b.offset; });
  std::unordered_set<uint32_t> overlapping;
  std::vector<std::pair<uint32_t, uint32_t>> gaps;  // start, length
  uint64_t last = StringFileHeader::kSize;
  for (const Kept& block : byOffset) {
    // `last` does not move for a block left out, so the next one is measured against the last
    // block kept.
    if (block.offset < last) {
      overlapping.insert(block.offset);
      continue;
    }
    if (block.offset > last) {
      // Both ends lie on the page grid, so a gap has at least 32 bytes and taking off a block
      // header cannot wrap.
      gaps.emplace_back(static_cast<uint32_t>(last), static_cast<uint32_t>(block.offset - last));
    }
    last = uint64_t{block.offset} + block.run;
  }
  if (end > last) gaps.emplace_back(static_cast<uint32_t>(last), static_cast<uint32_t>(end - last));
  std::erase_if(usedList, [&](const Kept& block) { return overlapping.count(block.offset) != 0; });

  StringFileHeader h;
  for (size_t i = 0; i < gaps.size(); ++i) {
    const auto [start, length] = gaps[i];
    // Gaps come in ascending order with a kept block between them, which gives a sorted free list
    // whose blocks never touch.
    const uint32_t next = i + 1 < gaps.size() ? gaps[i + 1].first : 0;
    const uint32_t previous = i > 0 ? gaps[i - 1].first : 0;
    if (!writeBlock(start, {length - kBlockHeader, next, previous}) ||
        !writeZeros(uint64_t{start} + kBlockHeader, length - kBlockHeader)) {
      return false;
    }
    h.freeBytes += length - kBlockHeader;
  }
  for (size_t i = 0; i < usedList.size(); ++i) {
    const uint32_t next = i + 1 < usedList.size() ? usedList[i + 1].offset : 0;
    const uint32_t previous = i > 0 ? usedList[i - 1].offset : 0;
    if (!writeBlock(usedList[i].offset, {usedList[i].length, next, previous})) return false;
    h.usedBytes += usedList[i].run - kBlockHeader;
  }
  h.usedHead = usedList.empty() ? 0 : usedList.front().offset;
  h.usedCount = static_cast<uint32_t>(usedList.size());
  h.freeHead = gaps.empty() ? 0 : gaps.front().first;
  h.freeCount = static_cast<uint32_t>(gaps.size());
  return writeHeader(h);
}

bool StringFile::readHeader(StringFileHeader& h) const {
  uint8_t bytes[StringFileHeader::kSize];
  if (file_.readAt(0, bytes, sizeof bytes) != sizeof bytes) return false;
  h.usedHead = getU32(bytes + 8);
  h.usedCount = getU32(bytes + 12);
  h.usedBytes = getU32(bytes + 16);
  h.freeHead = getU32(bytes + 20);
  h.freeCount = getU32(bytes + 24);
  h.freeBytes = getU32(bytes + 28);
  return true;
}

bool StringFile::writeHeader(const StringFileHeader& h) const {
  uint8_t bytes[StringFileHeader::kSize];
  std::memcpy(bytes, kSignature, 4);
  putU32(bytes + 4, kPageSize);
  putU32(bytes + 8, h.usedHead);
  putU32(bytes + 12, h.usedCount);
  putU32(bytes + 16, h.usedBytes);
  putU32(bytes + 20, h.freeHead);
  putU32(bytes + 24, h.freeCount);
  putU32(bytes + 28, h.freeBytes);
  return file_.writeAt(0, bytes, sizeof bytes) == sizeof bytes;
}

bool StringFile::readBlock(uint32_t offset, Block& block) const {
  uint8_t bytes[kBlockHeader];
  if (!isOnGrid(offset) || file_.readAt(offset, bytes, sizeof bytes) != sizeof bytes) {
    return false;
  }
  block = {getU32(bytes), getU32(bytes + 4), getU32(bytes + 8)};
  return true;
}

bool StringFile::writeBlock(uint32_t offset, const Block& block) const {
  uint8_t bytes[kBlockHeader];
  putU32(bytes, block.size);
  putU32(bytes + 4, block.next);
  putU32(bytes + 8, block.previous);
  return file_.writeAt(offset, bytes, sizeof bytes) == sizeof bytes;
}

bool StringFile::writeWord(uint32_t offset, uint32_t value) const {
  uint8_t bytes[4];
  putU32(bytes, value);
  return file_.writeAt(offset, bytes, sizeof bytes) == sizeof bytes;
}

bool StringFile::writeZeros(uint64_t offset, uint64_t length) const {
  static const uint8_t zeros[16 * kPage] = {};
  // Writes at most 512 bytes at a time. A length of 0 succeeds without a write, as rebuildLists
  // needs when the file already ends on a page.
  while (length > 0) {
    size_t chunk = length < sizeof zeros ? static_cast<size_t>(length) : sizeof zeros;
    if (file_.writeAt(offset, zeros, chunk) != chunk) return false;
    offset += chunk;
    length -= chunk;
  }
  return true;
}

bool StringFile::readUsedBlock(uint32_t offset, Block& block) const {
  return readBlock(offset, block) && file_.holds(uint64_t{offset} + kBlockHeader + block.size);
}

bool StringFile::walkFreeList(const StringFileHeader& h,
                              const std::function<void(uint32_t, const Block&)>& visit) const {
  std::optional<uint64_t> fileSize = file_.size();
  if (!fileSize) return false;
  uint32_t previous = 0;
  uint64_t previousEnd = StringFileHeader::kSize;
  uint32_t offset = h.freeHead;
  for (uint32_t step = 0; step < h.freeCount; ++step) {
    Block block;
    // Each block must begin at or after the end of the one before, which rules out rings and
    // overlaps.
    if (offset < previousEnd || !readBlock(offset, block) || block.previous != previous) {
      return false;
    }
    uint64_t end = uint64_t{offset} + kBlockHeader + block.size;
    if ((block.size + uint64_t{kBlockHeader}) % kPage != 0 || end > *fileSize) return false;
    // Called before the rest of the list is checked, so callers must drop what they gathered when
    // the walk returns false.
    visit(offset, block);
    previous = offset;
    previousEnd = end;
    offset = block.next;
  }
  return offset == 0;
}

uint32_t StringFile::fail(Error error) {
  lastError_ = error;
  return 0;
}

}  // namespace sitedb
