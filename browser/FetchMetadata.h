// FetchMetadata: marks every request of the page view with what it asks for, as Chromium does
// only for secure hosts: Sec-Fetch-Dest (document, iframe, image, style, script...) and
// Sec-Fetch-Mode (navigate for documents). The filtering proxy refuses a document of a site the
// child may not visit whatever its type, and lets pictures and other parts of pages of other
// sites through; it can tell them apart only by these headers (a request without them is a
// document to it). No page can set them. Requests of a kind not known here go unmarked.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace jv {

class FetchMetadata : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace jv
