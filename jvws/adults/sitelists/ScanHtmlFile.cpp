/*
 * Runs a file through the HTML filter into a sink that keeps nothing, so the handlers' calls are
 * the only result.
 */
#include "ScanHtmlFile.h"

#include "HtmlTagFilter.h"
#include "InputBufCrt.h"
#include "OutputBufNull.h"

namespace jv {

bool ScanHtmlFile(const std::string& path, const TagHandler* table, void* context, size_t limit) {
  InputBufCrt input(1024, limit);
  if (!input.open(path.c_str())) return false;
  OutputBufNull output;
  HtmlTagFilter scanner;
  scanner.setTagHandlers(table, context);
  scanner.filter(input, output);
  input.close();
  return true;
}

}  // namespace jv
