// The data-files generator: serves the files of the engine's data folder (<root>/data), such
// as the pictures of the built-in pages, to requests for the proxy's own host.
#pragma once

#include "LiteString.h"
#include "MIQHandles.h"
#include "UpqmeglExport.h"

class _DataBufferRead;
class _DataBufferWrite;

// The engine's data folder.
UPQMEGL_EXPORT LiteString DataFolder();

// Answers a GET for `path` beneath `folder` with the file (its content type by extension), a
// folder's index.html (for a path ending in "/"), or a redirect that adds the "/". Raises
// FileExtException for other methods, paths that climb out of the folder (also through a
// link), and files that are missing, not regular or unreadable.
UPQMEGL_EXPORT void serveFile(const LiteString& folder, const LiteString& path,
                              _DataBufferRead* request, _DataBufferWrite* response);

extern "C" {
// The generator: serveFile from the data folder, or an error page naming the path and why. 0.
UPQMEGL_EXPORT int filegen(_databufferread* request, _databufferwrite* response, _megmeta* meta);
}
