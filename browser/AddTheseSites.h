// Add these sites: the page on screen goes to the desk's list of web sites. The browser does
// not touch the list itself: it writes a site-list file ("qzyXXXXXX.jvc") and hands its path to
// the desk's DDE service "jvis" as [open("<file>")], which imports it while the adults'
// section is open. Nobody answering means nothing happens.
//
// The file is made in <root>/sitelists, a folder only its user can enter, with a name nobody
// had (never through a link planted there), and is left for the desk: every click writes a
// new one.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace jv {

// The two lines of a site-list file, each ending in CR LF. A '"' of the address or title
// becomes '\'' and a CR or LF a blank, so the second line always splits into its attributes.
std::string SiteListText(std::string_view url, std::string_view title);

// <root>/sitelists.
std::filesystem::path SiteListFolder();

// A candidate file name; each call a new one.
using NameSource = std::function<std::string()>;
// "qzy", six random letters or digits, ".jvc".
std::string RandomSiteListName();

// Makes `folder` (mode 0700; an existing one must be a folder of this user, not a link) and
// writes `text` into a new file of it under the first candidate name that nobody holds. None
// when the folder is not usable, no name is free after many tries, or the write fails.
std::optional<std::filesystem::path> WriteSiteListFile(
    const std::filesystem::path& folder, std::string_view text,
    const NameSource& names = RandomSiteListName);

// Sends [open("<file>")] to the desk's service "jvis"; whether the desk acknowledged it.
bool HandToDesk(const std::filesystem::path& file,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Writes the page's site-list file and hands it to the desk on a thread of its own, so the
// browser never waits for the desk. Failures are silent.
void AddTheseSites(std::string_view url, std::string_view title);

}  // namespace jv
