// Forms and their fields on a page that blocks forms.
#include "AddAttribute.h"
#include "LinkHandlers.h"
#include "PageContext.h"

namespace {

bool FormsBlocked(void* context) {
  return static_cast<PageContext*>(context)->formsBlocked();
}

}  // namespace

// The form's start and end tags go; its fields stay, disabled.
bool FormHandler(OutputBuf&, const char*, void* context) {
  return !FormsBlocked(context);
}

bool FieldHandler(OutputBuf& output, const char* tag, void* context) {
  if (!FormsBlocked(context)) return true;
  PutWithAttribute(output, tag, " disabled=\"\"");
  return false;
}
