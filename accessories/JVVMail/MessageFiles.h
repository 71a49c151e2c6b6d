// The voice message files: "MSG", five digits, ".WAV" in a child's folder. Only names of this
// form are ever played or deleted, whatever a store says.
#pragma once

#include <QString>
#include <ctime>

namespace jv::vmail {

bool IsMessageFileName(const QString& name);

// A new file name in `folder`: `prefix` and the last 8 − (its length) digits of the time, a
// dot and `extension`, made as an empty file so that nobody else takes it. Each of the ten
// tries takes the next second's digits (wrapping round); empty when the prefix or the
// extension is longer than three characters or all ten names are taken.
QString MakeMessageFileName(const QString& folder, const QString& prefix, const QString& extension,
                            std::time_t now = std::time(nullptr));

// Copies the message file `source` into `folder` under `name` or, when that name is taken, the
// next free message name (wrapping round): the copy lands whole and never replaces a file.
// The name it landed under; empty when it could not be copied.
QString CopyMessageFile(const QString& source, const QString& folder, const QString& name);

}  // namespace jv::vmail
