// UrlStack: the links of a page that wait for its base address, and that base. A saved page
// may give its base (<base href>) after links that need it, so relative links are held until
// the page has been read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jv {

class UrlStack {
 public:
  // Whether `text` (leading blanks aside) is anything but an http or https address, in any
  // letter case: a path, a scheme-relative "//host" link, or another scheme.
  static bool IsRelative(std::string_view text);

  void Push(std::string text) { links_.push_back(std::move(text)); }
  // The newest link held; empty when none is left.
  std::string Pop();

  // The base, blanks trimmed; empty for none.
  void SetBase(std::string_view text);
  const std::string& Base() const { return base_; }
  bool HasBase() const { return !base_.empty(); }

  // `text` resolved against the base as a browser resolves a link ("/x" from the host's root,
  // "./" and "../" by directory); an address with a scheme stays as it is.
  std::string Resolve(std::string_view text) const;

 private:
  std::vector<std::string> links_;
  std::string base_;
};

}  // namespace jv
