// The index page of an FTP folder, made from the server's LIST text: a line of column titles,
// a link to the parent folder and one line per entry with its type tag, a link named after
// it, its date and its size. Unix listings give the type, date and size; other lines show the
// name only. Every text that comes from the server or the URL is escaped for the page.
#pragma once

#include <string>
#include <string_view>

// The page from the column titles to the end; path is the folder's URL path, ending in '/'.
std::string FTPListingPage(std::string_view listing, const std::string& path);
