// Results of MEG registration and of the rule operations of a plug-in.
#pragma once

namespace MEGResult {
inline constexpr unsigned long OK = 0;
// No loaded plug-in has the id.
inline constexpr unsigned long NO_PLUGIN = 20;
// The condition, or the interval of a periodic MEG, does not parse.
inline constexpr unsigned long BAD_CONDITION = 21;
// The plug-in's library has no entry of the name.
inline constexpr unsigned long NO_ENTRY = 24;
// The plug-in has no rule with the id.
inline constexpr unsigned long NO_RULE = 26;
}  // namespace MEGResult
