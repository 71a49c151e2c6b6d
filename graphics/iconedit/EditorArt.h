// The icon editor's art in its resource library JVIcnEdt: the background picture, the
// EDITORTOOLSINF record of the tool buttons' pictures, and the tools' cursors.
//
// EDITORTOOLSINF ("IDR_EDITORTOOLSRES") is 60 bytes: five entries of three little-endian
// int32 fields (tool id, button picture, pressed picture), entry i at byte 12 × i.
// A cursor (type "CURSOR", named by its tool id) is a cursor file of one 32-bit image: a
// 6-byte head (0, 2, count 1), one 16-byte entry (width, height, 0, 0, hot spot x and y as
// 16-bit fields, byte count and offset as 32-bit fields), then the image as a 40-byte bitmap
// header, its rows of blue, green, red and alpha bottom row first, and its 1-bit AND mask.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "ResourceModule.h"

namespace jv::iconedit {

inline constexpr const char* kEditorLibrary = "JVIcnEdt.dll";
inline constexpr unsigned kBackgroundPicture = 3500;
inline constexpr const char* kToolsRecordType = "EDITORTOOLSINF";
inline constexpr const char* kToolsRecordName = "IDR_EDITORTOOLSRES";

struct ToolFaces {
  int32_t tool = 0;
  int32_t face = 0;
  int32_t pressedFace = 0;
};
using ToolsRecord = std::array<ToolFaces, 5>;

// The record's entries; nothing when it is shorter than 60 bytes.
std::optional<ToolsRecord> ParseToolsRecord(const QByteArray& bytes);
// The record in `library`'s resources.
std::optional<ToolsRecord> ReadToolsRecord(const jv::ResourceModule& library);

struct CursorPicture {
  QImage image;  // ARGB32
  QPoint hotSpot;
};
// A cursor file's picture and hot spot; nothing when the bytes are not one.
std::optional<CursorPicture> ParseCursor(const QByteArray& bytes);
// The cursors of the record's tools in `library`, by tool id; missing ones are left out.
std::map<int, QCursor> LoadToolCursors(const ToolsRecord& tools, const jv::ResourceModule& library);

}  // namespace jv::iconedit
