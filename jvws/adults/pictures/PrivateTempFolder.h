// The private folder of passing files under the data root, <root>/tmp/ (mode 0700, ours
// alone): converted pictures are written there, never beside the adult's own files, which may
// lie in folders we cannot or should not write.
#pragma once

#include <QString>

namespace jv::pictures {

// The folder, made when missing; empty when it cannot be made private (a link, another
// owner's folder, a file in its place).
QString PrivateTempFolder();
// Reserves a new file "BMPnnnnn.bmp" there (created empty, ours alone) and answers its path;
// empty when none could be made.
QString ReserveBitmapFile();

}  // namespace jv::pictures
