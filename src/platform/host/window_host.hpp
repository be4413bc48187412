#pragma once
// The simulator window: the only reader of SDL's events, which it turns into the run's typed
// raw events. Frames run only when the run has work (an event, a timer, a tween, a listener
// of every frame, a service's deadline) and are drawn only when dirty; in between the host
// sleeps in SDL_WaitEventTimeout, so a still screen costs next to nothing.
#include <functional>

#include "platform/runtime.hpp"

namespace platform::host {

// Opens the window for the run's device profile, scaled to fit the desktop, runs `boot`, and
// runs until the window is closed or the run quits. The mouse is a finger (with Ctrl, a second
// finger mirrored through the centre), Escape and Backspace are the back key, F5 suspends and
// F6 resumes. Answers the process exit code (1 when no window could be opened).
int runWindow(Runtime& rt, const std::function<void()>& boot);

}  // namespace platform::host
