#include "platform/display/pixel_bridge.hpp"

#include <cstring>

#include "platform/display/image.hpp"
#include "platform/pixels/colour_filters.hpp"
#include "platform/pixels/effects.hpp"
#include "platform/pixels/mask.hpp"
#include "platform/pixels/row_copy.hpp"
#include "platform/pixels/view.hpp"

namespace platform {

pixels::Bitmap toBitmap(const Texture& t) {
  t.ready();
  pixels::Bitmap b(t.width, t.height);
  if (!t.rgba.empty()) std::memcpy(b.data(), t.rgba.data(), t.rgba.size());
  return b;
}

TexturePtr toTexture(const pixels::Bitmap& b, const std::string& source) {
  auto t = std::make_shared<Texture>(b.width(), b.height());
  if (!b.empty()) std::memcpy(t->rgba.data(), b.data(), t->rgba.size());
  t->source = source;
  return t;
}

void copyRect(const pixels::Bitmap& from, Texture& to, const pixels::Rect& r) {
  if (from.width() != to.width || from.height() != to.height) return;
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(to.width, r.x + r.w), y1 = std::min(to.height, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return;
  pixels::copyRows(to.pixel(x0, y0), static_cast<size_t>(to.width) * 4,
                   from.row(y0) + static_cast<size_t>(x0) * 4, from.pitch(),
                   static_cast<size_t>(x1 - x0) * 4, y1 - y0);
  to.touch({x0, y0, x1 - x0, y1 - y0});
}

pixels::ConstView viewOf(const Texture& t) {
  t.ready();
  return {t.rgba.data(), t.width, t.height, static_cast<size_t>(t.width) * 4};
}

namespace {

bool complete(const Texture& t) {
  t.ready();
  return t.rgba.size() >= static_cast<size_t>(t.width) * t.height * 4;
}

// A texture of the pixels of `in` inside `frame` (which lies inside it), its rows appended (no
// zeroing of bytes about to be written), each row handed to `fix` while it is at hand.
template <class Fix>
TexturePtr rowsOf(const Texture& in, const PixelRect& frame, Fix fix) {
  auto out = std::make_shared<Texture>();
  out->width = frame.w;
  out->height = frame.h;
  const size_t rowBytes = static_cast<size_t>(frame.w) * 4;
  out->rgba.reserve(rowBytes * frame.h);
  for (int y = 0; y < frame.h; ++y) {
    const std::uint8_t* from = in.pixel(frame.x, frame.y + y);
    out->rgba.insert(out->rgba.end(), from, from + rowBytes);
    fix(pixels::View{out->rgba.data() + rowBytes * y, frame.w, 1, rowBytes});
  }
  out->source = in.source;
  return out;
}

}  // namespace

void installPixelProcessors() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  setFillEffectProcessor([](const Texture& in, const FillEffect& e) -> TexturePtr {
    std::string name = e.name.rfind("filter.", 0) == 0 ? e.name.substr(7) : e.name;
    // The jigsaw's board picture: straight from the texture into the grey one, in one pass.
    if (name == "grayscale" && (e.params.is_null() || (e.params.is_object() && e.params.empty())) && complete(in)) {
      // Turned grey in place while the row is at hand.
      return rowsOf(in, {0, 0, in.width, in.height}, [](const pixels::View& row) { pixels::grayscaleInto(row, row); });
    }
    std::string error;
    auto out = pixels::apply(name, e.params, toBitmap(in), &error);
    if (!out) return nullptr;
    return toTexture(*out, in.source);
  });
  setMaskProcessor([](const Texture& in, const PixelRect& frame, float w, float h, const Mask& m, float mx, float my,
                      float msx, float msy) -> TexturePtr {
    if (!m.texture || frame.empty() || frame.x < 0 || frame.y < 0 || frame.x + frame.w > in.width ||
        frame.y + frame.h > in.height || !complete(in))
      return nullptr;
    // A mask whose pixels are missing hides everything, as an empty one does.
    const auto mask = complete(*m.texture) ? pixels::Mask::fromView(viewOf(*m.texture)) : pixels::Mask();
    auto out = rowsOf(in, frame, [](const pixels::View&) {});
    const pixels::View pixels{out->rgba.data(), out->width, out->height, static_cast<size_t>(out->width) * 4};
    pixels::applyMaskInto(pixels, mask, pixels::MaskPlacement{mx, my, msx, msy}, w, h, pixels);
    return out;
  });
}

}  // namespace platform
