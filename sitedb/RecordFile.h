// The record file (".jvw"): a 24-byte header, then 48-byte records back to back. Every record
// is on exactly one of two singly linked lists, the used list (newest first) and the free
// list (most recently freed first), linked through the record's first word.
//
// Header: "SITE", u32 record size (48), u32 used head, u32 used count, u32 free head,
// u32 free count; little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "DbFile.h"
#include "SiteRecord.h"

namespace sitedb {

struct RecordFileHeader {
  static constexpr uint32_t kSize = 24;
  uint32_t usedHead = 0;
  uint32_t usedCount = 0;
  uint32_t freeHead = 0;
  uint32_t freeCount = 0;
};

class RecordFile {
 public:
  // A new file holding an empty header; false unless all of it was written.
  bool create(const std::string& path);
  // 0; -1 the file does not open; -2 its record size is not 48 (the file is closed again).
  int open(const std::string& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }

  // 48 bytes at the record's offset; the bytes moved (an id that cannot name a record
  // moves none).
  size_t read(uint32_t id, SiteRecord& record) const;
  size_t write(uint32_t id, const SiteRecord& record) const;

  // Puts `record` at the head of the used list, reusing the most recently freed record when
  // there is one; its first word is set to the old used head. The new id, or 0 when the
  // record could not be read or written (a record taken from the free list stays there).
  uint32_t allocate(SiteRecord& record);
  // 0 freed; 1 not on the used list; 2 a write failed; 3 a read failed.
  int free(uint32_t id);
  // 0 in use; 1 on neither list; 2 free.
  int membership(uint32_t id);
  // A record id given by a caller, checked without walking the lists: 0 read and in use;
  // 1 it names no record (off the record grid, or not inside the file); 2 the record is free.
  int readInUse(uint32_t id, SiteRecord& record) const;
  // How many records the file holds room for: no list or chain can be longer.
  uint64_t capacity() const;
  // Makes the used count the used list's length, which a process that died inside free()
  // leaves one short of the count: false when the header or a record of the list cannot be
  // read, or the list does not end.
  bool recountUsed();
  // Hands every record of the used list to `visit`, newest first; false as recountUsed.
  bool walkUsed(const std::function<void(uint32_t id, const SiteRecord&)>& visit);

  // The header as last read from or written to the file. Every operation above reads it
  // afresh first, so changes made through another handle or process are seen.
  RecordFileHeader header() const;
  // Reads the header from the file into the copy above; false when it cannot be read.
  bool refreshHeader();
  // As refreshHeader, and false too when the file is shorter than the records the header
  // counts (cut short: damage).
  bool whole();
  const DbFile& file() const { return file_; }

 private:
  bool readHeader(RecordFileHeader& header);
  bool writeHeader(const RecordFileHeader& header);
  void keep(const RecordFileHeader& header);
  // Walks a list from `head`, at most `count` steps. True when `id` is on it, with `before`
  // the record linking to it (0 when `id` is the head); `readFailed` tells a walk that
  // stopped at an unreadable record.
  bool findOnList(uint32_t head, uint32_t count, uint32_t id, uint32_t& before,
                  bool& readFailed) const;

  DbFile file_;
  mutable std::mutex headerMutex_;
  RecordFileHeader header_;
};

}  // namespace sitedb
