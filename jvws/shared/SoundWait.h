// The waiting of the sound player's simple channel: a sound plays to its end (or, for a sound
// that a click may stop, until a left press reaches the click window) on a local event loop
// that keeps painting, timers and the audio going. The mouse and key input that arrives
// meanwhile is held and delivered afterwards in the order it came; the left press that stops
// the sound is swallowed. Left presses on the click window queued before the sound starts are
// dropped, as the child made them before it.
#pragma once

#include "WaveFile.h"

class QWidget;

enum class ClickStops { No, Yes };

// Plays `sound` on the simple channel and waits; the sound is stopped on return. False when
// the device refused it. With ClickStops::Yes, `clickWindow` null means any window.
bool PlayAndWait(const jv::WaveSound& sound, ClickStops clickStops, QWidget* clickWindow);
