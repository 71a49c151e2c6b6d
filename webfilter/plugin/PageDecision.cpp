#include "PageDecision.h"

#include "HtmlTagFilter.h"
#include "InputBufDataBuffer.h"
#include "LinkTagHandlers.h"
#include "OutputBufDataBuffer.h"
#include "PageContext.h"
#include "PluginState.h"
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
  if (!user_ ||
      SitedbIsAllowed(pluginState().database, *user_, url_.c_str(), &site, kRequestedPage) != 0)
    site_ = site;
}

std::string PageDecision::securityPolicy() const {
  if (!site_) return {};
  std::string policy;
  auto add = [&policy](const char* directive) {
    if (!policy.empty()) policy += "; ";
    policy += directive;
  };
  if (site_->scriptsBlocked) add("script-src 'none'");
  if (site_->scriptsBlocked || site_->javaBlocked) add("object-src 'none'");
  if (site_->formsBlocked) add("form-action 'none'");
  return policy;
}

void PageDecision::filter(_DataBufferRead& in, _DataBufferWrite& out) const {
  InputBufDataBuffer input;
  input.attach(in);
  OutputBufDataBuffer output(kOutputBlock);
  output.attach(out);
  HtmlTagFilter tags;
  std::optional<PageContext> context;
  if (user_) {
    tags.setStripEvents(site_->scriptsBlocked != 0);
    tags.setStripObjects(site_->javaBlocked != 0);
    context.emplace(url_, pluginState().database, user_, *site_);
    tags.setTagHandlers(kLinkTagHandlers, &*context);
  }
  tags.filter(input, output);
  output.flush();
  out.allDataWritten();
}
