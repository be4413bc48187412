#include "platform/render/software_frame.hpp"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>
#include <utility>

namespace platform {

namespace {

size_t mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

pixels::Blend blendOf(BlendMode m) {
  switch (m) {
    case BlendMode::Add:
    case BlendMode::Screen: return pixels::Blend::Add;
    case BlendMode::Multiply: return pixels::Blend::Multiply;
    case BlendMode::Normal: break;
  }
  return pixels::Blend::Over;
}

pixels::Store storeOf(pixels::Blend b) {
  switch (b) {
    case pixels::Blend::Add: return pixels::Store::Add;
    case pixels::Blend::Multiply: return pixels::Store::Multiply;
    default: return pixels::Store::Over;
  }
}

bool finiteCorners(const Point c[4]) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return false;
  return true;
}

// Source-rectangle pixels to frame pixels, from three corners of the quad.
pixels::PixelMap mapOf(const Point c[4], int w, int h) {
  return {(c[1].x - c[0].x) / static_cast<double>(w), (c[1].y - c[0].y) / static_cast<double>(w),
          (c[3].x - c[0].x) / static_cast<double>(h), (c[3].y - c[0].y) / static_cast<double>(h),
          c[0].x, c[0].y};
}

pixels::Modulate modulateOf(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

PixelRect clipped(const Texture& t, const PixelRect& r) {
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(t.width, r.x + r.w), y1 = std::min(t.height, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

pixels::ConstView viewOf(const Texture& t) {
  return {t.rgba.data(), t.width, t.height, static_cast<size_t>(t.width) * 4};
}

}  // namespace

bool quadIsAxisAligned(const Point c[4]) {
  constexpr float e = 1e-3f;
  return std::fabs(c[0].y - c[1].y) < e && std::fabs(c[2].y - c[3].y) < e && std::fabs(c[0].x - c[3].x) < e &&
         std::fabs(c[1].x - c[2].x) < e && c[1].x > c[0].x && c[3].y > c[0].y;
}

size_t SoftwareFrame::SlotHash::operator()(const SlotKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.occurrence}) h = mix(h, static_cast<size_t>(v));
  return h;
}

size_t SoftwareFrame::PreparedHash::operator()(const PreparedKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.clamp ? 1 : 0}) h = mix(h, static_cast<size_t>(v));
  return h;
}

void SoftwareFrame::begin(const pixels::View& target, pixels::Rgba background) {
  target_ = target;
  background_ = background;
  pendingFill_ = true;
  ++frame_;
  occurrences_.clear();
}

void SoftwareFrame::settle() {
  if (!pendingFill_) return;
  pendingFill_ = false;
  uint32_t word;
  std::memcpy(&word, &background_, 4);
  for (int y = 0; y < target_.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target_.row(y));
    if (word == 0) std::memset(row, 0, 4 * static_cast<size_t>(target_.width));
    else std::fill_n(row, target_.width, word);
  }
}

bool SoftwareFrame::coversFrame(int x, int y, int w, int h, const pixels::Rect& clip) const {
  const pixels::Rect all = target_.bounds();
  return clip.intersected(all) == all && x <= 0 && y <= 0 && x + w >= all.w && y + h >= all.h;
}

void SoftwareFrame::end() {
  settle();
  std::erase_if(slots_, [&](const auto& e) { return e.second.frame != frame_; });
  std::erase_if(prepared_, [&](const auto& e) { return e.second.frame != frame_; });
  occurrences_.clear();
}

const pixels::PaddedPremul& SoftwareFrame::prepared(const TexturePtr& tex, const PixelRect& src, pixels::Edge edge) {
  Prepared& p = prepared_[{tex.get(), src.x, src.y, src.w, src.h, edge == pixels::Edge::Clamp}];
  if (p.owner.lock() != tex || p.version != tex->version || p.pixels.empty()) {
    p.owner = tex;
    p.version = tex->version;
    p.pixels = pixels::PaddedPremul(viewOf(*tex), {src.x, src.y, src.w, src.h}, edge);
  }
  p.frame = frame_;
  return p.pixels;
}

void SoftwareFrame::drawTexture(const TexturePtr& tex, const PixelRect& src, const Point c[4], Color tint,
                                BlendMode mode, const pixels::Rect& clip) {
  if (!tex || target_.empty() || !finiteCorners(c)) return;
  const PixelRect s = clipped(*tex, src);
  if (s.empty() || tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4) return;
  const pixels::Modulate m = modulateOf(tint);
  if (m.a == 0) return;
  const pixels::Blend blend = blendOf(mode);
  const bool opaque = blend == pixels::Blend::Over && m.a == 255 && tex->opaque();
  if (quadIsAxisAligned(c)) {
    // Whole pixels: the size is rounded on its own, so a picture at its texture's size stays
    // unscaled wherever its corner falls.
    const auto snap = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e7f, 1.0e7f))); };
    const int x0 = snap(c[0].x), y0 = snap(c[0].y), w = snap(c[1].x - c[0].x), h = snap(c[3].y - c[0].y);
    if (w <= 0 || h <= 0) return;
    if (opaque && coversFrame(x0, y0, w, h, clip)) pendingFill_ = false;  // every pixel is replaced
    else settle();
    if (w == s.w && h == s.h) {
      pixels::compose(target_, viewOf(*tex).sub({s.x, s.y, s.w, s.h}), x0, y0, clip,
                      opaque ? pixels::Blend::Copy : blend, m);
      return;
    }
    Shape shape;
    shape.x = x0, shape.y = y0, shape.w = w, shape.h = h;
    const pixels::PixelMap map{static_cast<double>(w) / s.w, 0, 0, static_cast<double>(h) / s.h, double(x0), double(y0)};
    drawResampled(tex, s, map, shape, blend, m, opaque, clip);
    return;
  }
  settle();
  const pixels::PixelMap map = mapOf(c, s.w, s.h);
  const pixels::Rect box = pixels::mappedBounds(s.w, s.h, map);
  if (box.empty() || box.intersected(clip).intersected(target_.bounds()).empty()) return;
  Shape shape;
  shape.turned = true;
  shape.x = box.x, shape.y = box.y, shape.w = box.w, shape.h = box.h;
  for (int i = 0; i < 4; ++i) {
    shape.corners[2 * i] = c[i].x - static_cast<float>(box.x);
    shape.corners[2 * i + 1] = c[i].y - static_cast<float>(box.y);
  }
  drawResampled(tex, s, map, shape, blend, m, false, clip);
}

void SoftwareFrame::drawResampled(const TexturePtr& tex, const PixelRect& s, const pixels::PixelMap& map,
                                  const Shape& shape, pixels::Blend blend, pixels::Modulate m, bool opaque,
                                  const pixels::Rect& clip) {
  const SlotKey key{tex.get(), s.x, s.y, s.w, s.h, occurrences_[tex.get()]++};
  auto found = slots_.find(key);
  const bool fresh = found == slots_.end() || found->second.owner.lock() != tex;
  Slot& slot = slots_[key];
  if (fresh) slot = Slot{};
  slot.owner = tex;
  slot.frame = frame_;
  auto sameShape = [](const Shape& a, const Shape& b) {
    return a.turned == b.turned && a.w == b.w && a.h == b.h && std::equal(a.corners, a.corners + 8, b.corners);
  };
  const bool still = !fresh && slot.version == tex->version && sameShape(slot.shape, shape);
  slot.shape = shape;
  slot.version = tex->version;
  if (!still) {
    // Seen for the first time, or moving through sizes or angles: resample straight into the
    // frame. A picture that shows the same way in the next frame is cached then.
    slot.pixels = {};
    slot.built = false;
    if (shape.turned) {
      pixels::transformInto(target_, prepared(tex, s, pixels::Edge::Fade), map, clip, storeOf(blend), m);
    } else {
      // A scaled copy keeps its edge pixels whole, as the cached picture does.
      const pixels::Rect box = clip.intersected({shape.x, shape.y, shape.w, shape.h});
      pixels::transformInto(target_, prepared(tex, s, pixels::Edge::Clamp), map, box, storeOf(blend), m);
    }
    return;
  }
  if (!slot.built) {
    slot.pixels = pixels::Bitmap(shape.w, shape.h);
    if (shape.turned) {
      pixels::PixelMap local = map;
      local.tx -= shape.x;
      local.ty -= shape.y;
      pixels::transformInto(pixels::viewOf(slot.pixels), prepared(tex, s, pixels::Edge::Fade), local, slot.pixels.bounds(),
                            pixels::Store::Straight);
    } else {
      pixels::scaleInto(viewOf(*tex), {s.x, s.y, s.w, s.h}, pixels::viewOf(slot.pixels));
    }
    slot.built = true;
  }
  const pixels::Blend how = !shape.turned && opaque ? pixels::Blend::Copy : blend;
  pixels::compose(target_, pixels::viewOf(std::as_const(slot.pixels)), shape.x, shape.y, clip, how, m);
}

void SoftwareFrame::drawQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads,
                              BlendMode mode, const pixels::Rect& clip) {
  if (!tex || target_.empty() || quads.empty()) return;
  const PixelRect s = clipped(*tex, src);
  if (s.empty() || tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4) return;
  settle();
  const pixels::PaddedPremul& p = prepared(tex, s, pixels::Edge::Fade);
  const pixels::Store store = storeOf(blendOf(mode));
  for (const TextureQuad& q : quads) {
    if (!finiteCorners(q.corners)) continue;
    const pixels::Modulate m = modulateOf(q.tint);
    if (m.a == 0) continue;
    pixels::transformInto(target_, p, mapOf(q.corners, s.w, s.h), clip, store, m);
  }
}

}  // namespace platform
