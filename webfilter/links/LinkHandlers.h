// The handlers of the link table. Each gets the output, the complete tag and the page's
// PageContext, and returns true when the filter shall write the tag as it is.
#pragma once

class OutputBuf;

bool AnchorHandler(OutputBuf& output, const char* tag, void* context);
bool AnchorEndHandler(OutputBuf& output, const char* tag, void* context);
bool AreaHandler(OutputBuf& output, const char* tag, void* context);
bool BaseHandler(OutputBuf& output, const char* tag, void* context);
bool FrameHandler(OutputBuf& output, const char* tag, void* context);
bool FormHandler(OutputBuf& output, const char* tag, void* context);
bool FieldHandler(OutputBuf& output, const char* tag, void* context);
