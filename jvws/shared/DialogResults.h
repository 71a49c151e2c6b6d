// The results a modal dialog of the system ends with.
#pragma once

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
