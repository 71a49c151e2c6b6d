// The adults' Edit menu: Cut and Paste act in the address box only; Copy acts in the box
// when it has the focus and on the page otherwise.
#pragma once

namespace jv {

struct EditState {
  bool boxHasFocus = false;
  bool boxHasSelection = false;
  bool clipboardHasText = false;
};

struct EditCommandsEnabled {
  bool cut = false;
  bool copy = false;
  bool paste = false;

  bool operator==(const EditCommandsEnabled&) const = default;
};

inline EditCommandsEnabled EnabledEditCommands(const EditState& state) {
  return {
      .cut = state.boxHasFocus && state.boxHasSelection,
      .copy = !state.boxHasFocus || state.boxHasSelection,
      .paste = state.boxHasFocus && state.clipboardHasText,
  };
}

}  // namespace jv
