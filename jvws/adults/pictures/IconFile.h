// The icons an adult may take from a file. On Linux a program carries its icon in its Desktop
// Entry, not in the program file: a ".desktop" file gives the icon its "Icon" key names (found
// in the icon themes; SVG icons drawn at the size asked). An ".ico" file gives each of its
// pictures, an ".svg" file its one drawing. Windows program files (".exe", ".dll") give none: no
// reader of their resources is built.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace jv::pictures {

constexpr int kIconSide = 32;

// Whether the picture chooser takes the file to its icon importer.
bool IsIconFile(const QString& path);
// The file's icons as 32 × 32 pictures with alpha; none when it has no icon or cannot be read.
std::vector<QImage> ReadIcons(const QString& path);

}  // namespace jv::pictures
