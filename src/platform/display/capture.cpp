/*
 * Turns what is drawn into a texture and, for the image captures, puts it back on the stage
 * exactly over its source. An object is rendered off-screen by captureObjectPixels, converted to
 * straight alpha there, then wrapped by placed(); the screen capture takes the runtime's own
 * pixels and goes directly to placed(). Any step that yields no texture ends in nullptr before
 * anything is inserted.
 */
#include "platform/display/capture.hpp"

#include <cmath>

#include "platform/render/renderer.hpp"
#include "platform/runtime.hpp"

namespace platform {

namespace {

constexpr int kMaxSide = 8192;

// The software renderer blends onto transparent black, which leaves colours multiplied by
// their coverage; images expect straight alpha.
void unpremultiply(Texture& t) {
  for (size_t i = 0; i + 3 < t.rgba.size(); i += 4) {
    unsigned a = t.rgba[i + 3];
    // Alpha 0 would divide by zero, and at 255 the colours are already straight.
    if (a == 0 || a == 255) continue;
    // Adding a / 2 rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    for (int k = 0; k < 3; ++k) t.rgba[i + k] = static_cast<std::uint8_t>(std::min(255u, (t.rgba[i + k] * 255u + a / 2) / a));
  }
}

std::shared_ptr<Image> placed(TexturePtr tex, const Bounds& b, Group* parent) {
  auto img = std::make_shared<Image>(std::move(tex), b.width(), b.height());
  img->x = (b.xMin + b.xMax) / 2;
  img->y = (b.yMin + b.yMax) / 2;
  if (parent) parent->insert(img);
  return img;
}

}  // namespace

TexturePtr captureObjectPixels(Display& display, DisplayObject& object, Bounds* bounds) {
  Bounds b = object.contentBounds();
  if (bounds) *bounds = b;
  float s = display.scale();
  if (b.empty() || b.width() <= 0 || b.height() <= 0 || s <= 0) return nullptr;
  // The small amount taken off keeps float noise from adding a pixel: 100.0004 gives 100, while
  // 100.2 gives 101.
  double pw = std::ceil(b.width() * s - 1e-3), ph = std::ceil(b.height() * s - 1e-3);
  if (pw > kMaxSide || ph > kMaxSide) return nullptr;
  Renderer r(display, static_cast<int>(pw), static_cast<int>(ph), b.xMin, b.yMin, s);
  if (!r.ok()) return nullptr;
  r.renderObject(object, object.contentTransform());
  auto tex = r.readPixels();
  if (!tex) return nullptr;
  unpremultiply(*tex);
  tex->source = "capture";
  return tex;
}

std::shared_ptr<Image> captureObject(Display& display, DisplayObject& object, Group* parent) {
  Bounds b;
  auto tex = captureObjectPixels(display, object, &b);
  if (!tex) return nullptr;
  return placed(std::move(tex), b, parent);
}

std::shared_ptr<Image> captureScreen(Runtime& rt, Group* parent) {
  auto tex = rt.capture();
  if (!tex) return nullptr;
  tex->source = "screen capture";
  auto& d = rt.display();
  // The origin is negative when the content is letterboxed: 1000 x 960 pixels over 320 x 480 units
  // has scale 2 and offset 180, so x runs from -90 to 410.
  Bounds b{d.screenOriginX(), d.screenOriginY(), d.screenOriginX() + d.actualContentWidth(),
           d.screenOriginY() + d.actualContentHeight()};
  return placed(std::move(tex), b, parent);
}

}  // namespace platform
