// _megregistration: what a plug-in fills to register one MEG. The engine writes the new
// rule's id into it and never reads the reserved word. The size tells which fields a plug-in
// knows of: a field past it is not read.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _megregistration {
  unsigned long size;
  // The id the plug-in received in its initialisation.
  unsigned long pluginId;
  // The MEG's name, used in messages.
  const char* name;
  // The name of the function in the plug-in's library.
  const char* entry;
  // Handed to the MEG on every call; null is the empty text.
  const char* data;
  // The rule condition; for a periodic MEG the interval ("2 hours and 30 minutes"). Null: no
  // condition, the rule never matches.
  const char* condition;
  long reserved;
  // Higher runs first.
  long priority;
  // Bit 0 enables the rule; a rule is active while the word is not 0.
  unsigned long options;
  // Monitors: 0 front end, 1 back end, anything else (2 is used) attached to an editor.
  // Editors: the rule id of the monitor to attach, 0 for none.
  long attachment;
  unsigned long ruleId;
  // Editors: the name of the function in the plug-in's library that the engine asks, once the
  // response head is known, whether the editor takes the response (MEGEditorStartEntry). Null:
  // the editor takes every response its condition matches.
  const char* start;
} _megregistration;

#ifdef __cplusplus
}
#endif
