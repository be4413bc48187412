#pragma once
// What tests of frames drawn over the last one compare against.
#include "platform/display/display.hpp"
#include "platform/render/renderer.hpp"

namespace testing_support {

// The frame a renderer of its own draws from nothing: what a frame drawn over the last must show.
inline platform::TexturePtr freshFrame(platform::Display& d) {
  platform::Renderer fresh(d);
  fresh.renderFrame();
  return fresh.readPixels();
}

// How many pixels the renderer's last frame drew again.
inline long redrawnPixels(const platform::Renderer& r) {
  long n = 0;
  for (const auto& rect : r.redrawnArea()) n += static_cast<long>(rect.w) * rect.h;
  return n;
}

}  // namespace testing_support
