/*
 * Runs one page through the filter in memory, set up from the switches of a site. FilterPage
 * gathers the rows of the handler table that the switches call for, sets the filter's own options,
 * and returns what the filter wrote. The handlers here share no state, so each tag is decided from
 * its own text alone.
 */
#include "SiteSettings.h"

#include <iterator>
#include <vector>

#include "AddAttribute.h"
#include "HtmlTagFilter.h"
#include "OutputBuf.h"
#include "SplitTagAttributes.h"
#include "StringInputBuf.h"
#include "StringOutputBuf.h"
#include "TagHandler.h"

namespace {

// Returning false without writing anything removes the tag; what a handler writes before returning
// false takes the tag's place.
bool Drop(OutputBuf&, const char*, void*) {
  return false;
}

bool DisableField(OutputBuf& output, const char* tag, void*) {
  PutWithAttribute(output, tag, " disabled=\"\"");
  return false;
}

bool InertAnchor(OutputBuf& output, const char*, void*) {
  output.putString("<a>");
  return false;
}

// Keeps the "/>" of a self-closing tag, so that an XML page stays well formed: `<frame src="x"/>`
// becomes `<frame/>`.
bool FrameWithoutSource(OutputBuf& output, const char* tag, void*) {
  output.putString("<");
  output.putString(TagNameOf(tag));
  output.putString(IsSelfClosingTag(tag) ? "/>" : ">");
  return false;
}

// There is no row for "/a": InertAnchor still opens an anchor, which the page's own end tag
// closes.
constexpr TagHandler kLinkRows[] = {{"a", InertAnchor},
                                    {"area", Drop},
                                    {"iframe", FrameWithoutSource},
                                    {"frame", FrameWithoutSource}};

constexpr TagHandler kFormRows[] = {{"form", Drop},
                                    {"/form", Drop},
                                    {"input", DisableField},
                                    {"button", DisableField},
                                    {"select", DisableField},
                                    {"option", DisableField},
                                    {"textarea", DisableField},
                                    {"label", DisableField}};

}  // namespace

// The four values fill the fields in the order they are declared, and `xml` keeps its default of
// false. For example, 5 is 1 + 4: scripts and forms blocked.
SiteSettings SiteSettings::FromBits(int bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

std::string SiteSettings::name() const {
  std::string text;
  for (auto [on, word] : {std::pair{scriptsBlocked, "Scripts"}, std::pair{javaBlocked, "Java"},
                          std::pair{formsBlocked, "Forms"}, std::pair{userList, "Users"}}) {
    if (on) text += word;
  }
  if (text.empty()) text = "Open";
  return xml ? text + "Xml" : text;
}

std::string FilterPage(std::string_view page, const SiteSettings& settings, int fillSize) {
  std::vector<TagHandler> table;
  if (settings.userList) table.insert(table.end(), std::begin(kLinkRows), std::end(kLinkRows));
  if (settings.formsBlocked) table.insert(table.end(), std::begin(kFormRows), std::end(kFormRows));
  // A row of nulls ends the table. It is added even when no switch asks for rows, hence the test
  // for more than one row below.
  table.push_back({nullptr, nullptr});

  HtmlTagFilter filter;
  filter.setStripEvents(settings.scriptsBlocked);
  filter.setStripObjects(settings.javaBlocked);
  filter.setXml(settings.xml);
  if (table.size() > 1) filter.setTagHandlers(table.data(), nullptr);
  StringInputBuf input(page, fillSize);
  StringOutputBuf output;
  output.reserve(page.size() + page.size() / 8);
  filter.filter(input, output);
  return output.text();
}
