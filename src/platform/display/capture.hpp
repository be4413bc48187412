#pragma once
// Captures of what the display draws: one object's drawing, or the whole visible screen, as
// pixels or as an image to put on the stage.
#include <memory>

#include "platform/display/display.hpp"
#include "platform/display/image.hpp"

namespace platform {

class Runtime;

// The pixels of one object's drawing: its content bounds rendered off-screen at the display's
// scale (pixels per unit), transparent where it draws nothing, in straight alpha. `bounds`
// receives the captured area in content units. nullptr for an object with empty bounds, an
// area beyond 8192 pixels a side, or when no renderer can be made.
TexturePtr captureObjectPixels(Display& display, DisplayObject& object, Bounds* bounds = nullptr);

// An image of an object's drawing, sized to its content bounds (units) and centred on their
// centre, so it covers the object exactly; inserted into parent when given. nullptr as above.
std::shared_ptr<Image> captureObject(Display& display, DisplayObject& object, Group* parent = nullptr);

// An image of the whole visible screen as it is drawn now, sized to the visible area (units)
// and centred on it; inserted into parent when given. nullptr when the frame cannot be drawn.
std::shared_ptr<Image> captureScreen(Runtime& rt, Group* parent = nullptr);

}  // namespace platform
