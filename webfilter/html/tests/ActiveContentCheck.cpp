#include "ActiveContentCheck.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered;
  for (char c : text) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The name of an element gumbo does not know, from the tag as written: up to HTML white space
// (gumbo's own helper also stops at a vertical tab, which is part of a name).
std::string UnknownTagName(GumboStringPiece tag) {
  std::string_view text(tag.data, tag.length);
  size_t start = text.starts_with("</") ? 2 : 1;
  if (text.size() <= start) return {};
  return Lowered(text.substr(start, text.find_first_of("\t\n\f\r />", start) - start));
}

// Whether the page has a script element that may stand in SVG or MathML. With scripts allowed,
// where the filter cannot follow the browser's tree, it reads a script by the HTML rules and
// passes it whole; in SVG and MathML a script holds markup, which then is not rewritten for
// Java, forms or links.
bool MayHaveForeignScript(std::string_view html) {
  std::string lowered = Lowered(html);
  return lowered.find("<script") != std::string::npos &&
         (lowered.find("<svg") != std::string::npos || lowered.find("<math") != std::string::npos);
}

// A parsed (already decoded) attribute value as a browser's address parser reads it.
bool RunsScript(std::string_view value, bool image) {
  std::string address;
  for (char c : value) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    if (address.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
    address += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (std::string_view scheme : {"javascript:", "jscript:", "vbscript:", "vbs:"}) {
    if (address.starts_with(scheme)) return true;
  }
  if (image || !address.starts_with("data:")) return false;
  std::string type = address.substr(5, address.find_first_of(",;") - 5);
  return type.find("html") != std::string::npos || type.find("xml") != std::string::npos ||
         type.find("svg") != std::string::npos;
}

class Checker {
 public:
  explicit Checker(const SiteSettings& settings) : settings_(settings) {}

  void visit(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
    const GumboElement& element = node->v.element;
    std::string name = element.tag == GUMBO_TAG_UNKNOWN ? UnknownTagName(element.original_tag)
                                                        : gumbo_normalized_tagname(element.tag);
    bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
    checkElement(name, html, element);
    for (unsigned i = 0; i < element.children.length; ++i) {
      visit(static_cast<const GumboNode*>(element.children.data[i]));
    }
  }

  std::vector<std::string> found;

 private:
  const GumboAttribute* attribute(const GumboElement& element, std::string_view name) {
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      if (Lowered(a->name) == name) return a;
    }
    return nullptr;
  }

  void report(const std::string& what) { found.push_back(what); }

  void checkElement(const std::string& name, bool html, const GumboElement& element) {
    if (settings_.scriptsBlocked) {
      if (name == "script") report("script element");
      for (unsigned i = 0; i < element.attributes.length; ++i) {
        auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        std::string attr = Lowered(a->name);
        if (attr.starts_with("on")) report("event attribute " + attr + " on " + name);
        if (attr == "srcdoc") report("srcdoc on " + name);
        if (RunsScript(a->value, name == "img")) {
          report("script address in " + attr + " on " + name);
        }
      }
    }
    if (settings_.javaBlocked) {
      if (name == "applet") report("applet");
      if (name == "object" && attribute(element, "classid")) report("classid object");
    }
    if (settings_.formsBlocked && html) {
      if (name == "form") report("form");
      if ((name == "input" || name == "button" || name == "select" || name == "textarea") &&
          !attribute(element, "disabled")) {
        report("enabled " + name);
      }
    }
    if (settings_.userList) {
      if ((name == "a" || name == "area") && attribute(element, "href")) report("link " + name);
      if ((name == "iframe" || name == "frame") && attribute(element, "src")) {
        report("frame source");
      }
    }
  }

  const SiteSettings& settings_;
};

// The page with every numeric character reference beyond the last code point written as
// "&#xFFFD;", which stands for the same character. Gumbo reads a reference that overflows its
// integer as the end of the input and then ends the tag too early.
std::string WithoutHugeReferences(std::string_view html) {
  auto digitValue = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
  };
  std::string out;
  size_t i = 0;
  while (i < html.size()) {
    size_t at = html.find("&#", i);
    out.append(html.substr(i, at == std::string_view::npos ? at : at - i));
    if (at == std::string_view::npos) break;
    size_t end = at + 2;
    int base = 10;
    if (end < html.size() && (html[end] == 'x' || html[end] == 'X')) {
      base = 16;
      ++end;
    }
    size_t digits = end;
    uint64_t value = 0;
    for (; end < html.size() && digitValue(html[end]) < base; ++end) {
      value = std::min<uint64_t>(value * base + digitValue(html[end]), 0x110000);
    }
    if (end > digits && value > 0x10FFFF) {
      if (end < html.size() && html[end] == ';') ++end;
      out += "&#xFFFD;";
    } else {
      out.append(html.substr(at, end - at));
    }
    i = end;
  }
  return out;
}

}  // namespace

std::vector<std::string> FindForbiddenContent(std::string_view html, const SiteSettings& settings) {
  std::string readable = WithoutHugeReferences(html);
  GumboOutput* output =
      gumbo_parse_with_options(&kGumboDefaultOptions, readable.data(), readable.size());
  SiteSettings checked = settings;
  if (!settings.scriptsBlocked && MayHaveForeignScript(html)) checked = SiteSettings();
  Checker checker(checked);
  for (unsigned i = 0; i < output->document->v.document.children.length; ++i) {
    checker.visit(static_cast<const GumboNode*>(output->document->v.document.children.data[i]));
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return checker.found;
}
