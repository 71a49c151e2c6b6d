// `Joyvale --set-adult-password`: a parent who forgot the adults' password sets a new one
// from a terminal of the same account. It is asked twice without echo, or read from `input`
// when that is not a terminal (its first line; a second line, when there is one, must be the
// same). An empty password removes the gate. Only the stored form is written.
#pragma once

#include <cstdio>
#include <string>

namespace jv {

inline constexpr const char* kSetAdultPasswordSwitch = "--set-adult-password";

enum class AdultPasswordStore { kStored, kNotHashed, kNotWritten };
// Stores the adults' password `typed` (UTF-8; empty removes the gate), only in its stored form.
AdultPasswordStore StoreAdultPassword(const std::string& typed);

// Messages go to `messages`; the program's exit code: 0 when stored, 1 otherwise.
int RunSetAdultPassword(int input, std::FILE* messages);

}  // namespace jv
