// The setup page and its form's handler.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AAutoMutex.h"
#include "BuiltInPage.h"
#include "EngineSetting.h"
#include "HtmlEscape.h"
#include "IniDatabaseFunctions.h"
#include "MEGRegistrationFunctions.h"
#include "MIQIPInformation.h"
#include "MIQPlugins.h"
#include "RegisteredPlugin.h"
#include "RunToken.h"
#include "UPMIQDefault.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

using namespace BuiltInPage;

namespace {

constexpr const char* kDefaultExampleDomain = "example.com";

// A return address the pages may send the browser on to: an absolute http, https, ftp or
// gopher address without control characters; anything else is none.
std::string safeReturnURL(const std::string& address) {
  // The address ends up in a Location header, where a CR or LF would end the line and start
  // another header.
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7F) return "";
  }
  // The scheme is compared ignoring case, but the address is returned exactly as it came.
  for (const char* scheme : {"http://", "https://", "ftp://", "gopher://"}) {
    if (strncasecmp(address.c_str(), scheme, std::strlen(scheme)) == 0) return address;
  }
  return "";
}

// The address the setup redirect appended to the setup page's URL; empty when none.
std::string returnAddress(_DocumentInfo& facts) {
  std::string url = facts.URL();
  if (url.empty()) return "";
  // The setup page opened directly, with no '?' in its URL, has no return address. Server and path
  // are compared by prefix, ignoring case, so /setup/change counts as well.
  if (url.find('?') == std::string::npos && strncasecmp(facts.server(), "_miq", 4) == 0 &&
      strncasecmp(facts.path(), "/setup", 6) == 0) {
    return "";
  }
  // What follows the first '?' is the whole return address, which may hold a '?' of its own. It
  // came with the browser's request, so safeReturnURL decides whether it is used.
  std::string query = facts.query();
  if (!query.empty() && query[0] == '?') query.erase(0, 1);
  return safeReturnURL(query);
}

// A setting stored as empty text counts as unset and gives the default too.
std::string settingOr(const char* section, const char* key, const char* whenEmpty) {
  std::string value = engineSetting(section, key);
  return value.empty() ? whenEmpty : value;
}

// The double quotes are part of the result, so callers put it straight after VALUE= without adding
// their own.
std::string quoted(const std::string& value) {
  return "\"" + HtmlEscape(value) + "\"";
}

// The list is written by script, so a browser without scripting sends no ToolbarInFrames and
// defaultProcessSetupGen leaves the setting alone. Each OPTION tag is written in pieces to let
// SELECTED go in between: with location 1 only the second option gets it, and a location other
// than 0, 1 or 2 selects none.
std::string toolbarSelector(long location) {
  auto selected = [&](long value, const char* write) {
    return location == value ? std::string(" document.") + write + "(' SELECTED');\n" : "";
  };
  return std::string("<SCRIPT LANGUAGE=\"JavaScript\">\n") +
         "<!-- Hide from Non-JScript browsers\n" +
         " document.writeln('<tr><td align=\"right\"><b>Show MIQ Toolbar in </b><td "
         "colspan=3><SELECT NAME=ToolbarInFrames>');\n" +
         " document.write('<OPTION');\n" + selected(0, "write") +
         " document.writeln(' VALUE=0> no frame');\n" + " document.write('<OPTION ');\n" +
         selected(1, "writeln") + " document.writeln(' VALUE=1> top frame only');\n" +
         " document.write('<OPTION ');\n" + selected(2, "writeln") +
         " document.writeln(' VALUE=2> all Frames');\n" + " document.writeln('</SELECT>');\n" +
         "//  Stop hiding from Non-JScript browsers -->\n" + "</SCRIPT>\n";
}

std::string pluginRows() {
  std::string rows;
  // Held for the whole walk, since both the map and the plug-ins it points to are read here.
  std::lock_guard<AMutex> guard(mtxPlugins);
  for (const auto& [id, plugin] : MIQPlugins) {
    // This plug-in gets no row, so the form offers no button to switch it off.
    if (plugin->name() == "UPMIQDefault") continue;
    bool on = plugin->isEnabled();
    const char* state = on ? "ON" : "OFF";
    // The button is named by the plug-in's id because that is how togglePlugins finds it again.
    // The name must stay the bare number: the browser itself adds ".x" and ".y" for the click
    // position.
    rows += std::string("<tr bgcolor=\"ffbbcc\"><td><center>") +
            "<input type=\"image\" src=\"http://_miq/" + (on ? "checkon.gif" : "checkoff.gif") +
            "\" alt=\"" + state + "\" name=\"" + std::to_string(id) + "\" value=\"" +
            state + "\" border=0 height=12 width=12></center>\n" + "<td>" +
            HtmlEscape(plugin->name().getStr()) + "\n" + "<td>" +
            HtmlEscape(plugin->description().getStr()) + "\n";
  }
  return rows;
}

// The toolbar sentence appears only when the form has that field, so the caller passes the same
// flag that decides on toolbarSelector. The domain is a setting and is escaped before it goes into
// the text.
std::string instructions(bool toolbarOptions) {
  std::string domain = HtmlEscape(settingOr("MIQ", "ExampleDomain", kDefaultExampleDomain));
  std::string text =
      "<hr>\n<h3>Instructions</h3><p>The SOCKS and PROXY servers and the NO PROXY field can all "
      "be left blank.  If you are behind a firewall and you want to access pages outside of your "
      "local site, then you will need to fill in one of SOCKS or PROXY.  The NO PROXY field "
      "allows you to specify domains that should be treated as local if you are behind a "
      "firewall; that is, domains that do not require going through SOCKS or PROXY servers.  NO "
      "PROXY entries are of the form 'domain:port', and domains can be specified using '*' as a "
      "wildcard.";
  text += "  For instance, to say that access to machines in the domain '" + domain +
          "' should not go through a proxy or socks server, you would list '*." + domain +
          ":80' in the NO PROXY field.";
  text +=
      "  List as many NO PROXY entries as you like separated by spaces.\n<p> CACHE SIZE "
      "specifies the maximum number of files (web pages) that MIQ keeps in its local cache.  The "
      "default is 50.";
  if (toolbarOptions) {
    text +=
        "  The SHOW MIQ TOOLBAR field determines how MIQ displays its toolbar when viewing pages "
        "with frames.";
  }
  text +=
      "<p> When you are done filling the form in, hit the 'YES' button at the top of the page to "
      "make your changes.\n";
  return text;
}

// Toggles every plug-in whose image button was clicked: whether one changed.
bool togglePlugins(_CGIForm& form) {
  // The ids are collected under the lock and switched after it is released, so enablePlugin and
  // disablePlugin run neither inside the walk over the map nor with mtxPlugins held by this
  // function.
  std::vector<unsigned long> clicked;
  {
    std::lock_guard<AMutex> guard(mtxPlugins);
    for (const auto& [id, plugin] : MIQPlugins) {
      // A click on the button of plug-in 12 sends 12.x and 12.y. Only the presence of a value
      // counts, so a click at the left edge, sent as 12.x=0, is still a click.
      std::string name = std::to_string(id) + ".x";
      if (!field(form, name.c_str()).empty()) clicked.push_back(id);
    }
  }
  for (unsigned long id : clicked) {
    if (isPluginEnabled(id)) {
      disablePlugin(id);
    } else {
      enablePlugin(id);
    }
  }
  return !clicked.empty();
}

// Server and port are stored as typed even when one is missing, so the form shows them again; only
// the enabled key depends on both. A server with port 8080 stores "1"; the same server with an
// empty port, which atol reads as 0, stores "0".
void storeUpstream(const std::string& server, const std::string& port, const char* serverKey,
                   const char* portKey, const char* enabledKey) {
  SetValue("TCPIP", serverKey, server.c_str());
  SetValue("TCPIP", portKey, port.c_str());
  bool enabled = !server.empty() && std::atol(port.c_str()) != 0;
  SetValue("TCPIP", enabledKey, enabled ? "1" : "0");
}

void storeNoProxy(std::string list) {
  if (!socketsInfo) return;
  // Commas and tabs become blanks so that the list splits into words: "*.a:80,b:80" gives the two
  // entries *.a:80 and b:80.
  for (char& c : list) {
    if (c == ',' || c == '\t') c = ' ';
  }
  // The submitted list replaces the old one, so an empty field clears it. Without this call,
  // entries deleted in the form would stay in force.
  socketsInfo->removeAllNoProxyFor();
  LiteString words(list.c_str());
  // Words are numbered from 1, so the last one has the number words().
  for (unsigned i = 1; i <= words.words(); ++i)
    socketsInfo->addNoProxyFor(LiteString::word(words, i));
}

}  // namespace

int defaultSetupGen(_databufferread* request, _databufferwrite* response, _megmeta*) {
  _DataBufferWrite& out = *response->object;
  _DocumentInfo& facts = *request->object->docInfo(1);
  // Showing the page is enough to mark the setup as seen, even if the form is never submitted. The
  // test saves a write on later visits.
  if (std::atol(engineSetting("MIQ", "HasSeenSetup").c_str()) != 1) {
    SetValue("MIQ", "HasSeenSetup", "1");
  }
  std::string back = returnAddress(facts);
  long location = std::atol(engineSetting("MIQ", "LocationInFrames").c_str());
  bool toolbarOptions = settingOr("MIQ", "ShowToolbarOptions", "1") == "1";

  std::string body =
      "<head><TITLE>MIQ Setup</title></head>\n<body bgcolor=#FFFFFF>\n<h2>MIQ Setup</h2><FORM "
      "action=\"http://_miq/setup/change\" method = POST>\n";
  // The form's POST has to carry the run's token to be accepted, so a page left open across a
  // restart of the engine holds an outdated one.
  body += "<input type=hidden name=token value=\"" + RunToken() + "\">\n";
  // The return address travels through the form as a hidden field, and defaultProcessSetupGen
  // picks it up from there.
  if (!back.empty()) body += "<input type=hidden name=returnurl value=" + quoted(back) + ">\n";
  body +=
      "<h4>To set up MIQ, fill in and then submit this form.</h4>\n<table>\n<tr><td "
      "colspan=4><b>Make these changes?</b> <INPUT TYPE=submit NAME=submit VALUE=Yes>\n\n";
  body += "<TR><TD colspan=4><b>MIQ Listens on Port " +
          HtmlEscape(engineSetting("TCPIP", "ListenPort")) +
          "</b>\n<tr><TD align=\"right\"><b>Socks Server </b>\n<TD><INPUT TYPE=text SIZE=40 "
          "NAME=Socks VALUE=" +
          quoted(engineSetting("TCPIP", "Socks")) +
          ">\n<TD align=right><b>Port </b>\n<TD><INPUT TYPE=text SIZE=10 NAME=SocksPort VALUE=" +
          quoted(engineSetting("TCPIP", "SocksPort")) +
          ">\n<TR><TD align=\"right\"><b>Proxy Server </b>\n<TD><INPUT TYPE=text SIZE=40 "
          "NAME=Proxy VALUE=" +
          quoted(engineSetting("TCPIP", "Proxy")) +
          ">\n<TD align=right><b>Port </b>\n<TD><INPUT TYPE=text SIZE=10 NAME=ProxyPort VALUE=" +
          quoted(engineSetting("TCPIP", "ProxyPort")) +
          ">\n<TR><TD align=\"right\"><b>No Proxy For </b>\n<TD colspan=3><INPUT TYPE=text "
          "SIZE=60 NAME=noProxy VALUE=" +
          quoted(engineSetting("TCPIP", "NoProxy")) + ">\n";
  body +=
      "\n<tr><td align=\"right\"><b>Cache Size </b>\n<td colspan=3><INPUT TYPE=text SIZE = 8 "
      "NAME=MaxEntries VALUE=" +
      quoted(settingOr("MIQCache", "MaxEntries", "50")) + "> <b> Files</b>";
  if (toolbarOptions) body += toolbarSelector(location);
  body +=
      "</table>\n<br><h2>MIQ Plugin Configuration</h2>\n<table border=3><tr "
      "bgcolor=\"#bbffee\"><th><center><b>On</b></center><th><b>Plugin Name</b><th><b>Plugin "
      "Description</b>\n";
  body += pluginRows();
  body += "</table>\n</FORM>\n";
  body += instructions(toolbarOptions);

  // The head is made last because Content-Length needs the size of the finished body; anything
  // added to the body must come before this.
  std::string head = "HTTP/1.0 200 Ok\r\n" + dateAndServer() +
                     "Content-Length: " + std::to_string(body.size()) +
                     "\r\nContent-type: text/html\r\n\r\n";
  answer(out, head, body);
  return 0;
}

int defaultProcessSetupGen(_databufferread* request, _databufferwrite* response, _megmeta*) {
  _DataBufferWrite& out = *response->object;
  _CGIForm form;
  // This has to come first: it alone is given the empty form before the fields are read, and when
  // it refuses, no setting is touched.
  if (!changeAllowed(*request->object, out, form)) return 0;
  storeUpstream(field(form, "Socks"), field(form, "SocksPort"), "Socks", "SocksPort",
                "SocksEnabled");
  storeUpstream(field(form, "Proxy"), field(form, "ProxyPort"), "Proxy", "ProxyPort",
                "ProxyEnabled");
  storeNoProxy(field(form, "noProxy"));
  std::string entries = field(form, "MaxEntries");
  // A count that reads as 0, such as an empty field or a word, is stored as 50, the default that
  // the form shows.
  SetValue("MIQCache", "MaxEntries", std::atol(entries.c_str()) != 0 ? entries.c_str() : "50");
  std::string frames = field(form, "ToolbarInFrames");
  // The field is missing when the form was shown without the toolbar list; the stored location
  // then stays as it is. Otherwise a value that is neither 1 nor 2 is stored as 0.
  if (!frames.empty()) {
    long value = std::atol(frames.c_str());
    SetValue("MIQ", "LocationInFrames", value == 2 ? "2" : value == 1 ? "1" : "0");
  }
  bool changed = togglePlugins(form);
  // Checked again although defaultSetupGen checked it, because a hidden field comes back from the
  // browser and can hold any text.
  std::string back = safeReturnURL(field(form, "returnurl"));

  std::string redirect = "HTTP/1.0 302 Moved Temporarily \r\n" + dateAndServer();
  // After a plug-in was toggled the browser goes back to the setup page, which then shows the new
  // state. The return address goes along behind the '?', where returnAddress reads it, so it
  // survives any number of toggles. Without a toggle the browser goes on to that address, or gets
  // a closing page when there is none.
  if (changed) {
    std::string location = "http://_miq/setup" + (back.empty() ? "" : "?" + back);
    answer(out, redirect + "Location: " + location + "\r\nContent-type: text/html\r\n\r\n", "");
  } else if (back.empty()) {
    answer(out, "HTTP/1.0 200 Ok\r\n" + dateAndServer() + "Content-type: text/html\r\n\r\n",
           "<head><title>MIQ is Configured</title></head>\n<body "
           "background=\"http://_miq/backgrnd.jpg\"><h3>MIQ is now configured.</h3>\n" +
               homePageLink());
  } else {
    answer(out, redirect + "Location: " + back + "\r\nContent-type: text/html\r\n\r\n", "");
  }
  SetValue("MIQ", "HasSeenSetup", "1");
  // Comes after the SetValue calls, so that the load finds the submitted values.
  if (socketsInfo) socketsInfo->loadServerInfoFromINI();
  return 0;
}
