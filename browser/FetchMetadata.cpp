/*
 * Looks up a request's resource type in one table and writes the pair found there onto the request
 * as two headers. Each row gives both strings or neither, so testing the destination alone is
 * enough. No state is kept from one request to the next.
 */
#include "FetchMetadata.h"

namespace jv {
namespace {

struct Marks {
  const char* destination;
  const char* mode;
};

// What Chromium itself sends for each kind of request; null for a kind it is not sure of.
Marks marksFor(QWebEngineUrlRequestInfo::ResourceType type) {
  using Info = QWebEngineUrlRequestInfo;
  switch (type) {
    case Info::ResourceTypeMainFrame:
      return {"document", "navigate"};
    // The mode is the same as for the main frame; only the destination tells the two apart.
    case Info::ResourceTypeSubFrame:
      return {"iframe", "navigate"};
    case Info::ResourceTypeObject:
      return {"object", "no-cors"};
    case Info::ResourceTypeStylesheet:
      return {"style", "no-cors"};
    case Info::ResourceTypeScript:
      return {"script", "no-cors"};
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFavicon:
      return {"image", "no-cors"};
    case Info::ResourceTypeFontResource:
      return {"font", "cors"};
    case Info::ResourceTypeMedia:
      return {"video", "no-cors"};
    case Info::ResourceTypeWorker:
      return {"worker", "same-origin"};
    case Info::ResourceTypeSharedWorker:
      return {"sharedworker", "same-origin"};
    case Info::ResourceTypeServiceWorker:
      return {"serviceworker", "same-origin"};
    case Info::ResourceTypeXhr:
      return {"empty", "cors"};
    // These share the destination of an XHR and differ from it only in the mode.
    case Info::ResourceTypePing:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypePluginResource:
      return {"empty", "no-cors"};
    case Info::ResourceTypeCspReport:
      return {"report", "no-cors"};
    // A resource type without a case above ends here, so a new one stays unmarked until it gets
    // its own row.
    default:
      return {nullptr, nullptr};
  }
}

}  // namespace

void FetchMetadata::interceptRequest(QWebEngineUrlRequestInfo& info) {
  Marks marks = marksFor(info.resourceType());
  // Must come before the header calls, which would otherwise be handed null strings; the request
  // goes on unchanged.
  if (!marks.destination) return;
  info.setHttpHeader("Sec-Fetch-Dest", marks.destination);
  info.setHttpHeader("Sec-Fetch-Mode", marks.mode);
}

}  // namespace jv
