// One row of a tag-handler table. The filter hands every tag it writes to the handler of the
// first row whose name equals the tag's name (ignoring case; end tags as "/name"); a row with a
// null name ends the table.
#pragma once

class OutputBuf;

struct TagHandler {
  const char* name;
  // Gets the output, the complete tag text from '<' to '>' (zero-terminated; already without
  // the attributes that can run script when scripts are blocked) and the table's context.
  // Returns true when the filter shall write the tag as it is; false when the handler wrote
  // its own text or nothing.
  bool (*handler)(OutputBuf& output, const char* tag, void* context);
};
