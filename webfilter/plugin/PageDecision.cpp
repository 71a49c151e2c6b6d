/*
 * Decides on a page once, at construction, and keeps the site's settings as the answer: an empty
 * value means refused. The same settings then drive both the policy header and the filter, so what
 * is stripped from the page and what the browser is told to block agree. Filtering pulls the body
 * through an optional transcoder into the tag filter and on to a block-wise output.
 */
#include "PageDecision.h"

#include "HtmlTagFilter.h"
#include "InputBufDataBuffer.h"
#include "LinkTagHandlers.h"
#include "OutputBufDataBuffer.h"
#include "PageContext.h"
#include "PluginState.h"
#include "TranscodedInput.h"
#include "_DataBufferWrite.h"

namespace {
constexpr uint32_t kRequestedPage = 1;
// The filtered page goes on in blocks this large: each block is often a send to the browser.
constexpr int kOutputBlock = 32 * 1024;
}  // namespace

PageDecision::PageDecision(std::string url, const PageUser& user)
    : url_(std::move(url)), user_(user.handle()) {
  SiteData site{};
  if (user.unreadable()) return;
  // Without a list the database is not asked and the zeroed settings stand, which block nothing.
  // When the database refuses, the settings stay empty.
  if (!user_ ||
      SitedbIsAllowed(pluginState().database, *user_, url_.c_str(), &site, kRequestedPage) != 0)
    site_ = site;
}

void PageDecision::blockEverything() {
  site_ = SiteData{1, 0, 1, 1, 1, 0};
}

std::string PageDecision::securityPolicy() const {
  if (!site_) return {};
  std::string policy;
  auto add = [&policy](const char* directive) {
    if (!policy.empty()) policy += "; ";
    policy += directive;
  };
  if (site_->scriptsBlocked) add("script-src 'none'");
  // Blocked scripts rule out objects too: with scripts and forms blocked the value is "script-src
  // 'none'; object-src 'none'; form-action 'none'".
  if (site_->scriptsBlocked || site_->javaBlocked) add("object-src 'none'");
  if (site_->formsBlocked) add("form-action 'none'");
  return policy;
}

void PageDecision::filter(_DataBufferRead& in, _DataBufferWrite& out,
                          const PageReading& reading) const {
  InputBufDataBuffer source;
  source.attach(in);
  std::optional<TranscodedInput> transcoded;
  if (!reading.charset.empty()) transcoded.emplace(source, reading.charset);
  InputBuf& input = transcoded ? static_cast<InputBuf&>(*transcoded) : source;
  OutputBufDataBuffer output(kOutputBlock);
  output.attach(out);
  HtmlTagFilter tags;
  tags.setXml(reading.xml);
  std::optional<PageContext> context;
  if (user_) {
    // The settings are read unchecked from here on, so call this only when allowed() is true.
    tags.setStripEvents(site_->scriptsBlocked != 0);
    tags.setStripObjects(site_->javaBlocked != 0);
    context.emplace(url_, pluginState().database, user_, *site_);
    context->setTagFilter(&tags);
    tags.setTagHandlers(kLinkTagHandlers, &*context);
    // The links of one input block are looked up under one read hold, never held while the
    // network is waited for.
    auto endBatch = [&context] { context->endBatch(); };
    source.setBeforeFill(endBatch);
    output.setBeforeWrite(endBatch);
  }
  tags.filter(input, output);
  if (context) context->endBatch();
  // The flush must come before the end is marked, or the last partly filled block would follow the
  // end of the data.
  output.flush();
  out.allDataWritten();
}
