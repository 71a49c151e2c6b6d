// The picture formats an adult may import, told by a file's leading bytes, never by its name:
// the picture library is then made to read the file as that format and no other, so a file
// that claims to be a picture cannot have it run another reader (scripts, vector drawings,
// PostScript and the outside programs those start).
#pragma once

#include <QByteArray>
#include <QString>

namespace jv::pictures {

// The picture library's reader for a file that starts with `head` ("bmp", "gif", "jpeg",
// "png" or "pcx"), or empty when it is none of them. 16 bytes are enough.
QString ReaderForSignature(const QByteArray& head);
// The same for a file; empty when it cannot be read.
QString ReaderForFile(const QString& path);

}  // namespace jv::pictures
