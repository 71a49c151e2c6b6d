// The string file (".jvs"): the URL texts of the records, in a small heap of blocks made of
// 32-byte pages.
//
// Header (32 bytes): "PDBS", u32 page size (32), then the used list (u32 head: the text
// stored last, u32 count, u32 sum of data areas) and the free list (u32 head: the lowest
// offset, u32 count, u32 sum of data areas); little-endian.
//
// A block is a whole number of pages; its data area is its size less the 12-byte block
// header {u32 text length, or data area of a free block; u32 next; u32 previous}. A used
// block holds the text (no terminating zero) and zeros after it; a free block holds zeros.
// Both lists are doubly linked; the used list is newest first; the free list is sorted by
// offset and no two free blocks touch.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DbFile.h"

namespace sitedb {

struct StringFileHeader {
  static constexpr uint32_t kSize = 32;
  uint32_t usedHead = 0;
  uint32_t usedCount = 0;
  uint32_t usedBytes = 0;
  uint32_t freeHead = 0;
  uint32_t freeCount = 0;
  uint32_t freeBytes = 0;
};

class StringFile {
 public:
  static constexpr uint32_t kPageSize = 32;

  // Values of lastError().
  enum Error {
    kNoError = 0,
    kNotReadable = 1,   // file not open, or its size or a block could not be read
    kWriteFailed = 2,   // a write fell short
    kHeaderFailed = 3,  // the header could not be read
    kDamaged = 4,       // the free list (or the used head) is broken
  };

  // A new file with an empty header; false unless all 32 bytes were written.
  bool create(const std::string& path);
  // True when the file carries the signature and our page size.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }

  // Stores `text` in the first free block with the largest data area when it is big enough,
  // else in a block appended at the end. The block's offset, or 0 with lastError() set.
  uint32_t store(std::string_view text);
  // Copies the text at `offset` into `buffer` with a terminating zero: its length; -1 when
  // it was cut to size - 1 characters; 0 on failure.
  int get(uint32_t offset, char* buffer, uint32_t size) const;
  // The text's length + 1, or 0 on failure.
  uint32_t length(uint32_t offset) const;
  // Frees the block at `offset`, merging it with free neighbours that touch it:
  // 1 released (or already free); 0 file not open; -1 header unreadable; -2 refused because
  // `offset` is not a used block of this file or the lists are broken (nothing changed),
  // or a write failed part-way.
  int release(uint32_t offset);

  int lastError() const { return lastError_; }

  // The header reads and the file holds the blocks it counts: false for a file cut short.
  bool whole() const;

  // A writer that dies part-way through a store or a release leaves the lists as far as its
  // writes went: crossed (a block taken from the free list that the header still names
  // there), a link not yet turned, a block appended but not linked, a text stored for a
  // record never written. The records in use name the texts that must stay, and no store or
  // release writes into those texts (a text is released only after its record was freed, and
  // stored before its record is taken), so the lists can always be made again from them.
  //
  // True when the used list holds exactly the blocks at `texts` (the texts of the records in
  // use), both lists link back and forth within the file, their counts and sums agree with
  // the header, and the blocks of both cover the file after the header without overlapping;
  // true also when the header cannot be read (nothing to go by).
  bool listsSound(const std::vector<uint32_t>& texts) const;
  // Makes the lists again: the used list of the blocks at `texts` (in that order; one that is
  // off the page grid, outside the file or overlapping one before it is left out, and a
  // ragged end of the file is filled to a whole page), and the free list of the space between
  // them, zeroed. False when a write failed (the lists can be made again later).
  bool rebuildLists(const std::vector<uint32_t>& texts);
  const DbFile& file() const { return file_; }

 private:
  struct Block {
    uint32_t size = 0;  // text length of a used block, data area of a free one
    uint32_t next = 0;
    uint32_t previous = 0;
  };

  bool readHeader(StringFileHeader& header) const;
  bool writeHeader(const StringFileHeader& header) const;
  // A block header at an offset on the page grid, read in full.
  bool readBlock(uint32_t offset, Block& block) const;
  bool writeBlock(uint32_t offset, const Block& block) const;
  bool writeWord(uint32_t offset, uint32_t value) const;
  bool writeZeros(uint64_t offset, uint64_t length) const;
  // A used block whose text lies inside the file.
  bool readUsedBlock(uint32_t offset, Block& block) const;
  // Visits the whole free list in order; false when it is broken: a block off the grid,
  // unreadable, outside the file, not linked back to the one before, not after the one
  // before, or a length that disagrees with the header's count.
  bool walkFreeList(const StringFileHeader& header,
                    const std::function<void(uint32_t, const Block&)>& visit) const;
  uint32_t fail(Error error);

  DbFile file_;
  std::atomic<int> lastError_{kNoError};
};

}  // namespace sitedb
